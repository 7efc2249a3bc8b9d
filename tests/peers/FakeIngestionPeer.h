#pragma once

#include "LoopbackPeer.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The outside services' ingestion interfaces that Vantor's adapters upload to, on a LoopbackPeer (its own or one
// shared with other fakes). It checks the shape of each upload and counts what it accepts, per service:
//
//   POST /2/httpapi                JSON {"api_key": text, "events": [objects with "event_type"]}  -> 200
//   POST /inappevent/<app id>      header "authentication", JSON object with "eventName"           -> 200
//   POST /api/v2/logs              header "DD-API-KEY", JSON array of objects with "message"        -> 202
//   POST /capture/                 JSON {"api_key": text, "batch": [objects with "event"]}          -> 200
//
// The first three are Vantor's adapters; the last is the app's own product-analytics client
// ("PRODUCT_ANALYTICS_HOST").
//
// An upload of another shape is answered with 400 and listed in rejections().
class FakeIngestionPeer
{
public:
    // Keys of accepted() and the names the development peer prints.
    static constexpr const char* productAnalytics = "product analytics";
    static constexpr const char* attribution = "attribution";
    static constexpr const char* monitoring = "monitoring";
    static constexpr const char* appAnalytics = "app analytics";

    explicit FakeIngestionPeer(LoopbackPeer& peer);

    // How many events (or log entries) each service has accepted so far.
    std::map<std::string, std::size_t> accepted() const;
    std::vector<std::string> rejections() const;

    // Called on a peer thread after each accepted upload with the service and the number of items in it.
    using UploadLogger = std::function<void(const std::string& service, std::size_t items, std::size_t total)>;
    void setUploadLogger(UploadLogger logger);

private:
    struct State
    {
        mutable std::mutex mutex;
        std::map<std::string, std::size_t> accepted;
        std::vector<std::string> rejections;
        UploadLogger logger;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
