/*
 * Supplies the values around a hosted login: the provider's addresses, the outcome and the wording
 * of errors. Configuration flows from the bundle through fromBundle() into fromValues(), which
 * holds the validation rules and reduces the domain to scheme, host and port. The three endpoint
 * addresses are then built from that origin, so they rely on it having passed those checks.
 */
#include "WebLogin.h"

#include "AppBundle.h"
#include "ServiceUrl.h"

QString WebLoginError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::NotConfigured:
        return QStringLiteral("not configured");
    case Kind::Superseded:
        return QStringLiteral("superseded");
    case Kind::Cancelled:
        return QStringLiteral("cancelled");
    case Kind::BrowserUnavailable:
        return QStringLiteral("browser unavailable");
    case Kind::Redirect:
        return QStringLiteral("redirect unavailable");
    case Kind::StateMismatch:
        return QStringLiteral("state mismatch");
    case Kind::Provider:
        return QStringLiteral("provider error");
    case Kind::Network:
        return QStringLiteral("network error");
    case Kind::InvalidReply:
        return QStringLiteral("invalid reply");
    case Kind::TimedOut:
        return QStringLiteral("timed out");
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // when a new Kind lacks a name.
    return QStringLiteral("unknown");
}

QString WebLoginError::describe() const
{
    return message.isEmpty() ? kindName(kind) : kindName(kind) + QStringLiteral(": ") + message;
}

WebLoginResult WebLoginResult::success(LoginCredentials credentials)
{
    WebLoginResult result;
    result.credentials = std::move(credentials);
    return result;
}

WebLoginResult WebLoginResult::failure(WebLoginError::Kind kind, QString message)
{
    // Credentials stay empty here, and that alone makes succeeded() return false.
    WebLoginResult result;
    result.error = {kind, std::move(message)};
    return result;
}

namespace {

QUrl withPath(const QUrl& origin, const QString& path)
{
    QUrl url = origin;
    url.setPath(path);
    return url;
}

} // namespace

std::optional<WebLoginConfig> WebLoginConfig::fromValues(const QString& domain, const QString& clientId, QString* error)
{
    // Callers may pass a null error pointer when they need only the empty result.
    const auto fail = [error](const QString& reason) -> std::optional<WebLoginConfig> {
        if (error) {
            *error = reason;
        }
        return std::nullopt;
    };
    const QString trimmedDomain = domain.trimmed();
    const QString trimmedClient = clientId.trimmed();
    if (trimmedDomain.isEmpty()) {
        return fail(QStringLiteral("the login domain is empty"));
    }
    if (trimmedClient.isEmpty()) {
        return fail(QStringLiteral("the login client id is empty"));
    }
    // A bare host name gets https, so "login.example.com:8443" is parsed as a host and port rather
    // than as a scheme.
    const QString text =
        trimmedDomain.contains(QStringLiteral("://")) ? trimmedDomain : QStringLiteral("https://") + trimmedDomain;
    const QUrl url(text, QUrl::StrictMode);
    // Anything beyond scheme, host, port and a lone "/" is refused instead of being dropped
    // silently: "login.example.com/team" fails because of its path.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() ||
        (!url.path().isEmpty() && url.path() != QStringLiteral("/"))) {
        return fail(QStringLiteral("the login domain is not a host name or origin"));
    }
    const QString scheme = url.scheme().toLower();
    if (!usesSecureOrLoopbackScheme(url)) {
        return fail(QStringLiteral("the login domain must use https (plain http only on a loopback host)"));
    }
    WebLoginConfig config;
    config.origin.setScheme(scheme);
    config.origin.setHost(url.host());
    // QUrl reports -1 when the text names no port, and setting -1 leaves the origin without one,
    // so the scheme's default applies.
    config.origin.setPort(url.port());
    config.clientId = trimmedClient;
    return config;
}

std::optional<WebLoginConfig> WebLoginConfig::fromBundle(const AppBundle& bundle, QString* error)
{
    const std::optional<QString> domain = bundle.infoString(QStringLiteral("LoginDomain"));
    const std::optional<QString> clientId = bundle.infoString(QStringLiteral("LoginClientId"));
    // Only absent values are caught here; empty or blank text passes on and is refused by
    // fromValues() with its own reason.
    if (!domain || !clientId) {
        if (error) {
            *error = QStringLiteral("the Info.plist keys LoginDomain and LoginClientId must both be text");
        }
        return std::nullopt;
    }
    return fromValues(*domain, *clientId, error);
}

QUrl WebLoginConfig::authorizeUrl() const
{
    return withPath(origin, QStringLiteral("/authorize"));
}

QUrl WebLoginConfig::tokenUrl() const
{
    return withPath(origin, QStringLiteral("/oauth/token"));
}

QUrl WebLoginConfig::logoutUrl() const
{
    return withPath(origin, QStringLiteral("/v2/logout"));
}
