/*
 * Forwards device syncs and event pulses to whichever Corvex adapter sits in one process-wide
 * slot. Linking or setShared() changes what the slot holds, and until then a fallback answers, so
 * callers have no null case to handle. Each operation fetches the adapter, asks the registered
 * source for the device identifier and awaits the adapter with both. The source has its own mutex,
 * separate from the slot.
 */
#include "VTRCorvex.h"

#include "VTRAdapterRegistry.h"
#include "VTRLog.h"
#include "VTRServiceSlot.h"

namespace {

VTRServiceSlot<VTRCorvexProvider, EmptyVTRCorvexAdapter>& corvexSlot()
{
    static VTRServiceSlot<VTRCorvexProvider, EmptyVTRCorvexAdapter> instance;
    return instance;
}

struct DeviceIdSource
{
    std::mutex mutex;
    std::function<QString()> source;
};

DeviceIdSource& deviceIdSource()
{
    static DeviceIdSource instance;
    return instance;
}

QString deviceId()
{
    // The source is copied under the lock but called after it is released, so a slow source
    // doesn't hold up setDeviceIdSource(), and one that calls back into it can't deadlock.
    std::function<QString()> source;
    {
        std::lock_guard lock(deviceIdSource().mutex);
        source = deviceIdSource().source;
    }
    return source ? source() : QString();
}

} // namespace

QCoro::Task<> EmptyVTRCorvexAdapter::sync(QString, std::optional<QString>)
{
    // The co_return is what makes this body a coroutine, so awaiting the fallback completes like
    // awaiting a real adapter.
    co_return;
}

QCoro::Task<> EmptyVTRCorvexAdapter::pulse(QString, QString event, VTROptionalDictionary)
{
    VTRLog::logDetails(VTRLogTier::Warning, "Corvex event dropped, adapter not linked", [&] { return event; });
    co_return;
}

std::shared_ptr<VTRCorvexProvider> VTRCorvex::shared()
{
    return corvexSlot().get();
}

void VTRCorvex::setShared(std::shared_ptr<VTRCorvexProvider> adapter)
{
    corvexSlot().set(std::move(adapter));
}

bool VTRCorvex::holdsFallback()
{
    return corvexSlot().holdsFallback();
}

void VTRCorvex::linkToAdapter()
{
    linkToAdapter(VTRAdapterRegistry::process());
}

void VTRCorvex::linkToAdapter(const VTRAdapterRegistry& registry)
{
    vtrLinkAdapter<VTRCorvexProvider>(registry, corvexSlot(),
                                      {{"VantorCorvexAdapter.VTRCorvexAdapter", "Corvex adapter auto-bootstrapped"}},
                                      VTRLogSite::named("VTRCorvex::linkToAdapter"));
}

void VTRCorvex::setDeviceIdSource(std::function<QString()> source)
{
    std::lock_guard lock(deviceIdSource().mutex);
    deviceIdSource().source = std::move(source);
}

QCoro::Task<> VTRCorvex::sync(std::optional<QString> idfa)
{
    VTRLog::log(VTRLogTier::Info, "Corvex sync");
    const QString userId = deviceId();
    // This local reference keeps the adapter alive while the call is suspended, even if
    // setShared() replaces it meanwhile.
    auto adapter = shared();
    co_await adapter->sync(userId, std::move(idfa));
}

QCoro::Task<> VTRCorvex::pulse(QString event, VTROptionalDictionary params)
{
    // Fetched once, so the fallback check and the pulse below concern the same adapter even if
    // linking swaps the slot in between.
    auto adapter = shared();
    // The fallback only notes the drop: no identifier is looked up for it.
    const bool dropped = dynamic_cast<EmptyVTRCorvexAdapter*>(adapter.get()) != nullptr;
    const QString userId = dropped ? QString() : deviceId();
    co_await adapter->pulse(userId, std::move(event), std::move(params));
}
