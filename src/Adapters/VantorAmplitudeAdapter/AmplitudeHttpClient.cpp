/*
 * Turns tracked events into JSON objects and leaves batching, retries and sending to an
 * IngestionUploader. The constructor settles the address and creates the uploader only if there is
 * a network manager and the address is allowed; otherwise track() discards its events. The user
 * and device ids are kept under a mutex and copied into each event as it is tracked, so later
 * changes do not affect events already queued.
 */
#include "AmplitudeHttpClient.h"

#include "IngestionUploader.h"
#include "VTRAdapterHost.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QUuid>

namespace {
const QString kTag = QStringLiteral("[Amplitude client]");
}

QUrl AmplitudeHttpClient::baseUrlForZone(AmplitudeServerZone zone)
{
    return QUrl(zone == AmplitudeServerZone::EU ? QStringLiteral("https://api.eu.amplitude.com")
                                                : QStringLiteral("https://api2.amplitude.com"));
}

AmplitudeHttpClient::AmplitudeHttpClient(QNetworkAccessManager* network, AmplitudeClientConfiguration configuration,
                                         std::optional<QUrl> baseUrl, Now now)
    : m_configuration(std::move(configuration)),
      m_now(now ? std::move(now) : Now([] { return QDateTime::currentDateTimeUtc(); })),
      m_refusedAddress(kTag + QStringLiteral(" Events are not sent: the upload address is not https"))
{
    const QUrl base = baseUrl.value_or(baseUrlForZone(m_configuration.serverZone));
    if (!network) {
        return;
    }
    if (!IngestionUploader::isAllowedAddress(base)) {
        m_refusedAddress.print();
        return;
    }
    IngestionUploader::Settings settings;
    settings.tag = kTag;
    settings.batchSize = m_configuration.flushQueueSize;
    settings.flushInterval = std::chrono::milliseconds(m_configuration.flushIntervalMillis);
    // The builder runs later on the uploader's thread, so it captures copies of the key and
    // address and nothing of this client.
    const QString apiKey = m_configuration.apiKey;
    m_uploader = new IngestionUploader(*network, settings, [base, apiKey](const QJsonArray& batch) {
        QUrl url = base;
        url.setPath(base.path() + QStringLiteral("/2/httpapi"));
        QNetworkRequest request(url);
        request.setRawHeader("Accept", "*/*");
        const QJsonObject body{{QStringLiteral("api_key"), apiKey}, {QStringLiteral("events"), batch}};
        return IngestionUploader::Request{request, QJsonDocument(body).toJson(QJsonDocument::Compact)};
    });
    // The network manager may only be used from its own thread. The move works because the
    // uploader has no parent, and its timers follow as its children.
    if (m_uploader->thread() != network->thread()) {
        m_uploader->moveToThread(network->thread());
    }
}

AmplitudeHttpClient::~AmplitudeHttpClient()
{
    // The pointer is already null if the manager was destroyed first and took the uploader with
    // it.
    delete m_uploader.data();
}

std::shared_ptr<AmplitudeClient> AmplitudeHttpClient::createForHost(const AmplitudeClientConfiguration& configuration)
{
    return std::make_shared<AmplitudeHttpClient>(VTRAdapterHost::network(), configuration,
                                                 VTRAdapterHost::ingestionOverride());
}

void AmplitudeHttpClient::track(const QString& eventType, const VTROptionalDictionary& eventProperties)
{
    if (!m_uploader) {
        return;
    }
    // Time and insert_id are fixed here, not when sending, so a retried batch carries the same ids
    // and the service can recognise duplicates.
    QJsonObject event{{QStringLiteral("event_type"), eventType},
                      {QStringLiteral("time"), m_now().toMSecsSinceEpoch()},
                      {QStringLiteral("insert_id"), QUuid::createUuid().toString(QUuid::WithoutBraces)}};
    {
        std::lock_guard lock(m_mutex);
        if (m_userId) {
            event.insert(QStringLiteral("user_id"), *m_userId);
        }
        if (m_deviceId) {
            event.insert(QStringLiteral("device_id"), *m_deviceId);
        }
    }
    // Absent properties leave the field out, while an empty dictionary is sent as an empty object.
    if (eventProperties) {
        event.insert(QStringLiteral("event_properties"), QJsonObject::fromVariantMap(*eventProperties));
    }
    m_uploader->enqueue(event);
}

void AmplitudeHttpClient::setDeviceId(const std::optional<QString>& deviceId)
{
    std::lock_guard lock(m_mutex);
    m_deviceId = deviceId;
}

void AmplitudeHttpClient::setUserId(const std::optional<QString>& userId)
{
    std::lock_guard lock(m_mutex);
    // nullopt removes the id, and later events then carry no user_id field.
    m_userId = userId;
}
