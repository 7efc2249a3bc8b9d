/*
 * Plays the authorization-code login with a proof key over three routes on a loopback peer. GET
 * /authorize stores a pending code with its redirect address, challenge and identity, and sends
 * the code back in a redirect; POST /oauth/token removes that code and exchanges it for tokens if
 * the redirect address and verifier fit; GET /v2/logout ends the session. The route handlers and
 * the public accessors share one State, whose mutex guards everything that changes after
 * construction. Request checks that need no changing state run before the lock is taken.
 */
#include "FakeLoginProvider.h"

#include "FakeBackend.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <random>

namespace {

constexpr char kSigningKey[] = "platewise-fake-login-provider";

// The engine is shared by all callers and is not thread-safe, hence its own mutex. Each byte is
// the low eight bits of one draw, and the result is longer than the byte count: 24 bytes become 32
// characters.
std::string randomText(std::size_t bytes)
{
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    std::lock_guard lock(mutex);
    std::string out(bytes, '\0');
    for (char& c : out) {
        c = static_cast<char>(engine() & 0xff);
    }
    return FakeLoginProvider::base64Url(out);
}

// Escapes everything but letters, digits and "-._~", so a state value holding "&", "=" or "+"
// reaches the app unchanged.
std::string encode(const std::string& value)
{
    return QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
}

// A redirect target the provider will send the browser to: plain http on 127.0.0.1 only, as the app's loopback
// redirect is, and no fragment.
bool isLoopbackRedirect(const std::string& text)
{
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QStringLiteral("http") && url.host() == QStringLiteral("127.0.0.1") &&
           url.port() > 0 && !url.hasFragment() && url.userInfo().isEmpty();
}

PeerReply redirectTo(const std::string& base, const std::vector<std::pair<std::string, std::string>>& params)
{
    std::string location = base;
    // A base that already has a query is extended with "&": ".../cb?x=1" becomes
    // ".../cb?x=1&code=...". With no parameters the base is sent as it is, which logout() uses.
    char separator = base.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : params) {
        location += separator + encode(key) + '=' + encode(value);
        separator = '&';
    }
    return PeerReply::empty(302).withHeader("Location", location).withHeader("Cache-Control", "no-store");
}

PeerReply oauthError(const std::string& error)
{
    return PeerReply::json(400, {{"error", error}}).withHeader("Cache-Control", "no-store");
}

// Accepts "." and "~" besides the base64url alphabet, because code verifiers may contain them and
// this check serves both verifier and challenge. Empty text passes, so callers test the length
// themselves. The cast is needed since isalnum() is undefined for negative values.
bool isBase64UrlText(const std::string& text)
{
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.' && c != '~') {
            return false;
        }
    }
    return true;
}

} // namespace

// clientId and issuer are set before the routes are registered and stay fixed, so they are read
// without the mutex; the members declared after the mutex need it.
struct FakeLoginProvider::State
{
    // Holds a copy of the identity from the moment of approval, so a later setIdentity() does not
    // change whom an outstanding code signs in. Codes have no time limit; they stay until a token
    // request names them.
    struct PendingCode
    {
        std::string code;
        std::string redirectUri;
        std::string challenge;
        LoginIdentity identity;
    };

    std::string clientId;
    std::string issuer;
    std::mutex mutex;
    LoginIdentity identity;
    bool denying = false;
    bool session = false;
    std::vector<PendingCode> codes;
    int codesIssued = 0;
    int tokensIssued = 0;
    int logouts = 0;

    PeerReply authorize(const RecordedRequest& request);
    PeerReply token(const RecordedRequest& request);
    PeerReply logout(const RecordedRequest& request);
    std::string idToken(const LoginIdentity& identity) const;
};

LoginIdentity LoginIdentity::forUser(const FakeUser& user, std::optional<std::string> picture)
{
    // The values are matched by position, so they must follow the order of LoginIdentity's fields.
    return {user.userId, user.email, std::move(picture), user.accessToken};
}

FakeLoginProvider::FakeLoginProvider(LoopbackPeer& peer, std::string clientId, LoginIdentity identity)
    : m_peer(peer), m_state(std::make_shared<State>())
{
    m_state->clientId = std::move(clientId);
    // The issuer ends in a slash while domain() does not, so the two strings are not equal.
    m_state->issuer = m_peer.baseUrl() + "/";
    m_state->identity = std::move(identity);
    const std::shared_ptr<State> state = m_state;
    m_peer.on("GET", "/authorize", [state](const RecordedRequest& request) { return state->authorize(request); });
    m_peer.on("POST", "/oauth/token", [state](const RecordedRequest& request) { return state->token(request); });
    m_peer.on("GET", "/v2/logout", [state](const RecordedRequest& request) { return state->logout(request); });
}

std::string FakeLoginProvider::clientId() const
{
    return m_state->clientId;
}

void FakeLoginProvider::setIdentity(LoginIdentity identity)
{
    std::lock_guard lock(m_state->mutex);
    m_state->identity = std::move(identity);
}

void FakeLoginProvider::setDenying(bool deny)
{
    std::lock_guard lock(m_state->mutex);
    m_state->denying = deny;
}

int FakeLoginProvider::codesIssued() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->codesIssued;
}

int FakeLoginProvider::tokensIssued() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->tokensIssued;
}

int FakeLoginProvider::logouts() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->logouts;
}

bool FakeLoginProvider::hasSession() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->session;
}

// Padding is dropped, so the text can go into URLs and tokens as it is: the single byte 0xFF
// becomes "_w" rather than "/w==".
std::string FakeLoginProvider::base64Url(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

// A SHA-256 hash is 32 bytes, which always makes 43 characters here; authorize() checks a
// challenge for exactly that length.
std::string FakeLoginProvider::codeChallenge(const std::string& verifier)
{
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(verifier), QCryptographicHash::Sha256);
    return base64Url(hash.toStdString());
}

PeerReply FakeLoginProvider::State::authorize(const RecordedRequest& request)
{
    const std::string redirectUri = request.queryValue("redirect_uri").value_or("");
    // Checked before anything else because later errors are reported by redirecting to this
    // address. Without exactly one usable address there is nowhere to send the browser, so the
    // answer is a plain 400.
    if (!isLoopbackRedirect(redirectUri) || request.queryValues("redirect_uri").size() != 1) {
        return PeerReply::text(400, "redirect_uri must be one loopback http address");
    }
    const std::string state = request.queryValue("state").value_or("");
    const std::string challenge = request.queryValue("code_challenge").value_or("");
    // The query values are optionals, so a missing parameter simply compares unequal and makes the
    // request invalid.
    const bool valid = request.queryValue("client_id") == clientId &&
                       request.queryValue("response_type") == std::optional<std::string>("code") &&
                       request.queryValue("code_challenge_method") == std::optional<std::string>("S256") &&
                       !state.empty() && challenge.size() == 43 && isBase64UrlText(challenge);
    std::vector<std::pair<std::string, std::string>> params;
    if (!valid) {
        params = {{"error", "invalid_request"}, {"state", state}};
        return redirectTo(redirectUri, params);
    }
    std::lock_guard lock(mutex);
    // Denial is looked at only after the request proved valid, so a malformed request gets
    // invalid_request even while denying. A denial issues no code and leaves the session as it
    // was.
    if (denying) {
        return redirectTo(
            redirectUri, {{"error", "access_denied"}, {"error_description", "The person declined."}, {"state", state}});
    }
    const std::string code = randomText(24);
    codes.push_back({code, redirectUri, challenge, identity});
    ++codesIssued;
    session = true;
    return redirectTo(redirectUri, {{"code", code}, {"state", state}});
}

PeerReply FakeLoginProvider::State::token(const RecordedRequest& request)
{
    const auto contentType = request.header("Content-Type").value_or("");
    // A prefix test, so a charset parameter after the media type is accepted.
    if (contentType.rfind("application/x-www-form-urlencoded", 0) != 0) {
        return oauthError("invalid_request");
    }
    const RecordedRequest::Pairs form = RecordedRequest::parseQuery(request.body);
    // Returns nothing for a repeated field as well as for a missing one, so both fail the same
    // way: two "code" fields give invalid_request, two "grant_type" fields unsupported_grant_type.
    const auto field = [&form](const std::string& name) -> std::optional<std::string> {
        std::optional<std::string> found;
        for (const auto& [key, value] : form) {
            if (key == name) {
                if (found) {
                    return std::nullopt; // repeated: refuse rather than guess
                }
                found = value;
            }
        }
        return found;
    };
    if (field("grant_type") != std::optional<std::string>("authorization_code")) {
        return oauthError("unsupported_grant_type");
    }
    if (field("client_id") != clientId) {
        return oauthError("invalid_client");
    }
    const std::optional<std::string> code = field("code");
    const std::optional<std::string> redirectUri = field("redirect_uri");
    const std::optional<std::string> verifier = field("code_verifier");
    // 43 to 128 characters is the length range the proof-key standard sets for verifiers. Requests
    // refused up to here leave the code untouched, so a corrected request can still redeem it.
    if (!code || !redirectUri || !verifier || verifier->size() < 43 || verifier->size() > 128 ||
        !isBase64UrlText(*verifier)) {
        return oauthError("invalid_request");
    }

    std::lock_guard lock(mutex);
    const auto pending =
        std::find_if(codes.begin(), codes.end(), [&](const PendingCode& entry) { return entry.code == *code; });
    if (pending == codes.end()) {
        return oauthError("invalid_grant");
    }
    // Copied before the erase, which invalidates the iterator.
    const PendingCode entry = *pending;
    codes.erase(pending); // single use, whatever happens next
    // The redirect address must be the same text as in the authorize request, not merely an
    // equivalent URL. A wrong verifier uses up the code: repeating the request with the right one
    // also gets invalid_grant.
    if (entry.redirectUri != *redirectUri || codeChallenge(*verifier) != entry.challenge) {
        return oauthError("invalid_grant");
    }
    ++tokensIssued;
    // The access token is the identity's own, so repeated logins of one identity return the same
    // one. idToken() runs with the mutex held and therefore must not lock it.
    return PeerReply::json(200, {{"access_token", entry.identity.accessToken},
                                 {"id_token", idToken(entry.identity)},
                                 {"token_type", "Bearer"},
                                 {"expires_in", 86400}})
        .withHeader("Cache-Control", "no-store");
}

PeerReply FakeLoginProvider::State::logout(const RecordedRequest& request)
{
    const std::string returnTo = request.queryValue("returnTo").value_or("");
    if (request.queryValue("client_id") != clientId || !isLoopbackRedirect(returnTo)) {
        return PeerReply::text(400, "logout needs the client id and a loopback returnTo");
    }
    std::lock_guard lock(mutex);
    // Succeeds without a session too, and each accepted call is counted. Codes still pending stay
    // redeemable.
    session = false;
    ++logouts;
    return redirectTo(returnTo, {});
}

std::string FakeLoginProvider::State::idToken(const LoginIdentity& identity) const
{
    // Token times are whole seconds since the epoch; the token expires 36000 seconds, or ten
    // hours, after it is issued.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::json claims = {{"iss", issuer},           {"aud", clientId}, {"sub", identity.subject},
                             {"email", identity.email}, {"iat", now},      {"exp", now + 36000}};
    // An unknown picture is left out of the claims instead of being written as null.
    if (identity.picture) {
        claims["picture"] = *identity.picture;
    }
    const std::string header = base64Url(R"({"alg":"HS256","typ":"JWT"})");
    // The signature covers the encoded header and claims joined by a dot, not the raw JSON, so
    // these exact characters must go into the token. dump() throws if a claim is not valid UTF-8.
    const std::string signingInput = header + '.' + base64Url(claims.dump());
    const QByteArray signature = QMessageAuthenticationCode::hash(QByteArray::fromStdString(signingInput),
                                                                  QByteArray(kSigningKey), QCryptographicHash::Sha256);
    return signingInput + '.' + base64Url(signature.toStdString());
}
