#pragma once

#include "PathPattern.h"
#include "PeerReply.h"
#include "RecordedRequest.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// An HTTP server on 127.0.0.1 for tests: it answers the routes a test registers with scripted replies, records
// every request, and records (and answers 404 to) any request no route expects, so the test can fail on it.
// It listens from construction on its own threads; stop() or the destructor ends it promptly, even while replies
// are hanging or streaming (those are cut off). Route handlers run on the peer's threads.
// Connections are not kept alive: each one carries a single request, which keeps stopping quick.
class LoopbackPeer
{
public:
    using Handler = std::function<PeerReply(const RecordedRequest&)>;
    using RequestLogger = std::function<void(const RecordedRequest&, int status)>;

    // port 0 picks a free port. Throws std::runtime_error when the port cannot be bound.
    explicit LoopbackPeer(int port = 0);
    ~LoopbackPeer();

    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    void stop(); // idempotent; returns once no peer thread is left
    bool isRunning() const;

    int port() const;
    std::string baseUrl() const; // "http://127.0.0.1:<port>"
    QString baseUrlString() const;
    QUrl url(const std::string& pathAndQuery) const; // baseUrl() + pathAndQuery, parsed strictly

    // Routes match the method exactly (upper case, e.g. "GET"); HEAD requests look for a "HEAD" route. When several
    // routes match, the one registered last answers, so a test can override a default route.
    void on(std::string method, PathPattern path, Handler handler);
    void on(std::string method, PathPattern path, PeerReply reply);

    std::vector<RecordedRequest> requests() const; // every request, in arrival order
    // The requests with exactly this method and path (query left out), in arrival order.
    std::vector<RecordedRequest> requests(const std::string& method, const std::string& path) const;
    std::size_t requestCount() const; // does not block: for QTRY_ in an event loop
    std::vector<RecordedRequest> unexpectedRequests() const;
    std::string describeUnexpected() const; // a failure message listing them; empty when there are none
    void clearRequests();                   // forgets both lists

    // Blocks until at least `count` requests arrived; false on timeout. Do not call it while the client that
    // sends those requests needs this thread's event loop.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    // Lets `count` pieces held with StreamPiece::kUntilReleased go; a release given before a piece waits is kept for
    // the next one that does.
    void release(std::size_t count = 1);

    // Called on a peer thread for each request with the scripted status (0 for a reply that never comes).
    void setRequestLogger(RequestLogger logger);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
