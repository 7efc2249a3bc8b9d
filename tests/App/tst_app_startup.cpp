#include "ApiSession.h"
#include "AppServices.h"
#include "AppWindow.h"
#include "CapturingConsole.h"
#include "CountingWidgetCenter.h"
#include "DeclaredAgeRangeManager.h"
#include "FakeAgeRangeService.h"
#include "FakeAppBundle.h"
#include "FakeAppLifecycle.h"
#include "FakeBackendServices.h"
#include "FakeCloudStorage.h"
#include "FakeClock.h"
#include "FakeNotificationCenter.h"
#include "FakeSocialSdk.h"
#include "FakeWebLogin.h"
#include "KeychainWorker.h"
#include "MealStreamRequest.h"
#include "MemoryKeyValueStore.h"
#include "MemorySecureStore.h"
#include "RecordingHaptics.h"
#include "RecordingProductAnalytics.h"
#include "Presenter.h"
#include "RootNavigation.h"
#include "SplashViewModel.h"
#include "UserSettings.h"
#include "VTRAdapterRegistry.h"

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
        FakeAppBundle bundle;
        bundle.set(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0.0"));
        MemoryKeyValueStore defaults;
        MemorySecureStore secureStore;
        CapturingConsole console;
        FakeClock clock;
        FakeAppLifecycle lifecycle;
        RecordingHaptics haptics;
        KeychainWorker keychain(secureStore);
        ApiSession apiSession(bundle, console);
        FakeWebLogin webLogin;
        FakeNotificationCenter notifications;
        CountingWidgetCenter widgets;
        RecordingProductAnalytics productAnalytics;
        UserSettings userSettings(
            UserSettings::Services{keychain, defaults, nullptr, apiSession, console, webLogin, notifications});
        MealStreamClient mealStreams(apiSession.network(), bundle, secureStore, console);
        FakeCloudStorage cloudStorage;
        FakeBackendServices backendServices;
        FakeSocialSdk socialSdk;
        FakeAgeRangeService ageRangeService;
        QueuedPresenter presenter;
        DeclaredAgeRangeManager ageRange(DeclaredAgeRangeManager::Services{
            defaults, ageRangeService, backendServices, presenter, clock, console, {}});
        SplashViewModel splash(SplashViewModel::Services{
            ageRange, socialSdk, backendServices, productAnalytics, bundle, console, clock,
            [] { return std::optional<QString>(QStringLiteral("AppLoadingView")); }});
        AppServices services{bundle,        defaults,     nullptr,          secureStore,     console,
                             clock,         lifecycle,    haptics,          apiSession,      webLogin,
                             notifications, widgets,      productAnalytics, mealStreams,     cloudStorage,
                             backendServices, socialSdk,  presenter,        userSettings,    splash};

        QList<QQmlError> warnings;
        AppWindow::configureAppearance();
        QQmlApplicationEngine engine;
        connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError>& list) { warnings << list; });
        QVERIFY(AppWindow::load(engine, services));

        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        QVERIFY(window);
        QCOMPARE(window->width(), AppWindow::kWidth);
        QCOMPARE(window->height(), AppWindow::kHeight);
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // The loading screen starts the splash start-up, which waits 0.1 s before the age check.
        auto* navigation = window->property("navigation").value<RootNavigation*>();
        QVERIFY(navigation);
        QTRY_VERIFY(splash.hasViewAppeared());
        QVERIFY(!splash.hasCompletedInitialization());
        clock.advance(std::chrono::milliseconds(100));
        QTRY_VERIFY(splash.hasCompletedInitialization());

        // A fresh install then shows onboarding; writing the stored flag switches the window away from it.
        QVERIFY(!navigation->onboardingCompleted());
        QVERIFY(navigation->onboardingRouter());
        defaults.setValue(QStringLiteral("isOnboardingCompleted"), true);
        QTRY_VERIFY(navigation->onboardingCompleted());
        QVERIFY(!navigation->onboardingRouter());

        // The login button: a medium haptic and one start of the hosted login per tap, the result to UserSettings.
        navigation->logIn();
        navigation->logIn();
        QCOMPARE(haptics.calls(), QStringList({QStringLiteral("impact:Medium"), QStringLiteral("impact:Medium")}));
        QCOMPARE(webLogin.startCount(), 2);
        const QString idToken = FakeWebLogin::makeIdToken(
            {{QStringLiteral("sub"), QStringLiteral("auth0|ann")}, {QStringLiteral("email"), QStringLiteral("ann@example.com")}});
        QVERIFY(webLogin.succeed(idToken, QStringLiteral("access-1")));
        QTRY_VERIFY(userSettings.isLoggedIn());
        QCOMPARE(userSettings.email(), QStringLiteral("ann@example.com"));
        // Signed in: the shell comes, and goes again at sign-out.
        QVERIFY(navigation->shell());
        userSettings.logout();
        QTRY_VERIFY(!navigation->shell());

        QSignalSpy quit(&engine, &QQmlEngine::quit);
        QMetaObject::invokeMethod(&engine, "quit", Qt::QueuedConnection);
        QVERIFY(quit.wait(2000));
        QStringList messages;
        for (const auto& warning : std::as_const(warnings)) {
            messages << warning.toString();
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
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
