/*
 * Turns a sampled session's start and user changes into log entries. initialize only stores the
 * configuration; enableRum draws the sample, setUserInfo stores the id, and both then call send,
 * which checks the conditions, builds the uploader when needed and queues the entry. One mutex
 * guards this state. initialize has to come first, because an entry that send turns away is not
 * kept for later.
 */
#include "DatadogLogsClient.h"

#include "IngestionUploader.h"
#include "VTRAdapterHost.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QRandomGenerator>

namespace {
const QString kTag = QStringLiteral("[Datadog client]");
}

QUrl DatadogLogsClient::intakeForSite(const QString& site)
{
    return QUrl(site == QLatin1String("eu1") ? QStringLiteral("https://http-intake.logs.datadoghq.eu")
                                             : QStringLiteral("https://http-intake.logs.datadoghq.com"));
}

// The QPointer turns null when the manager is destroyed, so send then returns early instead of
// using a dangling pointer.
DatadogLogsClient::DatadogLogsClient(QNetworkAccessManager* network, std::optional<QUrl> baseUrl,
                                     RandomPercent randomPercent)
    : DatadogLogsClient(NetworkSource([manager = QPointer<QNetworkAccessManager>(network)] { return manager.data(); }),
                        std::move(baseUrl), std::move(randomPercent))
{}

DatadogLogsClient::DatadogLogsClient(NetworkSource network, std::optional<QUrl> baseUrl, RandomPercent randomPercent)
    : m_network(std::move(network)), m_baseUrl(std::move(baseUrl)),
      m_randomPercent(randomPercent ? std::move(randomPercent)
                                    : RandomPercent([] { return QRandomGenerator::global()->bounded(100.0); })),
      m_refusedAddress(kTag + QStringLiteral(" Nothing is sent: the intake address is not https"))
{}

DatadogLogsClient::~DatadogLogsClient()
{
    // The QPointer gives null if the uploader is already gone, and deleting null does nothing.
    delete m_uploader.data();
}

std::shared_ptr<MonitoringClient> DatadogLogsClient::createForHost()
{
    return std::make_shared<DatadogLogsClient>(NetworkSource([] { return VTRAdapterHost::network(); }),
                                               VTRAdapterHost::ingestionOverride());
}

void DatadogLogsClient::initialize(const MonitoringConfiguration& configuration)
{
    std::lock_guard lock(m_mutex);
    m_configuration = configuration;
}

void DatadogLogsClient::enableRum(const RumConfiguration& configuration)
{
    {
        // This block ends before send, which locks the same non-recursive mutex; calling it with
        // the lock held would deadlock.
        std::lock_guard lock(m_mutex);
        m_rum = configuration;
        // One draw decides for the whole session: at rate 25 a draw of 24.9 is recorded and 25.0
        // is not. Rate 0 records nothing, since the draw is not negative.
        m_sessionRecorded = m_randomPercent() < static_cast<double>(configuration.sessionSampleRate);
    }
    send(QStringLiteral("RUM session started"));
}

void DatadogLogsClient::setUserInfo(const QString& id, const std::optional<QString>&, const std::optional<QString>&,
                                    const QVariantMap&)
{
    {
        std::lock_guard lock(m_mutex);
        // Stored even when send turns the entry away, so an id set before enableRum appears in the
        // session's first entry. Name, email and extra info are not used.
        m_userId = id;
    }
    send(QStringLiteral("RUM user set"));
}

void DatadogLogsClient::send(const QString& message)
{
    IngestionUploader* uploader = nullptr;
    QJsonObject entry;
    {
        std::lock_guard lock(m_mutex);
        // The source runs with the mutex held, so it must not call back into this client.
        QNetworkAccessManager* network = m_network ? m_network() : nullptr;
        if (!m_configuration || !m_rum || !m_sessionRecorded || !network) {
            return;
        }
        const QUrl base = m_baseUrl.value_or(intakeForSite(m_configuration->site));
        if (!IngestionUploader::isAllowedAddress(base)) {
            m_refusedAddress.print();
            return;
        }
        // Built on first use, and again when the old uploader is gone or the source returns
        // another manager.
        if (!m_uploader || m_uploaderNetwork != network) {
            IngestionUploader::Settings settings;
            settings.tag = kTag;
            settings.batchSize = 30;
            settings.flushInterval = std::chrono::seconds(10);
            const QByteArray token = m_configuration->clientToken.toUtf8();
            // The address and token are captured as copies, so building a request reads no member
            // guarded by the mutex.
            m_uploader = new IngestionUploader(*network, settings, [base, token](const QJsonArray& batch) {
                QUrl url = base;
                // Appended to the base's own path, so an override ending in "/x" posts to
                // "/x/api/v2/logs".
                url.setPath(base.path() + QStringLiteral("/api/v2/logs"));
                QNetworkRequest request(url);
                request.setRawHeader("DD-API-KEY", token);
                return IngestionUploader::Request{request, QJsonDocument(batch).toJson(QJsonDocument::Compact)};
            });
            // A network manager may be used only from its own thread, so the uploader has to live
            // there too.
            if (m_uploader->thread() != network->thread()) {
                m_uploader->moveToThread(network->thread());
            }
            m_uploaderNetwork = network;
        }
        uploader = m_uploader;
        entry.insert(QStringLiteral("ddsource"), QStringLiteral("platewise"));
        entry.insert(QStringLiteral("service"), QStringLiteral("platewise"));
        entry.insert(QStringLiteral("ddtags"), QStringLiteral("env:") + m_configuration->environment);
        entry.insert(QStringLiteral("message"), message);
        entry.insert(QStringLiteral("application_id"), m_rum->applicationId);
        entry.insert(QStringLiteral("session_sample_rate"), static_cast<double>(m_rum->sessionSampleRate));
        if (!m_userId.isEmpty()) {
            entry.insert(QStringLiteral("usr"), QJsonObject{{QStringLiteral("id"), m_userId}});
        }
    }
    // Queued after the lock is released, so the uploader's work does not hold up other callers.
    uploader->enqueue(entry);
}
