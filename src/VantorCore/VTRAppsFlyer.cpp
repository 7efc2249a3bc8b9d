/*
 * Forwards AppsFlyer calls to whichever adapter one shared slot holds, with the empty adapter
 * standing in until one is linked. Most calls go straight through on the caller's thread. Starting
 * is the exception: it is queued on the application object when there is one, and the coroutine it
 * launches is not awaited, so callers learn nothing of its end.
 */
#include "VTRAppsFlyer.h"

#include "VTRAdapterRegistry.h"
#include "VTRLog.h"
#include "VTRServiceSlot.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

VTRServiceSlot<VTRAppsFlyerProvider, EmptyVTRAppsFlyerAdapter>& appsFlyerSlot()
{
    static VTRServiceSlot<VTRAppsFlyerProvider, EmptyVTRAppsFlyerAdapter> instance;
    return instance;
}

// Runs the adapter's start to its end; nobody awaits it.
QCoro::Task<> runStart(std::shared_ptr<VTRAppsFlyerProvider> adapter, QString customerUserId)
{
    // The adapter and the id are by-value parameters, so the coroutine keeps its own copies while
    // it is suspended. References could dangle, since the caller does not wait.
    co_await adapter->start(std::move(customerUserId));
}

} // namespace

QCoro::Task<> EmptyVTRAppsFlyerAdapter::start(QString)
{
    // Makes this a coroutine that finishes at once, so awaiting the empty adapter never blocks.
    co_return;
}

void EmptyVTRAppsFlyerAdapter::track(const QString& event, const VTROptionalDictionary&)
{
    VTRLog::logDetails(VTRLogTier::Warning, "AppsFlyer event dropped, adapter not linked", [&] { return event; });
}

void EmptyVTRAppsFlyerAdapter::logAdRevenue(const QString&, VTRAdMediationNetwork, double amount,
                                            const QString& currency, const VTROptionalDictionary&)
{
    // For an amount of 0.5 in USD the detail is the number, a space and USD. The networks and
    // extra parameters are not logged.
    VTRLog::logDetails(VTRLogTier::Warning, "AppsFlyer ad revenue dropped, adapter not linked",
                       [&] { return VTRLogText::number(amount) + QLatin1Char(' ') + currency; });
}

std::shared_ptr<VTRAppsFlyerProvider> VTRAppsFlyer::shared()
{
    return appsFlyerSlot().get();
}

void VTRAppsFlyer::setShared(std::shared_ptr<VTRAppsFlyerProvider> adapter)
{
    appsFlyerSlot().set(std::move(adapter));
}

void VTRAppsFlyer::linkToAdapter()
{
    linkToAdapter(VTRAdapterRegistry::process());
}

void VTRAppsFlyer::linkToAdapter(const VTRAdapterRegistry& registry)
{
    // Names are matched exactly, including case, so the "Appsflyer" spelling here must equal the
    // one the adapter module registers.
    vtrLinkAdapter<VTRAppsFlyerProvider>(
        registry, appsFlyerSlot(),
        {{"VantorAppsflyerAdapter.VTRAppsflyerAdapter", "AppsFlyer adapter auto-bootstrapped"},
         {"VantorAppsflyerAdapter_v6_18_0.VTRAppsflyerAdapter", "AppsFlyer v6_18_0 adapter auto-bootstrapped"}},
        VTRLogSite::named("VTRAppsFlyer::linkToAdapter"));
}

void VTRAppsFlyer::checkAttributionToken()
{
    VTRLog::log(VTRLogTier::Info, "AppsFlyer checkAttributionToken()");
    shared()->checkAttributionToken();
}

void VTRAppsFlyer::initialize(VTRDynamicLinksDelegate* dynamicLinksDelegate)
{
    VTRLog::logDetails(VTRLogTier::Info, "AppsFlyer initialize", [&] {
        return QStringLiteral("dynamicLinksDelegate: ") + VTRLogText::boolean(dynamicLinksDelegate != nullptr);
    });
    shared()->initialize(dynamicLinksDelegate);
}

// Returns before the adapter has started when an application object exists. An event logged
// straight afterwards on the application's thread therefore reaches the adapter ahead of its
// start.
void VTRAppsFlyer::start(const QString& customerUserId)
{
    // The adapter is read when the task runs, so a start queued before linking reaches whatever is installed then.
    auto run = [customerUserId] { runStart(shared(), customerUserId); };
    if (auto* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, run, Qt::QueuedConnection);
    } else {
        // With no application object there is nothing to queue on, so the start runs at once on
        // the calling thread.
        run();
    }
}

void VTRAppsFlyer::logEvent(const QString& event, const VTROptionalDictionary& values)
{
    shared()->track(event, values);
}

void VTRAppsFlyer::logAdRevenue(const QString& monetizationNetwork, VTRAdMediationNetwork mediationNetwork,
                                double amount, const QString& currency,
                                const VTROptionalDictionary& additionalParameters)
{
    shared()->logAdRevenue(monetizationNetwork, mediationNetwork, amount, currency, additionalParameters);
}

void VTRAppsFlyer::handleOpenUrl(const QUrl& url, const VTROptionalDictionary& options)
{
    // Only the log gets the text made by vtrUrlForLog; the adapter receives the URL itself.
    VTRLog::logDetails(VTRLogTier::Info, "AppsFlyer handleOpenUrl", [&] { return vtrUrlForLog(url); });
    shared()->handleOpenUrl(url, options);
}

void VTRAppsFlyer::continueUserActivity(const VTRUserActivity& userActivity)
{
    VTRLog::logDetails(VTRLogTier::Info, "AppsFlyer continueUserActivity", [&] { return userActivity.description(); });
    shared()->continueUserActivity(userActivity);
}

void VTRAppsFlyer::generateDynamicLink(const QString& referrerName, const QString& referrerId,
                                       const VTROptionalDictionary& params, VTRGeneratedLinkCallback generatedLink)
{
    // The caller's callback is moved into a wrapper that logs the result first, whichever adapter
    // answers.
    shared()->generateDynamicLink(referrerName, referrerId, params,
                                  [generatedLink = std::move(generatedLink)](std::optional<QString> link) {
                                      // Logging comes before the hand-over because the link is
                                      // moved into the callback below.
                                      VTRLog::logDetails(VTRLogTier::Info, "AppsFlyer generateDynamicLink result",
                                                         [&] { return VTRLogText::optional(link); });
                                      // An empty callback is accepted: the result is then just
                                      // logged.
                                      if (generatedLink) {
                                          generatedLink(std::move(link));
                                      }
                                  });
}
