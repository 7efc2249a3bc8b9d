// The splash start-up over fakes: once per process, the 0.1 s wait, the age check, the five switches and the
// product-analytics set-up for an adult or its opt-out for everybody else, and the path without a window.

#include "AgeRangeFakes.h"
#include "FakeAppBundle.h"
#include "FakeSocialSdk.h"
#include "RecordingProductAnalytics.h"
#include "SplashViewModel.h"
#include "VTRCore.h"
#include "WaitCeiling.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Runs SplashViewModel's start-up against fakes and a clock the tests move by hand, then reads the
// outcome from what the fakes recorded. A test scripts the age service, or takes the top screen
// away, before it calls onAppear(); advancing the clock by 100 ms then lets the age check run. The
// verdict shows as five recorded switches plus a product-analytics set-up, an opt-out or, for an
// adult without a usable key, neither. Without a top screen the switches follow the stored mode at
// once, and readiness arrives through the real event loop, not the fake clock.
const QString kKey = QStringLiteral("phc_") + QStringLiteral("A1b2C3d4E5").repeated(4) + QStringLiteral("xyz");
const QString kHost = QStringLiteral("https://analytics.example.com");

// Declaration order matters: members are destroyed in reverse, so the view model goes first, then
// the manager, while the fakes they were built over still exist.
struct Rig : AgeRangeFakes
{
    FakeSocialSdk social;
    RecordingProductAnalytics analytics;
    FakeAppBundle bundle;
    std::optional<QString> topScreen = QStringLiteral("AppLoadingView");
    std::unique_ptr<DeclaredAgeRangeManager> manager;
    std::unique_ptr<SplashViewModel> splash;

    // storedMode: the "user_mode" a previous run left, if any.
    explicit Rig(std::optional<QString> storedMode = std::nullopt)
    {
        // Stored before the manager is constructed, so the earlier run's value is in place
        // whenever the manager reads it.
        if (storedMode) {
            defaults.setValue(QStringLiteral("user_mode"), *storedMode);
        }
        switchVerificationOn();
        // Both entries are present by default. A test may still change them after construction, as
        // adultWithoutKeyGetsNoSetUp does, because the view model reads the bundle only when it
        // gets to the set-up.
        bundle.set(QStringLiteral("PRODUCT_ANALYTICS_KEY"), kKey);
        bundle.set(QStringLiteral("PRODUCT_ANALYTICS_HOST"), kHost);
        manager = std::make_unique<DeclaredAgeRangeManager>(managerServices());
        // The callback reads topScreen at each call, so resetting it after construction still
        // takes effect. It captures this, so a rig must stay where it was built.
        splash = std::make_unique<SplashViewModel>(SplashViewModel::Services{
            *manager, social, backend, analytics, bundle, console, clock, [this] { return topScreen; }});
    }

    // Every switch set so far: the social SDK's two, then the backend client's three, each in its order.
    QStringList switchCalls() const
    {
        // The two logs are joined, not interleaved: a match proves the order within each fake but
        // not between them. Social calls are taken unfiltered, so an extra one fails the
        // comparison; of the backend's calls only those of the form "name=value" count.
        QStringList calls = social.calls();
        for (const QString& call : backend.calls()) {
            if (call.contains(QLatin1Char('='))) {
                calls << call;
            }
        }
        return calls;
    }
    // The comparison with switchCalls() is ordered, so these entries must keep the sequence in
    // which each fake records them.
    static QStringList switches(bool on)
    {
        const QString value = on ? QStringLiteral("true") : QStringLiteral("false");
        return {QStringLiteral("autoLog=") + value, QStringLiteral("advertiserId=") + value,
                QStringLiteral("analytics=") + value, QStringLiteral("instrumentation=") + value,
                QStringLiteral("performanceData=") + value};
    }
    // Matches a whole line anywhere in the log; it says nothing about order or how often the line
    // was printed.
    bool printed(const QString& line) const { return console.lines().contains(line); }
};

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verifiedAdultSwitchesOnAndSetsUp();
    void verifiedMinorSwitchesOffAndOptsOut();
    void waitsTheStartDelay();
    void runsOncePerProcess();
    void adultWithoutKeyGetsNoSetUp();
    void minorFallbackWaitsForTheAlert();
    void withoutWindow_data();
    void withoutWindow();
    void productAnalyticsConfig_data();
    void productAnalyticsConfig();
};

void TestSplash::verifiedAdultSwitchesOnAndSetsUp()
{
    Rig rig;
    rig.ageRange.scriptEligible(true);
    rig.ageRange.scriptRange(25);
    QSignalSpy completed(rig.splash.get(), &SplashViewModel::hasCompletedInitializationChanged);

    rig.splash->onAppear();
    QVERIFY(rig.splash->hasViewAppeared());
    // Printed inside onAppear() itself, before the delay, with the name the top-screen callback
    // returned.
    QVERIFY(rig.printed(
        QStringLiteral("[SplashViewModel] Starting age verification with view controller: AppLoadingView")));
    // The check runs to its end inside advance(), so the results can be read right after it
    // without an event loop.
    rig.clock.advance(100ms);

    QVERIFY(rig.printed(QStringLiteral("[SplashViewModel] Age verification completed: adult")));
    QVERIFY(rig.splash->hasCompletedInitialization());
    QCOMPARE(completed.count(), 1);
    // Completing the check does not set readyToOpenApp; in these tests only the path without a
    // window does.
    QVERIFY(!rig.splash->readyToOpenApp());
    QCOMPARE(rig.switchCalls(), Rig::switches(true));

    // A failed QCOMPARE leaves the test, so first() is never reached on an empty list.
    QCOMPARE(rig.analytics.setUps().size(), 1);
    const ProductAnalyticsConfig config = rig.analytics.setUps().first();
    QCOMPARE(config.projectKey, kKey);
    QCOMPARE(config.host, QUrl(kHost));
    QVERIFY(config.debugLogging);
    QCOMPARE(config.flushAt, 1);
    QCOMPARE(config.personProfiles, ProductAnalyticsConfig::PersonProfiles::Always);
    QCOMPARE(rig.analytics.optOutCount(), 0);
    QVERIFY(rig.printed(QStringLiteral("[SplashViewModel] Performance monitoring enabled")));
}

void TestSplash::verifiedMinorSwitchesOffAndOptsOut()
{
    Rig rig;
    rig.ageRange.scriptEligible(true);
    rig.ageRange.scriptRange(13, 17);
    rig.splash->onAppear();
    rig.clock.advance(100ms);

    QVERIFY(rig.printed(QStringLiteral("[SplashViewModel] Age verification completed: minor")));
    // All five switches are set to false explicitly; leaving them untouched would give an empty
    // list and fail here.
    QCOMPARE(rig.switchCalls(), Rig::switches(false));
    QCOMPARE(rig.analytics.setUps().size(), 0);
    QCOMPARE(rig.analytics.optOutCount(), 1);
    QVERIFY(rig.printed(QStringLiteral("[SplashViewModel] Analytics SDKs disabled - user is in minor mode")));
    QVERIFY(rig.printed(QStringLiteral("[SplashViewModel] Performance monitoring disabled")));
}

void TestSplash::waitsTheStartDelay()
{
    Rig rig;
    rig.ageRange.scriptEligible(true);
    rig.ageRange.scriptRange(30);
    rig.splash->onAppear();
    // One millisecond short of the delay: 99 + 1 = 100, so the next advance is the one that starts
    // the check.
    rig.clock.advance(99ms);
    QCOMPARE(rig.ageRange.eligibilityQueries(), 0);
    QVERIFY(!rig.printed(QStringLiteral("[SplashViewModel] Task started, requesting age verification")));
    QVERIFY(rig.switchCalls().isEmpty());
    rig.clock.advance(1ms);
    QCOMPARE(rig.ageRange.eligibilityQueries(), 1);
    QCOMPARE(rig.switchCalls(), Rig::switches(true));
}

void TestSplash::runsOncePerProcess()
{
    Rig rig;
    rig.ageRange.scriptEligible(true);
    rig.ageRange.scriptRange(30);
    QSignalSpy appeared(rig.splash.get(), &SplashViewModel::hasViewAppearedChanged);
    rig.splash->onAppear();
    rig.clock.advance(100ms);
    // The signed-in shell's own loading screen appears later in the same process.
    rig.splash->onAppear();
    // Ten times the start delay, so a check scheduled by the second onAppear() would have run by
    // now and raised the counts below.
    rig.clock.advance(1s);

    QCOMPARE(appeared.count(), 1);
    QCOMPARE(rig.ageRange.eligibilityQueries(), 1);
    QCOMPARE(rig.switchCalls(), Rig::switches(true));
    QCOMPARE(rig.analytics.setUps().size(), 1);
    QCOMPARE(
        rig.console.lines().count(QStringLiteral("[SplashViewModel] checkAgeVerificationAndInitializeSDKs called")), 1);
}

void TestSplash::adultWithoutKeyGetsNoSetUp()
{
    Rig rig;
    rig.bundle.remove(QStringLiteral("PRODUCT_ANALYTICS_KEY"));
    rig.bundle.set(QStringLiteral("PRODUCT_ANALYTICS_KEY"), 12345); // not text: as good as missing
    rig.ageRange.scriptEligible(true);
    rig.ageRange.scriptRange(40);
    rig.splash->onAppear();
    rig.clock.advance(100ms);

    // The missing key affects product analytics alone: the verdict is still adult, so the switches
    // go on and no opt-out is recorded.
    QCOMPARE(rig.switchCalls(), Rig::switches(true));
    QCOMPARE(rig.analytics.setUps().size(), 0);
    QCOMPARE(rig.analytics.optOutCount(), 0);
    QVERIFY(!rig.printed(QStringLiteral("[SplashViewModel] Setting up product analytics")));
}

void TestSplash::minorFallbackWaitsForTheAlert()
{
    Rig rig;
    rig.ageRange.scriptEligibilityError(QStringLiteral("service error"));
    rig.splash->onAppear();
    rig.clock.advance(100ms);

    // The alert is up: nothing switched yet.
    QCOMPARE(rig.presenter.openCount(), 1);
    QVERIFY(!rig.splash->hasCompletedInitialization());
    QVERIFY(rig.switchCalls().isEmpty());

    QVERIFY(rig.presenter.tap(0));
    // Polls because the answer to the alert may need the event loop to reach the view model; the
    // ceiling only bounds a failing run.
    QTRY_VERIFY_WITH_TIMEOUT(rig.printed(QStringLiteral("[SplashViewModel] Age verification completed: minorFallback")),
                             WaitCeiling::kMs);
    QCOMPARE(rig.switchCalls(), Rig::switches(false));
    QCOMPARE(rig.analytics.optOutCount(), 1);
}

void TestSplash::withoutWindow_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("on");

    // The empty optional makes the rig write nothing, unlike a stored value that is not "adult";
    // both must end with the switches off.
    QTest::newRow("nothing stored: minor by default") << std::optional<QString>() << false;
    QTest::newRow("stored adult") << std::optional<QString>(QStringLiteral("adult")) << true;
    QTest::newRow("stored minor") << std::optional<QString>(QStringLiteral("minor")) << false;
    QTest::newRow("stored minorFallback") << std::optional<QString>(QStringLiteral("minorFallback")) << false;
    QTest::newRow("stored ineligible") << std::optional<QString>(QStringLiteral("ineligible")) << false;
}

void TestSplash::withoutWindow()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, on);

    Rig rig(stored);
    rig.topScreen.reset();
    QSignalSpy ready(rig.splash.get(), &SplashViewModel::readyToOpenAppChanged);
    // Starts from the opposite verdict, so the later check passes only if onAppear() reports one.
    // For a stored adult it begins as false and must end as true.
    VTRCore::reportAdultVerdict(!on);
    rig.splash->onAppear();

    QVERIFY(rig.printed(QStringLiteral("[SplashViewModel] Could not get root view controller, using fallback")));
    // Switched at once from the state the manager holds; no age check. Vantor's trackers follow the same verdict.
    QCOMPARE(rig.switchCalls(), Rig::switches(on));
    QCOMPARE(VTRCore::hasAdultVerdict(), on);
    QCOMPARE(rig.analytics.setUps().size(), on ? 1 : 0);
    QCOMPARE(rig.analytics.optOutCount(), on ? 0 : 1);
    // Ready on the next pass of the event loop, not before.
    QVERIFY(!rig.splash->readyToOpenApp());
    QVERIFY(ready.wait(WaitCeiling::kMs));
    QVERIFY(rig.splash->readyToOpenApp());
    QVERIFY(rig.printed(QStringLiteral("[SplashViewModel] Fallback: setting readyToOpenApp = true")));

    // A hundred times the start delay: a check left pending on the fake clock would show up as an
    // eligibility query.
    rig.clock.advance(10s);
    QCOMPARE(rig.ageRange.eligibilityQueries(), 0);
    QVERIFY(!rig.splash->hasCompletedInitialization());
}

void TestSplash::productAnalyticsConfig_data()
{
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<bool>("present");
    QTest::newRow("text") << QVariant(kKey) << true;
    QTest::newRow("missing") << QVariant() << false;
    // QVariant(true) would convert to the text "true", so this row needs a test of the stored
    // type, not just a conversion to text.
    QTest::newRow("Boolean") << QVariant(true) << false;
}

void TestSplash::productAnalyticsConfig()
{
    QFETCH(QVariant, key);
    QFETCH(bool, present);
    FakeAppBundle bundle;
    // An invalid QVariant stands for "missing": the entry is then not set at all, rather than set
    // to an empty value.
    if (key.isValid()) {
        bundle.set(QStringLiteral("PRODUCT_ANALYTICS_KEY"), key);
    }
    bundle.set(QStringLiteral("PRODUCT_ANALYTICS_HOST"), kHost);
    const auto config = SplashViewModel::productAnalyticsConfig(bundle);
    QCOMPARE(config.has_value(), present);
    if (config) {
        // The configuration built from the bundle is one the real client accepts.
        QVERIFY(ProductAnalyticsConfig::validated(*config).has_value());
    }
}

// Needs no display, but still creates the core application whose event loop ready.wait() and the
// polling run on.
QTEST_GUILESS_MAIN(TestSplash)
#include "tst_splash.moc"
