/*
 * Forwards remote configuration calls to the adapter held in a process-wide slot. Defaults,
 * fetches and reads all depend on what the slot holds at that moment, so linking belongs before
 * them.
 */
#include "VTRFbRemoteConfig.h"

#include "VTRAdapterRegistry.h"
#include "VTRLog.h"
#include "VTRServiceSlot.h"

namespace {

VTRServiceSlot<VTRFbRemoteConfigProvider, EmptyVTRFbRemoteConfigAdapter>& fbRemoteConfigSlot()
{
    static VTRServiceSlot<VTRFbRemoteConfigProvider, EmptyVTRFbRemoteConfigAdapter> instance;
    return instance;
}

} // namespace

std::shared_ptr<VTRFbRemoteConfigProvider> VTRFbRemoteConfig::shared()
{
    return fbRemoteConfigSlot().get();
}

void VTRFbRemoteConfig::setShared(std::shared_ptr<VTRFbRemoteConfigProvider> adapter)
{
    fbRemoteConfigSlot().set(std::move(adapter));
}

void VTRFbRemoteConfig::linkToAdapter()
{
    linkToAdapter(VTRAdapterRegistry::process());
}

void VTRFbRemoteConfig::linkToAdapter(const VTRAdapterRegistry& registry)
{
    vtrLinkAdapter<VTRFbRemoteConfigProvider>(
        registry, fbRemoteConfigSlot(),
        {{"VantorFbRemoteConfigAdapter.VTRFbRemoteConfigAdapter", "Firebase Remote Config adapter auto-bootstrapped"},
         {"VantorFbRemoteConfigAdapter_v10_0_0.VTRFbRemoteConfigAdapter",
          "Firebase Remote Config v10_0_0 adapter auto-bootstrapped"},
         {"VantorFbRemoteConfigAdapter_v12_0_0.VTRFbRemoteConfigAdapter",
          "Firebase Remote Config v12_0_0 adapter auto-bootstrapped"}},
        VTRLogSite::named("VTRFbRemoteConfig::linkToAdapter"));
}

void VTRFbRemoteConfig::initialize(const VTRDictionary& defaults)
{
    // The defaults are not kept here for a later adapter: given before linking, they reach the
    // fallback, which discards them, and have to be given again.
    shared()->initialize(defaults);
}

void VTRFbRemoteConfig::fetch()
{
    VTRLog::log(VTRLogTier::Info, "Firebase Remote Config fetch()");
    // Reports no outcome to the caller; the log line above tells that a fetch was asked for, not
    // that it succeeded.
    shared()->fetch();
}

std::optional<QString> VTRFbRemoteConfig::value(const QString& key)
{
    // Absent while the fallback is installed, whatever defaults were given.
    return shared()->value(key);
}
