#pragma once

#include "LoopbackPeer.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A person the fake backend knows, and the access token that proves it is them.
struct FakeUser
{
    std::string uuid;   // the backend's id for the person ("user_uuid")
    std::string userId; // the login subject, e.g. "auth0|abc" ("user_id" / "userID")
    std::string email;
    std::string accessToken;
};

// The result of checking who sent a backend request: the caller when allowed, otherwise the 401 or 403 reply.
struct BackendAuth
{
    std::optional<FakeUser> caller;
    std::optional<PeerReply> refusal;

    explicit operator bool() const { return caller.has_value(); }
};

// The maker's backend as tests and the development peer see it: in-memory state on a LoopbackPeer. Every route
// added with addRoute() first checks "Authorization: Bearer <token>" against the known users (401 without a
// known token) and that every identity the request names belongs to the token's owner (403 otherwise).
// Route handlers run one at a time, under the fake's lock, so they may read and change its state freely.
class FakeBackend
{
public:
    enum class Access
    {
        SignedIn, // the bearer token and identity checks apply
        Open,     // no sign-in needed
    };

    // caller is the token's owner on SignedIn routes, null on Open ones.
    using Handler = std::function<PeerReply(const RecordedRequest& request, const FakeUser* caller)>;

    explicit FakeBackend(int port = 0);

    void addUser(FakeUser user);
    std::optional<FakeUser> userWithToken(const std::string& accessToken) const;

    // The identity fields checked in a JSON body and in the query: "user_uuid" names the uuid, "user_id" and
    // "userID" the login subject, "email" the e-mail. Every one present (repeated query keys included) must be a
    // string equal to the caller's.
    BackendAuth authorize(const RecordedRequest& request) const;

    void addRoute(std::string method, PathPattern path, Handler handler, Access access = Access::SignedIn);

    // A route added with addRoute(), its path as PathPattern::describe() writes it.
    struct Route
    {
        std::string method;
        std::string path;
        Access access = Access::SignedIn;

        bool operator==(const Route&) const = default;
    };
    // Every route added so far, in the order added.
    std::vector<Route> routes() const;

    LoopbackPeer& peer() { return m_peer; }
    const LoopbackPeer& peer() const { return m_peer; }
    int port() const { return m_peer.port(); }
    std::string baseUrl() const { return m_peer.baseUrl(); }

private:
    mutable std::recursive_mutex m_mutex;
    std::vector<FakeUser> m_users;
    std::vector<Route> m_routes;
    LoopbackPeer m_peer; // last: it stops, and so stops calling the routes, before the state above goes
};
