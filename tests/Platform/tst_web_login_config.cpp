// Where the hosted login lives (the Info.plist settings and their rules) and the PKCE challenge.

#include "FakeAppBundle.h"
#include "WebLogin.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks which pairs of domain and client id make a WebLoginConfig, which addresses an accepted
// one yields, and the PKCE challenge for a known verifier. configFromValues() runs a table through
// fromValues(), and configFromBundle() fills a fake bundle one setting at a time.
class TestWebLoginConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void configFromValues_data();
    void configFromValues();
    void configFromBundle();
    void codeChallengeIsS256();
};

void TestWebLoginConfig::configFromValues_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("origin"); // empty: refused

    QTest::newRow("host name means https") << u"login.example.com"_s << u"abc"_s << u"https://login.example.com"_s;
    // The slash at the end does not count as a path and is dropped, so adding /oauth/token does
    // not double it.
    QTest::newRow("https origin with port")
        << u"https://login.example.com:8443/"_s << u"abc"_s << u"https://login.example.com:8443"_s;
    QTest::newRow("loopback http") << u"http://127.0.0.1:9000"_s << u"abc"_s << u"http://127.0.0.1:9000"_s;
    QTest::newRow("surrounding spaces") << u" login.example.com "_s << u" abc "_s << u"https://login.example.com"_s;
    QTest::newRow("plain http elsewhere") << u"http://login.example.com"_s << u"abc"_s << QString();
    QTest::newRow("other scheme") << u"ftp://login.example.com"_s << u"abc"_s << QString();
    QTest::newRow("with a path") << u"https://login.example.com/tenant"_s << u"abc"_s << QString();
    QTest::newRow("with a query") << u"login.example.com?x=1"_s << u"abc"_s << QString();
    QTest::newRow("with user info") << u"https://me@login.example.com"_s << u"abc"_s << QString();
    QTest::newRow("empty domain") << QString() << u"abc"_s << QString();
    // A client id of nothing but spaces is empty once trimmed.
    QTest::newRow("empty client id") << u"login.example.com"_s << u"  "_s << QString();
}

void TestWebLoginConfig::configFromValues()
{
    QFETCH(QString, domain);
    QFETCH(QString, clientId);
    QFETCH(QString, origin);

    QString error;
    const std::optional<WebLoginConfig> config = WebLoginConfig::fromValues(domain, clientId, &error);
    // A refused pair has to come with an error text as well, and there is no config to look into,
    // hence the early return.
    if (origin.isEmpty()) {
        QVERIFY(!config);
        QVERIFY(!error.isEmpty());
        return;
    }
    QVERIFY2(config, qPrintable(error));
    QCOMPARE(config->origin.toString(), origin);
    // The accepted rows share this id, one of them with spaces around it that must be gone.
    QCOMPARE(config->clientId, u"abc"_s);
    QCOMPARE(config->tokenUrl().toString(), origin + u"/oauth/token"_s);
}

void TestWebLoginConfig::configFromBundle()
{
    FakeAppBundle bundle;
    bundle.set(u"LoginDomain"_s, u"login.example.com"_s);
    QVERIFY(!WebLoginConfig::fromBundle(bundle));
    // A number is refused, not turned into the text 42. The domain is already there, so the client
    // id alone decides the outcome.
    bundle.set(u"LoginClientId"_s, 42);
    QVERIFY(!WebLoginConfig::fromBundle(bundle));
    bundle.set(u"LoginClientId"_s, u"abc"_s);
    const std::optional<WebLoginConfig> config = WebLoginConfig::fromBundle(bundle);
    QVERIFY(config);
    QCOMPARE(config->authorizeUrl().toString(), u"https://login.example.com/authorize"_s);
}

void TestWebLoginConfig::codeChallengeIsS256()
{
    // The worked example of RFC 7636, appendix B.
    QCOMPARE(OAuthWebLogin::codeChallenge(u"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"_s),
             u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_s);
}

QTEST_GUILESS_MAIN(TestWebLoginConfig)
#include "tst_web_login_config.moc"
