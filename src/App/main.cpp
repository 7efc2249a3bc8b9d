// Platewise: builds the services, the QML engine and the window.

#include "ApiSession.h"
#include "AppBundle.h"
#include "AppLifecycle.h"
#include "AppServices.h"
#include "AppWindow.h"
#include "Clock.h"
#include "Console.h"
#include "Haptics.h"
#include "KeyValueStore.h"
#include "NotificationCenter.h"
#include "ProductAnalyticsClient.h"
#include "SecureStore.h"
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
    SystemClock clock;
    QtAppLifecycle lifecycle;
    NullHaptics haptics;
    ApiSession apiSession(*bundle, secureStore, console);

    QNetworkAccessManager network;
    QString loginError;
    OAuthWebLogin webLogin(WebLoginConfig::fromBundle(*bundle, &loginError), network, clock, console);
    if (!loginError.isEmpty()) {
        console.print(QStringLiteral("Hosted login is not configured: ") + loginError);
    }
    DesktopNotificationPresenter notificationPresenter(console);
    LinuxNotificationCenter notifications(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), clock,
                                          console, notificationPresenter.asFunction());
    ConsoleWidgetCenter widgets(console);
    HttpProductAnalyticsClient productAnalytics(network, clock, console);

    // Restores the session; on the first start after an install it wipes the keychain, so it must run before
    // anything reads an identifier kept there.
    UserSettings userSettings(
        UserSettings::Services{secureStore, *defaults, appGroup.get(), apiSession, console, webLogin, notifications});

    // Vantor: its services are installed once; set-up then runs in the background of the event loop, asking for
    // tracking permission itself and releasing held analytics sends after 8 s at the latest.
    LinuxTrackingAuthorization trackingAuthorization(console);
    VTRCore::install(
        VTRCoreEnvironment{*defaults, secureStore, *bundle, clock, lifecycle, trackingAuthorization, network});
    VTRCoreConfiguration vantor;
    vantor.autoRequestsATT = true;
    vantor.attReleaseTimeout = std::chrono::duration<double>(8.0);
    VTRCore::setup(vantor);

    AppServices services{*bundle,  *defaults,     appGroup.get(), secureStore,   console,
                         clock,    lifecycle,     haptics,        apiSession,    webLogin,
                         notifications, widgets,  productAnalytics, userSettings};

    AppWindow::configureAppearance();
    QQmlApplicationEngine engine;
    if (!AppWindow::load(engine, services)) {
        return 1;
    }
    return QGuiApplication::exec();
}
