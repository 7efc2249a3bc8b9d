// The product-analytics client against a loopback host: what goes on the wire, when nothing is sent, and that a
// failing host changes nothing for the caller.

#include "CapturingConsole.h"
#include "FakeClock.h"
#include "LoopbackPeer.h"
#include "NetworkIdle.h"
#include "ProductAnalyticsClient.h"
#include "RecordingProductAnalytics.h"
#include "WaitCeiling.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using PersonProfiles = ProductAnalyticsConfig::PersonProfiles;

namespace {

// Four characters of prefix and 43 of letters and digits, 47 in all. The rows for refused keys are
// cut from this one and rely on that length.
const QString kKey = u"phc_"_s + u"0123456789abcdefghijABCDEFGHIJklmnopqrstKLM"_s;

} // namespace

// Each test gets a new peer and client, while the network manager, clock and console are shared by
// all of them. A test reads its result from the sendFinished signal and then checks what the peer
// recorded.
class TestProductAnalytics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sendsEachEventAtOnce_data();
    void sendsEachEventAtOnce();
    void holdsEventsUntilTheFlushThreshold();
    void dropsEventsBeforeSetUpAndAfterOptOut();
    void refusesAnUnusableConfiguration_data();
    void refusesAnUnusableConfiguration();
    void hostFailuresStayInside_data();
    void hostFailuresStayInside();
    void fakeTellsSentFromDropped();

private:
    ProductAnalyticsConfig config(int flushAt = 1, PersonProfiles profiles = PersonProfiles::Always) const;

    std::unique_ptr<LoopbackPeer> m_peer;
    std::unique_ptr<HttpProductAnalyticsClient> m_client;
    QNetworkAccessManager m_network;
    // Not set back between tests. The timestamp checked in sendsEachEventAtOnce therefore holds
    // only as long as no test that runs before it advances the clock.
    FakeClock m_clock{QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123), Qt::UTC)};
    CapturingConsole m_console;
};

void TestProductAnalytics::init()
{
    m_peer = std::make_unique<LoopbackPeer>();
    // The default answer is a success. A test that needs another one registers it for the same
    // path again.
    m_peer->on("POST", "/capture/", PeerReply::json(200, {{"status", 1}}));
    m_client = std::make_unique<HttpProductAnalyticsClient>(m_network, m_clock, m_console);
    m_console.clear();
}

// The peer is asked for unexpected requests while it still exists. Then the client goes before the
// host it sends to.
void TestProductAnalytics::cleanup()
{
    QVERIFY2(m_peer->unexpectedRequests().empty(), m_peer->describeUnexpected().c_str());
    m_client.reset();
    m_peer.reset();
}

// Takes the host from the current peer, so it can only be called once init() has run. Debug
// logging is on because several tests read the console.
ProductAnalyticsConfig TestProductAnalytics::config(int flushAt, PersonProfiles profiles) const
{
    ProductAnalyticsConfig config;
    config.projectKey = kKey;
    config.host = QUrl(m_peer->baseUrlString());
    config.debugLogging = true;
    config.flushAt = flushAt;
    config.personProfiles = profiles;
    return config;
}

void TestProductAnalytics::sendsEachEventAtOnce_data()
{
    QTest::addColumn<PersonProfiles>("profiles");
    QTest::addColumn<nlohmann::json>("personFlag"); // null: left out
    QTest::newRow("always") << PersonProfiles::Always << nlohmann::json(true);
    QTest::newRow("never") << PersonProfiles::Never << nlohmann::json(false);
    QTest::newRow("identified only") << PersonProfiles::IdentifiedOnly << nlohmann::json();
}

void TestProductAnalytics::sendsEachEventAtOnce()
{
    QFETCH(PersonProfiles, profiles);
    QFETCH(nlohmann::json, personFlag);

    QVERIFY(m_client->setUp(config(1, profiles)));
    // Connected before the capture, so the end of the send cannot be missed.
    QSignalSpy finished(m_client.get(), &HttpProductAnalyticsClient::sendFinished);
    m_client->capture(u"[Error] Fetch User Info"_s, {{u"user_id"_s, u"auth0|secret-subject"_s}});
    QCOMPARE(m_client->sendsInFlight(), 1); // capture() returned before the host answered
    QVERIFY(finished.wait(WaitCeiling::kMs));
    QCOMPARE(finished.first().first().toBool(), true);

    const std::vector<RecordedRequest> requests = m_peer->requests();
    QCOMPARE(requests.size(), std::size_t(1));
    const RecordedRequest& request = requests.front();
    QCOMPARE(request.header("Content-Type").value_or(""), std::string("application/json"));
    const nlohmann::json body = request.jsonBody();
    QVERIFY(body.is_object());
    QVERIFY(body["api_key"] == kKey.toStdString());
    QVERIFY(body["batch"].is_array() && body["batch"].size() == 1);
    const nlohmann::json& event = body["batch"][0];
    QVERIFY(event["event"] == "[Error] Fetch User Info");
    QVERIFY(event["distinct_id"] == m_client->distinctId().toStdString() && !m_client->distinctId().isEmpty());
    // This is the fake clock's time in UTC with its milliseconds, so the event carries the moment
    // of capture as the client's clock gives it.
    QVERIFY(event["timestamp"] == "2024-05-06T07:08:09.123Z");
    nlohmann::json expected = {{"user_id", "auth0|secret-subject"}};
    // A null flag means the property must be missing altogether. As the whole object is compared
    // below, a flag sent as null would fail, and so would any extra property.
    if (!personFlag.is_null()) {
        expected["$process_person_profile"] = personFlag;
    }
    QVERIFY2(event["properties"] == expected, event["properties"].dump().c_str());

    const QString console = m_console.lines().join(u'\n');
    QVERIFY(console.contains(u"[Error] Fetch User Info"_s));
    // The log may name the event, but neither the value of a property nor the project key may
    // appear in it.
    QVERIFY2(!console.contains(u"secret-subject"_s) && !console.contains(kKey), qPrintable(console));
}

void TestProductAnalytics::holdsEventsUntilTheFlushThreshold()
{
    QVERIFY(m_client->setUp(config(3)));
    QSignalSpy finished(m_client.get(), &HttpProductAnalyticsClient::sendFinished);
    m_client->capture(u"one"_s);
    m_client->capture(u"two"_s);
    QCOMPARE(m_client->heldCount(), 2);
    QCOMPARE(m_client->sendsInFlight(), 0);
    // The third event reaches the threshold of 3 and sends the batch. The fourth comes while that
    // send is under way and starts a new batch, which only flush() sends.
    m_client->capture(u"three"_s);
    m_client->capture(u"four"_s);
    // Waiting for the first send before the flush fixes the order in which the two requests reach
    // the peer.
    QVERIFY(finished.wait(WaitCeiling::kMs));
    m_client->flush();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, WaitCeiling::kMs);

    const std::vector<RecordedRequest> requests = m_peer->requests();
    QCOMPARE(requests.size(), std::size_t(2));
    const nlohmann::json first = requests[0].jsonBody()["batch"];
    QVERIFY(first.size() == 3 && first[0]["event"] == "one" && first[1]["event"] == "two" &&
            first[2]["event"] == "three");
    QVERIFY(requests[1].jsonBody()["batch"].size() == 1 && requests[1].jsonBody()["batch"][0]["event"] == "four");
}

void TestProductAnalytics::dropsEventsBeforeSetUpAndAfterOptOut()
{
    // This event must not be kept for later: together with the next one it would reach the
    // threshold of 2 and be sent.
    m_client->capture(u"before set-up"_s);
    QVERIFY(m_client->setUp(config(2)));
    m_client->capture(u"held, then dropped by the opt-out"_s);
    m_client->optOut();
    QCOMPARE(m_client->heldCount(), 0);
    m_client->capture(u"after opt-out"_s);
    // Two captures, because a single one would stay under the threshold and prove nothing about
    // the opt-out.
    m_client->capture(u"after opt-out"_s);
    QVERIFY(m_client->setUp(config(1))); // the opt-out lasts for the process
    m_client->capture(u"after a second set-up"_s);
    m_client->flush();
    // A count of 0 means something only once the network is idle. Before that, a request could
    // still be on its way.
    QVERIFY(waitForNetworkIdle(m_network));
    QCOMPARE(m_peer->requestCount(), std::size_t(0));
    QVERIFY(m_client->isOptedOut());
}

void TestProductAnalytics::refusesAnUnusableConfiguration_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("flushAt");

    const QString host = u"https://analytics.example.com"_s;
    QTest::newRow("key one short") << kKey.chopped(1) << host << 1;
    QTest::newRow("key one long") << kKey + u'x' << host << 1;
    // mid(3) keeps the underscore, so the key is still 47 characters long and only the case of its
    // prefix is wrong. The next two rows keep the length in the same way.
    QTest::newRow("upper-case prefix") << u"PHC"_s + kKey.mid(3) << host << 1;
    QTest::newRow("no underscore") << u"phcX"_s + kKey.mid(4) << host << 1;
    QTest::newRow("punctuation in the key") << kKey.left(46) + u'-' << host << 1;
    QTest::newRow("empty key") << QString() << host << 1;
    QTest::newRow("plain http elsewhere") << kKey << u"http://analytics.example.com"_s << 1;
    QTest::newRow("not http") << kKey << u"ftp://analytics.example.com"_s << 1;
    QTest::newRow("no host") << kKey << QString() << 1;
    QTest::newRow("flush threshold 0") << kKey << host << 0;
}

void TestProductAnalytics::refusesAnUnusableConfiguration()
{
    QFETCH(QString, key);
    QFETCH(QString, host);
    QFETCH(int, flushAt);

    // Starts from a configuration that is accepted elsewhere, so the value changed by the row is
    // the only reason for the refusal.
    ProductAnalyticsConfig bad = config();
    bad.projectKey = key;
    bad.host = QUrl(host);
    bad.flushAt = flushAt;
    QVERIFY(!m_client->setUp(bad));
    QVERIFY(!m_client->isSetUp());
    // The refusal is reported in one console line, and it leaves the client as if setUp() had not
    // been called: the event captured next is dropped, not held.
    QCOMPARE(m_console.lines().size(), 1);
    m_client->capture(u"event"_s);
    QCOMPARE(m_client->heldCount(), 0);
}

void TestProductAnalytics::hostFailuresStayInside_data()
{
    QTest::addColumn<PeerReply>("reply");
    QTest::newRow("500") << PeerReply::text(500, "down");
    QTest::newRow("400") << PeerReply::json(400, {{"error", "bad key"}});
    QTest::newRow("never answers") << PeerReply::noAnswer();
}

void TestProductAnalytics::hostFailuresStayInside()
{
    QFETCH(PeerReply, reply);
    // Replaces the success that init() registered for this path.
    m_peer->on("POST", "/capture/", reply);
    m_client->setTransferTimeout(300ms);
    QVERIFY(m_client->setUp(config()));
    QSignalSpy finished(m_client.get(), &HttpProductAnalyticsClient::sendFinished);
    m_client->capture(u"lost"_s);
    if (reply.kind == PeerReply::Kind::NoAnswer) {
        // The time limit runs on the clock, which moves once the send is at the host.
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->requestCount(), std::size_t(1), WaitCeiling::kMs);
        // One millisecond short of the 300 ms limit the send must still be open, and the next
        // millisecond ends it. The rows with a reply need no clock, as the answer itself ends the
        // send.
        m_clock.advance(299ms);
        QVERIFY(finished.isEmpty());
        m_clock.advance(1ms);
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, WaitCeiling::kMs);
    QCOMPARE(finished.first().first().toBool(), false);
    // The failed send must also be taken off the count, not just reported.
    QCOMPARE(m_client->sendsInFlight(), 0);
    QVERIFY(m_console.lines().last().contains(u"failed to send lost"_s));

    // The next event goes out as usual.
    m_peer->on("POST", "/capture/", PeerReply::json(200, {}));
    m_client->capture(u"next"_s);
    QVERIFY(finished.wait(WaitCeiling::kMs));
    QCOMPARE(finished.last().first().toBool(), true);
}

void TestProductAnalytics::fakeTellsSentFromDropped()
{
    RecordingProductAnalytics fake;
    fake.capture(u"early"_s);
    QVERIFY(!fake.setUp(ProductAnalyticsConfig{}));
    QVERIFY(fake.setUp(config()));
    fake.capture(u"sent"_s, {{u"k"_s, 1}});
    fake.optOut();
    fake.capture(u"late"_s);
    // All three captures are recorded, but only the one between set-up and opt-out counts as sent.
    QCOMPARE(fake.captures().size(), 3);
    QCOMPARE(fake.sent().size(), 1);
    QCOMPARE(fake.sent().first().event, u"sent"_s);
}

QTEST_GUILESS_MAIN(TestProductAnalytics)
#include "tst_product_analytics.moc"
