#pragma once

// The whole app built the way main() builds it, through AppComposition, over fakes of every platform layer. The
// notification centre is a FakeNotificationCenter; what the composition would show on the desktop is collected in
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
#include "VTRCore.h"
#include "WaitCeiling.h"

#include <QList>
#include <QTest>

#include <memory>

struct AppRig
{
    FakeAppBundle bundle;
    MemoryKeyValueStore defaults;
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
    std::unique_ptr<AppComposition> app;

    AppRig()
    {
        bundle.set(QStringLiteral("CFBundleIdentifier"), QStringLiteral("Tessaro.platewise"));
        bundle.set(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0.0"));
    }

    // Vantor keeps process-wide state that points at these fakes: it goes with them.
    ~AppRig()
    {
        // A set-up held for the age verdict (no splash ran, or it found no adult) ends only once one is reported.
        VTRCore::reportAdultVerdict(true);
        if (!QTest::qWaitFor([] { return !VTRCore::isSetupRunning(); }, WaitCeiling::kMs)) {
            qWarning("Vantor's set-up was still running when the rig went");
        }
        app.reset();
        VTRCore::resetForTesting();
    }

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
            [this](NotificationPresenter fired) -> std::unique_ptr<NotificationCenter> {
                fireReminder = std::move(fired);
                auto center = std::make_unique<FakeNotificationCenter>();
                notifications = center.get();
                return center;
            },
            [this](const NotificationRequest& request) { shown << request; },
            {},
            [] { return std::optional<QString>(QStringLiteral("AppLoadingView")); },
            health,
            captureDevices,
        });
        return *app;
    }
};
