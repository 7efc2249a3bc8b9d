/*
 * Turns a base address from the bundle into requests and each network reply into an ApiReply.
 * endpoint() builds the URL, request() adds the headers and the timeout, and the three sending
 * coroutines hand the started reply to finish(), which waits for it, sorts transport failures from
 * HTTP answers and disposes of it. finish() and the destructor share m_awaited: a reply is listed
 * there while a frame is suspended on it, so that destruction can end the wait.
 */
#include "ApiSession.h"

#include "AppBundle.h"
#include "Console.h"
#include "ReplySizeLimit.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkReply>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <memory>
#include <utility>

namespace {

// Pairs keep their list order and repeated keys stay repeated; the pair ("q", "a+b") becomes
// "q=a%2Bb".
QString encodeQuery(const ApiSession::Query& query)
{
    QStringList parts;
    parts.reserve(query.size());
    for (const auto& [key, value] : query) {
        // Encode everything but the unreserved set, so "+" in an e-mail is not read back as a space.
        parts << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    }
    return parts.join(QLatin1Char('&'));
}

} // namespace

// Without a status no rule can pass. A 204 passes Any2xx but fails Exactly200.
bool ApiReply::succeeded(SuccessRule rule) const
{
    if (!status) {
        return false;
    }
    switch (rule) {
    case SuccessRule::Exactly200:
        return *status == 200;
    case SuccessRule::Any2xx:
        return *status >= 200 && *status <= 299;
    }
    return false;
}

QString ApiSession::missingKeyInfoPlistLine()
{
    return QStringLiteral("API_URL is not set in Info.plist");
}

QString ApiSession::missingKeySchemeLine()
{
    return QStringLiteral("API_URL is not set in the scheme environment variables");
}

QString ApiSession::invalidUrlLine()
{
    return QStringLiteral("Invalid URL");
}

ApiSession::ApiSession(const AppBundle& bundle, Console& console, QObject* parent)
    : QObject(parent), m_bundle(bundle), m_console(console)
{}

ApiSession::~ApiSession()
{
    // Aborting emits the reply's finished() at once, so every awaiting frame ends while this session still exists.
    const QList<QPointer<QNetworkReply>> awaited = std::exchange(m_awaited, {});
    // The loop walks the list taken out of the member, because a resumed finish() calls
    // removeAll() on m_awaited and would otherwise change the list during the iteration.
    for (const QPointer<QNetworkReply>& reply : awaited) {
        if (reply && !reply->isFinished()) {
            reply->abort();
        }
    }
}

std::optional<SignedInIdentity> ApiSession::identity() const
{
    if (!m_session) {
        return std::nullopt;
    }
    return m_session->identity;
}

// The "unknown" fallback is cached too. The returned reference stays valid for the session's
// lifetime, since the value is never reset.
const QString& ApiSession::appVersionString() const
{
    if (!m_appVersion) {
        m_appVersion =
            m_bundle.infoString(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("unknown"));
    }
    return *m_appVersion;
}

std::optional<QString> ApiSession::baseUrl(const UrlErrorLines& lines) const
{
    auto base = m_bundle.infoString(QStringLiteral("API_URL"));
    if (!base && !lines.missingBaseUrl.isEmpty()) {
        m_console.print(lines.missingBaseUrl);
    }
    return base;
}

std::optional<QUrl> ApiSession::endpoint(const UrlErrorLines& lines, const QString& path, const Query& query) const
{
    const auto base = baseUrl(lines);
    if (!base) {
        return std::nullopt;
    }
    // Plain concatenation adds no slash: a base ending in "/api" with the path "meals" ends in
    // "/apimeals".
    QUrl url(*base + path, QUrl::StrictMode);
    // setQuery() replaces the whole query, so one already written in the path is lost once items
    // are passed.
    if (url.isValid() && !query.isEmpty()) {
        url.setQuery(encodeQuery(query), QUrl::StrictMode);
    }
    // QUrl also counts relative references as valid, hence the separate tests for scheme and host.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        if (!lines.invalidUrl.isEmpty()) {
            m_console.print(lines.invalidUrl);
        }
        return std::nullopt;
    }
    return url;
}

QNetworkRequest ApiSession::request(const QUrl& url, std::optional<std::chrono::milliseconds> timeout) const
{
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("X-App-Version"), appVersionString().toUtf8());
    if (hasAccessToken()) {
        request.setRawHeader(QByteArrayLiteral("Authorization"),
                             QByteArrayLiteral("Bearer ") + m_session->accessToken.toUtf8());
    }
    // Qt reads 0 as no transfer timeout, which is how nullopt is passed on; 60 seconds becomes
    // 60000.
    request.setTransferTimeout(timeout ? static_cast<int>(timeout->count()) : 0);
    // Qt copies raw headers, "Authorization" included, to wherever a redirect points.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

QCoro::Task<ApiReply> ApiSession::get(QUrl url)
{
    co_return co_await finish(m_network.get(request(url, kDefaultTimeout)));
}

QCoro::Task<ApiReply> ApiSession::send(QByteArray method, QUrl url, nlohmann::json body,
                                       std::optional<std::chrono::milliseconds> timeout)
{
    QNetworkRequest req = request(url, timeout);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Bodies are built from QString text, so replacing an invalid sequence never happens in practice; it
    // keeps a malformed value from throwing out of the coroutine.
    const std::string text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    co_return co_await finish(m_network.sendCustomRequest(req, method, bytes));
}

QCoro::Task<ApiReply> ApiSession::sendWithoutBody(QByteArray method, QUrl url,
                                                  std::optional<std::chrono::milliseconds> timeout)
{
    co_return co_await finish(m_network.sendCustomRequest(request(url, timeout), method));
}

// Takes over the reply: callers keep no pointer to it, and every path that finds it alive
// schedules its deletion.
QCoro::Task<ApiReply> ApiSession::finish(QNetworkReply* reply)
{
    // The reply may be deleted during the wait, which leaves the raw pointer dangling; the guard
    // must be tested before the reply is touched again.
    QPointer<QNetworkReply> guard(reply);
    const std::shared_ptr<const bool> tooLarge = abortWhenLargerThan(reply, kMaxReplyBytes);
    m_awaited.removeIf([](const QPointer<QNetworkReply>& awaited) { return awaited.isNull(); });
    m_awaited.append(guard);
    co_await reply;
    // This uses a member after the suspension, so the session must still exist here; the
    // destructor's aborts ensure that.
    m_awaited.removeAll(guard);
    ApiReply result;
    if (!guard) {
        result.errorText = QStringLiteral("request abandoned");
        co_return result;
    }
    if (*tooLarge) {
        // The status that came first no longer stands for the reply: it failed below HTTP.
        result.errorText = QStringLiteral("The reply is larger than %1 bytes.").arg(kMaxReplyBytes);
        reply->deleteLater();
        co_return result;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        result.status = status.toInt();
    }
    // Qt reports statuses such as 404 as errors too. With a status present, errorText stays empty
    // and the caller judges by status and body.
    if (reply->error() != QNetworkReply::NoError && !result.status) {
        result.errorText = reply->errorString();
    }
    result.body = reply->readAll();
    // Deletion is deferred because this frame may be running inside the reply's own finished()
    // signal.
    reply->deleteLater();
    co_return result;
}
