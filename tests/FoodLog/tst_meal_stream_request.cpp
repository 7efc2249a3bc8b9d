// The streamed meal-logging request against a loopback peer that streams real chunked replies in uneven pieces:
// the lines that reach the caller, the one end of every request, and what goes on the wire. The idle timeout runs on
// a fake clock, so it fires only where a test moves the clock; the peer holds a stream for as long as a test needs.

#include "ApiSession.h"
#include "CapturingConsole.h"
#include "FakeAppBundle.h"
#include "FakeClock.h"
#include "LoopbackPeer.h"
#include "MealStreamRequest.h"
#include "WaitCeiling.h"

#include <QPointer>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using Kind = MealStreamEnd::Kind;

namespace {

// What one request handed to its caller.
struct Outcome
{
    QList<QByteArray> lines;
    // Stays empty until the end handler runs, which is what the tests wait on.
    std::optional<MealStreamEnd> end;
    // Counted apart from end, because a second end would overwrite the first and go unnoticed.
    int endCount = 0;
    // Once set it stays set, so one late line is enough to fail a test that checks it.
    bool linesAfterEnd = false;
};

// A fake clock that counts the calls scheduled on it.
class CountingClock final : public Clock
{
public:
    QDateTime now() const override { return fake.now(); }
    std::chrono::milliseconds steadyTime() const override { return fake.steadyTime(); }
    ScheduledCall schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) override
    {
        // Counts every scheduling, including those a request makes again for itself, before
        // handing the call to the fake clock.
        ++scheduled;
        return fake.schedule(delay, context, std::move(fn));
    }

    // Public so that a test can advance the time directly, which the Clock interface does not
    // offer.
    FakeClock fake;
    int scheduled = 0;
};

// Gives 1,048,576 copies of fill plus extra more.
std::string mib(char fill, std::size_t extra)
{
    return std::string((std::size_t(1) << 20) + extra, fill);
}

} // namespace

// QTest data columns travel through QVariant, so the vector needs a meta type before addColumn and
// QFETCH can use it.
Q_DECLARE_METATYPE(std::vector<StreamPiece>)

class TestMealStreamRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void readsTheStreamAsItArrives_data();
    void readsTheStreamAsItArrives();
    void linesArriveBeforeTheTransferEnds();
    void sendsTheRequestAsSpecified_data();
    void sendsTheRequestAsSpecified();
    void errorStatusStillHandsOverLinesThenFails();
    void truncatedBodyFailsAndDropsTheCutLine();
    void timeouts_data();
    void timeouts();
    void idleTimeoutKeepsOneCallOnTheClock();
    void refusedConnectionFails();
    void replySizeIsCapped_data();
    void replySizeIsCapped();
    void requestThatCannotBeBuilt_data();
    void requestThatCannotBeBuilt();
    void overlappingRepliesNeverMix();
    void deletedRequestReportsNothing();

private:
    // The defaults describe an ordinary text meal; tests that care about the method, path or body
    // pass their own.
    MealStreamRequest* send(Outcome& outcome, const QByteArray& method = "POST",
                            const QString& path = QStringLiteral("/meal"),
                            const nlohmann::json& body = {{"user_uuid", "u-1"}, {"input_text", "two eggs"}});

    // Destruction runs in reverse, so the client goes before the session, console and clock it was
    // built on, and the session before the bundle.
    std::unique_ptr<LoopbackPeer> m_peer;
    std::unique_ptr<FakeAppBundle> m_bundle;
    std::unique_ptr<CapturingConsole> m_console;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiSession> m_api;
    std::unique_ptr<MealStreamClient> m_client;
};

// Runs before every test function and every data row, so no reply, console line or clock position
// carries over. The peer comes first because its base URL goes into the bundle, and the client
// comes last because it is built from the session, console and clock.
void TestMealStreamRequest::init()
{
    m_peer = std::make_unique<LoopbackPeer>();
    m_bundle = std::make_unique<FakeAppBundle>();
    m_bundle->set(QStringLiteral("API_URL"), m_peer->baseUrlString());
    m_bundle->set(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.2.3"));
    m_console = std::make_unique<CapturingConsole>();
    m_api = std::make_unique<ApiSession>(*m_bundle, *m_console);
    m_api->setSignedInSession(SignedInSession{QStringLiteral("token-1"), {}});
    m_clock = std::make_unique<FakeClock>();
    m_client = std::make_unique<MealStreamClient>(*m_api, *m_console, *m_clock);
}

void TestMealStreamRequest::cleanup()
{
    // refusedConnectionFails() destroys the peer itself, so there may be none left to ask.
    // Otherwise a request that matched no registered reply fails the test here, even if its own
    // checks passed.
    if (m_peer) {
        QVERIFY2(m_peer->unexpectedRequests().empty(), m_peer->describeUnexpected().c_str());
    }
    // The client goes first, while the session and peer it works with still exist. Clearing it
    // here also means that init() can replace the bundle, console and clock with no client left on
    // the old ones.
    m_client.reset();
    m_api.reset();
    m_peer.reset();
}

// Both handlers capture outcome by reference, so it must outlive the request or at least the last
// call to a handler. The returned request deletes itself after its end, so callers that look at it
// later keep it in a QPointer.
MealStreamRequest* TestMealStreamRequest::send(Outcome& outcome, const QByteArray& method, const QString& path,
                                               const nlohmann::json& body)
{
    return m_client->send(
        method, path, body,
        [&outcome](const QByteArray& line) {
            outcome.lines.append(line);
            // Looks at whether an end has already been stored, and keeps an earlier true even when
            // later lines are added.
            outcome.linesAfterEnd = outcome.linesAfterEnd || outcome.end.has_value();
        },
        [&outcome](const MealStreamEnd& end) {
            outcome.end = end;
            ++outcome.endCount;
        });
}

void TestMealStreamRequest::readsTheStreamAsItArrives_data()
{
    QTest::addColumn<std::vector<StreamPiece>>("pieces");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::addColumn<QString>("skippedLine"); // a console line the request must print, or empty

    // One character of three UTF-8 bytes, so it can be cut at two places inside.
    const std::string snowman = "\xE2\x98\x83";
    // Neither cut falls on a line feed: the first piece holds only part of line one, and the
    // second finishes it and begins line two. Splitting per piece instead of per line feed would
    // give three fragments.
    QTest::newRow("line split across pieces")
        << std::vector<StreamPiece>{{0ms, "{\"message\":\"ana"}, {60ms, "lysing\"}\n{\"meal\""}, {40ms, ":{}}\n"}}
        << QList<QByteArray>{"{\"message\":\"analysing\"}", "{\"meal\":{}}"} << QString();
    QTest::newRow("several lines in one piece")
        << std::vector<StreamPiece>{{0ms, "{\"a\":1}\n{\"b\":2}\n{\"c\":3}\n"}}
        << QList<QByteArray>{"{\"a\":1}", "{\"b\":2}", "{\"c\":3}"} << QString();
    // Each piece boundary falls inside the character. Decoding piece by piece would turn the bytes
    // into replacement characters, so the bytes must be joined into a line before they are read as
    // text.
    QTest::newRow("multi-byte character split across pieces")
        << std::vector<StreamPiece>{{0ms, "{\"name\":\"" + snowman.substr(0, 1)},
                                    {50ms, snowman.substr(1, 1)},
                                    {50ms, snowman.substr(2) + "\"}\n"}}
        << QList<QByteArray>{QByteArray("{\"name\":\"") + snowman.c_str() + "\"}"} << QString();
    // A complete transfer hands over what is left in the buffer as a line. Compare
    // truncatedBodyFailsAndDropsTheCutLine(), where the remainder is dropped.
    QTest::newRow("last line without line feed")
        << std::vector<StreamPiece>{{0ms, "{\"a\":1}\n"}, {50ms, "{\"meal\":{\"id\":7}}"}}
        << QList<QByteArray>{"{\"a\":1}", "{\"meal\":{\"id\":7}}"} << QString();
    // The five line feeds close five lines, three of them empty once the carriage return is taken
    // off. Those three are neither handed over nor counted.
    QTest::newRow("carriage returns and empty lines")
        << std::vector<StreamPiece>{{0ms, "\r\n{\"a\":1}\r\n\n"}, {30ms, "\n{\"b\":2}\r\n"}}
        << QList<QByteArray>{"{\"a\":1}", "{\"b\":2}"} << QString();
    // The line is dropped, but its bytes are counted up to its line feed: 9 for the opening
    // {"junk":", 1,048,576 x, 20 y and 2 for the closing "}, together 1,048,607. The good line
    // after it shows that reading picks up again at the next line feed.
    QTest::newRow("over-long line then a good one")
        << std::vector<StreamPiece>{{0ms, "{\"junk\":\"" + mib('x', 0)},
                                    {30ms, std::string(20, 'y')},
                                    {30ms, "\"}\n{\"message\":\"done\"}\n"}}
        << QList<QByteArray>{"{\"message\":\"done\"}"}
        << QStringLiteral("Unknown data format, received data chunk of %1 bytes (longer than the line limit)")
               .arg((1 << 20) + 9 + 20 + 2);
    // The bytes C0 AF are never valid UTF-8. The console shows one replacement character for each,
    // and the line does not reach the caller.
    QTest::newRow("invalid UTF-8 line is skipped, the stream goes on")
        << std::vector<StreamPiece>{{0ms, "{\"a\":1}\n\xC0\xAF\n"}, {30ms, "{\"b\":2}\n"}}
        << QList<QByteArray>{"{\"a\":1}", "{\"b\":2}"}
        << QStringLiteral("Unknown data format, received data chunk: \uFFFD\uFFFD");
    // A 200 reply without a body is still a success, with no lines.
    QTest::newRow("empty body") << std::vector<StreamPiece>{} << QList<QByteArray>{} << QString();
}

void TestMealStreamRequest::readsTheStreamAsItArrives()
{
    QFETCH(std::vector<StreamPiece>, pieces);
    QFETCH(QList<QByteArray>, expected);
    QFETCH(QString, skippedLine);

    m_peer->on("POST", "/meal", PeerReply::chunked(200, pieces));
    Outcome outcome;
    // The QPointer turns null when the request is destroyed, which makes the self-deletion visible
    // below without touching freed memory.
    QPointer<MealStreamRequest> request = send(outcome);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.end.has_value(), WaitCeiling::kMs);

    QCOMPARE(outcome.lines, expected);
    QCOMPARE(outcome.end->kind, Kind::Finished);
    QVERIFY(outcome.end->succeeded());
    QCOMPARE(outcome.end->httpStatus, std::optional<int>(200));
    // Skipped lines are left out of the count: the over-long row expects 1, not 2.
    QCOMPARE(outcome.end->lineCount, expected.size());
    QVERIFY(outcome.end->errorText.isEmpty());
    QVERIFY(!outcome.linesAfterEnd);
    // The closing message comes last, so a skipped-line message has to stand before it.
    QCOMPARE(m_console->lines().constLast(), QStringLiteral("Task completed successfully."));
    if (!skippedLine.isEmpty()) {
        QVERIFY2(m_console->lines().contains(skippedLine), qPrintable(m_console->lines().join(u'\n')));
    }

    // Exactly one end, and the request goes away by itself afterwards, taking its handlers with it.
    QTRY_VERIFY_WITH_TIMEOUT(request.isNull(), WaitCeiling::kMs);
    // Checked only after the request is gone, when nothing is left that could report a second end.
    QCOMPARE(outcome.endCount, 1);
}

void TestMealStreamRequest::linesArriveBeforeTheTransferEnds()
{
    // The peer holds each later piece until the test lets it go, so a line can only come from its own piece.
    m_peer->on("POST", "/meal",
               PeerReply::chunked(200, {{0ms, "{\"message\":\"working\"}\n"},
                                        {StreamPiece::kUntilReleased, "{\"meal\":{}}\n"},
                                        {StreamPiece::kUntilReleased, "{\"message\":\"bye\"}\n"}}));
    Outcome outcome;
    send(outcome);
    const QList<QByteArray> expected{"{\"message\":\"working\"}", "{\"meal\":{}}", "{\"message\":\"bye\"}"};
    // With three lines the loop runs twice. It sees one line and releases the second piece, then
    // sees two lines and releases the third. That last piece completes the reply, so its line is
    // checked after the loop, where an end is allowed.
    for (qsizetype shown = 1; shown < expected.size(); ++shown) {
        // Each line is handed over when its piece arrives, while the reply is still open.
        QTRY_COMPARE_WITH_TIMEOUT(outcome.lines, expected.mid(0, shown), WaitCeiling::kMs);
        // An end here would mean that the lines were collected and delivered only with the
        // finished reply.
        QVERIFY(!outcome.end.has_value());
        m_peer->release();
    }
    QTRY_VERIFY_WITH_TIMEOUT(outcome.end.has_value(), WaitCeiling::kMs);
    QCOMPARE(outcome.end->kind, Kind::Finished);
    QCOMPARE(outcome.lines, expected);
}

void TestMealStreamRequest::sendsTheRequestAsSpecified_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("signedIn");

    QTest::newRow("new meal from text") << QByteArray("POST") << QStringLiteral("/meal") << true;
    QTest::newRow("add barcode to a meal") << QByteArray("PUT") << QStringLiteral("/meal/barcode") << true;
    QTest::newRow("no access token") << QByteArray("POST") << QStringLiteral("/meal") << false;
}

void TestMealStreamRequest::sendsTheRequestAsSpecified()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(bool, signedIn);

    // Has to happen before send(), since the token goes out in the request's headers.
    if (!signedIn) {
        m_api->setSignedInSession(std::nullopt);
    }
    m_peer->on(method.toStdString(), path.toStdString(), PeerReply::chunked(200, {{0ms, "{}\n"}}));
    // The spaces around the text and the non-ASCII letter must reach the peer unchanged, with no
    // trimming or re-encoding on the way.
    const nlohmann::json body = {
        {"user_uuid", "u-1"}, {"bucket_path", "b/posts/X.jpg"}, {"group_id", "g-9"}, {"input_text", "  caf\u00e9 "}};
    Outcome outcome;
    send(outcome, method, path, body);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.end.has_value(), WaitCeiling::kMs);
    QCOMPARE(outcome.end->kind, Kind::Finished);

    // Kept in a local so that the reference taken from front() stays valid for the checks that
    // follow.
    const auto requests = m_peer->requests();
    QCOMPARE(requests.size(), std::size_t(1));
    const RecordedRequest& request = requests.front();
    QCOMPARE(request.method, method.toStdString());
    QCOMPARE(request.path, path.toStdString());
    QCOMPARE(request.header("Content-Type"), std::optional<std::string>("application/json"));
    // The count catches a header sent twice, which a lookup by name alone may not show.
    QCOMPARE(request.headerCount("X-App-Version"), std::size_t(1));
    QCOMPARE(request.header("X-App-Version"), std::optional<std::string>("1.2.3"));
    if (signedIn) {
        QCOMPARE(request.header("Authorization"), std::optional<std::string>("Bearer token-1"));
    } else {
        // Signed out means no header at all, not a Bearer header with an empty token.
        QCOMPARE(request.headerCount("Authorization"), std::size_t(0));
    }
    // Compared as JSON values, so key order and spacing on the wire do not matter.
    QVERIFY(request.jsonBody() == body);
}

// The body of a failed reply is read like any other: text that is not JSON counts as a line, and
// so does the unfinished "tail", because the transfer itself was complete. The status decides only
// the kind of end.
void TestMealStreamRequest::errorStatusStillHandsOverLinesThenFails()
{
    m_peer->on("POST", "/meal",
               PeerReply::text(500, "Internal Server Error\n{\"message\":\"error\",\"reason\":\"busy\"}\ntail"));
    Outcome outcome;
    send(outcome);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.end.has_value(), WaitCeiling::kMs);

    QCOMPARE(outcome.lines,
             (QList<QByteArray>{"Internal Server Error", "{\"message\":\"error\",\"reason\":\"busy\"}", "tail"}));
    QCOMPARE(outcome.end->kind, Kind::HttpError);
    QVERIFY(!outcome.end->succeeded());
    QCOMPARE(outcome.end->httpStatus, std::optional<int>(500));
    QCOMPARE(outcome.end->lineCount, 3);
    QCOMPARE(m_console->lines().constLast(), QStringLiteral("Task completed with error: HTTP status 500"));
}

void TestMealStreamRequest::truncatedBodyFailsAndDropsTheCutLine()
{
    // The body stops in the middle of its second line and the connection ends before the reply is
    // complete, so that half line must not pass for a whole one.
    m_peer->on("POST", "/meal", PeerReply::truncated(200, "{\"message\":\"working\"}\n{\"meal\":{\"id\":", 400));
    Outcome outcome;
    send(outcome);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.end.has_value(), WaitCeiling::kMs);

    QCOMPARE(outcome.lines, QList<QByteArray>{"{\"message\":\"working\"}"});
    QCOMPARE(outcome.end->kind, Kind::TransportError);
    // The status had already arrived when the transfer broke, so it is reported together with the
    // transport error.
    QCOMPARE(outcome.end->httpStatus, std::optional<int>(200));
    QCOMPARE(outcome.end->lineCount, 1);
    // The wording comes from the network layer, so only its presence and the console prefix are
    // checked.
    QVERIFY(!outcome.end->errorText.isEmpty());
    QVERIFY(m_console->lines().constLast().startsWith(QStringLiteral("Task completed with error: ")));
}

void TestMealStreamRequest::timeouts_data()
{
    QTest::addColumn<PeerReply>("reply");
    QTest::addColumn<bool>("linesComeLate"); // the lines arrive only after a quiet spell just short of the timeout
    QTest::addColumn<QList<QByteArray>>("expected");

    QTest::newRow("no answer at all") << PeerReply::noAnswer() << false << QList<QByteArray>{};
    // The half line {"b" is in the buffer when the timeout strikes and must be dropped, so one
    // line is expected.
    QTest::newRow("stream stalls after a line")
        << PeerReply::chunked(200, {{0ms, "{\"a\":1}\n{\"b\""}, {StreamPiece::kUntilReleased, ":2}\n"}}) << false
        << QList<QByteArray>{"{\"a\":1}"};
    // Nothing arrives until the first release, which lets the test spend almost a full timeout
    // before the first byte.
    QTest::newRow("stream stalls after a late line")
        << PeerReply::chunked(
               200, {{StreamPiece::kUntilReleased, "{\"a\":1}\n{\"b\""}, {StreamPiece::kUntilReleased, ":2}\n"}})
        << true << QList<QByteArray>{"{\"a\":1}"};
}

void TestMealStreamRequest::timeouts()
{
    QFETCH(PeerReply, reply);
    QFETCH(bool, linesComeLate);
    QFETCH(QList<QByteArray>, expected);

    m_peer->on("POST", "/meal", reply);
    Outcome outcome;
    QPointer<MealStreamRequest> request = send(outcome);
    // The request has to reach the peer before the clock moves, so that the quiet spell is
    // measured on a request under way.
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->requestCount(), std::size_t(1), WaitCeiling::kMs);
    if (linesComeLate) {
        // Almost a whole timeout passes before the first bytes. Together with the next advance the
        // request is nearly two timeouts old and still alive, which a timeout counted from sending
        // would not allow.
        m_clock->advance(MealStreamClient::kTimeout - 1ms);
        QVERIFY(!outcome.end.has_value());
        m_peer->release();
    }
    // Everything the peer sends before it goes quiet has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(outcome.lines, expected, WaitCeiling::kMs);

    // The idle timeout counts from the last bytes that arrived, and only a quiet spell that long ends the request.
    m_clock->advance(MealStreamClient::kTimeout - 1ms);
    QVERIFY(!outcome.end.has_value());
    m_clock->advance(1ms);
    // Checked without waiting, since the fake clock runs a call that is due from inside advance().
    QVERIFY(outcome.end.has_value());
    QCOMPARE(outcome.lines, expected);
    QCOMPARE(outcome.end->kind, Kind::Timeout);
    QCOMPARE(m_console->lines().constLast(), QStringLiteral("Task completed with error: The request timed out."));
    QTRY_VERIFY_WITH_TIMEOUT(request.isNull(), WaitCeiling::kMs); // no handler is left to call
    QCOMPARE(outcome.endCount, 1);
}

// Arriving bytes push the idle timeout back without a call on the clock each: a reply read in many deliveries
// schedules one call while it streams, and one more each time that call comes due after bytes arrived.
void TestMealStreamRequest::idleTimeoutKeepsOneCallOnTheClock()
{
    // A second client on the same session and console, differing only in its clock. The clock is
    // declared first so that it outlives the client.
    CountingClock clock;
    MealStreamClient client(*m_api, *m_console, clock);
    constexpr int kLines = 6;
    std::vector<StreamPiece> pieces;
    for (int i = 0; i < kLines; ++i) {
        // Each piece waits for its own release, so the lines arrive as separate deliveries and not
        // merged into one.
        pieces.push_back({StreamPiece::kUntilReleased, "{\"n\":" + std::to_string(i) + "}\n"});
    }
    pieces.push_back({StreamPiece::kUntilReleased, "{}\n"}); // never let go: the stream stays open
    m_peer->on("POST", "/meal", PeerReply::chunked(200, pieces));
    QList<QByteArray> lines;
    std::optional<MealStreamEnd> end;
    client.send(
        "POST", QStringLiteral("/meal"), {{"user_uuid", "u-1"}, {"input_text", "two eggs"}},
        [&lines](const QByteArray& line) { lines.append(line); }, [&end](const MealStreamEnd& e) { end = e; });
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->requestCount(), std::size_t(1), WaitCeiling::kMs);
    // Each line arrives on its own, well within the timeout of the one before.
    const std::chrono::milliseconds step = MealStreamClient::kTimeout / (kLines + 1);
    for (int i = 1; i <= kLines; ++i) {
        // The time moves before the release, so line i arrives at i * step on the fake clock.
        clock.fake.advance(step);
        m_peer->release();
        QTRY_COMPARE_WITH_TIMEOUT(lines.size(), i, WaitCeiling::kMs);
    }
    // The one call is from sending; six deliveries have added none.
    QCOMPARE(clock.scheduled, 1);

    // The call comes due a timeout after the request was sent, and waits again only for the rest of the quiet spell
    // since the last line.
    const std::chrono::milliseconds lastArrival = kLines * step;
    // Brings the clock to exactly one timeout after sending. With a timeout of 70 s, say, the step
    // is 10 s and the last line came at 60 s. The call due at 70 s finds 10 s of quiet, waits 60 s
    // more and ends the request at 130 s, which is 60 + 70.
    clock.fake.advance(MealStreamClient::kTimeout - lastArrival);
    QVERIFY(!end.has_value());
    QCOMPARE(clock.scheduled, 2);
    clock.fake.advance(lastArrival - 1ms);
    QVERIFY(!end.has_value());
    clock.fake.advance(1ms);
    QVERIFY(end.has_value());
    QCOMPARE(end->kind, Kind::Timeout);
    QCOMPARE(lines.size(), kLines);
    // Ending the request schedules nothing further.
    QCOMPARE(clock.scheduled, 2);
}

void TestMealStreamRequest::refusedConnectionFails()
{
    // The address must be read while the peer still exists.
    const QString closedBase = m_peer->baseUrlString();
    m_peer.reset(); // nothing listens on that port any more
    m_bundle->set(QStringLiteral("API_URL"), closedBase);
    Outcome outcome;
    send(outcome);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.end.has_value(), WaitCeiling::kMs);
    QCOMPARE(outcome.end->kind, Kind::TransportError);
    // No reply ever began, so there is no status, which is different from a status of 0.
    QCOMPARE(outcome.end->httpStatus, std::nullopt);
    QCOMPARE(outcome.end->lineCount, 0);
}

void TestMealStreamRequest::replySizeIsCapped_data()
{
    QTest::addColumn<std::vector<StreamPiece>>("pieces");
    QTest::addColumn<int>("expectedLines"); // -1: the request fails at the cap

    constexpr std::size_t kPiece = std::size_t(1) << 20;
    constexpr std::size_t kPieces = std::size_t(MealStreamRequest::kMaxReplyBytes) / kPiece;
    // The cap has to be a whole number of pieces, or the rows below would miss it by a fraction of
    // a piece.
    static_assert(kPieces * kPiece == std::size_t(MealStreamRequest::kMaxReplyBytes));
    std::string lines;
    // 1024 lines of 1023 characters and a line feed fill one piece of exactly 1 MiB, so no line is
    // cut at a piece boundary.
    for (std::size_t i = 0; i < kPiece / 1024; ++i) {
        lines += std::string(1023, 'x') + '\n';
    }
    std::vector<StreamPiece> exactly(kPieces, StreamPiece{0ms, lines});
    // The cap itself is allowed: the reply finishes normally, with 1024 lines for each piece.
    QTest::newRow("exactly the cap, in lines") << exactly << int(kPieces * (kPiece / 1024));

    // No line feed ever comes, and the stream would go on after the cap: the peer holds the rest until it stops.
    // The idle timeout cannot fire (the clock stands still), so only the cap can end the request.
    std::vector<StreamPiece> endless(kPieces, StreamPiece{0ms, std::string(kPiece, 'x')});
    // This single byte takes the total past the cap. The piece after it is never released, so the
    // reply cannot end by itself.
    endless.push_back({0ms, "x"});
    endless.push_back({StreamPiece::kUntilReleased, std::string(kPiece, 'x')});
    QTest::newRow("one byte over, without a line feed") << endless << -1;
}

void TestMealStreamRequest::replySizeIsCapped()
{
    QFETCH(std::vector<StreamPiece>, pieces);
    QFETCH(int, expectedLines);

    m_peer->on("POST", "/meal", PeerReply::chunked(200, pieces));
    Outcome outcome;
    QPointer<MealStreamRequest> request = send(outcome);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.end.has_value(), WaitCeiling::kMs);

    if (expectedLines >= 0) {
        QCOMPARE(outcome.end->kind, Kind::Finished);
        QCOMPARE(outcome.lines.size(), expectedLines);
    } else {
        QCOMPARE(outcome.end->kind, Kind::TransportError);
        QCOMPARE(outcome.end->httpStatus, std::optional<int>(200));
        QVERIFY(outcome.lines.isEmpty());
        // The whole console is compared, so the endless line must not also print a message about
        // its length.
        QCOMPARE(m_console->lines(),
                 QStringList{QStringLiteral("Task completed with error: The reply is larger than %1 bytes.")
                                 .arg(MealStreamRequest::kMaxReplyBytes)});
    }
    QTRY_VERIFY_WITH_TIMEOUT(request.isNull(), WaitCeiling::kMs);
    QCOMPARE(outcome.endCount, 1);
    QVERIFY(!outcome.linesAfterEnd);
}

// An invalid apiUrl has two meanings: the first row removes the key, while the row with the bad
// body leaves the working URL in place so that the body is the only thing wrong.
void TestMealStreamRequest::requestThatCannotBeBuilt_data()
{
    QTest::addColumn<QVariant>("apiUrl"); // invalid: the key is missing
    QTest::addColumn<bool>("badBody");
    QTest::addColumn<QString>("consoleLine");

    QTest::newRow("no API_URL") << QVariant() << false
                                << QStringLiteral("API_URL is not set in the scheme environment variables");
    // The number must not be turned into text; it is treated like a missing key.
    QTest::newRow("API_URL not text") << QVariant(qint64(8080)) << false
                                      << QStringLiteral("API_URL is not set in the scheme environment variables");
    QTest::newRow("URL without host") << QVariant(QStringLiteral("not a url")) << false
                                      << QStringLiteral("Invalid URL");
    // Only the start of the message is given, because the rest is the JSON library's own wording.
    QTest::newRow("body with invalid UTF-8") << QVariant() << true << QStringLiteral("Error creating JSON body: ");
}

void TestMealStreamRequest::requestThatCannotBeBuilt()
{
    QFETCH(QVariant, apiUrl);
    QFETCH(bool, badBody);
    QFETCH(QString, consoleLine);

    // The key is removed first and put back only when the row has a value, so "missing" and "wrong
    // type" stay separate cases.
    if (!badBody) {
        m_bundle->remove(QStringLiteral("API_URL"));
        if (apiUrl.isValid()) {
            m_bundle->set(QStringLiteral("API_URL"), apiUrl);
        }
    }
    // FF cannot occur in UTF-8. The JSON value accepts it when it is built, and the failure comes
    // only when it is serialised.
    const nlohmann::json body =
        badBody ? nlohmann::json{{"input_text", std::string("\xFF")}} : nlohmann::json{{"input_text", "eggs"}};
    Outcome outcome;
    QPointer<MealStreamRequest> request = send(outcome, "POST", QStringLiteral("/meal"), body);
    // The caller gets the returned pointer before any handler runs, so it can store the request
    // first. Even a failure known at once is therefore reported later, from the event loop.
    QVERIFY2(!outcome.end.has_value(), "the end must not come from inside send()");
    QTRY_VERIFY_WITH_TIMEOUT(outcome.end.has_value(), WaitCeiling::kMs);

    QCOMPARE(outcome.end->kind, Kind::NotBuilt);
    QCOMPARE(outcome.end->httpStatus, std::nullopt);
    // The reason is the single console line; no "Task completed with error" line follows it.
    QCOMPARE(m_console->lines().size(), 1);
    QVERIFY2(m_console->lines().constFirst().startsWith(consoleLine), qPrintable(m_console->lines().constFirst()));
    QVERIFY(!outcome.end->errorText.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(request.isNull(), WaitCeiling::kMs); // no handler is left to call
    QCOMPARE(outcome.endCount, 1);
    // The failure is found before anything is sent, so the peer sees no request.
    QCOMPARE(m_peer->requestCount(), std::size_t(0));
}

void TestMealStreamRequest::overlappingRepliesNeverMix()
{
    // Two logs in flight at once, their pieces interleaved in time and both cut mid-line and mid-character.
    m_peer->on("POST", "/meal", [](const RecordedRequest& request) {
        // Both requests use the same method and path, so the reply is chosen by the body; the
        // order in which they reach the peer does not matter.
        if (request.jsonBody().value("input_text", "") == "first") {
            return PeerReply::chunked(200, {{0ms, "{\"log\":\"first\",\"n\":\"\xE2\x98"},
                                            {200ms, "\x83\"}\n{\"log\":\"fir"},
                                            {200ms, "st\",\"meal\":1}\n"}});
        }
        // Starts 100 ms later with the same 200 ms spacing, so its pieces fall between those of
        // the first reply. A buffer shared by the requests would join E2 98 from one with bytes
        // from the other. The last line has no line feed, so it also needs its own remainder at
        // the end.
        return PeerReply::chunked(200, {{100ms, "{\"log\":\"second\",\"n\":\"\xE2"},
                                        {200ms, "\x98\x83\"}\n{\"log\":\"sec"},
                                        {200ms, "ond\",\"meal\":2}"}});
    });

    Outcome first;
    Outcome second;
    m_client->send(
        "POST", QStringLiteral("/meal"), {{"input_text", "first"}},
        [&first](const QByteArray& line) { first.lines.append(line); },
        [&first](const MealStreamEnd& end) {
            first.end = end;
            ++first.endCount;
        });
    m_client->send(
        "POST", QStringLiteral("/meal"), {{"input_text", "second"}},
        [&second](const QByteArray& line) { second.lines.append(line); },
        [&second](const MealStreamEnd& end) {
            second.end = end;
            ++second.endCount;
        });
    // Waits for both, since either stream may end first.
    QTRY_VERIFY_WITH_TIMEOUT(first.end.has_value() && second.end.has_value(), WaitCeiling::kMs);

    QCOMPARE(first.lines,
             (QList<QByteArray>{"{\"log\":\"first\",\"n\":\"\xE2\x98\x83\"}", "{\"log\":\"first\",\"meal\":1}"}));
    QCOMPARE(second.lines,
             (QList<QByteArray>{"{\"log\":\"second\",\"n\":\"\xE2\x98\x83\"}", "{\"log\":\"second\",\"meal\":2}"}));
    QCOMPARE(first.end->kind, Kind::Finished);
    QCOMPARE(second.end->kind, Kind::Finished);
    QCOMPARE(first.endCount, 1);
    QCOMPARE(second.endCount, 1);
}

void TestMealStreamRequest::deletedRequestReportsNothing()
{
    m_peer->on("POST", "/meal",
               PeerReply::chunked(200, {{0ms, "{\"a\":1}\n"}, {StreamPiece::kUntilReleased, "{\"b\":2}\n"}}));
    Outcome outcome;
    // Serves as a life sign for the handlers: both lambdas hold a copy, and the weak pointer sees
    // when the last copy is gone without keeping it alive.
    auto handlersAlive = std::make_shared<int>(0);
    const std::weak_ptr<int> handlers = handlersAlive;
    MealStreamRequest* request = m_client->send(
        "POST", QStringLiteral("/meal"), {{"input_text", "eggs"}},
        [&outcome, handlersAlive](const QByteArray& line) { outcome.lines.append(line); },
        [&outcome, handlersAlive](const MealStreamEnd&) { ++outcome.endCount; });
    // Drops the test's own copy; otherwise the weak pointer could never expire.
    handlersAlive.reset();
    // The first line shows that the request is in the middle of its stream. The second piece is
    // still held, so the request has not ended and the raw pointer is valid to delete.
    QTRY_COMPARE_WITH_TIMEOUT(outcome.lines.size(), 1, WaitCeiling::kMs);
    delete request;
    m_peer->release();
    // The handlers went with the request: whatever the peer still sends cannot reach them.
    QVERIFY(handlers.expired());
    QCOMPARE(outcome.lines.size(), 1);
    // Deleting a request is a silent cancel: the caller gets no end for it.
    QCOMPARE(outcome.endCount, 0);
}

// Runs with QCoreApplication, which supplies the event loop that the network code and the waiting
// macros need without a display.
QTEST_GUILESS_MAIN(TestMealStreamRequest)
#include "tst_meal_stream_request.moc"
