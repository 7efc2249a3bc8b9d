/*
 * Takes a push token report through a chain of checks and stores it only once they have all
 * passed, so a refused request leaves nothing behind. The handler and the test share one state
 * through a shared_ptr: the handler appends to it and the test reads a copy, both under the
 * state's lock. A bearer token is looked at first, so an unknown one is refused ahead of a
 * malformed query.
 */
#include "FakeBackendDeviceRoutes.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

PeerReply invalid(const std::string& detail)
{
    return PeerReply::json(422, {{"detail", detail}});
}

// Two digits make a byte, so odd lengths fail: "0aff" passes, while "0af", "0AFF" and the empty
// text do not.
bool isLowerHex(const std::string& text)
{
    return !text.empty() && text.size() % 2 == 0 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::vector<FakeDeviceTokenState::Report> FakeDeviceTokenState::reports() const
{
    std::lock_guard lock(m_mutex);
    return m_reports;
}

void FakeDeviceTokenState::add(Report report)
{
    std::lock_guard lock(m_mutex);
    m_reports.push_back(std::move(report));
}

std::shared_ptr<FakeDeviceTokenState> installDeviceTokenRoutes(FakeBackend& backend)
{
    auto state = std::make_shared<FakeDeviceTokenState>();
    backend.addRoute(
        "POST", "/device_token",
        [state, &backend](const RecordedRequest& request, const FakeUser*) {
            bool signedIn = false;
            if (request.header("Authorization")) {
                const BackendAuth auth = backend.authorize(request);
                if (!auth) {
                    return *auth.refusal;
                }
                signedIn = true;
            }
            const auto tokens = request.queryValues("device_token");
            const auto bundles = request.queryValues("app_bundle");
            if (tokens.size() != 1 || !isLowerHex(tokens.front())) {
                return invalid("device_token must be one lower-case hexadecimal value");
            }
            if (bundles.size() != 1 || bundles.front().empty()) {
                return invalid("app_bundle is required");
            }
            // Both names have been seen exactly once by now, so any other count means an item with
            // a different name.
            if (request.queryItems.size() != 2) {
                return invalid("unexpected query item");
            }
            if (!request.body.empty()) {
                return invalid("the request has no body");
            }
            const auto type = request.header("Content-Type");
            // Tests the prefix only, so parameters such as "; charset=utf-8" may follow.
            if (!type || type->rfind("application/json", 0) != 0) {
                return invalid("Content-Type must be application/json");
            }
            state->add({tokens.front(), bundles.front(), signedIn});
            return PeerReply::json(200, {{"status", "ok"}});
        },
        FakeBackend::Access::Open);
    return state;
}
