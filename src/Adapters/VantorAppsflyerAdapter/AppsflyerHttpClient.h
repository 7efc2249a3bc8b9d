#pragma once

#include "AttributionClient.h"
#include "IngestionUploader.h"
#include "VTRAdapterPrint.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>

class QNetworkAccessManager;

// The attribution client on Linux. There is no install attribution for a desktop app (no store referrer, no
// advertising identifiers, no invite links), so it sends only what the attribution service's server-to-server
// event interface takes: each event, one request per event, to "<base>/inappevent/<app id>" with the dev key in
// the "authentication" header, from a bounded background queue (IngestionUploader). Nothing is sent until both the
// dev key and the app id are set and the address is https (or loopback). Ad revenue, deep links, invite links and
// the attribution token say once that they are not available here.
class AppsflyerHttpClient final : public AttributionClient
{
public:
    static const QUrl kDefaultBaseUrl; // https://api2.appsflyer.com

    using Now = std::function<QDateTime()>;
    // Where the network manager comes from, asked whenever an uploader is needed (the host's may change).
    using NetworkSource = std::function<QNetworkAccessManager*()>;
    AppsflyerHttpClient(NetworkSource network, QUrl baseUrl = kDefaultBaseUrl, Now now = {});
    AppsflyerHttpClient(QNetworkAccessManager* network, QUrl baseUrl = kDefaultBaseUrl, Now now = {});
    ~AppsflyerHttpClient() override;

    // The client over the host's network manager (VTRAdapterHost).
    static std::shared_ptr<AttributionClient> createForHost();

    void setDevKey(const QString& devKey) override;
    void setAppleAppID(const QString& appID) override;
    void setAppInviteOneLinkID(const std::optional<QString>& oneLinkID) override;
    std::optional<QString> appInviteOneLinkID() const override;
    void setDelegate(std::weak_ptr<AttributionClientDelegate> delegate) override;
    void waitForATTUserAuthorization(std::chrono::seconds) override {}

    void setCustomerUserID(const QString& customerUserID) override;
    QCoro::Task<AttributionStartResult> start() override;

    void logEvent(const QString& name, const VTROptionalDictionary& values) override;
    void logAdRevenue(const AttributionAdRevenue& revenue, const VTROptionalDictionary& additionalParameters) override;
    void handleOpenUrl(const QUrl& url, const VTROptionalDictionary& options) override;
    void continueUserActivity(const VTRUserActivity& userActivity) override;
    void generateInviteUrl(const AttributionInviteLink& link,
                           std::function<void(std::optional<QUrl>)> completion) override;
    void requestAttributionToken(
        std::function<void(std::optional<QString> token, QString errorDescription)> completion) override;

    // Sends what is held at once; for shutdown and tests.
    IngestionUploader* uploader() const { return m_uploader; }

private:
    IngestionUploader* ensureUploader();

    NetworkSource m_network;
    QUrl m_baseUrl;
    Now m_now;

    mutable std::mutex m_mutex;
    QString m_devKey;
    QString m_appID;
    std::optional<QString> m_oneLinkID;
    QString m_customerUserID;
    QPointer<IngestionUploader> m_uploader;
    QPointer<QNetworkAccessManager> m_uploaderNetwork;

    VTROnceLine m_notConfigured;
    VTROnceLine m_refusedAddress;
    VTROnceLine m_adRevenueUnavailable;
    VTROnceLine m_deepLinksUnavailable;
    VTROnceLine m_inviteLinksUnavailable;
};
