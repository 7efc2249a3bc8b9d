#pragma once

// Every platform layer of the app as a fake, named as PlatformLayers names them, for AppComposition: the app tests' rig
// and the benchmarks' rig build the app the way main() does over DesktopPlatform, through platformLayersOf(). The
// settings store is the caller's (in memory for the tests, a file on disk for the benchmarks). The notification centre
// is a FakeNotificationCenter made by the composition; what the composition would show on the desktop is collected in
// `shown`, and `fireReminder` is what the centre calls when one of its reminders fires.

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
#include "KeychainWorker.h"
#include "MemoryKeyValueStore.h"
#include "MemorySecureStore.h"
#include "Presenter.h"
#include "RecordingHaptics.h"
#include "RecordingProductAnalytics.h"
#include "RecordingUrlOpener.h"

#include <QList>
#include <QVariantMap>

#include <memory>

struct FakePlatform
{
    FakeAppBundle bundle;
    MemoryKeyValueStore appGroup;
    MemorySecureStore secureStore;
    KeychainWorker keychain{secureStore};
    CapturingConsole console;
    FakeClock clock;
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
    FakeNotificationCenter* notifications = nullptr; // owned by the composition
    NotificationPresenter fireReminder;
    CaptureDevices captureDevices; // none unless a test gives some
    QList<NotificationRequest> shown;
    std::function<bool()> isSandboxBuild; // unset: never a sandbox build

    std::function<NetworkedLayers(QNetworkAccessManager&)> makeNetworked = [this](QNetworkAccessManager&) {
        return NetworkedLayers{webLogin, productAnalytics, cloudStorage, backendServices};
    };
    std::function<std::unique_ptr<NotificationCenter>(NotificationPresenter)> makeNotificationCenter =
        [this](NotificationPresenter fired) -> std::unique_ptr<NotificationCenter> {
        fireReminder = std::move(fired);
        auto center = std::make_unique<FakeNotificationCenter>();
        notifications = center.get();
        return center;
    };
    NotificationPresenter showNotification = [this](const NotificationRequest& request) { shown << request; };

    FakePlatform() = default;
    // With the bundle's Info.plist keys.
    explicit FakePlatform(QVariantMap info) : bundle(std::move(info)) {}
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    // The layers over these fakes and the given settings store, which must outlive the composition as they do.
    PlatformLayers layers(KeyValueStore& defaults) { return platformLayersOf(*this, defaults); }
};
