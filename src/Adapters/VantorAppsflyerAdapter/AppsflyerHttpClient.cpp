/*
 * Sends each event as its own JSON request and answers the calls this platform cannot serve with a
 * fixed line or an empty result. The setters store the keys and the user id under one mutex;
 * logEvent() checks them there, obtains the uploader from ensureUploader() and queues the finished
 * event after releasing the lock. The uploader is built for the first event that passes the checks
 * and copies the dev key and app id at that moment, so both have to be set before events are
 * logged. start() makes no request of its own.
 */
#include "AppsflyerHttpClient.h"

#include "IngestionUploader.h"
#include "VTRAdapterHost.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QThread>

namespace {
const QString kTag = QStringLiteral("[AppsFlyer client]");
}

const QUrl AppsflyerHttpClient::kDefaultBaseUrl(QStringLiteral("https://api2.appsflyer.com"));

// The manager is wrapped in a QPointer, so once it is destroyed the source yields null and
// logEvent() drops the event instead of using a dangling pointer.
AppsflyerHttpClient::AppsflyerHttpClient(QNetworkAccessManager* network, QUrl baseUrl, Now now)
    : AppsflyerHttpClient(
          NetworkSource([manager = QPointer<QNetworkAccessManager>(network)] { return manager.data(); }),
          std::move(baseUrl), std::move(now))
{}

// An empty clock is replaced here because calling an empty std::function throws; logEvent() can
// then call m_now unchecked.
AppsflyerHttpClient::AppsflyerHttpClient(NetworkSource network, QUrl baseUrl, Now now)
    : m_network(std::move(network)), m_baseUrl(std::move(baseUrl)),
      m_now(now ? std::move(now) : Now([] { return QDateTime::currentDateTimeUtc(); })),
      m_notConfigured(kTag + QStringLiteral(" Events are not sent: no dev key or app id")),
      m_refusedAddress(kTag + QStringLiteral(" Events are not sent: the upload address is not https")),
      m_adRevenueUnavailable(kTag + QStringLiteral(" Ad revenue reporting is not available on this platform")),
      m_deepLinksUnavailable(kTag + QStringLiteral(" Deep links are not available on this platform")),
      m_inviteLinksUnavailable(kTag + QStringLiteral(" Invite links are not available on this platform"))
{}

AppsflyerHttpClient::~AppsflyerHttpClient()
{
    // The QPointer reads null if the uploader was already destroyed elsewhere, and deleting null
    // does nothing.
    delete m_uploader.data();
}

std::shared_ptr<AttributionClient> AppsflyerHttpClient::createForHost()
{
    // The override address is read once, here, while the network manager is asked for again with
    // each event.
    return std::make_shared<AppsflyerHttpClient>(NetworkSource([] { return VTRAdapterHost::network(); }),
                                                 VTRAdapterHost::ingestionOverride().value_or(kDefaultBaseUrl));
}

void AppsflyerHttpClient::setDevKey(const QString& devKey)
{
    std::lock_guard lock(m_mutex);
    m_devKey = devKey;
}

void AppsflyerHttpClient::setAppleAppID(const QString& appID)
{
    std::lock_guard lock(m_mutex);
    m_appID = appID;
}

void AppsflyerHttpClient::setAppInviteOneLinkID(const std::optional<QString>& oneLinkID)
{
    std::lock_guard lock(m_mutex);
    m_oneLinkID = oneLinkID;
}

std::optional<QString> AppsflyerHttpClient::appInviteOneLinkID() const
{
    std::lock_guard lock(m_mutex);
    return m_oneLinkID;
}

void AppsflyerHttpClient::setDelegate(std::weak_ptr<AttributionClientDelegate>)
{
    // No attribution data ever arrives on this platform, so there is nothing to tell a delegate.
}

void AppsflyerHttpClient::setCustomerUserID(const QString& customerUserID)
{
    std::lock_guard lock(m_mutex);
    m_customerUserID = customerUserID;
}

QCoro::Task<AttributionStartResult> AppsflyerHttpClient::start()
{
    // Holding the lock to the end is possible only because nothing is awaited here: after a
    // co_await the coroutine could resume, and unlock the mutex, on another thread.
    std::lock_guard lock(m_mutex);
    if (m_devKey.isEmpty() || m_appID.isEmpty()) {
        co_return AttributionStartResult{std::nullopt, QStringLiteral("The dev key or the app id is missing")};
    }
    // The map is empty but present, and its presence is what tells the caller that the start
    // succeeded.
    co_return AttributionStartResult{QVariantMap(), QString()};
}

IngestionUploader* AppsflyerHttpClient::ensureUploader()
{
    // Called under m_mutex. The uploader lives on the network manager's thread, and goes with the manager.
    QNetworkAccessManager* network = m_network ? m_network() : nullptr;
    if (!network) {
        return nullptr;
    }
    // Both pointers have to be alive and the manager unchanged; if the host has switched managers,
    // a new uploader is built for the new one.
    if (m_uploader && m_uploaderNetwork == network) {
        return m_uploader;
    }
    // Copies for the request builder below, which can then run on the uploader's thread without
    // touching members or m_mutex.
    const QUrl base = m_baseUrl;
    const QString appID = m_appID;
    const QString devKey = m_devKey;
    IngestionUploader::Settings settings;
    settings.tag = kTag;
    // The builder sends only batch.first(), so a larger size would lose the other events of a
    // batch.
    settings.batchSize = 1; // the interface takes one event per request
    settings.flushInterval = std::chrono::milliseconds(0);
    auto* uploader = new IngestionUploader(*network, settings, [base, appID, devKey](const QJsonArray& batch) {
        QUrl url = base;
        // Keeps a path the base already has: "/mock" with app id "id1" gives
        // "/mock/inappevent/id1".
        url.setPath(base.path() + QStringLiteral("/inappevent/") + appID);
        QNetworkRequest request(url);
        request.setRawHeader("authentication", devKey.toUtf8());
        return IngestionUploader::Request{request,
                                          QJsonDocument(batch.first().toObject()).toJson(QJsonDocument::Compact)};
    });
    // Qt lets an object be moved only from the thread it lives in, so this is done right after
    // creation, while that is still the calling thread, and before anything is queued.
    if (uploader->thread() != network->thread()) {
        uploader->moveToThread(network->thread());
    }
    m_uploader = uploader;
    m_uploaderNetwork = network;
    return m_uploader;
}

void AppsflyerHttpClient::logEvent(const QString& name, const VTROptionalDictionary& values)
{
    IngestionUploader* uploader = nullptr;
    QJsonObject event;
    {
        std::lock_guard lock(m_mutex);
        if (m_devKey.isEmpty() || m_appID.isEmpty()) {
            m_notConfigured.print();
            return;
        }
        if (!IngestionUploader::isAllowedAddress(m_baseUrl)) {
            m_refusedAddress.print();
            return;
        }
        uploader = ensureUploader();
        if (!uploader) {
            return;
        }
        // Without a user id both fields are left out rather than sent empty.
        if (!m_customerUserID.isEmpty()) {
            event.insert(QStringLiteral("appsflyer_id"), m_customerUserID);
            event.insert(QStringLiteral("customer_user_id"), m_customerUserID);
        }
    }
    event.insert(QStringLiteral("eventName"), name);
    // An event without values still carries "eventValue", as an empty object.
    event.insert(QStringLiteral("eventValue"), QJsonObject::fromVariantMap(values.value_or(QVariantMap())));
    // UTC with milliseconds padded to three digits: 5 ms past 14:03:07 ends in "14:03:07.005".
    event.insert(QStringLiteral("eventTime"), m_now().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    uploader->enqueue(event);
}

void AppsflyerHttpClient::logAdRevenue(const AttributionAdRevenue&, const VTROptionalDictionary&)
{
    m_adRevenueUnavailable.print();
}

void AppsflyerHttpClient::handleOpenUrl(const QUrl&, const VTROptionalDictionary&)
{
    m_deepLinksUnavailable.print();
}

void AppsflyerHttpClient::continueUserActivity(const VTRUserActivity&)
{
    // Shares its once-only line with handleOpenUrl(), so whichever is called first uses it up.
    m_deepLinksUnavailable.print();
}

void AppsflyerHttpClient::generateInviteUrl(const AttributionInviteLink&,
                                            std::function<void(std::optional<QUrl>)> completion)
{
    m_inviteLinksUnavailable.print();
    if (completion) {
        // Runs on the calling thread before this method returns, so the caller must not hold a
        // lock that the completion takes.
        completion(std::nullopt);
    }
}

// Prints nothing itself; the reason goes to the completion, again before this method returns.
void AppsflyerHttpClient::requestAttributionToken(
    std::function<void(std::optional<QString> token, QString errorDescription)> completion)
{
    if (completion) {
        completion(std::nullopt, QStringLiteral("The attribution token is not available on this platform"));
    }
}
