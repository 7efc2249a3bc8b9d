#pragma once

// The app built the way main() builds it, through AppComposition, for the benchmarks: the build's own Info.plist
// and a settings file on disk as in the app; fakes for the keychain, the clock and the services that would reach
// outside the machine.

#include "AppBundle.h"
#include "AppComposition.h"
#include "CapturingConsole.h"
#include "CountingWidgetCenter.h"
#include "FakeAgeRangeService.h"
#include "FakeAppBundle.h"
#include "FakeAppLifecycle.h"
#include "FakeBackendServices.h"
#include "FakeClock.h"
#include "FakeCloudStorage.h"
#include "FakeHealthStore.h"
#include "FakeNotificationCenter.h"
#include "FakePushRegistration.h"
#include "FakeSocialSdk.h"
#include "FakeTrackingAuthorization.h"
#include "FakeWebLogin.h"
#include "KeyValueStore.h"
#include "KeychainWorker.h"
#include "MemoryKeyValueStore.h"
#include "MemorySecureStore.h"
#include "Presenter.h"
#include "RecordingHaptics.h"
#include "RecordingProductAnalytics.h"
#include "RecordingUrlOpener.h"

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

struct AppBenchRig
{
    QTemporaryDir directory;
    FakeAppBundle bundle{buildInfoPlist()};
    SettingsKeyValueStore defaults{QDir(directory.path()).filePath(QStringLiteral("defaults.ini"))};
    MemoryKeyValueStore appGroup;
    MemorySecureStore secureStore;
    KeychainWorker keychain{secureStore};
    CapturingConsole console;
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(12, 0))};
    FakeAppLifecycle lifecycle{AppLifecycle::State::Active};
    RecordingHaptics haptics;
    CountingWidgetCenter widgets;
    FakeSocialSdk socialSdk;
    FakeAgeRangeService ageRangeService;
    FakePushRegistration push;
    FakeTrackingAuthorization trackingAuthorization;
    QueuedPresenter presenter;
    RecordingUrlOpener urlOpener;
    FakeWebLogin webLogin;
    RecordingProductAnalytics productAnalytics;
    FakeCloudStorage cloudStorage;
    FakeBackendServices backendServices;
    FakeHealthStore health;
    std::unique_ptr<AppComposition> app;

    AppComposition& build()
    {
        app = std::make_unique<AppComposition>(PlatformLayers{
            bundle,
            defaults,
            &appGroup,
            keychain,
            console,
            clock,
            lifecycle,
            haptics,
            widgets,
            socialSdk,
            ageRangeService,
            &push,
            trackingAuthorization,
            presenter,
            urlOpener,
            [this](QNetworkAccessManager&) {
                return NetworkedLayers{webLogin, productAnalytics, cloudStorage, backendServices};
            },
            [](NotificationPresenter) -> std::unique_ptr<NotificationCenter> {
                return std::make_unique<FakeNotificationCenter>();
            },
            [](const NotificationRequest&) {},
            {},
            [] { return std::optional<QString>(QStringLiteral("AppLoadingView")); },
            health,
        });
        return *app;
    }
};
