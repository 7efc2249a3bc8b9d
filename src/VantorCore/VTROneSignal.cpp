/*
 * Forwards the static OneSignal calls to the adapter held in one process-wide slot.
 * linkToAdapter() offers the slot to the registry's candidates, setShared() replaces its content
 * directly, and the calls below look the adapter up anew, so a change of adapter takes effect from
 * the next call on.
 */
#include "VTROneSignal.h"

#include "VTRAdapterRegistry.h"
#include "VTRLog.h"
#include "VTRServiceSlot.h"

namespace {

VTRServiceSlot<VTROneSignalProvider, EmptyVTROneSignalAdapter>& oneSignalSlot()
{
    // A function-local static is built on first use and exactly once even with several threads, so
    // code running during static initialisation also finds a finished slot.
    static VTRServiceSlot<VTROneSignalProvider, EmptyVTROneSignalAdapter> instance;
    return instance;
}

} // namespace

void EmptyVTROneSignalAdapter::requestPushNotificationsPermission()
{
    VTRLog::log(VTRLogTier::Warning, "OneSignal push permission request dropped, adapter not linked");
}

std::shared_ptr<VTROneSignalProvider> VTROneSignal::shared()
{
    return oneSignalSlot().get();
}

void VTROneSignal::setShared(std::shared_ptr<VTROneSignalProvider> adapter)
{
    oneSignalSlot().set(std::move(adapter));
}

void VTROneSignal::linkToAdapter()
{
    linkToAdapter(VTRAdapterRegistry::process());
}

void VTROneSignal::linkToAdapter(const VTRAdapterRegistry& registry)
{
    vtrLinkAdapter<VTROneSignalProvider>(
        registry, oneSignalSlot(),
        {{"VantorOneSignalAdapter.VTROneSignalAdapter", "OneSignal adapter auto-bootstrapped"},
         {"VantorOneSignalAdapter_v5_2_15.VTROneSignalAdapter", "OneSignal v5_2_15 adapter auto-bootstrapped"}},
        VTRLogSite::named("VTROneSignal::linkToAdapter"));
}

void VTROneSignal::initialize(const VTROptionalDictionary& launchOptions)
{
    VTRLog::log(VTRLogTier::Info, "OneSignal initialize()");
    // The temporary shared_ptr keeps the adapter alive until the call returns, even if setShared()
    // swaps it meanwhile.
    shared()->initialize(launchOptions);
}

void VTROneSignal::login(const QString& externalUserId)
{
    shared()->login(externalUserId);
}

void VTROneSignal::requestPushNotificationsPermission()
{
    VTRLog::log(VTRLogTier::Info, "OneSignal requestPushNotificationsPermission()");
    shared()->requestPushNotificationsPermission();
}
