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
#include "SecureStore.h"

#include "PlatewiseQmlPlugins.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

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
    LibsecretSecureStore secureStore;
    SystemClock clock;
    QtAppLifecycle lifecycle;
    NullHaptics haptics;
    ApiSession apiSession(*bundle, secureStore, console);

    AppServices services{*bundle, *defaults, secureStore, console, clock, lifecycle, haptics, apiSession};

    AppWindow::configureAppearance();
    QQmlApplicationEngine engine;
    if (!AppWindow::load(engine, services)) {
        return 1;
    }
    return QGuiApplication::exec();
}
