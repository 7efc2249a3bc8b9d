#pragma once

#include "IngestionUploader.h"
#include "MonitoringClient.h"
#include "VTRAdapterPrint.h"

#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>

class QNetworkAccessManager;

// The monitoring client on Linux. A desktop app has no screens or taps the client could follow by itself, so a
// recorded session is reported through the monitoring service's log intake: a session that the sample rate lets
// in sends one "RUM session started" entry, and one entry each time the user is set, to "<site intake>/api/v2/logs"
// with the client token in the "DD-API-KEY" header, batched and bounded by IngestionUploader. Nothing is sent
// before initialize() has given a token, for a session left out by sampling, or to an address that is not https.
class DatadogLogsClient final : public MonitoringClient
{
public:
    // A number in [0, 100): the session is recorded when it is below the sample rate.
    using RandomPercent = std::function<double()>;

    // The log intake of a data site: "eu1" is https://http-intake.logs.datadoghq.eu, anything else the US one.
    static QUrl intakeForSite(const QString& site);

    // Where the network manager comes from, asked whenever an uploader is needed (the host's may change).
    using NetworkSource = std::function<QNetworkAccessManager*()>;
    // baseUrl overrides the site's intake (tests point it at a loopback peer).
    DatadogLogsClient(NetworkSource network, std::optional<QUrl> baseUrl = std::nullopt,
                      RandomPercent randomPercent = {});
    DatadogLogsClient(QNetworkAccessManager* network, std::optional<QUrl> baseUrl = std::nullopt,
                      RandomPercent randomPercent = {});
    ~DatadogLogsClient() override;

    static std::shared_ptr<MonitoringClient> createForHost();

    void initialize(const MonitoringConfiguration& configuration) override;
    void enableRum(const RumConfiguration& configuration) override;
    void setUserInfo(const QString& id, const std::optional<QString>& name, const std::optional<QString>& email,
                     const QVariantMap& extraInfo) override;

    IngestionUploader* uploader() const { return m_uploader; }

private:
    void send(const QString& message);

    NetworkSource m_network;
    std::optional<QUrl> m_baseUrl;
    RandomPercent m_randomPercent;

    std::mutex m_mutex;
    std::optional<MonitoringConfiguration> m_configuration;
    std::optional<RumConfiguration> m_rum;
    bool m_sessionRecorded = false;
    QString m_userId;
    QPointer<IngestionUploader> m_uploader;
    QPointer<QNetworkAccessManager> m_uploaderNetwork;

    VTROnceLine m_refusedAddress;
};
