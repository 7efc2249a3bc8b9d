// Platewise: opens the Info.plist and the settings store, builds the app over the desktop's platform layers, runs the
// launch sequence and shows the window.

#include "AppBundle.h"
#include "AppComposition.h"
#include "AppWindow.h"
#include "DesktopPlatform.h"
#include "KeyValueStore.h"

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

    const QString plistPath = PlistAppBundle::pathFromEnvironment(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Info.plist")));
    QString error;
    const auto bundle = PlistAppBundle::load(plistPath, &error);
    if (!bundle) {
        // One line that names the file and what is wrong with it; nothing else runs over a settings file
        // the app cannot trust.
        std::fprintf(stderr, "platewise: cannot start: %s\n", qPrintable(error));
        return 1;
    }
    if (bundle->bundleIdentifier().isEmpty()) {
        // Vantor names the device identifier's keychain item after the bundle and cannot run without it; stop
        // here rather than once the launch has begun.
        std::fprintf(stderr, "platewise: cannot start: %s: Bundle identifier not found\n", qPrintable(plistPath));
        return 1;
    }

    auto defaults = openStandardStore(&error);
    if (!defaults) {
        std::fprintf(stderr, "platewise: cannot open the settings store: %s\n", qPrintable(error));
        return 1;
    }

    DesktopPlatform platform(*bundle);
    AppComposition composition(platformLayersOf(platform, *defaults));

    AppWindow::configureAppearance();
    QQmlApplicationEngine engine;
    if (!AppWindow::load(engine, composition.services())) {
        return 1;
    }
    return QGuiApplication::exec();
}
