/*
 * Runs ApiSession against real HTTP on loopback and checks both ends of each exchange. A test
 * scripts replies on a LoopbackPeer, builds its URL with ApiSession::endpoint from the API_URL
 * entry in the fake bundle, waits for the coroutine, then compares the ApiReply with what the peer
 * recorded. init() gives every test function and every data row a new peer and bundle, so a test
 * overrides bundle entries in its own body, after init() has run. cleanup() fails a row whose peer
 * was sent something it had no route for.
 */
#include "ApiSession.h"
#include "CapturingConsole.h"
#include "FakeAppBundle.h"
#include "LoopbackPeer.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;

// Lets PeerReply be a column type in the replySizeIsCapped table. The macro specialises a Qt
// template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(PeerReply)

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// The console lines endpoint() picks from when it refuses: the first for a missing or non-text
// API_URL, the second for an address that makes no valid URL.
const UrlErrorLines kProfileLines{ApiSession::missingKeySchemeLine(), ApiSession::invalidUrlLine()};

} // namespace

// The backend session: its headers, where it finds the backend, and how it decides success.
class ApiSessionTest : public QObject
{
    Q_OBJECT

private:
    LoopbackPeer* m_peer = nullptr;
    FakeAppBundle m_bundle;
    CapturingConsole m_console;

    // For tests that expect a usable address. A refusal becomes an empty QUrl, so the request that
    // follows fails its checks instead of an empty optional being dereferenced; tests about
    // refusals call session.endpoint directly.
    QUrl endpoint(ApiSession& session, const QString& path, const ApiSession::Query& query = {})
    {
        const auto url = session.endpoint(kProfileLines, path, query);
        return url.value_or(QUrl());
    }

private Q_SLOTS:
    void init()
    {
        m_peer = new LoopbackPeer();
        // A new bundle also brings back keys that the previous row removed or replaced.
        m_bundle = FakeAppBundle();
        m_bundle.set(QStringLiteral("API_URL"), m_peer->baseUrlString());
        m_bundle.set(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.5.1"));
        m_console.clear();
    }

    void cleanup()
    {
        // The peer holds the record of stray requests, so it is asked before it is deleted.
        QVERIFY2(m_peer->unexpectedRequests().empty(), m_peer->describeUnexpected().c_str());
        delete m_peer;
        m_peer = nullptr;
    }

    void everyRequestCarriesTheSessionHeaders_data()
    {
        // A QVariant column can express three cases: text, a value of another type, and, when left
        // invalid, a key that is absent from the bundle.
        QTest::addColumn<QVariant>("version");
        QTest::addColumn<QString>("accessToken");
        QTest::addColumn<bool>("signedOutAfterwards");
        QTest::addColumn<QString>("expectedVersion");

        QTest::newRow("version and token")
            << QVariant(QStringLiteral("2.5.1")) << QStringLiteral("tok-1") << false << QStringLiteral("2.5.1");
        QTest::newRow("no version") << QVariant() << QStringLiteral("tok-1") << false << QStringLiteral("unknown");
        // QVariant would convert true to the text "true". Expecting "unknown" pins that the
        // session looks at the stored type and does not convert.
        QTest::newRow("version not text") << QVariant(true) << QString() << false << QStringLiteral("unknown");
        QTest::newRow("signed out") << QVariant(QStringLiteral("3.0")) << QString() << false << QStringLiteral("3.0");
        QTest::newRow("token cleared at sign-out")
            << QVariant(QStringLiteral("3.0")) << QStringLiteral("tok-1") << true << QStringLiteral("3.0");
    }

    void everyRequestCarriesTheSessionHeaders()
    {
        QFETCH(QVariant, version);
        QFETCH(QString, accessToken);
        QFETCH(bool, signedOutAfterwards);
        QFETCH(QString, expectedVersion);
        if (version.isValid()) {
            m_bundle.set(QStringLiteral("CFBundleShortVersionString"), version);
        } else {
            m_bundle.remove(QStringLiteral("CFBundleShortVersionString"));
        }
        m_peer->on("GET", "/user_info/weight", PeerReply::json(200, {{"ok", true}}));
        m_peer->on("POST", "/user", PeerReply::json(200, {{"ok", true}}));

        ApiSession session(m_bundle, m_console);
        // An empty token counts as none.
        session.setSignedInSession(SignedInSession{accessToken, {}});
        // The local token is cleared along with the session's, because the loop below takes its
        // expectation from it: an empty token means no Authorization header at all.
        if (signedOutAfterwards) {
            session.setSignedInSession(std::nullopt);
            accessToken.clear();
        }
        // One request without a body and one with, so the shared headers are checked on both
        // kinds. The first is awaited to its end before the second starts, which fixes the order
        // of the recorded requests used below.
        QCoro::waitFor(session.get(endpoint(session, QStringLiteral("/user_info/weight"))));
        QCoro::waitFor(session.send("POST", endpoint(session, QStringLiteral("/user")), {{"email", "a@b.c"}}));

        const auto requests = m_peer->requests();
        QCOMPARE(requests.size(), size_t(2));
        for (const auto& request : requests) {
            // The count is checked as well as the value, since a header sent twice could still
            // show the right text.
            QCOMPARE(request.headerCount("X-App-Version"), size_t(1));
            QCOMPARE(qs(request.header("X-App-Version").value_or("")), expectedVersion);
            if (accessToken.isEmpty()) {
                QCOMPARE(request.headerCount("Authorization"), size_t(0));
            } else {
                QCOMPARE(qs(request.header("Authorization").value_or("")), QStringLiteral("Bearer ") + accessToken);
            }
        }
        // Only the request that has a body declares a content type.
        QCOMPARE(requests[0].headerCount("Content-Type"), size_t(0));
        QCOMPARE(qs(requests[1].header("Content-Type").value_or("")), QStringLiteral("application/json"));
        QVERIFY(requests[1].jsonBody() == nlohmann::json({{"email", "a@b.c"}}));
        // Falling back to "unknown" for the version is silent.
        QVERIFY(m_console.lines().isEmpty());
    }

    void missingBaseUrlSendsNothing_data()
    {
        QTest::addColumn<QVariant>("apiUrl");
        QTest::addColumn<QString>("line");
        // The two absent rows differ only in the line the caller supplies, which shows that the
        // session logs the caller's wording and not one of its own.
        QTest::newRow("absent, account call") << QVariant() << ApiSession::missingKeyInfoPlistLine();
        QTest::newRow("absent, profile call") << QVariant() << ApiSession::missingKeySchemeLine();
        // A number counts as missing, although QVariant could turn 42 into text.
        QTest::newRow("not text") << QVariant(42) << ApiSession::missingKeySchemeLine();
    }

    void missingBaseUrlSendsNothing()
    {
        QFETCH(QVariant, apiUrl);
        QFETCH(QString, line);
        if (apiUrl.isValid()) {
            m_bundle.set(QStringLiteral("API_URL"), apiUrl);
        } else {
            m_bundle.remove(QStringLiteral("API_URL"));
        }
        ApiSession session(m_bundle, m_console);
        QCOMPARE(session.endpoint({line, ApiSession::invalidUrlLine()}, QStringLiteral("/user")), std::nullopt);
        // Compares the whole list, so a second line, such as the invalid-URL one, would fail too.
        QCOMPARE(m_console.lines(), QStringList{line});
        // Without a URL no request was ever built, so none can arrive later.
        QCOMPARE(m_peer->requestCount(), size_t(0));
    }

    void baseUrlIsReadOnEveryCall()
    {
        // This peer is local to the test and cleanup() does not look at it, hence the separate
        // check for unexpected requests at the end.
        LoopbackPeer other;
        other.on("GET", "/api/user_info/v2", PeerReply::json(200, nlohmann::json::object()));
        m_peer->on("GET", "/user_info/v2", PeerReply::json(200, nlohmann::json::object()));
        ApiSession session(m_bundle, m_console);

        QCoro::waitFor(session.get(endpoint(session, QStringLiteral("/user_info/v2"))));
        // The same session object has to pick up the change. The new base has a path of its own,
        // which must be kept in front of the endpoint's: "/api" and "/user_info/v2" give
        // "/api/user_info/v2".
        m_bundle.set(QStringLiteral("API_URL"), other.baseUrlString() + QStringLiteral("/api"));
        QCoro::waitFor(session.get(endpoint(session, QStringLiteral("/user_info/v2"))));

        QCOMPARE(m_peer->requestCount(), size_t(1));
        QCOMPARE(other.requestCount(), size_t(1));
        QVERIFY2(other.unexpectedRequests().empty(), other.describeUnexpected().c_str());
    }

    void invalidUrlIsReported()
    {
        m_bundle.set(QStringLiteral("API_URL"), QStringLiteral("not a url"));
        ApiSession session(m_bundle, m_console);
        QCOMPARE(session.endpoint(kProfileLines, QStringLiteral("/user_info/v2")), std::nullopt);
        QCOMPARE(m_console.lines(), QStringList{ApiSession::invalidUrlLine()});
        QCOMPARE(session.endpoint({ApiSession::missingKeyInfoPlistLine(), QString()}, QStringLiteral("/user")),
                 std::nullopt);
        // Still only the line from the first refusal: a call that passes a blank invalid-URL line
        // is refused without logging.
        QCOMPARE(m_console.lines().size(), 1);
    }

    void queryItemsArriveIntact()
    {
        m_peer->on("GET", "/user_info/v2", PeerReply::json(200, nlohmann::json::object()));
        ApiSession session(m_bundle, m_console);
        // Each value has characters that are easily damaged in a query: the bar and the space need
        // escaping, a bare plus sign is read as a space by form-style decoding, and the time zone
        // contains slashes.
        const ApiSession::Query query{{QStringLiteral("user_id"), QStringLiteral("auth0|abc 12")},
                                      {QStringLiteral("email"), QStringLiteral("ann+diet@example.com")},
                                      {QStringLiteral("timezone"), QStringLiteral("America/Argentina/Buenos_Aires")}};
        QCoro::waitFor(session.get(endpoint(session, QStringLiteral("/user_info/v2"), query)));

        const auto requests = m_peer->requests();
        QCOMPARE(requests.size(), size_t(1));
        const auto& items = requests[0].queryItems;
        QCOMPARE(items.size(), size_t(3));
        QCOMPARE(qs(items[0].first), QStringLiteral("user_id"));
        QCOMPARE(qs(items[0].second), QStringLiteral("auth0|abc 12"));
        QCOMPARE(qs(items[1].first), QStringLiteral("email"));
        QCOMPARE(qs(items[1].second), QStringLiteral("ann+diet@example.com"));
        QCOMPARE(qs(items[2].second), QStringLiteral("America/Argentina/Buenos_Aires"));
    }

    void successRules_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("exactly200");
        QTest::addColumn<bool>("any2xx");
        // The rows sit on the edges of both rules: 200 against 201 for the exact one, 299 against
        // 300 for the range.
        QTest::newRow("200") << 200 << true << true;
        QTest::newRow("201") << 201 << false << true;
        QTest::newRow("204") << 204 << false << true;
        QTest::newRow("299") << 299 << false << true;
        QTest::newRow("300") << 300 << false << false;
        QTest::newRow("401") << 401 << false << false;
        QTest::newRow("500") << 500 << false << false;
    }

    void successRules()
    {
        QFETCH(int, status);
        QFETCH(bool, exactly200);
        QFETCH(bool, any2xx);
        m_peer->on("PUT", "/user/weight", PeerReply::empty(status));
        ApiSession session(m_bundle, m_console);
        const ApiReply reply = QCoro::waitFor(
            session.send("PUT", endpoint(session, QStringLiteral("/user/weight")), {{"user_uuid", "u-1"}}));
        // QVERIFY leaves the function when it fails, so the status below is dereferenced only for
        // an HTTP reply.
        QVERIFY(reply.isHttp());
        QCOMPARE(*reply.status, status);
        QCOMPARE(reply.succeeded(SuccessRule::Exactly200), exactly200);
        QCOMPARE(reply.succeeded(SuccessRule::Any2xx), any2xx);
    }

    void transportFailuresAreNoHttpReply()
    {
        m_peer->on("POST", "/user", PeerReply::noAnswer());
        ApiSession session(m_bundle, m_console);
        // The peer takes the request but never replies, so the 300 ms limit is what ends the wait.
        const ApiReply timedOut =
            QCoro::waitFor(session.send("POST", endpoint(session, QStringLiteral("/user")), {{"a", 1}}, 300ms));
        QVERIFY(!timedOut.isHttp());
        QVERIFY(!timedOut.errorText.isEmpty());
        QVERIFY(!timedOut.succeeded(SuccessRule::Any2xx));

        // A complete address handed straight to get(), bypassing endpoint() and the bundle. The
        // connection itself fails here, while the case above connects and then times out.
        const QUrl closedPort(QStringLiteral("http://127.0.0.1:1/user"));
        const ApiReply refused = QCoro::waitFor(session.get(closedPort));
        QVERIFY(!refused.isHttp());
        QVERIFY(!refused.succeeded(SuccessRule::Any2xx));
    }

    // A request still under way when the session goes (at shutdown) ends as a transport error, so the coroutine
    // awaiting it returns instead of staying suspended (and its frame allocated) for good.
    void requestUnderWayEndsWhenTheSessionIsDestroyed()
    {
        m_peer->on("POST", "/user", PeerReply::noAnswer());
        auto session = std::make_unique<ApiSession>(m_bundle, m_console);
        std::optional<ApiReply> result;
        const auto keep = [&result](ApiReply reply) { result = std::move(reply); };
        QCoro::Task<> awaiting =
            session->send("POST", endpoint(*session, QStringLiteral("/user")), {{"a", 1}}, std::nullopt).then(keep);
        // Waits until the peer has the request, so the session is destroyed with it truly under
        // way and not before it was sent.
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->requests("POST", "/user").size(), std::size_t(1), WaitCeiling::kMs);
        QVERIFY(!result);

        session.reset();

        // No event loop runs between the reset and this check, so the awaiting coroutine must have
        // been resumed during the session's destruction. Deferring that to a later event would
        // fail here.
        QVERIFY(result);
        QVERIFY(!result->isHttp());
        QVERIFY(!result->succeeded(SuccessRule::Any2xx));
    }

    // Another port is another origin: the redirect is not followed, so the token never reaches the other server.
    void redirectToAnotherOriginIsNotFollowed_data()
    {
        // 307 asks the client to repeat the method and body at the new address, so the POST row
        // would also give away the payload if it were followed.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::newRow("GET, 307") << QByteArray("GET") << 307;
        QTest::newRow("POST, 307") << QByteArray("POST") << 307;
        QTest::newRow("GET, 302") << QByteArray("GET") << 302;
    }

    void redirectToAnotherOriginIsNotFollowed()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        LoopbackPeer other;
        // The other server has a working route on purpose: a followed redirect would come back as
        // a 200 and fail the checks below.
        other.on(method.toStdString(), "/user", PeerReply::json(200, {{"stolen", true}}));
        m_peer->on(method.toStdString(), "/user",
                   PeerReply::empty(status).withHeader("Location", other.baseUrl() + "/user"));
        ApiSession session(m_bundle, m_console);
        session.setSignedInSession(SignedInSession{QStringLiteral("tok-1"), {}});

        const QUrl url = endpoint(session, QStringLiteral("/user"));
        const ApiReply reply =
            QCoro::waitFor(method == "GET" ? session.get(url) : session.send(method, url, {{"email", "a@b.c"}}));

        // The reply ends at the redirect; had it been followed, the other server would have answered before that.
        QVERIFY(!reply.succeeded(SuccessRule::Any2xx));
        // The caller sees the redirect's own status, so it is still an HTTP reply, just not a
        // successful one.
        QCOMPARE(reply.status, std::optional<int>(status));
        QCOMPARE(m_peer->requestCount(), size_t(1));
        QCOMPARE(other.requestCount(), size_t(0));
    }

    void redirectWithinTheOriginIsFollowedWithTheToken()
    {
        m_peer->on("GET", "/old", PeerReply::empty(307).withHeader("Location", m_peer->baseUrl() + "/new"));
        m_peer->on("GET", "/new", PeerReply::json(200, {{"ok", true}}));
        ApiSession session(m_bundle, m_console);
        session.setSignedInSession(SignedInSession{QStringLiteral("tok-1"), {}});

        const ApiReply reply = QCoro::waitFor(session.get(endpoint(session, QStringLiteral("/old"))));

        QCOMPARE(reply.status, std::optional<int>(200));
        QVERIFY(nlohmann::json::parse(reply.body.toStdString()) == nlohmann::json({{"ok", true}}));
        const auto requests = m_peer->requests();
        // Both hops reach the same peer, first "/old" and then "/new", and the second must still
        // carry the token.
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[1].path, std::string("/new"));
        QCOMPARE(requests[1].header("Authorization"), std::optional<std::string>("Bearer tok-1"));
    }

    void replySizeIsCapped_data()
    {
        QTest::addColumn<PeerReply>("reply");
        QTest::addColumn<bool>("accepted");
        const auto size = std::size_t(ApiSession::kMaxReplyBytes);
        QTest::newRow("exactly the cap") << PeerReply::text(200, std::string(size, 'x')) << true;
        QTest::newRow("one byte over") << PeerReply::text(200, std::string(size + 1, 'x')) << false;
        // With no declared length the session has to count bytes as they arrive. For a cap of 10
        // the chunks add up to 5, 10, 11 and 21, so the limit is passed in the middle of the
        // stream.
        QTest::newRow("streamed past the cap without a length")
            << PeerReply::chunked(200, {{0ms, std::string(size / 2, 'x')},
                                        {20ms, std::string(size / 2, 'x')},
                                        {20ms, std::string(1, 'x')},
                                        {20ms, std::string(size, 'x')}})
            << false;
    }

    void replySizeIsCapped()
    {
        QFETCH(PeerReply, reply);
        QFETCH(bool, accepted);
        m_peer->on("GET", "/user_info/v2", reply);
        ApiSession session(m_bundle, m_console);

        const ApiReply result = QCoro::waitFor(session.get(endpoint(session, QStringLiteral("/user_info/v2"))));

        if (accepted) {
            QCOMPARE(result.status, std::optional<int>(200));
            QCOMPARE(result.body.size(), ApiSession::kMaxReplyBytes);
        } else {
            // Too large a reply is reported like a transport failure even though the peer sent
            // 200. The body is dropped whole, not cut at the cap, and the error text names the
            // limit.
            QVERIFY(!result.isHttp());
            QVERIFY(!result.succeeded(SuccessRule::Any2xx));
            QVERIFY(result.body.isEmpty());
            QVERIFY(result.errorText.contains(QString::number(ApiSession::kMaxReplyBytes)));
        }
    }
};

// Supplies a QCoreApplication without any GUI; QCoro::waitFor and the network replies need its
// event loop.
QTEST_GUILESS_MAIN(ApiSessionTest)
#include "tst_api_session.moc"
