/*
 * Each test points an uploader or one of the HTTP clients at a loopback peer, queues items or
 * calls, and then compares the requests the peer recorded and the lines the console captured. The
 * peer, the network manager and the adapter host are rebuilt around every test, while the console
 * is a member that is only cleared. Uploads are asynchronous, so the tests poll for a request
 * count before they read the requests. The peer's answers, given per call number where it matters,
 * steer the uploader into retrying, dropping or waiting.
 */
#include "AmplitudeHttpClient.h"
#include "AppsflyerHttpClient.h"
#include "CapturingConsole.h"
#include "DatadogLogsClient.h"
#include "FakeAppBundle.h"
#include "FakeIngestionPeer.h"
#include "IngestionUploader.h"
#include "LoopbackPeer.h"
#include "NetworkIdle.h"
#include "VTRAdapterHost.h"
#include "WaitCeiling.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTest>

#include <nlohmann/json.hpp>

#include <atomic>

Q_DECLARE_METATYPE(std::optional<float>)

namespace {

// Items carry just a number, so the order and the grouping of whole batches can be compared as
// plain int vectors.
QJsonObject item(int n)
{
    return QJsonObject{{QStringLiteral("n"), n}};
}

// The "n" of every item in a recorded batch (a JSON array body).
std::vector<int> numbers(const RecordedRequest& request)
{
    std::vector<int> out;
    for (const auto& entry : request.jsonBody()) {
        out.push_back(entry.at("n").get<int>());
    }
    return out;
}

} // namespace

// The batched background uploader and the three HTTP clients built on it, against a loopback peer.
class IngestionUploaderTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<LoopbackPeer> m_peer;
    CapturingConsole m_console;
    FakeAppBundle m_bundle;

    // The default interval of an hour keeps the timer out of a test's way: items then leave
    // because a batch is full or because the test flushes or shuts down. The retry delay is cut to
    // 5 ms so that retries happen within the polling time.
    std::unique_ptr<IngestionUploader> uploader(int batchSize,
                                                std::chrono::milliseconds interval = std::chrono::hours(1))
    {
        IngestionUploader::Settings settings;
        settings.tag = QStringLiteral("[Test client]");
        settings.batchSize = batchSize;
        settings.flushInterval = interval;
        settings.retryDelay = std::chrono::milliseconds(5);
        const QUrl url = m_peer->url("/intake");
        return std::make_unique<IngestionUploader>(*m_network, settings, [url](const QJsonArray& batch) {
            QNetworkRequest request(url);
            request.setRawHeader("X-Key", "secret-key-123");
            return IngestionUploader::Request{request, QJsonDocument(batch).toJson(QJsonDocument::Compact)};
        });
    }

    // Looks for the word "secret" in the joined lines. It therefore proves something only in tests
    // whose keys contain that word, as "secret-amp-key" does.
    bool noSecretPrinted() const { return !m_console.lines().join(u'\n').contains(QStringLiteral("secret")); }

private Q_SLOTS:
    void init()
    {
        m_network = std::make_unique<QNetworkAccessManager>();
        m_peer = std::make_unique<LoopbackPeer>();
        // The console outlives the single test, and several tests compare its complete list of
        // lines, so leftovers from the previous test would fail them.
        m_console.clear();
        VTRAdapterHost::install(m_bundle, QString(), m_network.get(), m_console);
    }
    void cleanup()
    {
        // Comes first because it needs the live peer: a request to a path no test registered fails
        // the test, even if its own checks passed.
        QVERIFY2(m_peer->unexpectedRequests().empty(), m_peer->describeUnexpected().c_str());
        // The host was given a pointer to the network manager, so it is reset before that manager
        // is destroyed.
        VTRAdapterHost::reset();
        m_peer.reset();
        m_network.reset();
    }

    void sendsFullBatchesAtOnceAndTheRestOnFlush()
    {
        // The second batch's answer waits for the test, so the flush comes while that batch is in flight.
        auto calls = std::make_shared<std::atomic<int>>(0);
        // fetch_add returns the count before the call, so 0 is the first batch, 1 the second and 2
        // the third. Only the second gets the reply that stays open until release(). The counter
        // is shared with the stored handler, and atomic so that it does not matter which thread
        // the handler runs on.
        m_peer->on("POST", "/intake", [calls](const RecordedRequest&) {
            return calls->fetch_add(1) == 1 ? PeerReply::chunked(202, {{StreamPiece::kUntilReleased, ""}})
                                            : PeerReply::empty(202);
        });
        auto up = uploader(3);
        for (int n = 1; n <= 7; ++n) {
            up->enqueue(item(n));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->requestCount(), std::size_t(2), WaitCeiling::kMs);
        // Seven items at three per batch make 1-3 and 4-6, with 7 left over. The batch still
        // waiting for its answer is not counted as held.
        QCOMPARE(up->heldCount(), 1);
        // The flush arrives while the second batch is unanswered and must not be lost: after
        // release(), item 7 has to go out although its batch is not full and the timer is an hour
        // away.
        up->flush();
        QVERIFY(waitForQueuedCalls());
        m_peer->release();
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->requestCount(), std::size_t(3), WaitCeiling::kMs);
        const auto requests = m_peer->requests();
        QCOMPARE(numbers(requests[0]), (std::vector<int>{1, 2, 3}));
        QCOMPARE(numbers(requests[1]), (std::vector<int>{4, 5, 6}));
        QCOMPARE(numbers(requests[2]), (std::vector<int>{7}));
        QCOMPARE(requests[0].header("X-Key"), std::optional<std::string>("secret-key-123"));
        // The callback in uploader() sets only X-Key, so this header has to come from the uploader
        // itself.
        QCOMPARE(requests[0].header("Content-Type"), std::optional<std::string>("application/json"));
    }

    void sendsAfterTheIntervalWithoutAFullBatch()
    {
        m_peer->on("POST", "/intake", PeerReply::empty(200));
        // One item is far from a batch of 30 and nothing flushes, which leaves the 10 ms interval
        // as the only reason to send.
        auto up = uploader(30, std::chrono::milliseconds(10));
        up->enqueue(item(1));
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->requestCount(), std::size_t(1), WaitCeiling::kMs);
        QCOMPARE(numbers(m_peer->requests()[0]), std::vector<int>{1});
    }

    void statusDecidesRetry_data()
    {
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<bool>("retried");
        QTest::newRow("500 retried") << 500 << true;
        QTest::newRow("503 retried") << 503 << true;
        // Client errors drop the batch, since sending the same body again would be refused again.
        // 429 is treated like the others here and is not retried.
        QTest::newRow("400 dropped") << 400 << false;
        QTest::newRow("413 dropped") << 413 << false;
        QTest::newRow("429 dropped") << 429 << false;
    }
    void statusDecidesRetry()
    {
        QFETCH(int, firstStatus);
        QFETCH(bool, retried);
        auto calls = std::make_shared<std::atomic<int>>(0);
        m_peer->on("POST", "/intake", [calls, firstStatus](const RecordedRequest&) {
            // Only the very first request gets the status under test. Whatever follows, be it the
            // retry or the next batch, is answered with 200, so a row sees one failure at most.
            return PeerReply::empty(calls->fetch_add(1) == 0 ? firstStatus : 200);
        });
        auto up = uploader(2);
        up->enqueue(item(1));
        up->enqueue(item(2));
        up->enqueue(item(3));
        up->enqueue(item(4));
        // Two batches of two are queued. With a retry the peer sees 1-2, 1-2 again and then 3-4,
        // three requests; with a drop it sees 1-2 and 3-4, two requests.
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->requestCount(), std::size_t(retried ? 3 : 2), WaitCeiling::kMs);
        const auto requests = m_peer->requests();
        QCOMPARE(numbers(requests[0]), (std::vector<int>{1, 2}));
        // The failed batch is repeated ahead of the newer one, so items keep their order across a
        // retry.
        QCOMPARE(numbers(requests[1]), retried ? (std::vector<int>{1, 2}) : (std::vector<int>{3, 4}));
        if (retried) {
            QCOMPARE(numbers(requests[2]), (std::vector<int>{3, 4}));
        }
        const QString line =
            retried ? QStringLiteral("[Test client] Upload failed (HTTP %1), retrying in 5 ms").arg(firstStatus)
                    : QStringLiteral("[Test client] Upload refused (HTTP %1), 2 items dropped").arg(firstStatus);
        // Compares the whole list, so a second line, for instance one for the later successful
        // uploads, would fail the test.
        QCOMPARE(m_console.lines(), QStringList{line});
        QVERIFY(noSecretPrinted());
    }

    void connectionErrorsAreRetried()
    {
        // The port is read before stop(), and the requests then go to an address where the peer no
        // longer answers, which produces a connection error and not an HTTP status.
        const int port = m_peer->port();
        m_peer->stop();
        IngestionUploader::Settings settings;
        settings.tag = QStringLiteral("[Test client]");
        // With a batch size of one, the single item is sent without a flush or a wait for the
        // interval.
        settings.batchSize = 1;
        settings.retryDelay = std::chrono::milliseconds(5);
        IngestionUploader up(*m_network, settings, [port](const QJsonArray& batch) {
            return IngestionUploader::Request{
                QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/intake").arg(port))),
                QJsonDocument(batch).toJson()};
        });
        up.enqueue(item(1));
        // Tried again, each time waiting twice as long.
        QTRY_VERIFY_WITH_TIMEOUT(m_console.lines().size() >= 2, WaitCeiling::kMs);
        // Only the first two lines are compared, because the uploader keeps trying and may have
        // printed more by now. The delays double from the configured value: 5 ms, then 10 ms.
        QCOMPARE(m_console.lines().mid(0, 2),
                 (QStringList{QStringLiteral("[Test client] Upload failed (no answer), retrying in 5 ms"),
                              QStringLiteral("[Test client] Upload failed (no answer), retrying in 10 ms")}));
        // cleanup() questions the peer about unexpected requests, so a running one is put in place
        // of the stopped one.
        m_peer = std::make_unique<LoopbackPeer>();
    }

    void holdsAtMost500DroppingTheOldestWithOneLine()
    {
        m_peer->on("POST", "/intake", PeerReply::empty(200));
        // A batch size above the limit of 500 means no batch ever fills, so everything queued
        // stays held and the limit is what gets tested.
        auto up = uploader(1000);
        for (int n = 1; n <= 503; ++n) {
            up->enqueue(item(n));
        }
        QCOMPARE(up->heldCount(), 500);
        // Three items are dropped but one line is printed, so a long outage does not flood the
        // console.
        QCOMPARE(m_console.lines(),
                 QStringList{QStringLiteral("[Test client] Upload queue full (500 held), dropping the oldest")});
        // Waits for the shutdown task in a local event loop. All 500 items fit the batch size of
        // 1000, so they leave in one request.
        QCoro::waitFor(up->shutdown());
        QCOMPARE(m_peer->requestCount(), std::size_t(1));
        const std::vector<int> sent = numbers(m_peer->requests()[0]);
        QCOMPARE(sent.size(), std::size_t(500));
        // Of 1 to 503 the oldest three, 1, 2 and 3, are gone, which leaves 4 to 503: exactly 500
        // items, still in order.
        QCOMPARE(sent.front(), 4);
        QCOMPARE(sent.back(), 503);
    }

    void shutdownSendsWhatIsHeldOnceAndStops()
    {
        // Every upload fails with a status that is otherwise retried, so a retry after shutdown
        // would show up as additional requests.
        m_peer->on("POST", "/intake", PeerReply::empty(500));
        auto up = uploader(2);
        up->enqueue(item(1));
        up->enqueue(item(2));
        up->enqueue(item(3));
        QCoro::waitFor(up->shutdown());
        // The first batch may have gone out before shutdown; every item is sent, and a failure is not retried.
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->requestCount(), std::size_t(2), WaitCeiling::kMs);
        std::vector<int> sent;
        for (const RecordedRequest& request : m_peer->requests()) {
            for (int n : numbers(request)) {
                sent.push_back(n);
            }
        }
        // Collected over both requests, 1-2 and then 3, so the check covers loss, duplicates and
        // order at once.
        QCOMPARE(sent, (std::vector<int>{1, 2, 3}));
        // After shutdown a new item is discarded and not held, since nothing would send it any
        // more.
        up->enqueue(item(4));
        QCOMPARE(up->heldCount(), 0);
    }

    void quitSendsWhatIsHeldBeforeReturning()
    {
        m_peer->on("POST", "/intake", PeerReply::empty(200));
        auto up = uploader(30);
        up->enqueue(item(1));
        up->enqueue(item(2));
        // Lets queued calls run first, so that the items are still waiting in the uploader when
        // the quit begins and not merely on their way into it.
        QVERIFY(waitForQueuedCalls());
        up->flushBeforeQuit();
        // Compared directly, without polling: flushBeforeQuit() has to block until the request has
        // been made, because no event loop can be counted on after it.
        QCOMPARE(m_peer->requestCount(), std::size_t(1));
        QCOMPARE(numbers(m_peer->requests()[0]), (std::vector<int>{1, 2}));
    }

    void onlyHttpsOrLoopbackReceivesUploads_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << QStringLiteral("https://api2.amplitude.com") << true;
        QTest::newRow("http elsewhere") << QStringLiteral("http://api2.amplitude.com") << false;
        QTest::newRow("http loopback") << QStringLiteral("http://127.0.0.1:8080") << true;
        QTest::newRow("http localhost") << QStringLiteral("http://localhost:8080") << true;
        QTest::newRow("ftp") << QStringLiteral("ftp://example.com") << false;
        // The scheme alone is not enough; an https address with an empty host is refused too.
        QTest::newRow("no host") << QStringLiteral("https:///path") << false;
    }
    void onlyHttpsOrLoopbackReceivesUploads()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(IngestionUploader::isAllowedAddress(QUrl(url)), allowed);
    }

    void productAnalyticsRequestShape()
    {
        m_peer->on("POST", "/2/httpapi", PeerReply::empty(200));
        AmplitudeClientConfiguration configuration{QStringLiteral("secret-amp-key"), AmplitudeServerZone::EU, 2, 30000,
                                                   true};
        // The client takes its clock as a function, so a fixed moment can be compared to the
        // millisecond in the body.
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
        AmplitudeHttpClient client(m_network.get(), configuration, m_peer->url(""), [at] { return at; });
        client.setUserId(QStringLiteral("device-12345"));
        client.setDeviceId(QStringLiteral("device-12345"));
        client.track(QStringLiteral("meal_logged"), QVariantMap{{QStringLiteral("calories"), 420}});
        client.track(QStringLiteral("session_start"), std::nullopt);
        // No flush is called, so both events have to leave on the client's own trigger, together
        // in one request.
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->requestCount(), std::size_t(1), WaitCeiling::kMs);

        const nlohmann::json body = m_peer->requests()[0].jsonBody();
        QCOMPARE(body.at("api_key").get<std::string>(), std::string("secret-amp-key"));
        const auto& events = body.at("events");
        QCOMPARE(events.size(), std::size_t(2));
        QCOMPARE(events[0].at("event_type").get<std::string>(), std::string("meal_logged"));
        QCOMPARE(events[0].at("user_id").get<std::string>(), std::string("device-12345"));
        QCOMPARE(events[0].at("device_id").get<std::string>(), std::string("device-12345"));
        QCOMPARE(events[0].at("time").get<qint64>(), qint64(1700000000123));
        QCOMPARE(events[0].at("event_properties").at("calories").get<int>(), 420);
        // An event tracked without properties leaves the key out altogether; it does not send null
        // or an empty object.
        QVERIFY(!events[1].contains("event_properties"));
        // Every event needs an id of its own, as the service uses it to recognise duplicates;
        // equal ids would make one of the two events disappear.
        QVERIFY(events[0].at("insert_id").get<std::string>() != events[1].at("insert_id").get<std::string>());
        QVERIFY(noSecretPrinted());
    }

    void productAnalyticsRefusesPlainHttp()
    {
        AmplitudeHttpClient client(m_network.get(), AmplitudeClientConfiguration{},
                                   QUrl(QStringLiteral("http://example.com")));
        client.track(QStringLiteral("x"), std::nullopt);
        // For a refused address no uploader is created at all, so the tracked event has nowhere to
        // go. The line is printed once, and track() can still be called without harm.
        QVERIFY(client.uploader() == nullptr);
        QCOMPARE(m_console.lines(), QStringList{QStringLiteral(
                                        "[Amplitude client] Events are not sent: the upload address is not https")});
    }

    void attributionEventRequestShape()
    {
        m_peer->on("POST", "/inappevent/id123456789", PeerReply::empty(200));
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
        AppsflyerHttpClient client(m_network.get(), m_peer->url(""), [at] { return at; });
        client.logEvent(QStringLiteral("af_early"), std::nullopt); // no keys yet: not sent
        client.setDevKey(QStringLiteral("secret-dev-key"));
        client.setAppleAppID(QStringLiteral("id123456789"));
        client.setCustomerUserID(QStringLiteral("device-1"));
        client.logEvent(QStringLiteral("af_login"),
                        QVariantMap{{QStringLiteral("af_method"), QStringLiteral("email")}});
        client.logEvent(QStringLiteral("af_meal"), std::nullopt);
        // Each event is a request of its own here, unlike the batches of the other two clients.
        // The early event is dropped and not kept for later, so the first request is af_login.
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->requestCount(), std::size_t(2), WaitCeiling::kMs);

        const RecordedRequest first = m_peer->requests()[0];
        QCOMPARE(first.header("authentication"), std::optional<std::string>("secret-dev-key"));
        const nlohmann::json body = first.jsonBody();
        QCOMPARE(body.at("eventName").get<std::string>(), std::string("af_login"));
        QCOMPARE(body.at("appsflyer_id").get<std::string>(), std::string("device-1"));
        QCOMPARE(body.at("customer_user_id").get<std::string>(), std::string("device-1"));
        QCOMPARE(body.at("eventValue").at("af_method").get<std::string>(), std::string("email"));
        // 1700000000123 ms after the epoch, written in UTC with the milliseconds kept. Formatting
        // in local time would fail on machines in other zones.
        QCOMPARE(body.at("eventTime").get<std::string>(), std::string("2023-11-14 22:13:20.123"));
        // One line for the event that came too early, and none once both keys are known.
        QCOMPARE(m_console.lines(),
                 QStringList{QStringLiteral("[AppsFlyer client] Events are not sent: no dev key or app id")});
    }

    void monitoringSendsOnlySampledSessions_data()
    {
        QTest::addColumn<double>("draw");
        QTest::addColumn<bool>("sent");
        // The draw is compared with the session rate of 5 below, and it must be strictly smaller:
        // 4.9 is sent, 5.0 is not.
        QTest::newRow("inside the rate") << 4.9 << true;
        QTest::newRow("outside the rate") << 5.0 << false;
    }
    void monitoringSendsOnlySampledSessions()
    {
        QFETCH(double, draw);
        QFETCH(bool, sent);
        m_peer->on("POST", "/api/v2/logs", PeerReply::empty(202));
        DatadogLogsClient client(m_network.get(), m_peer->url(""), [draw] { return draw; });
        client.setUserInfo(QStringLiteral("device-1"), std::nullopt, std::nullopt, {}); // before start: nothing
        client.initialize(MonitoringConfiguration{QStringLiteral("secret-client-token"), QStringLiteral("prod"),
                                                  QStringLiteral("eu1"), true});
        RumConfiguration rum;
        rum.applicationId = QStringLiteral("app-1");
        rum.sessionSampleRate = 5;
        client.enableRum(rum);
        client.setUserInfo(QStringLiteral("device-1"), std::nullopt, std::nullopt, {});
        if (!sent) {
            // A session outside the sample gets no uploader, so neither the session start nor the
            // user can be sent. There is nothing to flush, and the test ends here.
            QVERIFY(client.uploader() == nullptr);
            return;
        }
        client.uploader()->flush();
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->requestCount(), std::size_t(1), WaitCeiling::kMs);
        const RecordedRequest request = m_peer->requests()[0];
        QCOMPARE(request.header("DD-API-KEY"), std::optional<std::string>("secret-client-token"));
        const nlohmann::json body = request.jsonBody();
        // One entry for enableRum() and one for the setUserInfo() after it. The call made before
        // initialize() adds no entry, or there would be three.
        QCOMPARE(body.size(), std::size_t(2));
        QCOMPARE(body[0].at("message").get<std::string>(), std::string("RUM session started"));
        QCOMPARE(body[0].at("application_id").get<std::string>(), std::string("app-1"));
        QCOMPARE(body[0].at("usr").at("id").get<std::string>(), std::string("device-1"));
        QCOMPARE(body[1].at("message").get<std::string>(), std::string("RUM user set"));
        QVERIFY(noSecretPrinted());
    }

    // The development peer's fake of the three interfaces takes what the clients send.
    void theIngestionPeerAcceptsEveryClientsUploads()
    {
        // Registers its handlers on this test's peer, so the clients' paths count as expected when
        // cleanup() checks.
        FakeIngestionPeer ingestion(*m_peer);
        AmplitudeHttpClient amplitude(
            m_network.get(), AmplitudeClientConfiguration{QStringLiteral("k"), AmplitudeServerZone::US, 2, 30000, true},
            m_peer->url(""));
        amplitude.setDeviceId(QStringLiteral("device-12345"));
        amplitude.track(QStringLiteral("a"), std::nullopt);
        amplitude.track(QStringLiteral("b"), QVariantMap{{QStringLiteral("x"), 1}});
        AppsflyerHttpClient attribution(m_network.get(), m_peer->url(""));
        attribution.setDevKey(QStringLiteral("dev"));
        attribution.setAppleAppID(QStringLiteral("id1"));
        attribution.logEvent(QStringLiteral("af_login"), std::nullopt);
        // A draw of 0.0 lies below the rate of 5, so the session is always sampled and the
        // uploader used below exists.
        DatadogLogsClient monitoring(m_network.get(), m_peer->url(""), [] { return 0.0; });
        monitoring.initialize(
            MonitoringConfiguration{QStringLiteral("t"), QStringLiteral("prod"), QStringLiteral("eu1"), true});
        RumConfiguration rum;
        rum.applicationId = QStringLiteral("app");
        rum.sessionSampleRate = 5;
        monitoring.enableRum(rum);
        monitoring.uploader()->flush();

        // Counts items, not requests: the two product events may share one upload. Monitoring has
        // one entry, the session start, because no user is set here.
        const std::map<std::string, std::size_t> expected{{FakeIngestionPeer::productAnalytics, 2},
                                                          {FakeIngestionPeer::attribution, 1},
                                                          {FakeIngestionPeer::monitoring, 1}};
        QTRY_VERIFY_WITH_TIMEOUT(ingestion.accepted() == expected, WaitCeiling::kMs);
        QVERIFY(ingestion.rejections().empty());
    }

    void monitoringIntakeOfTheEuropeanSite()
    {
        QCOMPARE(DatadogLogsClient::intakeForSite(QStringLiteral("eu1")),
                 QUrl(QStringLiteral("https://http-intake.logs.datadoghq.eu")));
        QCOMPARE(AmplitudeHttpClient::baseUrlForZone(AmplitudeServerZone::EU),
                 QUrl(QStringLiteral("https://api.eu.amplitude.com")));
        QCOMPARE(AmplitudeHttpClient::baseUrlForZone(AmplitudeServerZone::US),
                 QUrl(QStringLiteral("https://api2.amplitude.com")));
    }
};

// Timers and network replies need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(IngestionUploaderTest)
#include "tst_ingestion_uploader.moc"
