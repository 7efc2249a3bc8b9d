/*
 * Signs a person in through the system browser with an authorization code and PKCE, and ends the
 * web session in a similar way. start() opens a loopback server and then the browser;
 * onLoginRedirect() checks what comes back, requestTokens() exchanges the code, and
 * readTokenReply() turns the reply into credentials or an error. clearSession() has the logout
 * page return to a server of its own and needs no token step. At most one login and one clearing
 * run at a time, in m_login and m_clear. finishLogin() and finishClear() empty that member before
 * they call the completion, so a flow reports once.
 */
#include "WebLogin.h"

#include "Clock.h"
#include "Console.h"
#include "LoopbackRedirectServer.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>

using Kind = WebLoginError::Kind;

namespace {

QString tag()
{
    return QStringLiteral("[WebLogin] ");
}

QString base64Url(const QByteArray& bytes)
{
    // This alphabet uses - and _ and no padding, so the text can stand in a URL unescaped, and it
    // is the form PKCE requires for a challenge.
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString randomToken(int bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    // The system generator draws on the operating system's random source, because neither token
    // may be guessable. 32 bytes give 43 characters, the shortest verifier PKCE allows, and 16
    // bytes give 22.
    QRandomGenerator* generator = QRandomGenerator::system();
    for (char& byte : data) {
        byte = static_cast<char>(generator->bounded(256));
    }
    return base64Url(data);
}

// application/x-www-form-urlencoded, also used for query strings: every reserved character is escaped, so a value
// can never add a parameter of its own.
QByteArray formEncode(const QList<QPair<QString, QString>>& pairs)
{
    QByteArray out;
    for (const auto& [key, value] : pairs) {
        if (!out.isEmpty()) {
            out += '&';
        }
        // Spaces become %20 rather than a plus: the value "a b&c" is written as "a%20b%26c".
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

QUrl withQuery(QUrl url, const QList<QPair<QString, QString>>& pairs)
{
    // The text is already escaped, so it is plain ASCII and is set in strict mode. It replaces a
    // query the URL already had.
    url.setQuery(QString::fromLatin1(formEncode(pairs)), QUrl::StrictMode);
    return url;
}

// Text from outside (an error code from the provider) made safe for one console line.
QString printable(const QString& text)
{
    QString out;
    // At most 200 characters are kept, and a line break becomes a question mark, so outside text
    // cannot start a console line of its own.
    for (const QChar c : text.left(200)) {
        out += c.isPrint() ? c : QLatin1Char('?');
    }
    return out;
}

bool defaultOpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace

// What a login and a clearing share: the redirect server, the timeout and the one completion.
class BrowserFlow : public QObject
{
public:
    // The server is a child of the flow, so the two are deleted together, along with the handler
    // the server holds.
    BrowserFlow(Clock& clock, LoopbackRedirectServer::Handler handler)
        : m_server(new LoopbackRedirectServer(clock, std::move(handler), this))
    {}

    LoopbackRedirectServer* server() const { return m_server; }
    // Set once the browser has been opened and cancelled by retire().
    ScheduledCall timeout;

private:
    LoopbackRedirectServer* m_server;
};

// What one login must remember between start() and finishLogin(). Its address also serves as its
// identity when a queued failure asks whether it is still the current login.
class OAuthWebLogin::LoginFlow : public BrowserFlow
{
public:
    using BrowserFlow::BrowserFlow;

    LoginCompletion completion;
    // Kept here until the token request; the browser sees only its hash.
    QString verifier;
    QString state;
    // Stored because the token request must repeat exactly the address that the login page was
    // given.
    QUrl redirectUri;
    // Also marks that a code has been taken, after which further redirects get 404. The pointer
    // clears itself when the reply is deleted.
    QPointer<QNetworkReply> tokenReply;
};

class OAuthWebLogin::ClearFlow : public BrowserFlow
{
public:
    using BrowserFlow::BrowserFlow;

    ClearCompletion completion;
};

namespace {

// Hands a finished flow to the event loop for deletion: it may be finishing from inside one of its own sockets'
// signals, where deleting it at once would pull the socket out from under Qt.
template <typename Flow> std::unique_ptr<Flow> retire(std::unique_ptr<Flow>& flow)
{
    // The member is emptied before anything else happens, so a nested or second finish finds null
    // and returns without effect.
    std::unique_ptr<Flow> taken = std::move(flow);
    if (taken) {
        taken->timeout.cancel();
        // A socket that is already connected then gets 404 and no longer reaches the handler,
        // which captured the login object.
        taken->server()->close();
    }
    return taken;
}

template <typename Flow> void deleteSoon(std::unique_ptr<Flow> flow)
{
    if (flow) {
        // Ownership is released first, otherwise the unique_ptr would delete the flow on leaving
        // this function.
        flow.release()->deleteLater();
    }
}

} // namespace

// An empty urlOpener falls back to the desktop's own way of opening a URL. A missing config is
// accepted here and reported as NotConfigured by start() and clearSession().
OAuthWebLogin::OAuthWebLogin(std::optional<WebLoginConfig> config, QNetworkAccessManager& network, Clock& clock,
                             Console& console, UrlOpenFunction urlOpener, Options options, QObject* parent)
    : WebLogin(parent), m_config(std::move(config)), m_network(network), m_clock(clock), m_console(console),
      m_urlOpener(urlOpener ? std::move(urlOpener) : UrlOpenFunction(defaultOpenUrl)), m_options(options)
{}

OAuthWebLogin::~OAuthWebLogin()
{
    // Completions still waiting are called from here, while the members exist. The retired flows
    // may outlive this object until the event loop deletes them, which works because their
    // timeouts are cancelled and their servers closed.
    if (m_login) {
        finishLogin(WebLoginResult::failure(Kind::Cancelled, QStringLiteral("the login client went away")));
    }
    if (m_clear) {
        finishClear(WebLoginError{Kind::Cancelled, QStringLiteral("the login client went away")});
    }
}

QString OAuthWebLogin::codeChallenge(const QString& verifier)
{
    // The hash covers the verifier's text, not the random bytes behind it, because the provider
    // repeats the calculation on the text it receives with the token request.
    return base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
}

bool OAuthWebLogin::isRunning() const
{
    // Stays true during the token request and until a queued failure is delivered. A clearing does
    // not count.
    return static_cast<bool>(m_login);
}

void OAuthWebLogin::cancel()
{
    if (m_login) {
        finishLogin(WebLoginResult::failure(Kind::Cancelled, QStringLiteral("cancelled")));
    }
}

void OAuthWebLogin::finishLogin(const WebLoginResult& result)
{
    std::unique_ptr<LoginFlow> flow = retire(m_login);
    if (!flow) {
        return;
    }
    if (flow->tokenReply) {
        // abort() emits finished at once, so the connection is cut first to keep that signal from
        // coming back here. The cut handler would have deleted the reply, so that is done here
        // instead.
        flow->tokenReply->disconnect(this);
        flow->tokenReply->abort();
        flow->tokenReply->deleteLater();
    }
    // Taken out before the flow is given away and called last. The completion may call start()
    // again, since m_login is already empty by then.
    const LoginCompletion completion = std::move(flow->completion);
    deleteSoon(std::move(flow));
    if (!result.succeeded()) {
        m_console.print(tag() + QStringLiteral("login ended: ") + result.error.describe());
    }
    if (completion) {
        completion(result);
    }
}

void OAuthWebLogin::finishClear(const std::optional<WebLoginError>& error)
{
    // The same order as in finishLogin(), without a network reply to stop.
    std::unique_ptr<ClearFlow> flow = retire(m_clear);
    if (!flow) {
        return;
    }
    const ClearCompletion completion = std::move(flow->completion);
    deleteSoon(std::move(flow));
    if (error) {
        m_console.print(tag() + QStringLiteral("clearing the web session ended: ") + error->describe());
    }
    if (completion) {
        completion(error);
    }
}

void OAuthWebLogin::failLoginSoon(Kind kind, const QString& message)
{
    // Completions never run inside start(): the failure goes through the event loop. Should the flow be replaced
    // or cancelled before then, that ending is its one completion and this call is dropped with it.
    LoginFlow* flow = m_login.get();
    QMetaObject::invokeMethod(
        flow,
        [this, flow, kind, message] {
            // Qt drops the queued call once the flow is deleted. The comparison covers the time
            // before that, when a retired flow still exists but m_login is empty or holds a newer
            // one.
            if (m_login.get() == flow) {
                finishLogin(WebLoginResult::failure(kind, message));
            }
        },
        Qt::QueuedConnection);
}

void OAuthWebLogin::failClearSoon(Kind kind, const QString& message)
{
    // Works like failLoginSoon(), with the clearing as the context that the queued call depends
    // on.
    ClearFlow* flow = m_clear.get();
    QMetaObject::invokeMethod(
        flow,
        [this, flow, kind, message] {
            if (m_clear.get() == flow) {
                finishClear(WebLoginError{kind, message});
            }
        },
        Qt::QueuedConnection);
}

void OAuthWebLogin::start(LoginCompletion completion)
{
    // The older login ends first, so its completion runs inside this call, before the new flow
    // exists.
    if (m_login) {
        finishLogin(WebLoginResult::failure(Kind::Superseded, QStringLiteral("a new login was started")));
    }
    m_login = std::make_unique<LoginFlow>(
        m_clock, [this](const LoopbackRedirectServer::Request& request) { return onLoginRedirect(request); });
    LoginFlow& flow = *m_login;
    // Stored before the first check that can fail, because the queued failure is delivered through
    // the flow.
    flow.completion = std::move(completion);

    if (!m_config) {
        failLoginSoon(Kind::NotConfigured, QStringLiteral("the login domain and client id are not set"));
        return;
    }
    if (!flow.server()->listen()) {
        failLoginSoon(Kind::Redirect, QStringLiteral("cannot listen on the loopback interface"));
        return;
    }
    flow.verifier = randomToken(32);
    flow.state = randomToken(16);
    // The address contains the port, so it can be built only after listen() has succeeded.
    flow.redirectUri = flow.server()->url(QStringLiteral("/callback"));
    const QUrl authorize =
        withQuery(m_config->authorizeUrl(), {{QStringLiteral("response_type"), QStringLiteral("code")},
                                             {QStringLiteral("client_id"), m_config->clientId},
                                             {QStringLiteral("redirect_uri"), flow.redirectUri.toString()},
                                             {QStringLiteral("scope"), QStringLiteral("openid profile email")},
                                             {QStringLiteral("state"), flow.state},
                                             {QStringLiteral("code_challenge"), codeChallenge(flow.verifier)},
                                             {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}});
    // Only the origin is printed, which keeps the state and the challenge out of the console.
    m_console.print(tag() + QStringLiteral("opening the hosted login page at ") + m_config->origin.toString());
    if (!m_urlOpener(authorize)) {
        failLoginSoon(Kind::BrowserUnavailable, QStringLiteral("the system browser could not be opened"));
        return;
    }
    // The limit starts once the browser is open and keeps running through the token request, until
    // retire() cancels it.
    flow.timeout = m_clock.schedule(m_options.loginTimeout, &flow, [this] {
        finishLogin(WebLoginResult::failure(Kind::TimedOut, QStringLiteral("nobody came back from the login page")));
    });
}

LoopbackRedirectServer::Page OAuthWebLogin::onLoginRedirect(const LoopbackRedirectServer::Request& request)
{
    const auto page = [](int status, const char* title, const char* message) {
        return LoopbackRedirectServer::Page{status, QString::fromUtf8(title), QString::fromUtf8(message)};
    };
    // Browsers also ask for things like an icon, so a strange path gets 404 and leaves the login
    // running. So does a second redirect while the first code is being exchanged.
    if (request.path != QStringLiteral("/callback") || !m_login || m_login->tokenReply) {
        return page(404, "Not found", "There is nothing here.");
    }
    // Checked before the error and the code are read, so that neither is taken from an answer to
    // another login. A missing state counts as a mismatch.
    if (!request.has(QStringLiteral("state")) || request.value(QStringLiteral("state")) != m_login->state) {
        // The completion runs before the page is returned. The socket is still there for the page
        // because the flow is deleted later.
        finishLogin(WebLoginResult::failure(Kind::StateMismatch, QStringLiteral("the redirect carried another state")));
        return page(400, "Sign-in failed", "This sign-in answer does not belong to the sign-in Platewise started.");
    }
    if (request.has(QStringLiteral("error"))) {
        const QString code = printable(request.value(QStringLiteral("error")));
        const QString description = printable(request.value(QStringLiteral("error_description")));
        // This code means that access was refused at the login page, which is reported like a
        // cancelled login. Other codes count as provider errors.
        const Kind kind = code == QStringLiteral("access_denied") ? Kind::Cancelled : Kind::Provider;
        finishLogin(WebLoginResult::failure(
            kind, description.isEmpty() ? code : code + QStringLiteral(" (") + description + QLatin1Char(')')));
        return page(200, "Sign-in did not complete", "You can close this window and return to Platewise.");
    }
    const QString code = request.value(QStringLiteral("code"));
    if (code.isEmpty()) {
        finishLogin(WebLoginResult::failure(Kind::InvalidReply, QStringLiteral("the redirect carried no code")));
        return page(400, "Sign-in failed", "The sign-in answer was incomplete.");
    }
    // One redirect is enough, so the port is given up before the exchange. The connection being
    // served stays open for its page.
    m_login->server()->close();
    requestTokens(code);
    return page(200, "Signed in", "You can close this window and return to Platewise.");
}

void OAuthWebLogin::requestTokens(const QString& code)
{
    // Needs a running login and a config, which both hold here because the browser is opened only
    // after start() has checked them.
    LoginFlow& flow = *m_login;
    QNetworkRequest request(m_config->tokenUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "application/json");
    // The provider hashes code_verifier and compares it with the challenge from the login page,
    // which ties the code to this login. redirect_uri is sent for comparison as well.
    const QByteArray body = formEncode({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                        {QStringLiteral("client_id"), m_config->clientId},
                                        {QStringLiteral("code"), code},
                                        {QStringLiteral("redirect_uri"), flow.redirectUri.toString()},
                                        {QStringLiteral("code_verifier"), flow.verifier}});
    QNetworkReply* reply = m_network.post(request, body);
    flow.tokenReply = reply;
    // The request's time limit runs on the clock. Aborting the reply finishes it, which ends the login as a network
    // failure ("Operation canceled"); the call goes with the reply.
    m_clock.schedule(m_options.tokenRequestTimeout, reply, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // A reply may end only the login it belongs to, not one started since. Its own deletion is
        // deferred, so it can still be read here.
        if (m_login && m_login->tokenReply == reply) {
            finishLogin(readTokenReply(*reply));
        }
    });
}

WebLoginResult OAuthWebLogin::readTokenReply(QNetworkReply& reply)
{
    // The attribute is missing when no HTTP answer arrived, and toInt() then gives 0.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Errors below the content range (connection, timeout, a body cut short, proxy) mean no whole answer came.
    if (status == 0 ||
        (reply.error() != QNetworkReply::NoError && reply.error() < QNetworkReply::ContentAccessDenied)) {
        return WebLoginResult::failure(Kind::Network, reply.errorString());
    }
    const QByteArray body = reply.readAll();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    const QJsonObject object = document.object();
    // Checked before the JSON, so an error page in HTML is still reported with its status. A body
    // that cannot be parsed gives an empty object and no code; a 403 with the error
    // "invalid_grant" reads "the token endpoint answered 403 invalid_grant".
    if (status < 200 || status > 299) {
        const QString code = printable(object.value(QStringLiteral("error")).toString());
        return WebLoginResult::failure(Kind::Provider,
                                       QStringLiteral("the token endpoint answered %1%2")
                                           .arg(status)
                                           .arg(code.isEmpty() ? QString() : QStringLiteral(" ") + code));
    }
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return WebLoginResult::failure(Kind::InvalidReply, QStringLiteral("the token reply is not a JSON object"));
    }
    const QJsonValue accessToken = object.value(QStringLiteral("access_token"));
    const QJsonValue idToken = object.value(QStringLiteral("id_token"));
    // Both tokens are required, and an empty text counts as missing.
    if (!accessToken.isString() || accessToken.toString().isEmpty() || !idToken.isString() ||
        idToken.toString().isEmpty()) {
        return WebLoginResult::failure(Kind::InvalidReply,
                                       QStringLiteral("the token reply lacks an access token or an id token"));
    }
    LoginCredentials credentials;
    credentials.accessToken = accessToken.toString();
    credentials.idToken = idToken.toString();
    credentials.tokenType = object.value(QStringLiteral("token_type")).toString();
    // The lifetime is optional. A value that is not a JSON number, such as the text "3600", leaves
    // the field at its default, and a fraction is cut off.
    if (const QJsonValue expiresIn = object.value(QStringLiteral("expires_in")); expiresIn.isDouble()) {
        credentials.expiresIn = static_cast<qint64>(expiresIn.toDouble());
    }
    return WebLoginResult::success(std::move(credentials));
}

void OAuthWebLogin::clearSession(ClearCompletion completion)
{
    // As with a login, the older clearing is told that it was superseded before the new one is
    // created.
    if (m_clear) {
        finishClear(WebLoginError{Kind::Superseded, QStringLiteral("a new clearing was started")});
    }
    m_clear = std::make_unique<ClearFlow>(m_clock, [this](const LoopbackRedirectServer::Request& request) {
        if (request.path != QStringLiteral("/logout") || !m_clear) {
            return LoopbackRedirectServer::Page{404, QStringLiteral("Not found"),
                                                QStringLiteral("There is nothing here.")};
        }
        // This lambda is held by the flow that ends here. Because the flow is deleted later, the
        // lambda can go on to return its page.
        finishClear(std::nullopt);
        return LoopbackRedirectServer::Page{200, QStringLiteral("Signed out"),
                                            QStringLiteral("You can close this window and return to Platewise.")};
    });
    ClearFlow& flow = *m_clear;
    flow.completion = std::move(completion);

    if (!m_config) {
        failClearSoon(Kind::NotConfigured, QStringLiteral("the login domain and client id are not set"));
        return;
    }
    // The server must be listening before the logout address is built, because returnTo contains
    // its port.
    if (!flow.server()->listen()) {
        failClearSoon(Kind::Redirect, QStringLiteral("cannot listen on the loopback interface"));
        return;
    }
    // No "federated" parameter: the identity provider behind the login keeps its own session.
    const QUrl logout =
        withQuery(m_config->logoutUrl(),
                  {{QStringLiteral("client_id"), m_config->clientId},
                   {QStringLiteral("returnTo"), flow.server()->url(QStringLiteral("/logout")).toString()}});
    if (!m_urlOpener(logout)) {
        failClearSoon(Kind::BrowserUnavailable, QStringLiteral("the system browser could not be opened"));
        return;
    }
    // Without this limit a clearing would stay open for good when the browser is closed on the
    // logout page.
    flow.timeout = m_clock.schedule(m_options.clearTimeout, &flow, [this] {
        finishClear(WebLoginError{Kind::TimedOut, QStringLiteral("the logout page did not come back")});
    });
}
