/*
 * Wraps a route's handler so that the backend's lock is taken and the caller checked before the
 * handler runs. The check has three steps: read the bearer token, look up its owner among the
 * added users, then compare that owner with the identities the request names; a failure in the
 * first two answers 401, in the last 403. Users and the route list share one mutex, which must be
 * recursive because the wrapped handler already holds it when the check looks up the user.
 */
#include "FakeBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

struct IdentityField
{
    std::string_view name;
    std::string FakeUser::*member;
};

// Both "user_id" and "userID" lead to the same member, so a request that uses both spellings must
// have the right value in each.
constexpr IdentityField kIdentityFields[] = {
    {"user_uuid", &FakeUser::uuid},
    {"user_id", &FakeUser::userId},
    {"userID", &FakeUser::userId},
    {"email", &FakeUser::email},
};

PeerReply unauthorized(const std::string& detail)
{
    return PeerReply::json(401, {{"detail", detail}}).withHeader("WWW-Authenticate", "Bearer");
}

// The token of "Authorization: Bearer <token>" (scheme in any letter case), or nothing when the request has no
// such header, more than one, or another scheme.
std::optional<std::string> bearerToken(const RecordedRequest& request)
{
    const std::vector<std::string> values = request.headerValues("Authorization");
    if (values.size() != 1) {
        return std::nullopt;
    }
    const std::string& value = values.front();
    constexpr std::string_view scheme = "bearer ";
    // Also refuses a header with the scheme and nothing after it, and keeps value[i] below within
    // the text.
    if (value.size() <= scheme.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(value[i])) != scheme[i]) {
            return std::nullopt;
        }
    }
    std::string token = value.substr(scheme.size());
    // Nothing is trimmed: a second space after the scheme stays at the front of the token and gets
    // it refused.
    if (token.empty() || token.find_first_of(" \t") != std::string::npos) {
        return std::nullopt;
    }
    return token;
}

// True when every identity field the request names, in the query or at the top of a JSON object body, is the
// caller's.
bool namesOnly(const RecordedRequest& request, const FakeUser& caller)
{
    const nlohmann::json body = request.jsonBody();
    for (const IdentityField& field : kIdentityFields) {
        const std::string& expected = caller.*field.member;
        for (const std::string& value : request.queryValues(field.name)) {
            if (value != expected) {
                return false;
            }
        }
        if (body.is_object()) {
            const auto member = body.find(field.name);
            // The type is tested before the text is taken, since nlohmann throws when asked for a
            // string from a number or null; such a value counts as a mismatch.
            if (member != body.end() && (!member->is_string() || member->get<std::string>() != expected)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

FakeBackend::FakeBackend(int port) : m_peer(port)
{
    addRoute(
        "GET", "/health",
        [](const RecordedRequest&, const FakeUser*) {
            return PeerReply::json(200, {{"status", "ok"}});
        },
        Access::Open);
}

void FakeBackend::addUser(FakeUser user)
{
    std::lock_guard lock(m_mutex);
    m_users.push_back(std::move(user));
}

std::optional<FakeUser> FakeBackend::userWithToken(const std::string& accessToken) const
{
    std::lock_guard lock(m_mutex);
    const auto user = std::find_if(m_users.begin(), m_users.end(),
                                   [&](const FakeUser& candidate) { return candidate.accessToken == accessToken; });
    if (user == m_users.end()) {
        return std::nullopt;
    }
    // A copy, so the caller can go on using it after the lock is released.
    return *user;
}

BackendAuth FakeBackend::authorize(const RecordedRequest& request) const
{
    const std::optional<std::string> token = bearerToken(request);
    if (!token) {
        return {std::nullopt, unauthorized("Not authenticated")};
    }
    std::optional<FakeUser> caller = userWithToken(*token);
    if (!caller) {
        return {std::nullopt, unauthorized("Invalid access token")};
    }
    if (!namesOnly(request, *caller)) {
        return {std::nullopt, PeerReply::json(403, {{"detail", "The access token belongs to another user"}})};
    }
    return {std::move(caller), std::nullopt};
}

std::vector<FakeBackend::Route> FakeBackend::routes() const
{
    std::lock_guard lock(m_mutex);
    return m_routes;
}

void FakeBackend::addRoute(std::string method, PathPattern path, Handler handler, Access access)
{
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the call below, which moves method and path away.
        m_routes.push_back({method, path.describe(), access});
    }
    m_peer.on(std::move(method), std::move(path),
              [this, handler = std::move(handler), access](const RecordedRequest& request) {
                  std::lock_guard lock(m_mutex);
                  if (access == Access::Open) {
                      return handler(request, nullptr);
                  }
                  const BackendAuth auth = authorize(request);
                  if (!auth) {
                      return *auth.refusal;
                  }
                  // The pointer leads into auth, which ends with this call, so a handler that
                  // keeps the user must copy it.
                  return handler(request, &*auth.caller);
              });
}
