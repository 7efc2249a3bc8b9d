// Platewise: builds the services, runs the launch sequence and shows the window.

#include "AgeRangeService.h"
#include "ApiSession.h"
#include "AppBundle.h"
#include "AppCallbacks.h"
#include "AppDelegate.h"
#include "AppLifecycle.h"
#include "AppLifecycleObserver.h"
#include "AppServices.h"
#include "AppWindow.h"
#include "BackendServices.h"
#include "Clock.h"
#include "CloudStorage.h"
#include "Console.h"
#include "DeclaredAgeRangeManager.h"
#include "Haptics.h"
#include "KeyValueStore.h"
#include "MealStreamRequest.h"
#include "NotificationCenter.h"
#include "Presenter.h"
#include "ProductAnalyticsClient.h"
#include "PushRegistration.h"
#include "KeychainWorker.h"
#include "SecureStore.h"
#include "SocialSdk.h"
#include "SplashViewModel.h"
#include "TrackingAuthorization.h"
#include "UserSettings.h"
#include "VTRCore.h"
#include "VTRCoreEnvironment.h"
#include "WebLogin.h"
#include "WidgetCenter.h"

#include "PlatewiseQmlPlugins.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication::setOrganizationName(QStringLiteral("Tessaro"));
    QGuiApplication::setApplicationName(QStringLiteral("platewise"));
    QGuiApplication app(argc, argv);

    StdoutConsole console;

    const QString plistPath =
        PlistAppBundle::pathFromEnvironment(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Info.plist")));
    QString error;
    const auto bundle = PlistAppBundle::load(plistPath, &error);
    if (!bundle) {
        std::fprintf(stderr, "platewise: cannot read %s: %s\n", qPrintable(plistPath), qPrintable(error));
        return 1;
    }

    auto defaults = openStandardStore(&error);
    if (!defaults) {
        std::fprintf(stderr, "platewise: cannot open the settings store: %s\n", qPrintable(error));
        return 1;
    }
    // The widgets' shared store is optional: without it the widgets simply get no identity.
    auto appGroup = openAppGroupStore(QString(kWidgetSuiteName), &error);
    if (!appGroup) {
        console.print(QStringLiteral("Could not open the shared widget store: ") + error);
    }

    LibsecretSecureStore secureStore;
    // Every keychain call of the session and of Vantor runs on this worker's thread, never on the GUI thread.
    KeychainWorker keychain(secureStore);
    SystemClock clock;
    QtAppLifecycle lifecycle;
    NullHaptics haptics;
    ApiSession apiSession(*bundle, console);

    QNetworkAccessManager& network = apiSession.network();
    QString loginError;
    OAuthWebLogin webLogin(WebLoginConfig::fromBundle(*bundle, &loginError), network, clock, console);
    if (!loginError.isEmpty()) {
        console.print(QStringLiteral("Hosted login is not configured: ") + loginError);
    }
    ConsoleWidgetCenter widgets(console);
    HttpProductAnalyticsClient productAnalytics(network, clock, console);
    MealStreamClient mealStreams(network, *bundle, secureStore, console);
    HttpCloudStorage cloudStorage(network, CloudStorageConfig::fromBundle(*bundle));
    LinuxBackendServices backendServices(*bundle, console, network);
    LinuxSocialSdk socialSdk(console);
    LinuxAgeRangeService ageRangeService(console);
    LinuxPushRegistration push(console);
    LinuxTrackingAuthorization trackingAuthorization(console);
    QueuedPresenter presenter;

    // The app delegate's later callbacks: device token, foreground notifications, incoming URLs, deep links.
    auto callbacks = std::make_shared<AppCallbacks>(
        AppCallbacks::Services{apiSession, *defaults, console, socialSdk, productAnalytics, &push});

    // A reminder that fires while the app runs is shown as the foreground presentation options say.
    DesktopNotificationPresenter desktop(console);
    LinuxNotificationCenter notifications(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), clock, console,
        [&desktop, callbacks](const NotificationRequest& request) {
            if (callbacks->willPresentNotification(request).testFlag(NotificationPresentationOption::Banner)) {
                desktop.present(request);
            }
        });

    // Restores the session; on the first start after an install it wipes the keychain, so it must come before
    // anything reads an identifier kept there (Vantor's device identifier among them).
    UserSettings userSettings(
        UserSettings::Services{keychain, *defaults, appGroup.get(), apiSession, console, webLogin, notifications});

    VTRCore::install(
        VTRCoreEnvironment{*defaults, keychain, *bundle, clock, lifecycle, trackingAuthorization, network});
    const auto delegate = std::make_shared<AppDelegate>(AppDelegate::Services{*bundle, console, socialSdk, backendServices});
    AppDelegate::didFinishLaunching(delegate, std::nullopt, callbacks);

    // Created early: its constructor starts the one remote-configuration fetch of the process.
    DeclaredAgeRangeManager ageRange(DeclaredAgeRangeManager::Services{
        *defaults, ageRangeService, backendServices, presenter, clock, console,
        [] { return DeclaredAgeRangeManager::isSandboxReceipt(std::nullopt); }});
    AppLifecycleObserver foregroundObserver(lifecycle, ageRange, socialSdk, console);
    SplashViewModel splash(SplashViewModel::Services{ageRange, socialSdk, backendServices, productAnalytics, *bundle,
                                                     console, clock,
                                                     [] { return std::optional<QString>(QStringLiteral("AppLoadingView")); }});

    AppServices services{*bundle,      *defaults,    appGroup.get(),   secureStore,     console,
                         clock,        lifecycle,    haptics,          apiSession,      webLogin,
                         notifications, widgets,     productAnalytics, mealStreams,     cloudStorage,
                         backendServices, socialSdk, presenter,        userSettings,    splash};

    AppWindow::configureAppearance();
    QQmlApplicationEngine engine;
    if (!AppWindow::load(engine, services)) {
        return 1;
    }
    return QGuiApplication::exec();
}
