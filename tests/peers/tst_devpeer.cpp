// The platewise-devpeer program: it reports its port through the port file, serves the fake backend and Vantor's
// configuration, counts the adapters' uploads, logs one line per request without queries or tokens, and exits
// cleanly on SIGINT and SIGTERM.

#include "DevPeerProcess.h"

#include <httplib.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestDevPeer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void servesUntilSignalled_data();
    void servesUntilSignalled();
    void servesVantorConfigurationAndCountsUploads();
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

QTEST_GUILESS_MAIN(TestDevPeer)
#include "tst_devpeer.moc"
