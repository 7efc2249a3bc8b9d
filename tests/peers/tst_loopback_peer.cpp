// LoopbackPeer seen from a plain HTTP client: what it records, how routes match, and the scripted failures.

#include "LoopbackPeer.h"
#include "WaitCeiling.h"

#include <httplib.h>

#include <QElapsedTimer>
#include <QTest>

#include <thread>

using namespace std::chrono_literals;

namespace {

// Read when a wait starts, as WaitCeiling::kMs is.
std::chrono::milliseconds ceiling()
{
    return std::chrono::milliseconds(WaitCeiling::kMs);
}

// Passes the length explicitly, because one of the bodies compared below has a NUL in the middle.
QByteArray bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class TestLoopbackPeer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsWhatTheClientSent();
    void repliesAsScriptedWithoutCompressing();
    void routeMatching_data();
    void routeMatching();
    void unexpectedRequestIsRecordedAndAnswered404();
    void waitForRequests();
    void delayedReplyWaitsBeforeHeaders();
    void truncatedBodyFailsTheClient();
    void stopIsPromptWhileAClientWaits();
};

// Sends one request full of awkward input (escapes, repeated names, binary bytes) and checks that
// the record keeps both the raw and the decoded form.
void TestLoopbackPeer::recordsWhatTheClientSent()
{
    LoopbackPeer peer;
    // The route is given in decoded form, with a real space, while the client sends %20: matching
    // works on the decoded path.
    peer.on("POST", "/echo path", PeerReply::empty(204));

    httplib::Client client("127.0.0.1", peer.port());
    client.set_url_encode(false); // send the target exactly as written here
    // X-Twice and x-twice are the same header name, since HTTP ignores case in names, so they have
    // to be recorded as two values of one header.
    const httplib::Headers headers = {{"X-Twice", "one"}, {"x-twice", "two"}, {"X-Once", "1"}};
    // 13 bytes: 7 of JSON, a NUL, the 4 of "tail" and 0xFF. Without the explicit length the string
    // would end at the NUL, after 7 bytes, and the test would miss a body cut short there.
    const std::string body("{\"k\":1}\0tail\xff", 13);
    const auto result =
        client.Post("/echo%20path?b=2&a=x%2By+z&b=3&flag&e=%E2%9C%93", headers, body, "application/octet-stream");
    QVERIFY(result);
    QCOMPARE(result->status, 204);

    const auto requests = peer.requests();
    QCOMPARE(requests.size(), std::size_t(1));
    const RecordedRequest& request = requests.front();
    QCOMPARE(bytes(request.method), "POST");
    QCOMPARE(bytes(request.path), "/echo path");
    QCOMPARE(bytes(request.rawPath), "/echo%20path");
    QCOMPARE(bytes(request.rawQuery), "b=2&a=x%2By+z&b=3&flag&e=%E2%9C%93");
    // Order and duplicates are kept: "b" appears twice, around "a". In x%2By+z the escape gives a
    // plus and the bare plus gives a space, so the value is "x+y z". A key without "=" gets an
    // empty value.
    const RecordedRequest::Pairs expectedQuery = {
        {"b", "2"}, {"a", "x+y z"}, {"b", "3"}, {"flag", ""}, {"e", "\xE2\x9C\x93"}};
    QVERIFY(request.queryItems == expectedQuery);
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument
    // in two.
    QVERIFY((request.queryValues("b") == std::vector<std::string>{"2", "3"}));

    // Looked up in another case than it was sent in. value_or("") turns a missing header into a
    // plain mismatch instead of an access to an empty optional.
    QCOMPARE(bytes(request.header("x-once").value_or("")), "1");
    QCOMPARE(request.headerCount("X-ONCE"), std::size_t(1));
    QVERIFY((request.headerValues("X-Twice") == std::vector<std::string>{"one", "two"}));
    QCOMPARE(bytes(request.header("Content-Type").value_or("")), "application/octet-stream");
    QVERIFY(!request.header("REMOTE_ADDR")); // added by the server library, not sent by the client
    QCOMPARE(bytes(request.body), bytes(body));
    QVERIFY(peer.unexpectedRequests().empty());
}

// The client offers gzip and the body is 400 equal characters plus a little JSON, an easy target
// for compression. The reply must still arrive without a Content-Encoding and byte for byte as
// scripted.
void TestLoopbackPeer::repliesAsScriptedWithoutCompressing()
{
    LoopbackPeer peer;
    const nlohmann::json payload = {{"message", std::string(400, 'x')}};
    peer.on("GET", "/reply", PeerReply::json(201, payload).withHeader("X-Reply", "yes"));

    httplib::Client client("127.0.0.1", peer.port());
    const auto result = client.Get("/reply", {{"Accept-Encoding", "gzip, deflate"}});
    QVERIFY(result);
    QCOMPARE(result->status, 201);
    QCOMPARE(bytes(result->get_header_value("X-Reply")), "yes");
    QCOMPARE(bytes(result->get_header_value("Content-Type")), "application/json");
    QVERIFY(!result->has_header("Content-Encoding"));
    QCOMPARE(bytes(result->body), bytes(payload.dump()));
}

// The expected names are the bodies of the routes registered in routeMatching(), so the two
// functions have to be changed together.
void TestLoopbackPeer::routeMatching_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("answeredBy"); // empty: no route, answered 404

    QTest::newRow("exact") << QByteArray("GET") << QByteArray("/meal") << QByteArray("exact");
    QTest::newRow("query plays no part") << QByteArray("GET") << QByteArray("/meal?x=1") << QByteArray("exact");
    // No route fits: "/meal/" is not equal to "/meal", is shorter than the prefix "/meal/food/",
    // and has no digit for the regex.
    QTest::newRow("exact is not a prefix") << QByteArray("GET") << QByteArray("/meal/") << QByteArray();
    QTest::newRow("prefix") << QByteArray("GET") << QByteArray("/meal/food/abc") << QByteArray("prefix");
    QTest::newRow("regex") << QByteArray("GET") << QByteArray("/meal/42") << QByteArray("regex");
    // A search for the pattern would find "/meal/42" inside this path; the trailing "x" has to
    // make the match fail.
    QTest::newRow("regex matches the whole path") << QByteArray("GET") << QByteArray("/meal/42x") << QByteArray();
    QTest::newRow("method must match") << QByteArray("DELETE") << QByteArray("/meal") << QByteArray();
    QTest::newRow("later route wins") << QByteArray("GET") << QByteArray("/twice") << QByteArray("second");
}

// Each route replies with its own label, so the body tells which of them answered.
void TestLoopbackPeer::routeMatching()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, answeredBy);

    LoopbackPeer peer;
    peer.on("GET", "/meal", PeerReply::text(200, "exact"));
    peer.on("GET", PathPattern::prefix("/meal/food/"), PeerReply::text(200, "prefix"));
    peer.on("GET", PathPattern::regex("/meal/[0-9]+"), PeerReply::text(200, "regex"));
    // The same method and path are registered twice with different replies, to show that the later
    // registration is the one used.
    peer.on("GET", "/twice", PeerReply::text(200, "first"));
    peer.on("GET", "/twice", PeerReply::text(200, "second"));

    httplib::Client client("127.0.0.1", peer.port());
    httplib::Request request;
    request.method = method.toStdString();
    request.path = target.toStdString();
    const auto result = client.send(request);
    QVERIFY(result);
    // An unmatched request has two effects, a 404 for the client and an entry in the unexpected
    // list; a matched one must leave that list empty.
    if (answeredBy.isEmpty()) {
        QCOMPARE(result->status, 404);
        QCOMPARE(peer.unexpectedRequests().size(), std::size_t(1));
    } else {
        QCOMPARE(result->status, 200);
        QCOMPARE(bytes(result->body), answeredBy);
        QVERIFY(peer.unexpectedRequests().empty());
    }
}

void TestLoopbackPeer::unexpectedRequestIsRecordedAndAnswered404()
{
    LoopbackPeer peer;
    peer.on("GET", "/known", PeerReply::empty(200));
    QVERIFY(peer.describeUnexpected().empty());

    httplib::Client client("127.0.0.1", peer.port());
    // A matched request goes first, so the checks below can show that it is counted but left out
    // of the description.
    QVERIFY(client.Get("/known"));
    const auto result = client.Post("/nowhere?day=2024-01-02", "{}", "application/json");
    QVERIFY(result);
    QCOMPARE(result->status, 404);
    QCOMPARE(bytes(nlohmann::json::parse(result->body).value("detail", "")), "Not Found");

    // requests() holds both, the matched and the unmatched one; unexpectedRequests() is the part
    // of them that found no route.
    QCOMPARE(peer.requests().size(), std::size_t(2));
    const auto unexpected = peer.unexpectedRequests();
    QCOMPARE(unexpected.size(), std::size_t(1));
    QCOMPARE(bytes(unexpected.front().body), "{}");
    const std::string description = peer.describeUnexpected();
    // The description has to give the method and the full target with its query, so that a failing
    // test shows which call was not scripted.
    QVERIFY2(description.find("POST /nowhere?day=2024-01-02") != std::string::npos, description.c_str());
    QVERIFY2(description.find("/known") == std::string::npos, description.c_str());

    // Clearing empties every view of the log: the count, the unexpected requests and their
    // description.
    peer.clearRequests();
    QCOMPARE(peer.requestCount(), std::size_t(0));
    QVERIFY(peer.unexpectedRequests().empty());
    QVERIFY(peer.describeUnexpected().empty());
}

void TestLoopbackPeer::waitForRequests()
{
    LoopbackPeer peer;
    peer.on("GET", "/ping", PeerReply::empty(200));
    // Nothing has been sent yet, so this has to run into its 50 ms limit and return false.
    QVERIFY(!peer.waitForRequests(1, 50ms));

    // The pause gives the wait below time to begin first, so the requests arrive while it is
    // blocked. The port is copied in, so the thread does not touch the peer object.
    std::thread sender([port = peer.port()] {
        std::this_thread::sleep_for(100ms);
        httplib::Client client("127.0.0.1", port);
        client.Get("/ping");
        client.Get("/ping");
    });
    // Asks for two, so the first request alone must not end the wait.
    const bool arrived = peer.waitForRequests(2, ceiling());
    // Join before the check: a failing QVERIFY returns from the function, and destroying a thread
    // that is still joinable would terminate the whole program.
    sender.join();
    QVERIFY(arrived);
    QCOMPARE(peer.requestCount(), std::size_t(2));
}

void TestLoopbackPeer::delayedReplyWaitsBeforeHeaders()
{
    LoopbackPeer peer;
    peer.on("GET", "/slow", PeerReply::text(200, "late").delayed(300ms));

    httplib::Client client("127.0.0.1", peer.port());
    QElapsedTimer timer;
    // Started before the request, so connecting can only add to the measured time, never make the
    // delay look too short.
    timer.start();
    const auto result = client.Get("/slow");
    QVERIFY(result);
    // Allows 10 ms less than the scripted 300 ms, so timer rounding does not fail the test.
    QVERIFY2(timer.elapsed() >= 290, QByteArray::number(timer.elapsed()).constData());
    QCOMPARE(bytes(result->body), "late");
}

void TestLoopbackPeer::truncatedBodyFailsTheClient()
{
    LoopbackPeer peer;
    // Announces 64 bytes but sends 11, so the client is left waiting for 53 more when the
    // connection ends.
    peer.on("GET", "/cut", PeerReply::truncated(200, "{\"partial\":", 64));

    httplib::Client client("127.0.0.1", peer.port());
    const auto result = client.Get("/cut");
    // The status line said 200, yet the client has to report a failure and not hand over the
    // partial body as a complete reply.
    QVERIFY(!result);
    QCOMPARE(result.error(), httplib::Error::Read);
}

// Stops the peer while a request is still unanswered, and measures how long it takes until both
// the peer and the client are free.
void TestLoopbackPeer::stopIsPromptWhileAClientWaits()
{
    // Held by pointer so that the test can run the destructor at a chosen moment, after the
    // explicit stop().
    auto peer = std::make_unique<LoopbackPeer>();
    peer->on("GET", "/never", PeerReply::noAnswer());

    // The client would give up only long after the ceiling: released before that, it was released by the stop.
    bool answered = true;
    // The thread writes "answered" and this function reads it after join(), so it needs no lock.
    // It starts as true, so a false value proves that the request came back without a reply.
    std::thread waiting([port = peer->port(), &answered] {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(2 * ceiling());
        answered = static_cast<bool>(client.Get("/never"));
    });
    // The request has to be at the peer before stop() is called; otherwise the client might merely
    // fail to connect, and no waiting handler would be tested.
    QVERIFY(peer->waitForRequests(1, ceiling()));

    QElapsedTimer timer;
    timer.start();
    peer->stop();
    // Inside the measured time on purpose: a stop() that returned quickly but left the client
    // hanging would show up here.
    waiting.join();
    QVERIFY2(timer.elapsed() < WaitCeiling::kMs, "the waiting client was not released when the peer stopped");
    QVERIFY(!answered);
    QVERIFY(!peer->isRunning());
    peer.reset(); // a second stop, from the destructor, returns at once
}

QTEST_GUILESS_MAIN(TestLoopbackPeer)
#include "tst_loopback_peer.moc"
