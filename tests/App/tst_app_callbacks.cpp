// The application callbacks after launch: the device token (saved, then reported to the fake backend; only a 2xx
// reply counts), foreground notifications, opened URLs and attribution deep links.

#include "ApiSession.h"
#include "AppCallbacks.h"
#include "CapturingConsole.h"
#include "FakeAppBundle.h"
#include "FakeBackend.h"
#include "FakeBackendDeviceRoutes.h"
#include "FakePushRegistration.h"
#include "FakeSocialSdk.h"
#include "MemoryKeyValueStore.h"
#include "MemorySecureStore.h"
#include "NetworkIdle.h"
#include "NotificationCenter.h"
#include "RecordingProductAnalytics.h"
#include "WaitCeiling.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;

namespace {

const FakeUser kAlice{"uuid-alice", "auth0|alice", "alice@example.com", "token-alice"};
// Console lines are compared as exact text, so a change of wording in the callbacks must be
// repeated here.
const QString kSavedLine = QStringLiteral("Device token saved to UserDefaults");
const QString kSuccessLine = QStringLiteral("Successfully sent device token");

// Members are built in declaration order and destroyed in reverse. The session is given the bundle
// and the console, and the callbacks are given nearly everything above them, so both must stay
// below what they use.
struct Rig
{
    FakeBackend backend;
    std::shared_ptr<FakeDeviceTokenState> tokens = installDeviceTokenRoutes(backend);
    FakeAppBundle bundle;
    MemorySecureStore keychain;
    MemoryKeyValueStore defaults;
    CapturingConsole console;
    FakeSocialSdk social;
    RecordingProductAnalytics analytics;
    FakePushRegistration push;
    ApiSession api{bundle, console};
    // The push source goes in by pointer and may be null, as openUrl() shows; here it is set so
    // that deliver() and fail() reach these callbacks.
    AppCallbacks callbacks{{api, defaults, console, social, analytics, &push}};

    Rig()
    {
        // This runs after the session and the callbacks exist, and several tests replace API_URL
        // later still, so the address has to be read when a token is sent and not at construction.
        backend.addUser(kAlice);
        bundle.set(QStringLiteral("API_URL"), backend.peer().baseUrlString());
    }

    // Sends the token and waits for the request to end; returns whether it was accepted.
    bool sendAndWait(const QString& token)
    {
        // The spy is attached before the send so that the signal cannot be missed. It must be
        // emitted from the event loop: wait() counts only emissions that arrive while it is
        // waiting.
        QSignalSpy finished(&callbacks, &AppCallbacks::deviceTokenReportFinished);
        callbacks.sendDeviceToken(token);
        if (!finished.wait(WaitCeiling::kMs)) {
            // False also means a rejected report, so the warning is what tells a request that
            // never ended from one that was refused.
            qWarning("the device-token request never ended");
            return false;
        }
        return finished.first().first().toBool();
    }
};

} // namespace

// Qt Test runs the slots in declaration order and feeds each one the rows of the slot with the
// same name plus "_data".
class TestAppCallbacks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hexString_data();
    void hexString();
    void deliveredTokenIsSavedAndReported();
    void signedInReportCarriesBearer();
    void replies_data();
    void replies();
    void timeoutIsAFailure();
    void withoutUsableUrlOnlySaves_data();
    void withoutUsableUrlOnlySaves();
    void registrationFailure();
    void foregroundNotification();
    void openUrl_data();
    void openUrl();
    void deepLink_data();
    void deepLink();
    void deepLinkFromAnotherThread();
};

void TestAppCallbacks::hexString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Byte 0x0a must give two digits, "0a" and not "a", or the text would lose its fixed two
    // characters per byte.
    QTest::newRow("leading zero, lower case") << QByteArray::fromHex("0aff") << QStringLiteral("0aff");
    QTest::newRow("empty") << QByteArray() << QString();
    // 0xAB is negative where char is signed; a conversion that widened it with its sign would give
    // more than the two digits "ab".
    QTest::newRow("32 bytes") << QByteArray(32, char(0xAB)) << QStringLiteral("ab").repeated(32);
}

void TestAppCallbacks::hexString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(AppCallbacks::deviceTokenHexString(bytes), text);
}

void TestAppCallbacks::deliveredTokenIsSavedAndReported()
{
    Rig rig;
    QSignalSpy finished(&rig.callbacks, &AppCallbacks::deviceTokenReportFinished);
    QByteArray token(32, '\0');
    for (int i = 0; i < token.size(); ++i) {
        // The bytes run 0, 8, 16 up to 31 * 8 = 248, so they fit in one byte and cover values on
        // both sides of 128. The hex text starts "000810" and ends "f8".
        token[i] = char(i * 8);
    }
    rig.push.deliver(token);
    const QString hex = AppCallbacks::deviceTokenHexString(token);
    // 32 bytes at two digits each.
    QCOMPARE(hex.size(), 64);
    // Saved before anything is sent.
    QCOMPARE(rig.defaults.value(QStringLiteral("DeviceToken")), QVariant(hex));
    // No event loop has run since the delivery, so these two lines must have been printed inside
    // deliver() itself, in this order.
    QCOMPARE(rig.console.lines().mid(0, 2),
             (QStringList{QStringLiteral("Sending device token of unregistered token to the server"), kSavedLine}));

    QVERIFY(finished.wait(WaitCeiling::kMs));
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(rig.console.lines().last(), kSuccessLine);
    const auto reports = rig.tokens->reports();
    QCOMPARE(reports.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(reports.front().token), hex);
    QCOMPARE(reports.front().appBundle, std::string("Tessaro.platewise"));
    // No session was set on this rig, so the report has to go out without a signed-in user.
    QVERIFY(!reports.front().signedIn);

    const RecordedRequest request = rig.backend.peer().requests().front();
    QCOMPARE(request.method, std::string("POST"));
    // The raw query is compared, which fixes the order of the two parameters as well as their
    // values.
    QCOMPARE(request.rawQuery, "device_token=" + hex.toStdString() + "&app_bundle=Tessaro.platewise");
    QCOMPARE(request.headerCount("X-App-Version"), std::size_t(1));
    QVERIFY(rig.backend.peer().describeUnexpected().empty());
}

void TestAppCallbacks::signedInReportCarriesBearer()
{
    Rig rig;
    // The session must be in place before the send for the token to be reported as that user's.
    rig.api.setSignedInSession(SignedInSession{QString::fromStdString(kAlice.accessToken), {}});
    QVERIFY(rig.sendAndWait(QStringLiteral("00ff")));
    QVERIFY(rig.tokens->reports().at(0).signedIn);
}

void TestAppCallbacks::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("line");

    QTest::newRow("200 with body") << 200 << QByteArray("{}") << true << kSuccessLine;
    // An empty reply is accepted as well: success depends on the status and not on a body.
    QTest::newRow("204 empty") << 204 << QByteArray() << true << kSuccessLine;
    // The expected line carries the status alone, so the reply's own detail text must not show up
    // in it.
    QTest::newRow("400 with body") << 400 << QByteArray("{\"detail\":\"bad\"}") << false
                                   << QStringLiteral("Error creating post: the backend answered HTTP 400");
    QTest::newRow("500 with body") << 500 << QByteArray("oops") << false
                                   << QStringLiteral("Error creating post: the backend answered HTTP 500");
}

void TestAppCallbacks::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, accepted);
    QFETCH(QString, line);

    Rig rig;
    LoopbackPeer peer;
    peer.on("POST", "/device_token", PeerReply::text(status, body.toStdString()));
    // Points the rig away from its own backend to a peer that gives this row's reply.
    rig.bundle.set(QStringLiteral("API_URL"), peer.baseUrlString());
    QCOMPARE(rig.sendAndWait(QStringLiteral("abcd")), accepted);
    QCOMPARE(rig.console.lines().last(), line);
    // Counting over all lines catches a success line printed before the error, which a look at the
    // last line would miss.
    QCOMPARE(rig.console.lines().count(kSuccessLine), accepted ? 1 : 0);
}

void TestAppCallbacks::timeoutIsAFailure()
{
    Rig rig;
    LoopbackPeer peer;
    peer.on("POST", "/device_token", PeerReply::noAnswer());
    rig.bundle.set(QStringLiteral("API_URL"), peer.baseUrlString());
    // Pins the default of one minute before the next line shortens it to 300 ms to keep the test
    // quick.
    QCOMPARE(AppCallbacks::kDeviceTokenTimeout, std::chrono::milliseconds(60s));
    rig.callbacks.setDeviceTokenTimeout(300ms);
    QVERIFY(!rig.sendAndWait(QStringLiteral("abcd")));
    // Only the prefix is compared, since the rest is the wording of the network error.
    QVERIFY(rig.console.lines().last().startsWith(QStringLiteral("Error creating post: ")));
}

void TestAppCallbacks::withoutUsableUrlOnlySaves_data()
{
    QTest::addColumn<QVariant>("apiUrl");
    QTest::addColumn<QString>("line");
    // An invalid QVariant stands for no entry at all; the test then removes the key that the rig
    // had set.
    QTest::newRow("missing") << QVariant() << QStringLiteral("API_URL is not set in the scheme environment variables");
    QTest::newRow("not text") << QVariant(42)
                              << QStringLiteral("API_URL is not set in the scheme environment variables");
    // This value is text, so it passes the first check and fails as an address, hence the
    // different line.
    QTest::newRow("no host") << QVariant(QStringLiteral("not a url")) << QStringLiteral("Invalid URL");
}

void TestAppCallbacks::withoutUsableUrlOnlySaves()
{
    QFETCH(QVariant, apiUrl);
    QFETCH(QString, line);
    Rig rig;
    if (apiUrl.isValid()) {
        rig.bundle.set(QStringLiteral("API_URL"), apiUrl);
    } else {
        rig.bundle.remove(QStringLiteral("API_URL"));
    }
    // A spy of its own instead of sendAndWait(), because no finished signal is expected and that
    // helper would wait for its full ceiling.
    QSignalSpy finished(&rig.callbacks, &AppCallbacks::deviceTokenReportFinished);
    rig.callbacks.sendDeviceToken(QStringLiteral("beef"));
    QCOMPARE(rig.defaults.value(QStringLiteral("DeviceToken")), QVariant(QStringLiteral("beef")));
    QCOMPARE(rig.console.lines().last(), line);
    // Lets any request that did start run its course, so that the two zero counts below mean
    // nothing was sent and not that it was too early to see.
    QVERIFY(waitForNetworkIdle(rig.api.network()));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(rig.backend.peer().requestCount(), std::size_t(0));
}

void TestAppCallbacks::registrationFailure()
{
    Rig rig;
    rig.push.fail(QStringLiteral("no push service"));
    QCOMPARE(rig.console.lines(),
             QStringList{QStringLiteral("Failed to register for remote notifications: no push service")});
    // A failed registration must leave no token behind.
    QVERIFY(!rig.defaults.contains(QStringLiteral("DeviceToken")));
}

void TestAppCallbacks::foregroundNotification()
{
    Rig rig;
    const NotificationPresentationOptions options = rig.callbacks.willPresentNotification({});
    QCOMPARE(options, NotificationPresentationOption::Banner | NotificationPresentationOption::List |
                          NotificationPresentationOption::Sound);
    QVERIFY(!options.testFlag(NotificationPresentationOption::Badge));
    QCOMPARE(rig.console.lines(), QStringList{QStringLiteral("Notification was in foreground.")});
}

void TestAppCallbacks::openUrl_data()
{
    QTest::addColumn<QVariantMap>("options");
    QTest::addColumn<bool>("handled");
    // The rows mix true and false answers so that a fixed return value from openUrl() would fail.
    QTest::newRow("empty options") << QVariantMap() << true;
    QTest::newRow("source and annotation")
        << QVariantMap{{QStringLiteral("sourceApplication"), QStringLiteral("com.example.browser")},
                       {QStringLiteral("annotation"), 7},
                       {QStringLiteral("other"), true}}
        << false;
    // A source that is not text is left out of what the SDK gets, yet the URL is still passed on.
    QTest::newRow("source not text") << QVariantMap{{QStringLiteral("sourceApplication"), 12}} << true;
}

void TestAppCallbacks::openUrl()
{
    QFETCH(QVariantMap, options);
    QFETCH(bool, handled);

    // A social SDK that keeps the options it was given.
    struct OptionsSdk final : SocialSdk
    {
        QVariantMap received;
        bool answer = false;
        void setAutoLogAppEventsEnabled(bool) override {}
        void setAdvertiserIdCollectionEnabled(bool) override {}
        void applicationDidFinishLaunching(const QVariantMap&) override {}
        bool openUrl(const QUrl&, const QVariantMap& options) override
        {
            received = options;
            return answer;
        }
    } sdk;
    sdk.answer = handled;

    Rig rig;
    // A second set of callbacks over the same rig, with the local SDK in place of the rig's and no
    // push source.
    AppCallbacks callbacks{{rig.api, rig.defaults, rig.console, sdk, rig.analytics, nullptr}};
    QCOMPARE(callbacks.openUrl(QUrl(QStringLiteral("fb123://authorize")), options), handled);

    // Rebuilds the filtered options: the source is kept only as text, the annotation with whatever
    // type it has, and other keys are dropped. The second row becomes the browser name and 7
    // without "other"; the source 12 gives an empty map.
    QVariantMap expected;
    if (options.value(QStringLiteral("sourceApplication")).typeId() == QMetaType::QString) {
        expected.insert(QStringLiteral("sourceApplication"), options.value(QStringLiteral("sourceApplication")));
    }
    if (options.contains(QStringLiteral("annotation"))) {
        expected.insert(QStringLiteral("annotation"), options.value(QStringLiteral("annotation")));
    }
    QCOMPARE(sdk.received, expected);

    // The rig's own callbacks are called without options here, which checks the default argument
    // and that the URL reaches the SDK once.
    rig.social.setHandlesUrls(true);
    QVERIFY(rig.callbacks.openUrl(QUrl(QStringLiteral("fb123://x"))));
    QCOMPARE(rig.social.calls(), QStringList{QStringLiteral("openUrl fb123://x")});
}

void TestAppCallbacks::deepLink_data()
{
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<QString>("sub2");
    QTest::newRow("text") << QVariantMap{{QStringLiteral("deep_link_sub2"), QStringLiteral("spring")}}
                          << QStringLiteral("spring");
    QTest::newRow("missing") << QVariantMap{} << QString();
    // The number 5 is not turned into "5": a value that is not text counts as missing.
    QTest::newRow("number") << QVariantMap{{QStringLiteral("deep_link_sub2"), 5}} << QString();
}

void TestAppCallbacks::deepLink()
{
    QFETCH(QVariantMap, parameters);
    QFETCH(QString, sub2);
    Rig rig;
    rig.callbacks.didReceiveDynamicLink(std::make_shared<VTRDynamicLinkParams>(
        QStringLiteral("platewise://plan"), std::nullopt, true, std::nullopt, parameters));

    const auto captures = rig.analytics.captures();
    QCOMPARE(captures.size(), 1);
    QCOMPARE(captures.first().event, QStringLiteral("[Platewise] deep link"));
    // The deep_link_sub2 key is expected in every row, with an empty string when the link brought
    // no text for it.
    QCOMPARE(captures.first().properties,
             (QVariantMap{{QStringLiteral("deep_link_value"), QStringLiteral("platewise://plan")},
                          {QStringLiteral("deep_link_sub2"), sub2}}));
    // Not set up: the client drops it.
    QVERIFY(!captures.first().sent);
    QCOMPARE(rig.console.lines(), QStringList{QStringLiteral("Deep link received: platewise://plan, deferred: true")});
}

void TestAppCallbacks::deepLinkFromAnotherThread()
{
    Rig rig;
    // The lambda holds the rig by reference, so the thread must have ended before the rig goes out
    // of scope.
    QThread* thread = QThread::create([&rig] {
        rig.callbacks.didReceiveDynamicLink(std::make_shared<VTRDynamicLinkParams>(QStringLiteral("x"), std::nullopt,
                                                                                   false, std::nullopt, QVariantMap{}));
    });
    thread->start();
    // wait() blocks this thread without running its event loop, so a queued call cannot be handled
    // before the zero check below. It also has to come before the delete, since destroying a
    // running QThread aborts the program.
    QVERIFY(thread->wait(5000));
    delete thread;
    // Queued to the main thread: nothing yet, then exactly one capture.
    QCOMPARE(rig.analytics.captures().size(), 0);
    // The retrying compare runs the event loop, which is what lets the queued call through.
    QTRY_COMPARE_WITH_TIMEOUT(rig.analytics.captures().size(), 1, WaitCeiling::kMs);
}

// The guiless main supplies a QCoreApplication, enough for the event loop, network and queued
// calls used here without a display.
QTEST_GUILESS_MAIN(TestAppCallbacks)
#include "tst_app_callbacks.moc"
