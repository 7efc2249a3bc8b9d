/*
 * Fetches a JSON object over HTTP, holds it aside, and makes it the source of typed reads only
 * once it is activated. Control runs from the fetch through the parser to the waiting values, then
 * through activation to the active ones, so a failed fetch never disturbs what readers see. The
 * conversion rules are static and shared by all clients. The collection switches merely record
 * what was set.
 */
#include "BackendServices.h"

#include "AppBundle.h"
#include "Console.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace {

constexpr int kFetchTimeoutMs = 15000;

} // namespace

void BackendServices::fetchAndActivateRemoteConfig(FetchCompletion completion)
{
    fetchRemoteConfig([this, completion = std::move(completion)](FetchStatus status, std::optional<QString> error) {
        if (status != FetchStatus::Success) {
            // A failed fetch ends here, so the active values stay as they were.
            completion(status, error);
            return;
        }
        // Whether activation changed anything is dropped; the caller gets the fetch's status, with
        // the activation's error if there is one.
        activateRemoteConfig(
            [completion, status](bool, std::optional<QString> activateError) { completion(status, activateError); });
    });
}

bool BackendServices::boolFromValue(const std::optional<QJsonValue>& value)
{
    if (!value)
        return false;
    if (value->isBool())
        return value->toBool();
    // Any number but zero is true, so 0.5 and -1 both are.
    if (value->isDouble())
        return value->toDouble() != 0.0;
    if (value->isString()) {
        // Spaces and case are ignored: " Yes " is true, while "2" or "enabled" is false.
        const QString text = value->toString().trimmed().toLower();
        return text == u"true" || text == u"yes" || text == u"on" || text == u"1";
    }
    return false;
}

QString BackendServices::stringFromValue(const std::optional<QJsonValue>& value)
{
    if (!value)
        return {};
    switch (value->type()) {
    case QJsonValue::String:
        return value->toString();
    case QJsonValue::Bool:
        return value->toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value->toDouble();
        const auto whole = static_cast<qint64>(number);
        // A whole number loses its fraction, so 3.0 reads "3". Others get 17 significant digits,
        // enough to restore the same double: 2.5 stays "2.5", but 0.1 reads "0.10000000000000001".
        return static_cast<double>(whole) == number ? QString::number(whole) : QString::number(number, 'g', 17);
    }
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value->toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value->toArray()).toJson(QJsonDocument::Compact));
    // JSON null lands here and reads as empty text, like a missing key.
    default:
        return {};
    }
}

LinuxBackendServices::LinuxBackendServices(const AppBundle& bundle, Console& console, QNetworkAccessManager& network)
    : m_bundle(bundle), m_console(console), m_network(network)
{}

void LinuxBackendServices::configure()
{
    if (m_configured)
        return;
    m_configured = true;
    if (!m_bundle.infoString(QStringLiteral("REMOTE_CONFIG_URL")))
        m_console.print(QStringLiteral("[BackendServices] No REMOTE_CONFIG_URL in Info.plist; remote configuration is "
                                       "not available on this platform"));
}

std::optional<QMap<QString, QJsonValue>> LinuxBackendServices::parseValues(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // An array at the root is refused, but an empty object is accepted and gives an empty map,
    // which is still a successful fetch.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QMap<QString, QJsonValue> values;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

void LinuxBackendServices::fetchRemoteConfig(FetchCompletion completion)
{
    const std::optional<QString> address = m_bundle.infoString(QStringLiteral("REMOTE_CONFIG_URL"));
    const QUrl url(address.value_or(QString{}));
    // This failure is reported before the call returns, and no request is sent.
    if (!address || address->isEmpty() || !url.isValid()) {
        completion(FetchStatus::Failure, QStringLiteral("Remote configuration is not available on this platform"));
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kFetchTimeoutMs);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = m_network.get(request);
    // The reply is the context: the completion runs at most once, and never after the reply is gone.
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, completion = std::move(completion)] {
        // Deletion is deferred because the reply is still emitting the signal that runs this code.
        reply->deleteLater();
        // With no HTTP response, as when the connection fails, the attribute is absent and the
        // status reads 0, which counts as outside 200 to 299.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError && (status < 200 || status > 299)) {
            completion(FetchStatus::Failure, reply->errorString());
            return;
        }
        // Catches statuses that Qt does not report as network errors, such as 304.
        if (status < 200 || status > 299) {
            completion(FetchStatus::Failure, QStringLiteral("Remote configuration answered status %1").arg(status));
            return;
        }
        std::optional<QMap<QString, QJsonValue>> values = parseValues(reply->readAll());
        if (!values) {
            completion(FetchStatus::Failure, QStringLiteral("Remote configuration answered something other than a "
                                                            "JSON object"));
            return;
        }
        // Replaces an earlier fetch that was not activated yet; only the latest one can become
        // active.
        m_fetched = std::move(values);
        completion(FetchStatus::Success, std::nullopt);
    });
}

void LinuxBackendServices::activateRemoteConfig(ActivateCompletion completion)
{
    // Nothing is waiting, either before the first successful fetch or after an activation; that is
    // reported as no change, not as an error.
    if (!m_fetched) {
        completion(false, std::nullopt);
        return;
    }
    // Compared before the move below overwrites the active values; fetching the same object twice
    // gives false the second time.
    const bool changed = *m_fetched != m_active;
    // The whole map is replaced, not merged, so a key absent from the new values goes back to
    // false or empty text. The exchange also empties the waiting slot, so one fetch is activated
    // at most once.
    m_active = *std::exchange(m_fetched, std::nullopt);
    completion(changed, std::nullopt);
}

bool LinuxBackendServices::remoteConfigBool(const QString& key) const
{
    const auto found = m_active.constFind(key);
    return boolFromValue(found == m_active.constEnd() ? std::nullopt : std::optional<QJsonValue>(*found));
}

QString LinuxBackendServices::remoteConfigString(const QString& key) const
{
    const auto found = m_active.constFind(key);
    return stringFromValue(found == m_active.constEnd() ? std::nullopt : std::optional<QJsonValue>(*found));
}

// One flag serves all four setters, so the message appears once, whichever is called first.
void LinuxBackendServices::noteSwitch()
{
    if (m_toldSwitches)
        return;
    m_toldSwitches = true;
    m_console.print(QStringLiteral("[BackendServices] No analytics, performance or crash service on this platform; "
                                   "the switches are kept and nothing is sent"));
}

void LinuxBackendServices::setAnalyticsCollectionEnabled(bool enabled)
{
    noteSwitch();
    // Being optional, the field tells "never set" apart from "set to off".
    m_analytics = enabled;
}

void LinuxBackendServices::setPerformanceInstrumentationEnabled(bool enabled)
{
    noteSwitch();
    m_instrumentation = enabled;
}

void LinuxBackendServices::setPerformanceDataCollectionEnabled(bool enabled)
{
    noteSwitch();
    m_performanceData = enabled;
}

void LinuxBackendServices::setCrashReporterUserId(const QString& userId)
{
    noteSwitch();
    m_userId = userId;
}
