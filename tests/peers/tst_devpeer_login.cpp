// Signing in against platewise-devpeer the way the app does: the hosted login on the development peer's port
// issues the demo user's access token, which the fake backend on the same port accepts.

#include "CapturingConsole.h"
#include "DevPeerProcess.h"
#include "FakeClock.h"
#include "JwtClaims.h"
#include "WaitCeiling.h"
#include "WebLogin.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

class TestDevPeerLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signsInAsTheDemoUser();
};

void TestDevPeerLogin::signsInAsTheDemoUser()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Declared after the temporary directory, so it is destroyed first and the directory is still
    // there until then.
    DevPeerProcess devpeer(QDir(dir.path()));
    const std::optional<int> port = devpeer.waitForPort();
    QVERIFY2(port, devpeer.process().readAllStandardError().constData());
    const QString origin = u"http://127.0.0.1:%1"_s.arg(*port);

    QNetworkAccessManager network;
    QNetworkAccessManager browser;
    FakeClock clock;
    CapturingConsole console;
    // Stands in for the system browser: it fetches the login page address and follows the
    // redirects, with no page shown. It returns true as soon as the request is under way, and the
    // reply deletes itself once finished. Its own network manager keeps the browser's cookies
    // apart from the app's.
    const UrlOpenFunction openInBrowser = [&browser](const QUrl& url) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = browser.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        return true;
    };
    // The client id is the one devpeer_main.cpp gives its FakeLoginProvider.
    OAuthWebLogin login(WebLoginConfig::fromValues(origin, u"platewise-dev"_s), network, clock, console, openInBrowser);

    std::optional<WebLoginResult> result;
    login.start([&](const WebLoginResult& r) { result = r; });
    // Keeps the event loop running while it waits; without that neither the browser's request nor
    // the login's own network traffic could progress.
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), WaitCeiling::kMs);
    QVERIFY2(result->succeeded(), qPrintable(result->error.describe()));
    const std::optional<JwtClaims> claims = JwtClaims::decode(result->credentials->idToken);
    QVERIFY(claims);
    QCOMPARE(claims->text(u"sub"_s), std::optional(u"demo|user"_s));
    QCOMPARE(claims->text(u"email"_s), std::optional(u"demo@platewise.local"_s));
    // The claim must be absent: an empty string would not equal std::nullopt.
    QCOMPARE(claims->text(u"picture"_s), std::nullopt);

    // The backend on the same port takes the token as the demo user's.
    QNetworkRequest registration(QUrl(origin + u"/user"_s));
    registration.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    registration.setRawHeader("Authorization", "Bearer " + result->credentials->accessToken.toUtf8());
    std::unique_ptr<QNetworkReply> reply(network.post(
        registration,
        R"({"userID":"demo|user","email":"demo@platewise.local","ios_device_token":"","timezone":"UTC"})"));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), WaitCeiling::kMs);
    // When no HTTP response arrived the attribute is invalid and toInt() gives 0, so a failed
    // connection falls outside the accepted range too.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QVERIFY2(status >= 200 && status < 300, qPrintable(QString::number(status)));

    // The outer optional stays empty until the callback has run; the inner one holds the error, if
    // there was one. So the wait looks at the outer level, and success is an outer value with an
    // empty inner one.
    std::optional<std::optional<WebLoginError>> cleared;
    login.clearSession([&](const std::optional<WebLoginError>& error) { cleared = error; });
    QTRY_VERIFY_WITH_TIMEOUT(cleared.has_value(), WaitCeiling::kMs);
    QVERIFY(!cleared->has_value());

    // The log is read only after the peer has been stopped, so the lines for the whole exchange,
    // logout included, can be checked together.
    QVERIFY(devpeer.stop(SIGTERM));
    const QByteArray log = devpeer.process().readAllStandardError();
    QVERIFY2(log.contains("GET /authorize 302\n") && log.contains("POST /oauth/token 200\n") &&
                 log.contains("GET /v2/logout 302\n"),
             log.constData());
    QVERIFY2(!log.contains(result->credentials->accessToken.toUtf8()), log.constData());
}

// Runs the test on a QCoreApplication, which provides the event loop that the network classes need
// without requiring a display.
QTEST_GUILESS_MAIN(TestDevPeerLogin)
#include "tst_devpeer_login.moc"
