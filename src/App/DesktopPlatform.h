#pragma once

// The app's real platform layers on this desktop, named as PlatformLayers names them: main() hands them to
// AppComposition through platformLayersOf(), as the tests hand over the fakes of FakePlatform. The Info.plist and
// the settings store are main()'s: it opens them first and stops when it cannot.

#include "AgeRangeService.h"
#include "AppComposition.h"
#include "AppLifecycle.h"
#include "BackendServices.h"
#include "Clock.h"
#include "CloudStorage.h"
#include "Console.h"
#include "Haptics.h"
#include "HealthStore.h"
#include "KeyValueStore.h"
#include "KeychainWorker.h"
#include "NotificationCenter.h"
#include "Presenter.h"
#include "ProductAnalyticsClient.h"
#include "PushRegistration.h"
#include "SecureStore.h"
#include "SocialSdk.h"
#include "SpeechRecognizer.h"
#include "TrackingAuthorization.h"
#include "UrlOpener.h"
#include "VoicePermissions.h"
#include "WebLogin.h"
#include "WidgetCenter.h"

#include <functional>
#include <memory>

struct DesktopPlatform
{
    explicit DesktopPlatform(AppBundle& appBundle);
    ~DesktopPlatform();

    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    AppBundle& bundle;
    StdoutConsole console;
    // The widgets' shared store; null when it cannot be opened (the widgets then simply get no identity).
    std::unique_ptr<KeyValueStore> appGroup;
    LibsecretSecureStore secureStore;
    // Every keychain call of the session and of Vantor runs on this worker's thread, never on the GUI thread.
    KeychainWorker keychain{secureStore};
    SystemClock clock;
    QtAppLifecycle lifecycle;
    NullHaptics haptics;
    ConsoleWidgetCenter widgets{console};
    LinuxSocialSdk socialSdk{console};
    LinuxAgeRangeService ageRangeService{console};
    LinuxPushRegistration push{console};
    LinuxTrackingAuthorization trackingAuthorization{console};
    QueuedPresenter presenter;
    DesktopUrlOpener urlOpener;
    DesktopNotificationPresenter desktop{console};
    LinuxHealthStore health{console};
    // The add-food screens' devices: the camera and microphone through Qt Multimedia, offline speech recognition.
    LinuxVoicePermissions voicePermissions;
    std::unique_ptr<SpeechRecognizer> recognizer;
    CaptureDevices captureDevices;

    // The layers that share the backend session's network manager, made once it exists.
    std::unique_ptr<OAuthWebLogin> webLogin;
    std::unique_ptr<HttpProductAnalyticsClient> productAnalytics;
    std::unique_ptr<HttpCloudStorage> cloudStorage;
    std::unique_ptr<LinuxBackendServices> backendServices;

    std::function<NetworkedLayers(QNetworkAccessManager& network)> makeNetworked;
    std::function<std::unique_ptr<NotificationCenter>(NotificationPresenter fired)> makeNotificationCenter;
    NotificationPresenter showNotification = desktop.asFunction();
    std::function<bool()> isSandboxBuild;
};
