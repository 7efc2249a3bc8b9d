#pragma once

#include "LoopbackPeer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FakeUser;

// Who the fake login provider signs in, and the access token it hands out for them.
struct LoginIdentity
{
    std::string subject; // "sub", e.g. "auth0|abc"; the prefix names the identity provider
    std::string email;
    std::optional<std::string> picture;
    std::string accessToken;

    // The fake backend's user: its login subject, e-mail and the access token the backend accepts for it.
    static LoginIdentity forUser(const FakeUser& user, std::optional<std::string> picture = std::nullopt);
};

// The hosted login provider, as routes on a LoopbackPeer (its own or one shared with the fake backend):
//  GET  /authorize    approves at once: 302 to redirect_uri with code and state. The request must name the client
//                     id, response_type=code, a loopback http redirect_uri, a state, and an S256 code challenge;
//                     otherwise 302 with error=invalid_request (400 when the redirect_uri itself is unusable). While
//                     denying, 302 with error=access_denied.
//  POST /oauth/token  form-encoded grant_type=authorization_code, client_id, code, redirect_uri and code_verifier.
//                     The code is single-use and must come with the same client and redirect_uri, and the verifier
//                     must hash (SHA-256, base64url) to the challenge. 200 with "access_token" (the identity's),
//                     "id_token" (a JWT holding iss, aud, sub, email, picture when known, iat, exp), "token_type"
//                     and "expires_in"; otherwise 400 {"error": "invalid_request" | "invalid_grant" | ...}.
//  GET  /v2/logout    with the client id and a loopback http returnTo: ends the provider's session and 302s there.
// The id token is signed with HMAC-SHA256 under a fixed test key: nothing in the app checks it. The routes stay on
// the peer after the provider is destroyed and keep answering from the last state.
class FakeLoginProvider
{
public:
    FakeLoginProvider(LoopbackPeer& peer, std::string clientId, LoginIdentity identity);

    void setIdentity(LoginIdentity identity);
    // While true, /authorize answers access_denied (the person declined).
    void setDenying(bool deny);

    std::string clientId() const;
    // "http://127.0.0.1:<port>": what the app's "LoginDomain" setting names.
    std::string domain() const { return m_peer.baseUrl(); }

    int codesIssued() const;
    int tokensIssued() const;
    int logouts() const;
    bool hasSession() const; // true from an approved /authorize until /v2/logout

    static std::string base64Url(const std::string& bytes);
    static std::string codeChallenge(const std::string& verifier);

private:
    struct State;

    LoopbackPeer& m_peer;
    // Shared with the peer's route handlers, which may outlive this object until the peer stops.
    std::shared_ptr<State> m_state;
};
