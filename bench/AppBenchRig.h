#pragma once

// The app built the way main() builds it, through AppComposition, for the benchmarks: the build's own Info.plist
// and a settings file on disk as in the app; the fakes of FakePlatform for the keychain, the clock and the services
// that would reach outside the machine.

#include "AppBundle.h"
#include "AppComposition.h"
#include "FakePlatform.h"
#include "KeyValueStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

// The build's Info.plist, with its keys open to change.
inline QVariantMap buildInfoPlist()
{
    QString error;
    const auto bundle = PlistAppBundle::load(QStringLiteral(PLATEWISE_INFO_PLIST), &error);
    if (!bundle) {
        std::fprintf(stderr, "cannot read %s: %s\n", PLATEWISE_INFO_PLIST, qPrintable(error));
        std::abort();
    }
    return bundle->values();
}

struct AppBenchRig : FakePlatform
{
    QTemporaryDir directory;
    SettingsKeyValueStore defaults{QDir(directory.path()).filePath(QStringLiteral("defaults.ini"))};
    std::unique_ptr<AppComposition> app;

    AppBenchRig() : FakePlatform(buildInfoPlist()) { clock.setNow(QDateTime(QDate(2025, 3, 14), QTime(12, 0))); }

    AppComposition& build()
    {
        app = std::make_unique<AppComposition>(layers(defaults));
        return *app;
    }
};
