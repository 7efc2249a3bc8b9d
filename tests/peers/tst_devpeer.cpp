// The platewise-devpeer program: it reports its port through the port file, serves the fake backend and Vantor's
// configuration, counts the adapters' uploads and the person's streak, logs one line per request without queries
// or tokens, and exits cleanly on SIGINT and SIGTERM.

#include "DevPeerProcess.h"
#include "FakeBackendMealRoutes.h"
#include "UserRecords.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <set>
#include <sstream>

using namespace std::chrono;

namespace {

const httplib::Headers kDemo{{"Authorization", "Bearer demo-access-token"}};

// The streak of the demo person's profile as the app reads it; -1 when the fetch or the app's decoding fails.
qint64 profileStreak(httplib::Client& client)
{
    const auto reply =
        client.Get("/user_info/v2",
                   {{"user_id", "demo|user"}, {"email", "demo@platewise.local"}, {"timezone", "Europe/Berlin"}}, kDemo);
    if (!reply || reply->status != 200) {
        return -1;
    }
    const Decoded<UserResponse> decoded = UserResponse::parse(QByteArray::fromStdString(reply->body));
    if (!decoded) {
        qWarning("%s", qPrintable(decoded.error().toString()));
        return -1;
    }
    return decoded.value().user_info.streak.value_or(-1);
}

// Logs a typed meal as the demo person; the streak on the reply's meal line, or -1 without one.
qint64 logMeal(httplib::Client& client, const std::string& text)
{
    const nlohmann::json body{{"user_uuid", "demo-uuid"}, {"input_text", text}};
    const auto reply = client.Post("/meal", kDemo, body.dump(), "application/json");
    if (!reply || reply->status != 200) {
        return -1;
    }
    std::istringstream lines(reply->body);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json chunk = nlohmann::json::parse(line, nullptr, false);
        if (chunk.is_object() && chunk.contains("meal")) {
            return chunk.value("streak", qint64(-1));
        }
    }
    return -1;
}

} // namespace

class TestDevPeer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void servesUntilSignalled_data();
    void servesUntilSignalled();
    void servesVantorConfigurationAndCountsUploads();
    void profileCarriesTheStreakOfTheMealLines();
    void streakCountsDaysInARow_data();
    void streakCountsDaysInARow();
};

void TestDevPeer::servesUntilSignalled_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestDevPeer::servesUntilSignalled()
{
    QFETCH(int, signal);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DevPeerProcess devpeer(QDir(dir.path()));
    const std::optional<int> port = devpeer.waitForPort();
    QVERIFY2(port, devpeer.process().readAllStandardError().constData());

    httplib::Client client("127.0.0.1", *port);
    const auto health = client.Get("/health?probe=query-secret", {{"Authorization", "Bearer demo-access-token"}});
    QVERIFY(health);
    QCOMPARE(health->status, 200);
    const auto missing = client.Get("/no-such-route");
    QVERIFY(missing);
    QCOMPARE(missing->status, 404);
    // The product database for barcode lookups answers beside the backend.
    const auto product = client.Get("/api/v0/product/4006381333931.json");
    QVERIFY(product);
    QCOMPARE(product->status, 200);
    QVERIFY2(product->body.find("\"Oat Drink\"") != std::string::npos, product->body.c_str());

    QVERIFY(devpeer.stop(signal));
    QCOMPARE(devpeer.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(devpeer.process().exitCode(), 0);

    const QByteArray log = devpeer.process().readAllStandardError();
    QVERIFY2(log.contains("GET /health 200\n"), log.constData());
    QVERIFY2(log.contains("GET /no-such-route 404\n"), log.constData());
    QVERIFY2(!log.contains("query-secret") && !log.contains("demo-access-token"), log.constData());
}

void TestDevPeer::servesVantorConfigurationAndCountsUploads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString keyFile = dir.filePath(QStringLiteral("vantor-key"));
    DevPeerProcess devpeer(QDir(dir.path()), {QStringLiteral("--vantor-key-file"), keyFile});
    const std::optional<int> port = devpeer.waitForPort();
    QVERIFY2(port, devpeer.process().readAllStandardError().constData());
    // The key file is written before the port file.
    QFile keys(keyFile);
    QVERIFY(keys.open(QIODevice::ReadOnly));
    QVERIFY(QByteArray::fromBase64(keys.readAll().trimmed()).size() >= 32);

    httplib::Client client("127.0.0.1", *port);
    const auto config = client.Get("/api/public/config?bundle_id=Tessaro.platewise");
    QVERIFY(config);
    QCOMPARE(config->status, 200);
    const auto upload = client.Post("/2/httpapi", R"({"api_key":"k","events":[{"event_type":"a"},{"event_type":"b"}]})",
                                    "application/json");
    QVERIFY(upload);
    QCOMPARE(upload->status, 200);
    const auto refused = client.Post("/2/httpapi", R"({"events":[]})", "application/json");
    QVERIFY(refused);
    QCOMPARE(refused->status, 400);
    // The app's own product-analytics client, which scripts/run points at the peer.
    const auto capture = client.Post(
        "/capture/", R"({"api_key":"dev_k","batch":[{"event":"app_opened","distinct_id":"d","properties":{}}]})",
        "application/json");
    QVERIFY(capture);
    QCOMPARE(capture->status, 200);

    QVERIFY(devpeer.stop(SIGTERM));
    const QByteArray log = devpeer.process().readAllStandardError();
    QVERIFY2(log.contains("platewise-devpeer: product analytics upload, 2 items (2 so far)\n"), log.constData());
    QVERIFY2(log.contains("platewise-devpeer: app analytics upload, 1 items (1 so far)\n"), log.constData());
}

// A first meal starts the streak at 1 on its line and in the profile, which said 0 before; a second meal the same
// day leaves both at 1.
void TestDevPeer::profileCarriesTheStreakOfTheMealLines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DevPeerProcess devpeer{QDir(dir.path())};
    const std::optional<int> port = devpeer.waitForPort();
    QVERIFY2(port, devpeer.process().readAllStandardError().constData());
    httplib::Client client("127.0.0.1", *port);

    QCOMPARE(profileStreak(client), 0);
    QCOMPARE(logMeal(client, "2 eggs and toast"), 1);
    QCOMPARE(profileStreak(client), 1);
    QCOMPARE(logMeal(client, "an apple"), 1);
    QCOMPARE(profileStreak(client), 1);
    QVERIFY(devpeer.stop(SIGTERM));
}

void TestDevPeer::streakCountsDaysInARow_data()
{
    QTest::addColumn<QList<int>>("logged"); // days before today on which food was logged (0: today)
    QTest::addColumn<int>("streak");

    QTest::newRow("nothing logged") << QList<int>{} << 0;
    QTest::newRow("today") << QList<int>{0} << 1;
    QTest::newRow("yesterday, today not over") << QList<int>{1} << 1;
    QTest::newRow("the day before yesterday") << QList<int>{2} << 0;
    QTest::newRow("three days up to today") << QList<int>{0, 1, 2} << 3;
    QTest::newRow("three days up to yesterday") << QList<int>{1, 2, 3} << 3;
    QTest::newRow("a day missed") << QList<int>{0, 1, 3, 4, 5} << 2;
}

void TestDevPeer::streakCountsDaysInARow()
{
    QFETCH(QList<int>, logged);
    const sys_days today = 2025y / March / 15;
    std::set<sys_days> days;
    for (const int before : logged) {
        days.insert(today - std::chrono::days(before));
    }
    QTEST(int(FakeMealState::streakOn(days, today)), "streak");
}

QTEST_GUILESS_MAIN(TestDevPeer)
#include "tst_devpeer.moc"
