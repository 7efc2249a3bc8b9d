/*
 * Checks a configuration, holds captured events in memory and posts them as one JSON batch.
 * setUp() must have accepted a configuration first; until then capture() and flush() return
 * without effect. capture() stamps and holds an event and calls flush() once the threshold is
 * reached. flush() empties the list as it builds the request, so a batch that fails is not sent
 * again, and the handler of the finished reply updates the in-flight count and emits
 * sendFinished().
 */
#include "ProductAnalyticsClient.h"

#include "Clock.h"
#include "Console.h"
#include "ServiceUrl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>

namespace {

QString analyticsTag()
{
    return QStringLiteral("[ProductAnalytics] ");
}

} // namespace

bool ProductAnalyticsConfig::isValidProjectKey(const QString& key)
{
    // The length is tested first, so at(3) is not reached on a shorter key, where the index would
    // be out of range.
    if (key.size() != 47 || key.at(3) != QLatin1Char('_')) {
        return false;
    }
    for (qsizetype i = 0; i < 3; ++i) {
        const QChar c = key.at(i);
        if (c < QLatin1Char('a') || c > QLatin1Char('z')) {
            return false;
        }
    }
    for (qsizetype i = 4; i < key.size(); ++i) {
        const QChar c = key.at(i);
        // Explicit ranges keep this to ASCII; QChar::isLetterOrNumber() would also accept letters
        // and digits of other scripts.
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::optional<ProductAnalyticsConfig> ProductAnalyticsConfig::validated(ProductAnalyticsConfig config, QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<ProductAnalyticsConfig> {
        if (error) {
            *error = reason;
        }
        return std::nullopt;
    };
    if (!isValidProjectKey(config.projectKey)) {
        return fail(QStringLiteral("the project key does not have the expected form"));
    }
    const QUrl& host = config.host;
    // A path is accepted, because flush() appends to it; a query, a fragment or user information
    // is refused.
    if (!host.isValid() || host.host().isEmpty() || host.hasQuery() || host.hasFragment() ||
        !host.userInfo().isEmpty()) {
        return fail(QStringLiteral("the host is not a usable URL"));
    }
    if (!usesSecureOrLoopbackScheme(host)) {
        return fail(QStringLiteral("the host must use https (plain http only on a loopback host)"));
    }
    if (config.flushAt < 1) {
        return fail(QStringLiteral("the flush threshold must be at least 1"));
    }
    return config;
}

HttpProductAnalyticsClient::HttpProductAnalyticsClient(QNetworkAccessManager& network, Clock& clock, Console& console,
                                                       QObject* parent)
    : QObject(parent), m_network(network), m_clock(clock), m_console(console),
      m_distinctId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{}

bool HttpProductAnalyticsClient::setUp(const ProductAnalyticsConfig& config)
{
    QString error;
    std::optional<ProductAnalyticsConfig> checked = ProductAnalyticsConfig::validated(config, &error);
    if (!checked) {
        m_console.print(analyticsTag() + QStringLiteral("set-up refused: ") + error);
        return false;
    }
    m_config = std::move(checked);
    if (m_config->debugLogging) {
        m_console.print(analyticsTag() + QStringLiteral("set up for ") + m_config->host.host());
    }
    return true;
}

void HttpProductAnalyticsClient::optOut()
{
    // A batch that is already posted is not aborted: its reply still counts down m_inFlight and
    // emits sendFinished().
    m_optedOut = true;
    m_held.clear();
}

void HttpProductAnalyticsClient::capture(const QString& event, const QVariantMap& properties)
{
    if (!m_config || m_optedOut) {
        return;
    }
    // A full list keeps its older events and drops the new one.
    if (m_held.size() >= maxHeld) {
        if (m_config->debugLogging) {
            m_console.print(analyticsTag() + QStringLiteral("dropped ") + event +
                            QStringLiteral(": too many held events"));
        }
        return;
    }
    // The time is taken at capture, not at sending, so events that wait in a batch keep their own
    // times.
    const QString timestamp = m_clock.now().toUTC().toString(Qt::ISODateWithMs);
    m_held.append({event, properties, timestamp});
    if (m_config->debugLogging) {
        m_console.print(analyticsTag() + QStringLiteral("capture ") + event);
    }
    // The size includes the event just added: with flushAt at 20, the twentieth held event sends
    // all 20.
    if (m_held.size() >= m_config->flushAt) {
        flush();
    }
}

void HttpProductAnalyticsClient::flush()
{
    if (!m_config || m_optedOut || m_held.isEmpty()) {
        return;
    }
    QJsonArray batch;
    QStringList names;
    // std::as_const selects the const iterators, so the loop cannot detach the list and copy it.
    for (const HeldEvent& held : std::as_const(m_held)) {
        QJsonObject properties = QJsonObject::fromVariantMap(held.properties);
        // insert() replaces a property of the same name supplied by the caller; IdentifiedOnly
        // passes the caller's properties on unchanged.
        switch (m_config->personProfiles) {
        case ProductAnalyticsConfig::PersonProfiles::Always:
            properties.insert(QStringLiteral("$process_person_profile"), true);
            break;
        case ProductAnalyticsConfig::PersonProfiles::Never:
            properties.insert(QStringLiteral("$process_person_profile"), false);
            break;
        case ProductAnalyticsConfig::PersonProfiles::IdentifiedOnly:
            break;
        }
        batch.append(QJsonObject{{QStringLiteral("event"), held.event},
                                 {QStringLiteral("distinct_id"), m_distinctId},
                                 {QStringLiteral("timestamp"), held.timestamp},
                                 {QStringLiteral("properties"), properties}});
        names.append(held.event);
    }
    // Cleared before the reply can arrive, so events captured while this send is under way form
    // the next batch.
    m_held.clear();
    const QJsonObject body{{QStringLiteral("api_key"), m_config->projectKey}, {QStringLiteral("batch"), batch}};

    QUrl url = m_config->host;
    // A host path of "/in" and one of "/in/" both give "/in/capture/"; an empty path gives
    // "/capture/".
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    url.setPath(path + QStringLiteral("capture/"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // The send's time limit runs on the clock; aborting the reply finishes it as a failed send.
    m_clock.schedule(m_transferTimeout, reply, [reply] { reply->abort(); });
    ++m_inFlight;
    // The handler gets copies of this flag and of the names, because by the time it runs m_held no
    // longer has these events and another setUp() may have replaced m_config.
    const bool debug = m_config->debugLogging;
    // With this as the context object, Qt drops the connection when the client is destroyed, so a
    // late reply cannot reach a dead client.
    connect(reply, &QNetworkReply::finished, this, [this, reply, names, debug] {
        // The reply is still emitting its signal here, so its deletion is left to the event loop.
        reply->deleteLater();
        --m_inFlight;
        // With no HTTP response the attribute is invalid and toInt() gives 0, so a refused
        // connection is logged as status 0.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
        if (debug) {
            m_console.print(analyticsTag() + (ok ? QStringLiteral("sent ") : QStringLiteral("failed to send ")) +
                            names.join(QStringLiteral(", ")) +
                            (ok ? QString() : QStringLiteral(" (status %1)").arg(status)));
        }
        Q_EMIT sendFinished(ok);
    });
}
