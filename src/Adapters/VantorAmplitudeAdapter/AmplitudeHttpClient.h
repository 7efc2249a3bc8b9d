#pragma once

#include "AmplitudeClient.h"
#include "IngestionUploader.h"
#include "VTRAdapterPrint.h"

#include <QDateTime>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <mutex>

class QNetworkAccessManager;

// The product-analytics client on Linux: events go to the service's HTTP event interface, POST
// "<base>/2/httpapi" with {"api_key": ..., "events": [...]}, in batches of `flushQueueSize` or after
// `flushIntervalMillis`, from a bounded background queue (IngestionUploader). Each event carries its type, the
// user and device ids set so far, its time in milliseconds, its properties and a unique insert id, so a batch sent
// twice after a lost answer is counted once. An address that is not https sends nothing.
class AmplitudeHttpClient final : public AmplitudeClient
{
public:
    // https://api2.amplitude.com, or https://api.eu.amplitude.com for the European zone.
    static QUrl baseUrlForZone(AmplitudeServerZone zone);

    using Now = std::function<QDateTime()>;
    // baseUrl overrides the zone's address (tests point it at a loopback peer).
    AmplitudeHttpClient(QNetworkAccessManager* network, AmplitudeClientConfiguration configuration,
                        std::optional<QUrl> baseUrl = std::nullopt, Now now = {});
    ~AmplitudeHttpClient() override;

    // The factory the adapter uses by default: clients over the host's network manager (VTRAdapterHost).
    static std::shared_ptr<AmplitudeClient> createForHost(const AmplitudeClientConfiguration& configuration);

    void track(const QString& eventType, const VTROptionalDictionary& eventProperties) override;
    void setDeviceId(const std::optional<QString>& deviceId) override;
    void setUserId(const std::optional<QString>& userId) override;

    IngestionUploader* uploader() const { return m_uploader; }

private:
    AmplitudeClientConfiguration m_configuration;
    QPointer<IngestionUploader> m_uploader;
    Now m_now;

    std::mutex m_mutex;
    std::optional<QString> m_deviceId;
    std::optional<QString> m_userId;

    VTROnceLine m_refusedAddress;
};
