// The root navigation over the app as main() builds it: which login outcomes are reported, and whether the
// onboarding claims to have sent the person's answers to product analytics.

#include "AppRig.h"
#include "OnboardingRouter.h"
#include "RootNavigation.h"
#include "UserSettings.h"

#include <QTest>

namespace {

enum class Analytics
{
    NeverSetUp,
    SetUp,
    SetUpRefused,
    OptedOut,
};

bool linePrinted(const CapturingConsole& console, const QString& line)
{
    return console.lines().contains(line);
}

} // namespace

class TestRootNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loginOutcomeReported_data();
    void loginOutcomeReported();
    void savedAnswersReportedOnlyWhenAnalyticsRuns_data();
    void savedAnswersReportedOnlyWhenAnalyticsRuns();
    void onboardingPagesReachTheAppServices();
};

void TestRootNavigation::loginOutcomeReported_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("reported");
    // A login replaced by a newer tap is no failure of the person's; every other one is.
    QTest::newRow("superseded") << int(WebLoginError::Kind::Superseded) << false;
    QTest::newRow("cancelled") << int(WebLoginError::Kind::Cancelled) << true;
    QTest::newRow("provider error") << int(WebLoginError::Kind::Provider) << true;
}

void TestRootNavigation::loginOutcomeReported()
{
    QFETCH(int, kind);
    QFETCH(bool, reported);

    AppRig rig;
    RootNavigation navigation(rig.build().services());
    navigation.logIn();
    QVERIFY(rig.webLogin.fail(WebLoginError::Kind(kind)));
    const QString line = QStringLiteral("Login failed with: ") + WebLoginError::kindName(WebLoginError::Kind(kind));
    QCOMPARE(linePrinted(rig.console, line), reported);
    QVERIFY(!rig.app->services().userSettings.isLoggedIn());
}

void TestRootNavigation::savedAnswersReportedOnlyWhenAnalyticsRuns_data()
{
    QTest::addColumn<int>("analytics");
    QTest::addColumn<bool>("reported");
    QTest::newRow("set up") << int(Analytics::SetUp) << true;
    QTest::newRow("never set up") << int(Analytics::NeverSetUp) << false;
    QTest::newRow("set-up refused") << int(Analytics::SetUpRefused) << false;
    QTest::newRow("opted out") << int(Analytics::OptedOut) << false;
}

void TestRootNavigation::savedAnswersReportedOnlyWhenAnalyticsRuns()
{
    QFETCH(int, analytics);
    QFETCH(bool, reported);

    AppRig rig;
    ProductAnalyticsConfig config;
    config.projectKey = QStringLiteral("phc_") + QString(43, QLatin1Char('a'));
    config.host = QUrl(QStringLiteral("https://analytics.example.com"));
    switch (Analytics(analytics)) {
    case Analytics::SetUp:
        QVERIFY(rig.productAnalytics.setUp(config));
        break;
    case Analytics::SetUpRefused:
        config.projectKey = QStringLiteral("phc_short");
        QVERIFY(!rig.productAnalytics.setUp(config));
        break;
    case Analytics::OptedOut:
        QVERIFY(rig.productAnalytics.setUp(config));
        rig.productAnalytics.optOut();
        break;
    case Analytics::NeverSetUp:
        break;
    }
    RootNavigation navigation(rig.build().services());
    OnboardingRouter* router = navigation.onboardingRouter();
    QVERIFY(router);

    // The calculating-plan page stores the answers and sends them.
    router->setCurrentScreen(22);
    QVERIFY(rig.defaults.value(QStringLiteral("UserOnboardingData")).isValid());
    QCOMPARE(linePrinted(rig.console, QStringLiteral("User data sent to product analytics")), reported);
    int profilesSent = 0;
    for (const RecordingProductAnalytics::Capture& capture : rig.productAnalytics.sent()) {
        profilesSent += capture.event == QStringLiteral("[Platewise] profile saved") ? 1 : 0;
    }
    QCOMPARE(profilesSent, reported ? 1 : 0);
}

// The intro's event goes out once its flow shows, although the router is made before anyone listens to it, and the
// permission page asks the app's notification centre and, once granted, registers for remote notifications.
void TestRootNavigation::onboardingPagesReachTheAppServices()
{
    AppRig rig;
    RootNavigation navigation(rig.build().services());
    OnboardingRouter* router = navigation.onboardingRouter();
    QVERIFY(router);
    router->flowShown();
    QVERIFY(router->intro()->animationOffset() < 0);
    QStringList events;
    for (const RecordingProductAnalytics::Capture& capture : rig.productAnalytics.captures()) {
        events.append(capture.event);
    }
    QCOMPARE(events.count(QStringLiteral("[Platewise] Intro Screen")), 1);

    rig.notifications->setAnswer(true);
    router->setCurrentScreen(17);
    rig.clock.advance(std::chrono::seconds(1));
    QCOMPARE(rig.notifications->calls(), QStringList{QStringLiteral("request")});
    QCOMPARE(rig.push.requestCount(), 1);
}

QTEST_MAIN(TestRootNavigation)
#include "tst_root_navigation.moc"
