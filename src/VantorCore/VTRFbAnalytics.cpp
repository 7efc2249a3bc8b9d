/*
 * Passes each static Firebase Analytics call on to the adapter that the process-wide slot holds at
 * that moment. Linking looks up an adapter in a registry, puts it in the slot and then arms the
 * collection gate; until an adapter is set, calls land in the fallback.
 */
#include "VTRFbAnalytics.h"

#include "VTRAdapterRegistry.h"
#include "VTRCollectionGate.h"
#include "VTRLog.h"
#include "VTRServiceSlot.h"

namespace {

// Built on first use, so calls made during static initialization of other sources find a ready
// slot.
VTRServiceSlot<VTRFbAnalyticsProvider, EmptyVTRFbAnalyticsAdapter>& fbAnalyticsSlot()
{
    static VTRServiceSlot<VTRFbAnalyticsProvider, EmptyVTRFbAnalyticsAdapter> instance;
    return instance;
}

} // namespace

void VTRFbAnalyticsProvider::setCMPConsent(bool, bool)
{
    VTRLog::log(VTRLogTier::Warning, "Firebase Analytics adapter without consent support, CMP consent not applied");
}

void VTRFbAnalyticsProvider::setCollectionEnabled(bool)
{
    // The call returns nothing, so this line is the caller's sole sign that collection stays as it
    // was.
    VTRLog::log(VTRLogTier::Error,
                "Firebase Analytics adapter without collection support, collection state not changed");
}

void EmptyVTRFbAnalyticsAdapter::log(const QString& key, const VTROptionalDictionary&)
{
    // Just the event key goes into the details; the parameters are left out.
    VTRLog::logDetails(VTRLogTier::Warning, "Firebase Analytics event dropped, adapter not linked",
                       [&] { return key; });
}

void EmptyVTRFbAnalyticsAdapter::setCollectionEnabled(bool)
{
    VTRLog::log(VTRLogTier::Warning, "Firebase Analytics collection change dropped, adapter not linked");
}

std::shared_ptr<VTRFbAnalyticsProvider> VTRFbAnalytics::shared()
{
    // The caller gets its own reference, so an adapter replaced during a call lives until that
    // call returns.
    return fbAnalyticsSlot().get();
}

void VTRFbAnalytics::setShared(std::shared_ptr<VTRFbAnalyticsProvider> adapter)
{
    fbAnalyticsSlot().set(std::move(adapter));
}

bool VTRFbAnalytics::holdsFallback()
{
    return fbAnalyticsSlot().holdsFallback();
}

void VTRFbAnalytics::linkToAdapter(VTRCollectionGate& gate)
{
    linkToAdapter(gate, VTRAdapterRegistry::process());
}

void VTRFbAnalytics::linkToAdapter(VTRCollectionGate& gate, const VTRAdapterRegistry& registry)
{
    vtrLinkAdapter<VTRFbAnalyticsProvider>(
        registry, fbAnalyticsSlot(),
        {{"VantorFbAnalyticsAdapter.VTRFbAnalyticsAdapter", "Firebase Analytics adapter auto-bootstrapped"},
         {"VantorFbAnalyticsAdapter_v10_0_0.VTRFbAnalyticsAdapter",
          "Firebase Analytics v10_0_0 adapter auto-bootstrapped"},
         {"VantorFbAnalyticsAdapter_v12_0_0.VTRFbAnalyticsAdapter",
          "Firebase Analytics v12_0_0 adapter auto-bootstrapped"}},
        VTRLogSite::named("VTRFbAnalytics::linkToAdapter"));
    // Must follow the link: a send that runs while the slot holds the fallback is dropped.
    gate.armIfConfigured();
}

std::optional<QString> VTRFbAnalytics::appInstanceId()
{
    return shared()->appInstanceId();
}

void VTRFbAnalytics::log(const QString& key, const VTROptionalDictionary& params)
{
    shared()->log(key, params);
}

void VTRFbAnalytics::setUserId(std::optional<QString> userId)
{
    // Has to stay ahead of the move below, because the lambda reads userId by reference.
    VTRLog::logDetails(VTRLogTier::Info, "Firebase Analytics setUserId", [&] { return VTRLogText::optional(userId); });
    shared()->setUserId(std::move(userId));
}

void VTRFbAnalytics::clearUser()
{
    VTRLog::log(VTRLogTier::Info, "Firebase Analytics clearUser()");
    shared()->clearUser();
}

void VTRFbAnalytics::setCMPConsent(bool analyticsGranted, bool adsGranted)
{
    shared()->setCMPConsent(analyticsGranted, adsGranted);
}
