/*
 * Forwards Amplitude calls to whichever adapter one shared slot holds. Linking fills that slot
 * from the registry, and setShared() fills it directly. Calls made before that go to the empty
 * adapter, so events tracked early are dropped and not kept for later.
 */
#include "VTRAmplitude.h"

#include "VTRAdapterRegistry.h"
#include "VTRLog.h"
#include "VTRServiceSlot.h"

namespace {

// Built on first use, so the slot exists even when a static initialiser in another source file
// calls in.
VTRServiceSlot<VTRAmplitudeProvider, EmptyVTRAmplitudeAdapter>& amplitudeSlot()
{
    static VTRServiceSlot<VTRAmplitudeProvider, EmptyVTRAmplitudeAdapter> instance;
    return instance;
}

} // namespace

void EmptyVTRAmplitudeAdapter::track(const QString& event, const VTROptionalDictionary&)
{
    VTRLog::logDetails(VTRLogTier::Warning, "Amplitude event dropped, adapter not linked", [&] { return event; });
}

std::shared_ptr<VTRAmplitudeProvider> VTRAmplitude::shared()
{
    return amplitudeSlot().get();
}

void VTRAmplitude::setShared(std::shared_ptr<VTRAmplitudeProvider> adapter)
{
    amplitudeSlot().set(std::move(adapter));
}

void VTRAmplitude::linkToAdapter()
{
    linkToAdapter(VTRAdapterRegistry::process());
}

void VTRAmplitude::linkToAdapter(const VTRAdapterRegistry& registry)
{
    // Both names are tried. If both are registered, the v1_16_6 adapter replaces the first and
    // stays.
    vtrLinkAdapter<VTRAmplitudeProvider>(
        registry, amplitudeSlot(),
        {{"VantorAmplitudeAdapter.VTRAmplitudeAdapter", "Amplitude adapter auto-bootstrapped"},
         {"VantorAmplitudeAdapter_v1_16_6.VTRAmplitudeAdapter", "Amplitude v1_16_6 adapter auto-bootstrapped"}},
        VTRLogSite::named("VTRAmplitude::linkToAdapter"));
}

void VTRAmplitude::initialize()
{
    VTRLog::log(VTRLogTier::Info, "Amplitude initialize()");
    // The returned shared pointer keeps the adapter alive until the call ends, even if the slot is
    // refilled meanwhile.
    shared()->initialize();
}

void VTRAmplitude::setDeviceId(std::optional<QString> deviceId)
{
    shared()->setDeviceId(std::move(deviceId));
}

void VTRAmplitude::setUserId(std::optional<QString> userId)
{
    shared()->setUserId(std::move(userId));
}

void VTRAmplitude::track(const QString& event, const VTROptionalDictionary& properties)
{
    shared()->track(event, properties);
}
