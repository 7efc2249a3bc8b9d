/*
 * Forwards calls to whichever adapter the process-wide slot holds, logging on the way. While no
 * other adapter is installed, the slot supplies EmptyVTRSingularAdapter. Each call fetches the
 * adapter anew, so a replacement affects later calls only. Linking therefore belongs before
 * initialization: an adapter installed afterwards does not receive the earlier call.
 */
#include "VTRSingular.h"

#include "VTRAdapterRegistry.h"
#include "VTRLog.h"
#include "VTRServiceSlot.h"

namespace {

VTRServiceSlot<VTRSingularProvider, EmptyVTRSingularAdapter>& singularSlot()
{
    // A function-local static is created on first use, so it works even when called during static
    // initialization elsewhere.
    static VTRServiceSlot<VTRSingularProvider, EmptyVTRSingularAdapter> instance;
    return instance;
}

} // namespace

QCoro::Task<> EmptyVTRSingularAdapter::initializeServicesAsync(VTROptionalDictionary, VTRDynamicLinksDelegate*)
{
    // Makes this function a coroutine, so callers get a task to await although there is no work.
    co_return;
}

std::shared_ptr<VTRSingularProvider> VTRSingular::shared()
{
    return singularSlot().get();
}

void VTRSingular::setShared(std::shared_ptr<VTRSingularProvider> adapter)
{
    singularSlot().set(std::move(adapter));
}

void VTRSingular::linkToAdapter()
{
    linkToAdapter(VTRAdapterRegistry::process());
}

void VTRSingular::linkToAdapter(const VTRAdapterRegistry& registry)
{
    vtrLinkAdapter<VTRSingularProvider>(
        registry, singularSlot(),
        {{"VantorSingularAdapter.VTRSingularAdapter", "Singular adapter auto-bootstrapped"},
         {"VantorSingularAdapter_v12_10_0.VTRSingularAdapter", "Singular v12_10_0 adapter auto-bootstrapped"}},
        VTRLogSite::named("VTRSingular::linkToAdapter"));
}

void VTRSingular::initializeServices(const VTROptionalDictionary& launchOptions,
                                     VTRDynamicLinksDelegate* dynamicLinksDelegate)
{
    VTRLog::log(VTRLogTier::Info, "Singular initializeServices()");
    shared()->initializeServices(launchOptions, dynamicLinksDelegate);
}

QCoro::Task<> VTRSingular::initializeServicesAsync(VTROptionalDictionary launchOptions,
                                                   VTRDynamicLinksDelegate* dynamicLinksDelegate)
{
    VTRLog::log(VTRLogTier::Info, "Singular initializeServicesAsync()");
    // The local pointer lives in the coroutine frame and keeps the adapter alive across the
    // suspension, even if setShared replaces it meanwhile. launchOptions is taken by value for the
    // same reason: a reference could dangle once the caller moves on.
    auto adapter = shared();
    co_await adapter->initializeServicesAsync(std::move(launchOptions), dynamicLinksDelegate);
}

void VTRSingular::handleOpenUrl(const QUrl& url)
{
    // Only the log text is shortened: a query such as "?id=1" is left out there, while the adapter
    // gets the full URL.
    VTRLog::logDetails(VTRLogTier::Info, "Singular handleOpenUrl", [&] { return vtrUrlForLog(url); });
    shared()->handleOpenUrl(url);
}

void VTRSingular::continueUserActivity(const VTRUserActivity& userActivity)
{
    VTRLog::logDetails(VTRLogTier::Info, "Singular continueUserActivity", [&] { return userActivity.description(); });
    shared()->continueUserActivity(userActivity);
}

void VTRSingular::generateDynamicLink(const QString& baseLink, const QString& referrerName, const QString& referrerId,
                                      const VTROptionalDictionary& params, VTRGeneratedLinkCallback generatedLink)
{
    // The callback is moved into the wrapper, so it stays valid after this function returns.
    shared()->generateDynamicLink(baseLink, referrerName, referrerId, params,
                                  [generatedLink = std::move(generatedLink)](std::optional<QString> link) {
                                      // Logging comes before the hand-over, because moving the
                                      // link out may leave its text empty.
                                      VTRLog::logDetails(VTRLogTier::Info, "Singular generateDynamicLink result",
                                                         [&] { return VTRLogText::optional(link); });
                                      // With an empty callback the result is still logged, then
                                      // dropped.
                                      if (generatedLink) {
                                          generatedLink(std::move(link));
                                      }
                                  });
}
