/*
 * Forwards monitoring calls to whichever Datadog adapter a single static slot holds. Linking hands
 * that slot and a candidate list to vtrLinkAdapter. start and setUserId fetch the adapter again on
 * every call, so an adapter installed later through setShared serves the calls after it.
 */
#include "VTRDatadog.h"

#include "VTRAdapterRegistry.h"
#include "VTRLog.h"
#include "VTRServiceSlot.h"

namespace {

VTRServiceSlot<VTRDatadogProvider, EmptyVTRDatadogAdapter>& datadogSlot()
{
    // Built on first use, so a call made during another file's static initialisation still finds a
    // constructed slot.
    static VTRServiceSlot<VTRDatadogProvider, EmptyVTRDatadogAdapter> instance;
    return instance;
}

} // namespace

std::shared_ptr<VTRDatadogProvider> VTRDatadog::shared()
{
    return datadogSlot().get();
}

void VTRDatadog::setShared(std::shared_ptr<VTRDatadogProvider> adapter)
{
    datadogSlot().set(std::move(adapter));
}

void VTRDatadog::linkToAdapter()
{
    linkToAdapter(VTRAdapterRegistry::process());
}

void VTRDatadog::linkToAdapter(const VTRAdapterRegistry& registry)
{
    vtrLinkAdapter<VTRDatadogProvider>(
        registry, datadogSlot(),
        {{"VantorDatadogAdapter.VTRDatadogAdapter", "Datadog adapter auto-bootstrapped"},
         {"VantorDatadogAdapter_v3_5_0.VTRDatadogAdapter", "Datadog v3_5_0 adapter auto-bootstrapped"}},
        VTRLogSite::named("VTRDatadog::linkToAdapter"));
}

void VTRDatadog::start(std::optional<float> sessionSampleRate)
{
    VTRLog::logDetails(VTRLogTier::Info, "Datadog start(sessionSampleRate:)", [&] {
        return sessionSampleRate ? VTRLogText::number(double(*sessionSampleRate)) : QStringLiteral("nil");
    });
    shared()->start(sessionSampleRate);
}

void VTRDatadog::setUserId(const QString& userId)
{
    shared()->setUserId(userId);
}
