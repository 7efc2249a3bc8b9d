// Which service addresses may be used: https anywhere, plain http only on this machine.

#include "ServiceUrl.h"

#include <QTest>

// Passes a table of addresses to usesSecureOrLoopbackScheme and compares the verdicts;
// scheme_data() fills the rows and Qt Test then runs scheme() once for each of them.
class TestServiceUrl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scheme_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << QStringLiteral("https://api.example.com") << true;
        QTest::newRow("HTTPS upper case") << QStringLiteral("HTTPS://api.example.com") << true;
        QTest::newRow("http far away") << QStringLiteral("http://api.example.com") << false;
        QTest::newRow("http on 127.0.0.1") << QStringLiteral("http://127.0.0.1:8080") << true;
        QTest::newRow("http on another loopback address") << QStringLiteral("http://127.0.0.2") << true;
        QTest::newRow("http on ::1") << QStringLiteral("http://[::1]:9000") << true;
        // Host names do not depend on case, so mixed case must still count as this machine.
        QTest::newRow("http on localhost") << QStringLiteral("http://LocalHost") << true;
        QTest::newRow("http on a private network") << QStringLiteral("http://192.168.1.10") << false;
        // The host is compared as a whole; a search for the text localhost inside the name would
        // let this one through.
        QTest::newRow("http on a name ending in localhost") << QStringLiteral("http://evil-localhost.example") << false;
        QTest::newRow("ftp on loopback") << QStringLiteral("ftp://127.0.0.1") << false;
        // The host is loopback, yet a missing scheme is refused and not read as http.
        QTest::newRow("no scheme") << QStringLiteral("//127.0.0.1") << false;
    }

    void scheme()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(usesSecureOrLoopbackScheme(QUrl(url)), allowed);
    }
};

QTEST_GUILESS_MAIN(TestServiceUrl)
#include "tst_service_url.moc"
