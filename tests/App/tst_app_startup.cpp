#include "AppCallbacks.h"
#include "AppRig.h"
#include "AppServices.h"
#include "AppWindow.h"
#include "DeclaredAgeRangeManager.h"
#include "RootNavigation.h"
#include "SplashViewModel.h"
#include "UserSettings.h"
#include "VTRAdapterRegistry.h"
#include "VTRAmplitudeAdapter.h"
#include "VTRAppsflyerAdapter.h"
#include "VTRCore.h"
#include "VTRCrashlyticsAdapter.h"
#include "VTRDatadogAdapter.h"
#include "VTRFbAnalyticsAdapter.h"
#include "VTRFbPerformanceAdapter.h"
#include "VTRFbRemoteConfigAdapter.h"
#include "VTROneSignalAdapter.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Loads the app's real root QML over fakes, the way main() does, and quits.
class AppStartupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsRootWindowAndQuits()
    {
        QVERIFY(!VTRCore::isInstalled());
        AppRig rig;
        AppComposition& app = rig.build();
        AppServices& services = app.services();
        // The composition installs Vantor and runs the launch sequence, which starts Vantor's set-up.
        QVERIFY(VTRCore::isInstalled());
        QVERIFY(rig.console.lines().contains(QStringLiteral("API URL is not set")));
        FakeClock& clock = rig.clock;
        MemoryKeyValueStore& defaults = rig.defaults;
        RecordingHaptics& haptics = rig.haptics;
        FakeWebLogin& webLogin = rig.webLogin;
        SplashViewModel& splash = services.splash;
        UserSettings& userSettings = services.userSettings;

        QList<QQmlError> warnings;
        AppWindow::configureAppearance();
        QQmlApplicationEngine engine;
        connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError>& list) { warnings << list; });
        QVERIFY(AppWindow::load(engine, services));

        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        QVERIFY(window);
        QCOMPARE(window->width(), AppWindow::kWidth);
        QCOMPARE(window->height(), AppWindow::kHeight);
        QVERIFY(QTest::qWaitForWindowExposed(window, WaitCeiling::kMs));

        // The loading screen starts the splash start-up, which waits 0.1 s before the age check.
        auto* navigation = window->property("navigation").value<RootNavigation*>();
        QVERIFY(navigation);
        QTRY_VERIFY_WITH_TIMEOUT(splash.hasViewAppeared(), WaitCeiling::kMs);
        QVERIFY(!splash.hasCompletedInitialization());
        clock.advance(std::chrono::milliseconds(100));
        QTRY_VERIFY_WITH_TIMEOUT(splash.hasCompletedInitialization(), WaitCeiling::kMs);

        // A fresh install then shows onboarding; writing the stored flag switches the window away from it.
        QVERIFY(!navigation->onboardingCompleted());
        QVERIFY(navigation->onboardingRouter());
        defaults.setValue(QStringLiteral("isOnboardingCompleted"), true);
        QTRY_VERIFY_WITH_TIMEOUT(navigation->onboardingCompleted(), WaitCeiling::kMs);
        QVERIFY(!navigation->onboardingRouter());

        // The login button: a medium haptic and one start of the hosted login per tap, the result to UserSettings.
        // The second tap replaces the first login, which ends without a failure being reported.
        navigation->logIn();
        navigation->logIn();
        QCOMPARE(haptics.calls(), QStringList({QStringLiteral("impact:Medium"), QStringLiteral("impact:Medium")}));
        QCOMPARE(webLogin.startCount(), 2);
        for (const QString& line : rig.console.lines()) {
            QVERIFY2(!line.startsWith(QStringLiteral("Login failed")), qPrintable(line));
        }
        const QString idToken =
            FakeWebLogin::makeIdToken({{QStringLiteral("sub"), QStringLiteral("auth0|ann")},
                                       {QStringLiteral("email"), QStringLiteral("ann@example.com")}});
        QVERIFY(webLogin.succeed(idToken, QStringLiteral("access-1")));
        QTRY_VERIFY_WITH_TIMEOUT(userSettings.isLoggedIn(), WaitCeiling::kMs);
        QCOMPARE(userSettings.email(), QStringLiteral("ann@example.com"));
        QCOMPARE(rig.console.lines().count(QStringLiteral("storing user in database")), 1);
        // Signed in: the shell comes, and goes again at sign-out.
        QVERIFY(navigation->shell());
        userSettings.logout();
        QTRY_VERIFY_WITH_TIMEOUT(!navigation->shell(), WaitCeiling::kMs);

        QSignalSpy quit(&engine, &QQmlEngine::quit);
        QMetaObject::invokeMethod(&engine, "quit", Qt::QueuedConnection);
        QVERIFY(quit.wait(WaitCeiling::kMs));
        QStringList messages;
        for (const auto& warning : std::as_const(warnings)) {
            messages << warning.toString();
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    }

    // A reminder that fires while the app runs goes through the delegate's foreground rule to the desktop.
    void firedReminderReachesTheDesktop()
    {
        AppRig rig;
        rig.build();
        QVERIFY(rig.notifications);
        QVERIFY(rig.fireReminder);
        const NotificationRequest lunch{QStringLiteral("lunch"), QStringLiteral("Lunch"), QStringLiteral("Log it"), 12,
                                        0};
        rig.fireReminder(lunch);
        QCOMPARE(rig.shown, QList<NotificationRequest>{lunch});
        QVERIFY(rig.console.lines().contains(QStringLiteral("Notification was in foreground.")));
    }

    // Set-up links the real adapters the app carries, not the fallbacks.
    void setUpRunsOnTheRealAdapters()
    {
        VTRAmplitude::setShared(nullptr);
        VTRAppsFlyer::setShared(nullptr);
        VTRDatadog::setShared(nullptr);
        VTROneSignal::setShared(nullptr);
        VTRCrashlytics::setShared(nullptr);
        VTRFbAnalytics::setShared(nullptr);
        VTRFbPerformance::setShared(nullptr);
        VTRFbRemoteConfig::setShared(nullptr);
        AppRig rig;
        rig.build();
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<VTRAmplitudeAdapter*>(VTRAmplitude::shared().get()), WaitCeiling::kMs);
        QVERIFY(dynamic_cast<VTRAppsflyerAdapter*>(VTRAppsFlyer::shared().get()));
        QVERIFY(dynamic_cast<VTRDatadogAdapter*>(VTRDatadog::shared().get()));
        QVERIFY(dynamic_cast<VTROneSignalAdapter*>(VTROneSignal::shared().get()));
        QVERIFY(dynamic_cast<VTRCrashlyticsAdapter*>(VTRCrashlytics::shared().get()));
        QVERIFY(dynamic_cast<VTRFbAnalyticsAdapter*>(VTRFbAnalytics::shared().get()));
        QVERIFY(dynamic_cast<VTRFbPerformanceAdapter*>(VTRFbPerformance::shared().get()));
        QVERIFY(dynamic_cast<VTRFbRemoteConfigAdapter*>(VTRFbRemoteConfig::shared().get()));
    }

    // In the background the app may be ended without notice: both stores are written when it goes there.
    void storesAreWrittenInTheBackground()
    {
        AppRig rig;
        rig.build();
        rig.lifecycle.setState(AppLifecycle::State::Inactive);
        QCOMPARE(rig.defaults.flushCount(), 0);
        rig.lifecycle.setState(AppLifecycle::State::Background);
        QCOMPARE(rig.defaults.flushCount(), 1);
        QCOMPARE(rig.appGroup.flushCount(), 1);
        rig.lifecycle.setState(AppLifecycle::State::Active);
        QCOMPARE(rig.defaults.flushCount(), 1);
    }

    // The app is linked with every adapter module the project declares; the core must find each by name.
    void registryListsEveryLinkedAdapterModule()
    {
        QStringList linked =
            QString::fromUtf8(VANTOR_LINKED_ADAPTER_MODULES).split(QLatin1Char(','), Qt::SkipEmptyParts);
        QStringList registered = VTRAdapterRegistry::process().moduleNames();
        linked.sort();
        registered.sort();
        QCOMPARE(registered, linked);
    }
};

QTEST_MAIN(AppStartupTest)
#include "tst_app_startup.moc"
