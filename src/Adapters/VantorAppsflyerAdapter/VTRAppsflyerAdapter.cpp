/*
 * Connects the app's attribution calls to one process-wide client and passes link data from that
 * client back to the dynamic-links delegate. start() and logAdRevenue() may come before
 * initialize(): they are then held in the shared AdapterState, and initialize() replays them once
 * the client has its keys. Events and link calls go straight to the client without waiting.
 * Incoming data takes the opposite way, from the client's callbacks through deliver() to the
 * delegate. State and client belong to the process, so separate adapter instances share them.
 */
#include "VTRAppsflyerAdapter.h"

#include "AppsflyerHttpClient.h"
#include "VTRAdapterPrint.h"
#include "VTRAdapterRegistration.h"
#include "VTRAppsflyerLinkParams.h"
#include "VTRClientSlot.h"
#include "VTRCore.h"
#include "VTRLog.h"
#include "VTRServerConfiguration.h"

#include <QList>

#include <mutex>

namespace {

// What the adapter remembers between calls. The mutex guards the other fields, and it is released
// before the client or the delegate is called, since either may call back into the adapter.
struct AdapterState
{
    std::mutex mutex;
    std::shared_ptr<VTRDynamicLinksDelegate> delegate;
    // Turns true only after the client has received its keys and its delegate.
    bool initialized = false;
    // Holds one id: a second early start() replaces the first.
    std::optional<QString> deferredCustomerUserId;
    // Kept in order of arrival and limited to kMaxPendingAdRevenue entries.
    QList<PendingAdRevenue> pendingAdRevenue;
    // True once the "full" line was printed, so that further drops stay silent; cleared when
    // initialize() takes the list.
    bool pendingFullLineGiven = false;
};

// Never destroyed, so a client callback that arrives while the process is exiting still finds it.
AdapterState& state()
{
    static auto* adapterState = new AdapterState;
    return *adapterState;
}

// The function given here supplies the Linux client; setClient() puts another in its place.
VTRClientSlot<AttributionClient>& clientSlot()
{
    static auto* slot = new VTRClientSlot<AttributionClient>([] { return AppsflyerHttpClient::createForHost(); });
    return *slot;
}

void say(const QString& text)
{
    VTRAdapterPrint::debug(QStringLiteral("[Vantor] [AppsFlyer Adapter]: ") + text);
}

// The delegate set-up hands over as a plain pointer is the one VTRCore keeps; hold that reference so it stays
// alive. Any other pointer is held without ownership.
std::shared_ptr<VTRDynamicLinksDelegate> retained(VTRDynamicLinksDelegate* delegate)
{
    if (!delegate) {
        return nullptr;
    }
    std::shared_ptr<VTRDynamicLinksDelegate> stored = VTRCore::dynamicLinksDelegate();
    if (stored.get() == delegate) {
        return stored;
    }
    // Shares ownership with an empty pointer: get() returns the delegate but nothing keeps it
    // alive, so its owner must let it outlive the adapter's use of it.
    return std::shared_ptr<VTRDynamicLinksDelegate>(std::shared_ptr<void>(), delegate);
}

} // namespace

std::shared_ptr<AttributionClient> VTRAppsflyerAdapter::client()
{
    return clientSlot().get();
}

void VTRAppsflyerAdapter::setClient(std::shared_ptr<AttributionClient> client)
{
    clientSlot().set(std::move(client));
}

// Leaves the client slot alone; a test that installed a client has to replace it through
// setClient().
void VTRAppsflyerAdapter::resetForTesting()
{
    AdapterState& s = state();
    std::lock_guard lock(s.mutex);
    s.delegate.reset();
    s.initialized = false;
    s.deferredCustomerUserId.reset();
    s.pendingAdRevenue.clear();
    s.pendingFullLineGiven = false;
}

// The client's numbers start at 1, so the enumerator with value 0 is reported as 1. Reordering
// VTRAdMediationNetwork would change what is reported.
int VTRAppsflyerAdapter::mediationNetworkCode(VTRAdMediationNetwork network)
{
    return static_cast<int>(network) + 1;
}

// Applying it twice changes nothing: "purchase" becomes "af_purchase", which then stays as it is.
// The test is case-sensitive, so "AF_x" becomes "af_AF_x".
QString VTRAppsflyerAdapter::prefixed(const QString& name)
{
    return name.startsWith(QLatin1String("af_")) ? name : QStringLiteral("af_") + name;
}

void VTRAppsflyerAdapter::checkAttributionToken()
{
    // The completion captures nothing, so it may run after this adapter is gone.
    client()->requestAttributionToken([](std::optional<QString> token, const QString& errorDescription) {
        // The token identifies the install to an ad network: it is never printed.
        if (token) {
            VTRAdapterPrint::plain(QStringLiteral("[VTRAppsflyerAdapter] AdServices token: <redacted>"));
        } else {
            VTRAdapterPrint::plain(QStringLiteral("[VTRAppsflyerAdapter] AdServices error: ") + errorDescription);
        }
    });
}

void VTRAppsflyerAdapter::initialize(VTRDynamicLinksDelegate* dynamicLinksDelegate)
{
    const std::shared_ptr<const VTRServerConfiguration> configuration = VTRCore::serverConfig();
    if (!configuration || !configuration->appsFlyer.implementation) {
        say(QStringLiteral("AppsFlyer not enabled in remote configuration — initialization skipped."));
        return;
    }
    // A reference into the document, which the shared pointer above keeps alive until this method
    // ends.
    const AppsFlyerConfiguration& block = configuration->appsFlyer;
    {
        // Stored before the client learns of this adapter, so link data that arrives at once
        // already has a receiver.
        AdapterState& s = state();
        std::lock_guard lock(s.mutex);
        s.delegate = retained(dynamicLinksDelegate);
    }

    const std::shared_ptr<AttributionClient> attribution = client();
    attribution->setDevKey(block.sdkKey.value_or(QString()));
    attribution->setAppleAppID(block.appID.value_or(QString()));
    attribution->setAppInviteOneLinkID(block.appInviteOneLinkID);
    // Empty unless a shared_ptr owns this adapter; the client would then have nobody to call.
    attribution->setDelegate(weak_from_this());
    attribution->waitForATTUserAuthorization(std::chrono::seconds(60));

    std::optional<QString> deferred;
    QList<PendingAdRevenue> pending;
    {
        // The flag is set and the held work taken in one locked step. A start() or logAdRevenue()
        // on another thread therefore either gets into what is taken here or sees the flag and
        // goes directly to the client; with two steps, a call between them could be held and never
        // replayed.
        AdapterState& s = state();
        std::lock_guard lock(s.mutex);
        s.initialized = true;
        deferred = std::exchange(s.deferredCustomerUserId, std::nullopt);
        pending = std::exchange(s.pendingAdRevenue, {});
        s.pendingFullLineGiven = false;
    }
    if (deferred) {
        say(QStringLiteral("Flushing deferred start()."));
        // Not awaited: the task runs to its end by itself.
        QCoro::Task<> task = start(*deferred);
        Q_UNUSED(task)
    }
    // The held reports follow the deferred start, in the order they came.
    for (const PendingAdRevenue& revenue : pending) {
        report(revenue);
    }
}

// The id is taken by value because a coroutine's frame must own what it uses after suspending.
QCoro::Task<> VTRAppsflyerAdapter::start(QString customerUserId)
{
    {
        // This scope ends before the co_await below, so the lock is never held while the coroutine
        // is suspended.
        AdapterState& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.initialized) {
            s.deferredCustomerUserId = customerUserId;
            say(QStringLiteral("start() called before initialize(); deferred."));
            co_return;
        }
    }
    const std::shared_ptr<AttributionClient> attribution = client();
    attribution->setCustomerUserID(customerUserId);
    const AttributionStartResult result = co_await attribution->start();
    // Tests whether a result is present, not its content: the empty map of the Linux client counts
    // as success.
    if (result.result) {
        // The response describes where the install came from: never printed.
        say(QStringLiteral("AppsFlyer initialized — response: ") + VTRAdapterPrint::redactedDescription(result.result));
    } else {
        say(QStringLiteral("Failed to start AppsFlyer: ") + result.errorDescription);
    }
}

// Prefixes the event name and each key: "purchase" with "qty" is logged as "af_purchase" with
// "af_qty". Missing values stay missing and an empty dictionary stays empty. If both "price" and
// "af_price" are given they meet in one key, and the value of "price" wins because it sorts later.
void VTRAppsflyerAdapter::track(const QString& event, const VTROptionalDictionary& values)
{
    VTROptionalDictionary prefixedValues;
    if (values) {
        prefixedValues.emplace();
        for (auto it = values->begin(); it != values->end(); ++it) {
            prefixedValues->insert(prefixed(it.key()), it.value());
        }
    }
    client()->logEvent(prefixed(event), prefixedValues);
}

void VTRAppsflyerAdapter::logAdRevenue(const QString& monetizationNetwork, VTRAdMediationNetwork mediationNetwork,
                                       double amount, const QString& currency,
                                       const VTROptionalDictionary& additionalParameters)
{
    const PendingAdRevenue revenue{monetizationNetwork, mediationNetwork, amount, currency, additionalParameters};
    {
        AdapterState& s = state();
        std::unique_lock lock(s.mutex);
        if (!s.initialized) {
            if (s.pendingAdRevenue.size() < kMaxPendingAdRevenue) {
                s.pendingAdRevenue.append(revenue);
                return;
            }
            // The exchange returns the old flag: false at the first drop, which prints the line,
            // and true from then on.
            const bool firstDrop = !std::exchange(s.pendingFullLineGiven, true);
            lock.unlock();
            if (firstDrop) {
                say(QStringLiteral("Ad revenue held before initialize() is full; dropping further reports."));
            }
            return;
        }
    }
    report(revenue);
}

void VTRAppsflyerAdapter::report(const PendingAdRevenue& revenue)
{
    // The fields are filled by position, and the client's struct has the currency before the
    // amount, the reverse of PendingAdRevenue.
    client()->logAdRevenue(AttributionAdRevenue{revenue.monetizationNetwork,
                                                mediationNetworkCode(revenue.mediationNetwork), revenue.currency,
                                                revenue.amount},
                           revenue.additionalParameters);
    say(QStringLiteral("AdRevenue reported — ") + VTRLogText::number(revenue.amount) + u' ' + revenue.currency +
        QStringLiteral(" via ") + revenue.monetizationNetwork);
}

void VTRAppsflyerAdapter::handleOpenUrl(const QUrl& url, const VTROptionalDictionary& options)
{
    client()->handleOpenUrl(url, options);
}

void VTRAppsflyerAdapter::continueUserActivity(const VTRUserActivity& userActivity)
{
    client()->continueUserActivity(userActivity);
}

// The callback, if there is one, gets nullopt when no link can be made. Without a OneLink id that
// happens on the calling thread, before return; otherwise the client chooses the thread.
void VTRAppsflyerAdapter::generateDynamicLink(const QString& referrerName, const QString& referrerId,
                                              const VTROptionalDictionary& params,
                                              VTRGeneratedLinkCallback generatedLink)
{
    const std::shared_ptr<AttributionClient> attribution = client();
    const std::optional<QString> oneLinkID = attribution->appInviteOneLinkID();
    if (!oneLinkID || oneLinkID->isEmpty()) {
        say(QStringLiteral("Unable to generate OneLink. Missing appInviteOneLinkID."));
        if (generatedLink) {
            generatedLink(std::nullopt);
        }
        return;
    }
    AttributionInviteLink link;
    if (const std::shared_ptr<const VTRServerConfiguration> configuration = VTRCore::serverConfig()) {
        // An empty app id is left as nullopt, so the link keeps the id the client already holds
        // instead of a blank one.
        if (configuration->appsFlyer.appID && !configuration->appsFlyer.appID->isEmpty()) {
            link.appID = configuration->appsFlyer.appID;
        }
    }
    link.referrerName = referrerName;
    link.referrerCustomerId = referrerId;
    link.referrerUID = referrerId;
    link.customParameters = VTRAppsflyerLinkParams::pack(params.value_or(QVariantMap()));
    // The callback is copied into the completion, which may run long after this call, and the
    // adapter itself is not captured.
    attribution->generateInviteUrl(link, [generatedLink](std::optional<QUrl> url) {
        if (generatedLink) {
            // Fully encoded, so a space in a parameter stays "%20" and the text can be used as a
            // link as it is.
            generatedLink(url ? std::optional<QString>(url->toString(QUrl::FullyEncoded)) : std::nullopt);
        }
    });
}

// Common end of the three callbacks that carry link data; data that converts to null is dropped
// without a line.
void VTRAppsflyerAdapter::deliver(const QVariantMap& data, bool isDeferred)
{
    const std::shared_ptr<const VTRDynamicLinkParams> params = VTRAppsflyerLinkParams::convert(data, isDeferred);
    if (!params) {
        return;
    }
    std::shared_ptr<VTRDynamicLinksDelegate> delegate;
    {
        AdapterState& s = state();
        std::lock_guard lock(s.mutex);
        // The copy keeps an owned delegate alive during the call below even if initialize()
        // replaces it meanwhile.
        delegate = s.delegate;
    }
    if (delegate) {
        delegate->didReceiveDynamicLink(params);
    }
}

void VTRAppsflyerAdapter::onConversionDataSuccess(const QVariantMap& conversionInfo)
{
    say(QStringLiteral("Conversion data: ") + VTRAdapterPrint::redactedDescription(conversionInfo));
    // Conversion data counts as a deferred link, while onAppOpenAttribution() passes false for a
    // direct one.
    deliver(conversionInfo, true);
}

void VTRAppsflyerAdapter::onConversionDataFail(const QString& errorDescription)
{
    say(QStringLiteral("Conversion data error: ") + errorDescription);
}

void VTRAppsflyerAdapter::onAppOpenAttribution(const QVariantMap& attributionData)
{
    say(QStringLiteral("App open attribution: ") + VTRAdapterPrint::redactedDescription(attributionData));
    deliver(attributionData, false);
}

void VTRAppsflyerAdapter::onAppOpenAttributionFailure(const QString& errorDescription)
{
    say(QStringLiteral("App open attribution error: ") + errorDescription);
}

void VTRAppsflyerAdapter::didResolveDeepLink(const AttributionDeepLinkResult& result)
{
    // A Found status without a link is ignored as well, which makes the dereferences below valid.
    if (result.status != AttributionDeepLinkResult::Status::Found || !result.deepLink) {
        return;
    }
    QVariantMap data = result.deepLink->clickEvent;
    const QString key = QStringLiteral("deep_link_value");
    // A value in the click event wins; the resolved one only fills the gap. An empty click event
    // with the value "shop" becomes {"deep_link_value": "shop"}.
    if (!data.contains(key) && result.deepLink->deeplinkValue) {
        data.insert(key, *result.deepLink->deeplinkValue);
    }
    deliver(data, result.deepLink->isDeferred);
}

VTR_REGISTER_ADAPTER(VTRAppsflyerAdapter, "VantorAppsflyerAdapter.VTRAppsflyerAdapter")
