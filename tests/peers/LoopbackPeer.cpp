#include "LoopbackPeer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace {

// Enough for several hanging or streaming replies at once besides the ordinary ones.
constexpr std::size_t kWorkerThreads = 16;

// httplib adds these to every request it receives; the client never sent them.
constexpr std::array<std::string_view, 4> kServerAddedHeaders = {"LOCAL_ADDR", "LOCAL_PORT", "REMOTE_ADDR",
                                                                 "REMOTE_PORT"};

struct Route
{
    std::string method;
    PathPattern path;
    LoopbackPeer::Handler handler;
};

RecordedRequest record(const httplib::Request& req)
{
    RecordedRequest recorded;
    recorded.method = req.method;
    recorded.path = req.path;
    const auto question = req.target.find('?');
    recorded.rawPath = req.target.substr(0, question);
    if (question != std::string::npos) {
        recorded.rawQuery = req.target.substr(question + 1);
    }
    recorded.queryItems = RecordedRequest::parseQuery(recorded.rawQuery);
    for (const auto& [name, value] : req.headers) {
        if (std::find(kServerAddedHeaders.begin(), kServerAddedHeaders.end(), name) == kServerAddedHeaders.end()) {
            recorded.headers.emplace_back(name, value);
        }
    }
    recorded.body = req.body;
    return recorded;
}

} // namespace

struct LoopbackPeer::State
{
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> listenEnded{false};
    int port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed; // a request arrived, or the peer began to stop
    bool stopping = false;
    std::size_t releases = 0; // given by the test and not yet taken by a held piece
    std::vector<Route> routes;
    std::vector<RecordedRequest> requests;
    std::vector<RecordedRequest> unexpected;
    RequestLogger logger;

    void handle(const httplib::Request& req, httplib::Response& res);
    void send(PeerReply reply, httplib::Response& res);

    // Waits for `duration` (forever when absent); false as soon as the peer begins to stop.
    bool pause(std::optional<std::chrono::milliseconds> duration)
    {
        std::unique_lock lock(mutex);
        if (!duration) {
            changed.wait(lock, [this] { return stopping; });
            return false;
        }
        return !changed.wait_for(lock, *duration, [this] { return stopping; });
    }

    // Waits for a release given by the test; false as soon as the peer begins to stop.
    bool holdUntilReleased()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return stopping || releases > 0; });
        if (stopping) {
            return false;
        }
        --releases;
        return true;
    }

    // A scripted pause: a duration, or StreamPiece::kUntilReleased.
    bool wait(std::chrono::milliseconds pauseOrHold)
    {
        return pauseOrHold == StreamPiece::kUntilReleased ? holdUntilReleased() : pause(pauseOrHold);
    }
};

void LoopbackPeer::State::handle(const httplib::Request& req, httplib::Response& res)
{
    const RecordedRequest recorded = record(req);
    std::optional<Handler> handler;
    RequestLogger log;
    {
        std::lock_guard lock(mutex);
        const auto route = std::find_if(routes.rbegin(), routes.rend(), [&](const Route& candidate) {
            return candidate.method == recorded.method && candidate.path.matches(recorded.path);
        });
        if (route != routes.rend()) {
            handler = route->handler;
        }
        requests.push_back(recorded);
        if (!handler) {
            unexpected.push_back(recorded);
        }
        log = logger;
    }
    changed.notify_all();

    PeerReply reply = PeerReply::json(404, {{"detail", "Not Found"}});
    if (handler) {
        try {
            reply = (*handler)(recorded);
        } catch (const std::exception& error) {
            std::cerr << "LoopbackPeer: route for " << recorded.method << ' ' << recorded.path
                      << " threw: " << error.what() << '\n';
            reply = PeerReply::text(500, std::string("peer route failed: ") + error.what());
        }
    }
    if (log) {
        log(recorded, reply.status);
    }
    // httplib compresses a reply whenever the client accepts gzip. A peer sends exactly what the test scripted,
    // and compression would also hold stream pieces back until the end. The request is httplib's own non-const
    // object, handed to us as const, so removing the header before the reply is written is safe.
    const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    send(std::move(reply), res);
}

void LoopbackPeer::State::send(PeerReply reply, httplib::Response& res)
{
    // Headers that announce one byte and a provider that fails at once: the client sees the connection drop
    // instead of a reply. Used when the peer stops under a reply that was still waiting.
    const auto cutOff = [&res] {
        res.status = 503;
        res.set_content_provider(1, "text/plain", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    };

    if (reply.delayBeforeHeaders != std::chrono::milliseconds::zero() && !wait(reply.delayBeforeHeaders)) {
        cutOff();
        return;
    }
    if (reply.kind == PeerReply::Kind::NoAnswer) {
        pause(std::nullopt);
        cutOff();
        return;
    }

    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
        res.set_header(name, value);
    }
    switch (reply.kind) {
    case PeerReply::Kind::Complete:
        if (!reply.contentType.empty()) {
            res.set_header("Content-Type", reply.contentType);
        }
        res.body = std::move(reply.body);
        break;
    case PeerReply::Kind::Chunked: {
        auto pieces = std::make_shared<std::vector<StreamPiece>>(std::move(reply.pieces));
        auto next = std::make_shared<std::size_t>(0);
        const std::string type = reply.contentType.empty() ? "application/octet-stream" : reply.contentType;
        const bool cut = reply.cutAfterPieces;
        res.set_chunked_content_provider(type, [this, pieces, next, cut](std::size_t, httplib::DataSink& sink) {
            if (*next == pieces->size()) {
                if (cut) {
                    return false; // httplib closes the connection without the final chunk
                }
                sink.done();
                return true;
            }
            const StreamPiece& piece = (*pieces)[(*next)++];
            if (!wait(piece.pauseBefore)) {
                return false;
            }
            // An empty chunk would end the stream early, so an empty piece is only a pause.
            return piece.data.empty() || sink.write(piece.data.data(), piece.data.size());
        });
        break;
    }
    case PeerReply::Kind::Truncated: {
        const std::string type = reply.contentType.empty() ? "application/octet-stream" : reply.contentType;
        res.set_content_provider(
            reply.declaredLength, type,
            [sent = std::move(reply.body)](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset == 0 && !sent.empty()) {
                    sink.write(sent.data(), sent.size());
                }
                return false; // fails the reply, so httplib closes the connection
            });
        break;
    }
    case PeerReply::Kind::NoAnswer:
        break;
    }
}

LoopbackPeer::LoopbackPeer(int port) : m_state(std::make_unique<State>())
{
    State* state = m_state.get();
    httplib::Server& server = state->server;
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // One request per connection: an idle kept-alive connection would hold stop() for the keep-alive timeout.
    server.set_keep_alive_max_count(1);
    server.set_keep_alive_timeout(1);

    const httplib::Server::Handler handler = [state](const httplib::Request& req, httplib::Response& res) {
        state->handle(req, res);
    };
    const std::string anyPath = ".*";
    server.Get(anyPath, handler);
    server.Post(anyPath, handler);
    server.Put(anyPath, handler);
    server.Patch(anyPath, handler);
    server.Delete(anyPath, handler);
    server.Options(anyPath, handler);

    if (port == 0) {
        state->port = server.bind_to_any_port("127.0.0.1");
    } else {
        state->port = server.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (state->port <= 0) {
        throw std::runtime_error("LoopbackPeer: cannot listen on 127.0.0.1 port " + std::to_string(port));
    }
    state->thread = std::thread([state] {
        state->server.listen_after_bind();
        state->listenEnded = true;
    });
    // httplib's stop() does nothing before the accept loop runs, so do not hand the peer out before that.
    while (!server.is_running() && !state->listenEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!server.is_running()) {
        state->thread.join();
        throw std::runtime_error("LoopbackPeer: the server on port " + std::to_string(state->port) + " did not start");
    }
}

LoopbackPeer::~LoopbackPeer()
{
    stop();
}

void LoopbackPeer::stop()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->changed.notify_all();
    if (m_state->thread.joinable()) {
        m_state->server.stop();
        m_state->thread.join(); // httplib joins its workers before listen_after_bind() returns
    }
}

bool LoopbackPeer::isRunning() const
{
    std::lock_guard lock(m_state->mutex);
    return !m_state->stopping;
}

int LoopbackPeer::port() const
{
    return m_state->port;
}

std::string LoopbackPeer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_state->port);
}

QString LoopbackPeer::baseUrlString() const
{
    return QString::fromStdString(baseUrl());
}

QUrl LoopbackPeer::url(const std::string& pathAndQuery) const
{
    return QUrl(QString::fromStdString(baseUrl() + pathAndQuery), QUrl::StrictMode);
}

void LoopbackPeer::on(std::string method, PathPattern path, Handler handler)
{
    std::lock_guard lock(m_state->mutex);
    m_state->routes.push_back(Route{std::move(method), std::move(path), std::move(handler)});
}

void LoopbackPeer::on(std::string method, PathPattern path, PeerReply reply)
{
    on(std::move(method), std::move(path), [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

std::vector<RecordedRequest> LoopbackPeer::requests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

std::vector<RecordedRequest> LoopbackPeer::requests(const std::string& method, const std::string& path) const
{
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest& request : requests()) {
        if (request.method == method && request.path == path) {
            matching.push_back(request);
        }
    }
    return matching;
}

std::size_t LoopbackPeer::requestCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->requests.size();
}

std::vector<RecordedRequest> LoopbackPeer::unexpectedRequests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->unexpected;
}

std::string LoopbackPeer::describeUnexpected() const
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->unexpected.empty()) {
        return {};
    }
    std::string text = std::to_string(m_state->unexpected.size()) + " unexpected request(s) to the peer on port " +
                       std::to_string(m_state->port) + ":";
    for (const RecordedRequest& request : m_state->unexpected) {
        text += "\n  " + request.summary();
    }
    return text;
}

void LoopbackPeer::clearRequests()
{
    std::lock_guard lock(m_state->mutex);
    m_state->requests.clear();
    m_state->unexpected.clear();
}

bool LoopbackPeer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, timeout, [&] { return m_state->requests.size() >= count; });
}

void LoopbackPeer::release(std::size_t count)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->releases += count;
    }
    m_state->changed.notify_all();
}

void LoopbackPeer::setRequestLogger(RequestLogger logger)
{
    std::lock_guard lock(m_state->mutex);
    m_state->logger = std::move(logger);
}
