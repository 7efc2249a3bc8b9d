#pragma once

#include "LoopbackRedirectServer.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppBundle;
class Clock;
class Console;
class QNetworkAccessManager;
class QNetworkReply;

// What a finished hosted login hands back: the provider's id token (a JWT, see JwtClaims) and the access token that
// the backend accepts as "Authorization: Bearer". Both are secrets: never print or log them.
struct LoginCredentials
{
    QString idToken;
    QString accessToken;
    QString tokenType;               // "Bearer" from the usual provider; empty when it sent none
    std::optional<qint64> expiresIn; // seconds, when the provider said
};

// Why a hosted login or a session clearing did not succeed. The message is for a console line and never carries a
// token, code or verifier.
struct WebLoginError
{
    enum class Kind
    {
        NotConfigured,      // the login domain or client id is missing or unusable
        Superseded,         // a newer start (or clearing) replaced this one before it finished
        Cancelled,          // cancel() was called, the provider reported "access_denied", or the WebLogin went away
        BrowserUnavailable, // the system browser could not be opened
        Redirect,           // the loopback redirect could not be set up
        StateMismatch,      // the redirect carried another flow's state (or none)
        Provider,           // the provider's redirect or token endpoint reported an error
        Network,            // the token request failed on the way (transport error or timeout)
        InvalidReply,       // the token endpoint answered something that is not usable credentials
        TimedOut,           // nobody came back through the redirect in time
    };

    Kind kind = Kind::Provider;
    QString message;

    // "cancelled: ..." style text for console lines.
    QString describe() const;
    static QString kindName(Kind kind);
};

// The outcome of one hosted login: credentials on success, otherwise the error.
struct WebLoginResult
{
    std::optional<LoginCredentials> credentials;
    WebLoginError error; // meaningful only when credentials is empty

    bool succeeded() const { return credentials.has_value(); }

    static WebLoginResult success(LoginCredentials credentials);
    static WebLoginResult failure(WebLoginError::Kind kind, QString message);
};

// Where the hosted login page lives and who the app is to it. Read from the Info.plist keys "LoginDomain" (a host
// name such as "login.example.com", meaning https, or an origin URL; plain http only for a loopback host) and
// "LoginClientId".
struct WebLoginConfig
{
    QUrl origin; // scheme, host and port of the provider, no path
    QString clientId;

    // The usable configuration, or nullopt (and *error set) when a key is missing, empty or not a usable origin.
    static std::optional<WebLoginConfig> fromBundle(const AppBundle& bundle, QString* error = nullptr);
    // Same rules for a domain text and a client id given directly.
    static std::optional<WebLoginConfig> fromValues(const QString& domain, const QString& clientId,
                                                    QString* error = nullptr);

    QUrl authorizeUrl() const; // <origin>/authorize
    QUrl tokenUrl() const;     // <origin>/oauth/token
    QUrl logoutUrl() const;    // <origin>/v2/logout
};

// The hosted web login: signs the person in on the provider's own page in the system browser and clears the
// provider's web session at sign-out.
//
// Every start() ends in exactly one call of its completion, and every clearSession() in exactly one call of its
// completion, on the thread the WebLogin lives in (the main thread). Completions never run before the call that
// started them returns. Only one login and one clearing run at a time: a second start() ends the running one with
// Superseded before it goes on (likewise for clearSession()), so tapping "Log In" again after closing the browser
// tab simply opens the page again. Destroying the WebLogin ends whatever still runs with Cancelled.
class WebLogin : public QObject
{
    Q_OBJECT

public:
    using LoginCompletion = std::function<void(const WebLoginResult& result)>;
    // nullopt when the web session was cleared.
    using ClearCompletion = std::function<void(const std::optional<WebLoginError>& error)>;

    using QObject::QObject;

    // Starts a login with the client's default scopes ("openid profile email") and no options of the caller's.
    virtual void start(LoginCompletion completion) = 0;
    // Ends a running login with Cancelled; does nothing when none runs.
    virtual void cancel() = 0;
    virtual bool isRunning() const = 0;

    // Clears the provider's web session (its logout endpoint) with federated sign-out off: the identity provider
    // behind it (Apple, Google) keeps its own session.
    virtual void clearSession(ClearCompletion completion) = 0;
};

// Opens a URL in the system browser; false when no browser could be asked. Tests put an HTTP client in its place.
using UrlOpenFunction = std::function<bool(const QUrl& url)>;

// How long OAuthWebLogin waits for each step.
struct OAuthWebLoginOptions
{
    std::chrono::milliseconds loginTimeout{std::chrono::minutes(10)}; // for the browser to come back to the redirect
    std::chrono::milliseconds clearTimeout{std::chrono::minutes(2)};
    std::chrono::milliseconds tokenRequestTimeout{std::chrono::seconds(30)};
};

// The OAuth 2 authorization-code flow with PKCE (S256) and a loopback redirect (RFC 8252):
//  1. listens on 127.0.0.1 on a free port and opens <origin>/authorize?response_type=code&client_id=..
//     &redirect_uri=http://127.0.0.1:<port>/callback&scope=openid%20profile%20email&state=..&code_challenge=..
//     &code_challenge_method=S256 in the browser;
//  2. takes the browser's GET /callback?code=..&state=.. (or ?error=..&state=..), checks the state and answers the
//     browser with a short page;
//  3. posts grant_type=authorization_code, client_id, code, redirect_uri and code_verifier (form-encoded) to
//     <origin>/oauth/token and expects a JSON object with text "access_token" and "id_token".
// clearSession() opens <origin>/v2/logout?client_id=..&returnTo=http://127.0.0.1:<port>/logout and succeeds once
// the browser comes back to that address.
class OAuthWebLogin final : public WebLogin
{
    Q_OBJECT

public:
    using Options = OAuthWebLoginOptions;

    // A null config makes every start() and clearSession() fail with NotConfigured.
    // urlOpener defaults to the desktop's browser (QDesktopServices).
    OAuthWebLogin(std::optional<WebLoginConfig> config, QNetworkAccessManager& network, Clock& clock, Console& console,
                  UrlOpenFunction urlOpener = {}, Options options = {}, QObject* parent = nullptr);
    ~OAuthWebLogin() override;

    void start(LoginCompletion completion) override;
    void cancel() override;
    bool isRunning() const override;
    void clearSession(ClearCompletion completion) override;

    // The S256 challenge of a PKCE verifier: base64url(SHA-256(verifier)) without padding.
    static QString codeChallenge(const QString& verifier);

private:
    class LoginFlow;
    class ClearFlow;

    void finishLogin(const WebLoginResult& result);
    void finishClear(const std::optional<WebLoginError>& error);
    void failLoginSoon(WebLoginError::Kind kind, const QString& message);
    void failClearSoon(WebLoginError::Kind kind, const QString& message);
    LoopbackRedirectServer::Page onLoginRedirect(const LoopbackRedirectServer::Request& request);
    void requestTokens(const QString& code);
    static WebLoginResult readTokenReply(QNetworkReply& reply);

    std::optional<WebLoginConfig> m_config;
    QNetworkAccessManager& m_network;
    Clock& m_clock;
    Console& m_console;
    UrlOpenFunction m_urlOpener;
    Options m_options;
    std::unique_ptr<LoginFlow> m_login;
    std::unique_ptr<ClearFlow> m_clear;
};
