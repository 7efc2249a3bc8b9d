/*
 * Checks uploads on four ingestion routes and keeps a running count per service. Each handler
 * parses the body, stops at the first problem it finds and passes one verdict to the shared settle
 * function, which either records the problem or adds the items to the service's count. The
 * handlers reach the State through settle's shared_ptr, so they do not depend on the lifetime of
 * the object that registered them.
 */
#include "FakeIngestionPeer.h"

#include <nlohmann/json.hpp>

FakeIngestionPeer::FakeIngestionPeer(LoopbackPeer& peer)
{
    const std::shared_ptr<State> state = m_state;
    // Counts `items` for `service` when `problem` is empty; otherwise records the problem and refuses.
    auto settle = [state](const std::string& service, std::size_t items, const std::string& problem,
                          int acceptedStatus) {
        // The logger is copied under the lock but called after it is released, so it may itself
        // call accepted() or rejections() without deadlocking on this non-recursive mutex.
        UploadLogger logger;
        std::size_t total = 0;
        {
            std::lock_guard lock(state->mutex);
            if (!problem.empty()) {
                state->rejections.push_back(service + ": " + problem);
                return PeerReply::empty(400);
            }
            // A service's first upload starts from 0, and the total is the count just after this
            // upload: 3 accepted before plus 2 now gives 5. With uploads on several threads, the
            // logger calls may arrive in another order than the totals.
            total = state->accepted[service] += items;
            logger = state->logger;
        }
        if (logger) {
            logger(service, items, total);
        }
        return PeerReply::empty(acceptedStatus);
    };

    peer.on("POST", "/2/httpapi", [settle](const RecordedRequest& request) {
        const nlohmann::json body = request.jsonBody();
        // contains() has to come before each [] because the body is const, and reading a missing
        // key of a const JSON object is undefined.
        if (!body.is_object() || !body.contains("api_key") || !body["api_key"].is_string() ||
            !body.contains("events") || !body["events"].is_array()) {
            return settle(productAnalytics, 0, "not {api_key, events}", 200);
        }
        // An upload counts as a whole or not at all: one bad event among ten refuses all ten. An
        // empty array passes and adds 0.
        for (const auto& event : body["events"]) {
            if (!event.is_object() || !event.contains("event_type") || !event["event_type"].is_string()) {
                return settle(productAnalytics, 0, "an event without event_type", 200);
            }
        }
        return settle(productAnalytics, body["events"].size(), {}, 200);
    });
    peer.on("POST", PathPattern::regex("/inappevent/[^/]+"), [settle](const RecordedRequest& request) {
        const nlohmann::json body = request.jsonBody();
        // A missing header and an empty one are refused alike, and before the body's shape is
        // looked at.
        if (!request.header("authentication") || request.header("authentication")->empty()) {
            return settle(attribution, 0, "no authentication header", 200);
        }
        if (!body.is_object() || !body.contains("eventName") || !body["eventName"].is_string()) {
            return settle(attribution, 0, "no eventName", 200);
        }
        // This interface carries one event per request, so the count is always 1.
        return settle(attribution, 1, {}, 200);
    });
    peer.on("POST", "/api/v2/logs", [settle](const RecordedRequest& request) {
        const nlohmann::json body = request.jsonBody();
        if (!request.header("DD-API-KEY") || request.header("DD-API-KEY")->empty()) {
            return settle(monitoring, 0, "no DD-API-KEY header", 202);
        }
        if (!body.is_array()) {
            return settle(monitoring, 0, "not an array", 202);
        }
        // Only the presence of "message" is checked, not its type. The 202 passed along with a
        // problem has no effect, as settle answers every refusal with 400.
        for (const auto& entry : body) {
            if (!entry.is_object() || !entry.contains("message")) {
                return settle(monitoring, 0, "an entry without message", 202);
            }
        }
        return settle(monitoring, body.size(), {}, 202);
    });
    peer.on("POST", "/capture/", [settle](const RecordedRequest& request) {
        const nlohmann::json body = request.jsonBody();
        if (!body.is_object() || !body.contains("api_key") || !body["api_key"].is_string() || !body.contains("batch") ||
            !body["batch"].is_array()) {
            return settle(appAnalytics, 0, "not {api_key, batch}", 200);
        }
        for (const auto& event : body["batch"]) {
            if (!event.is_object() || !event.contains("event") || !event["event"].is_string()) {
                return settle(appAnalytics, 0, "an event without a name", 200);
            }
        }
        return settle(appAnalytics, body["batch"].size(), {}, 200);
    });
}

std::map<std::string, std::size_t> FakeIngestionPeer::accepted() const
{
    std::lock_guard lock(m_state->mutex);
    // The copy is made under the lock. A service without an accepted upload has no entry, so look
    // it up with find() or count() rather than at().
    return m_state->accepted;
}

std::vector<std::string> FakeIngestionPeer::rejections() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->rejections;
}

void FakeIngestionPeer::setUploadLogger(UploadLogger logger)
{
    std::lock_guard lock(m_state->mutex);
    // An upload that has already copied the previous logger may still call it after this returns.
    m_state->logger = std::move(logger);
}
