/*
 * Builds the request address from the app bundle, sends one GET, and turns the answer into a
 * configuration in stages: transport, HTTP status, JSON decoding, then deciphering. A stage that
 * fails logs an error and ends the coroutine with the empty configuration, so callers need no
 * error path. fetch() suspends once, while waiting for the reply; afterwards it still uses the
 * decryptor and the service itself, which is why both have to stay alive until it finishes. Log
 * texts drop the query, which carries the bundle identifier.
 */
#include "VTRConfigurationClient.h"

#include "AppBundle.h"
#include "ReplySizeLimit.h"
#include "ServiceUrl.h"
#include "VTRConfigurationDecoding.h"
#include "VTRFieldDecryption.h"
#include "VTRLog.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace {

const QString kPath = QStringLiteral("/api/public/config");

struct ReplyDeleter
{
    // Deletion waits for the event loop, because the coroutine may have been resumed from one of
    // the reply's own signals.
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// An answer as log details show it: status, size and the address without its query.
QString describeResponse(int status, qsizetype size, const QUrl& url)
{
    // The address is inserted last, so a percent escape in it cannot be mistaken for a place
    // marker by a later arg().
    return QStringLiteral("HTTP %1, %2 bytes, %3")
        .arg(status)
        .arg(size)
        .arg(url.adjusted(QUrl::RemoveQuery).toString());
}

// The transport's error text, with the request's query taken out wherever Qt quoted the whole address.
QString describeFailure(const QNetworkReply& reply, const QUrl& url)
{
    // Nothing else cancels the request, so a cancellation is the transfer timeout running out.
    if (reply.error() == QNetworkReply::OperationCanceledError) {
        return QStringLiteral("The request timed out.");
    }
    QString text = reply.errorString();
    // The readable and the fully encoded spelling can differ where characters are escaped, so both
    // are replaced.
    text.replace(url.toString(), url.adjusted(QUrl::RemoveQuery).toString());
    text.replace(url.toString(QUrl::FullyEncoded), url.adjusted(QUrl::RemoveQuery).toString());
    return text;
}

} // namespace

QString ServerConfigService::baseAddressSettingName()
{
    return QStringLiteral("VantorConfigurationURL");
}

std::optional<QUrl> ServerConfigService::requestUrl(const QString& baseAddress, const QString& bundleIdentifier)
{
    QUrl url(baseAddress, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty()) {
        return std::nullopt;
    }
    // Plain http only reaches this machine (a development or test service); anything farther needs https.
    if (!usesSecureOrLoopbackScheme(url)) {
        return std::nullopt;
    }
    QString path = url.path();
    // Trailing slashes go first so that the join has just one: a base path "/cfg/" gives
    // "/cfg/api/public/config", and "/" alone gives "/api/public/config".
    while (path.endsWith(u'/')) {
        path.chop(1);
    }
    url.setPath(path + kPath);
    // Everything but the unreserved characters is encoded, so a "+" is not read back as a blank.
    const QByteArray query =
        QByteArrayLiteral("bundle_id=") + QUrl::toPercentEncoding(bundleIdentifier) + QByteArrayLiteral("&os=ios");
    // For the identifier "com.example.a+b" the query is "bundle_id=com.example.a%2Bb&os=ios".
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

ServerConfigService::ServerConfigService(QNetworkAccessManager& network, const AppBundle& bundle,
                                         const Decrypting& decryptor, std::chrono::milliseconds transferTimeout)
    : m_network(network), m_bundle(bundle), m_decryptor(decryptor), m_transferTimeout(transferTimeout)
{}

QCoro::Task<VTRServerConfiguration> ServerConfigService::fetch()
{
    const QString bundleIdentifier = m_bundle.bundleIdentifier();
    if (bundleIdentifier.isEmpty()) {
        VTRLog::log(VTRLogTier::Error, "Error Fetching Server Config: Bundle Identifier is empty");
        co_return VTRServerConfiguration::empty();
    }
    const std::optional<QString> baseAddress = m_bundle.infoString(baseAddressSettingName());
    // A missing setting becomes an empty address, which has no host, so it is refused with the
    // same message as a malformed one.
    const std::optional<QUrl> url = requestUrl(baseAddress.value_or(QString()), bundleIdentifier);
    if (!url) {
        VTRLog::log(VTRLogTier::Error, "Error Fetching Server Config: the service address setting is not a valid URL");
        co_return VTRServerConfiguration::empty();
    }

    QNetworkRequest request(*url);
    request.setTransferTimeout(int(m_transferTimeout.count()));
    // The pointer clears itself if the reply is destroyed during the wait, for instance together
    // with its network manager; the code after the wait tests it before any use.
    QPointer<QNetworkReply> guard(m_network.get(request));
    const std::shared_ptr<const bool> tooLarge = abortWhenLargerThan(guard.get(), kMaxDocumentBytes);
    co_await guard.get();
    if (!guard) {
        VTRLog::logDetails(VTRLogTier::Error, "Error Fetching Server Config",
                           [] { return QStringLiteral("the request was abandoned"); });
        co_return VTRServerConfiguration::empty();
    }
    const std::unique_ptr<QNetworkReply, ReplyDeleter> reply(guard.data());
    // Tested before the transport error, because describeFailure words every cancelled request as
    // a timeout.
    if (*tooLarge) {
        VTRLog::logDetails(VTRLogTier::Error, "Error Fetching Server Config",
                           [] { return QStringLiteral("the answer is larger than %1 bytes").arg(kMaxDocumentBytes); });
        co_return VTRServerConfiguration::empty();
    }

    // Any HTTP status counts as an answer, judged below; a transport failure (no answer, a timeout, a body cut
    // short) is a failed request even when a status line came first.
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    // Qt reports an error for a 404 too, yet that is an answer and gets logged with its status; a
    // 200 with an error means the body did not arrive whole, so it is not decoded.
    const bool answered = statusAttribute.isValid() && (reply->error() == QNetworkReply::NoError || status != 200);
    if (!answered) {
        VTRLog::logDetails(VTRLogTier::Error, "Error Fetching Server Config",
                           [&] { return describeFailure(*reply, *url); });
        co_return VTRServerConfiguration::empty();
    }
    const QByteArray body = reply->readAll();
    if (status != 200 || body.isEmpty()) {
        VTRLog::logDetails(VTRLogTier::Error, "Unexpected server config response",
                           [&] { return describeResponse(status, body.size(), *url); });
        co_return VTRServerConfiguration::empty();
    }

    const VTRExpected<ServerConfigResponse, ConfigDecodingError> response = ServerConfigResponse::decode(body);
    if (!response) {
        VTRLog::logDetails(VTRLogTier::Error, "Error Fetching Server Config",
                           [&] { return response.error().localizedDescription(); });
        co_return VTRServerConfiguration::empty();
    }
    // Only an empty bundle identifier fails here; a block that cannot be deciphered is switched
    // off inside and the rest is kept.
    VTRExpected<VTRServerConfiguration, ServerConfigServiceError> configuration =
        response.value().makeConfiguration(m_decryptor);
    if (!configuration) {
        VTRLog::logDetails(VTRLogTier::Error, "Error Fetching Server Config",
                           [&] { return configuration.error().description(); });
        co_return VTRServerConfiguration::empty();
    }
    VTRLog::log(VTRLogTier::Notice, "Server config fetched");
    co_return std::move(configuration).value();
}
