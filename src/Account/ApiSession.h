#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <optional>
#include <utility>

class AppBundle;
class Console;

// Which statuses a backend call accepts as success.
enum class SuccessRule
{
    Exactly200,
    Any2xx,
};

// The outcome of one backend request: the status when an HTTP reply arrived, and its body.
struct ApiReply
{
    std::optional<int> status; // absent when no HTTP reply arrived (transport error, timeout)
    QByteArray body;
    QString errorText; // the transport's error text when the request failed below HTTP

    bool isHttp() const { return status.has_value(); }
    bool succeeded(SuccessRule rule) const;
};

// The console lines a call prints when its URL cannot be built.
struct UrlErrorLines
{
    QString missingBaseUrl; // printed when "API_URL" is missing or not a string; empty prints nothing
    QString invalidUrl;     // printed when base + path is no valid URL; empty prints nothing
};

// Who is signed in.
struct SignedInIdentity
{
    QString userId; // the login subject
    QString email;
    QString profileURL; // the login's picture address; may be empty
};

// The signed-in session as the requests need it: the bearer token and the person it was issued for, handed over and
// cleared as one.
struct SignedInSession
{
    QString accessToken; // empty sends no "Authorization" header
    SignedInIdentity identity;
};

// The one backend session of the process. Every request the app builds itself for the maker's backend goes
// through here, so that each carries "X-App-Version" exactly once and, while signed in, the bearer token.
// The base URL is read from the bundle on every call, never cached. The signed-in session (access token and
// identity) is held in memory: it is handed over when it is restored or signed in and cleared at sign-out, so
// neither building a request nor naming the person in it waits for the keychain.
class ApiSession : public QObject
{
    Q_OBJECT
public:
    using Query = QList<std::pair<QString, QString>>;

    static constexpr std::chrono::milliseconds kBodyTimeout{std::chrono::seconds(60)};
    // A plain URL load gets the same idle timeout a default platform session would give it.
    static constexpr std::chrono::milliseconds kDefaultTimeout{std::chrono::seconds(60)};
    // A reply read whole (get, send, sendWithoutBody) fails as a transport error once its body passes this size.
    static constexpr qint64 kMaxReplyBytes = qint64(8) << 20; // 8 MiB

    static QString missingKeyInfoPlistLine(); // used by the account calls
    static QString missingKeySchemeLine();    // used by the user-profile calls
    static QString invalidUrlLine();

    ApiSession(const AppBundle& bundle, Console& console, QObject* parent = nullptr);
    // Aborts every request still awaited through get, send or sendWithoutBody: each awaiting coroutine resumes with
    // a transport error (and its owner's guard decides what runs) instead of staying suspended for good.
    ~ApiSession() override;

    // The signed-in session whose token the requests carry; nullopt at sign-out.
    void setSignedInSession(std::optional<SignedInSession> session) { m_session = std::move(session); }
    // Whether the requests carry a bearer token.
    bool hasAccessToken() const { return m_session && !m_session->accessToken.isEmpty(); }
    // The person the requests are made for; nullopt while signed out.
    std::optional<SignedInIdentity> identity() const;

    // "CFBundleShortVersionString" when it is a string, else "unknown"; computed once.
    const QString& appVersionString() const;

    // The backend base URL as the bundle holds it now; prints lines.missingBaseUrl (unless empty) when absent.
    std::optional<QString> baseUrl(const UrlErrorLines& lines) const;

    // base + path, plus the query items percent-encoded in the given order ("+" included).
    std::optional<QUrl> endpoint(const UrlErrorLines& lines, const QString& path, const Query& query = {}) const;

    // A plain GET with no extra header beyond the session's own.
    QCoro::Task<ApiReply> get(QUrl url);

    // A request with a JSON body ("Content-Type: application/json"). timeout = nullopt sends without a time limit.
    QCoro::Task<ApiReply> send(QByteArray method, QUrl url, nlohmann::json body,
                               std::optional<std::chrono::milliseconds> timeout = kBodyTimeout);

    // A request without a body and without a content type (a DELETE that names its target in the URL).
    QCoro::Task<ApiReply> sendWithoutBody(QByteArray method, QUrl url,
                                          std::optional<std::chrono::milliseconds> timeout = kBodyTimeout);

    // The request every call starts from: the session's headers and the transfer timeout. Redirects are followed
    // only within the same origin (scheme, host and port), so the bearer token never reaches another server.
    QNetworkRequest request(const QUrl& url, std::optional<std::chrono::milliseconds> timeout) const;

    QNetworkAccessManager& network() { return m_network; }

private:
    QCoro::Task<ApiReply> finish(QNetworkReply* reply);

    const AppBundle& m_bundle;
    Console& m_console;
    QList<QPointer<QNetworkReply>> m_awaited; // replies a coroutine is suspended on in finish()
    std::optional<SignedInSession> m_session;
    QNetworkAccessManager m_network;
    mutable std::optional<QString> m_appVersion;
};
