#pragma once

#include "AppServices.h"
#include "CaptureServices.h"
#include "NotificationCenter.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AgeRangeService;
class AppCallbacks;
class AppDelegate;
class AppLifecycleObserver;
class DeclaredAgeRangeManager;
class HealthStore;
class KeychainWorker;
class PushRegistration;
class QNetworkAccessManager;
class RemoteImageLoader;
class StepCountReader;
class TrackingAuthorization;
class VTRCardStack;
class UrlOpener;

// The layers that talk over the app's one network connection; made once that connection exists.
struct NetworkedLayers
{
    WebLogin& webLogin;
    ProductAnalyticsClient& productAnalytics;
    CloudStorage& cloudStorage;
    BackendServices& backendServices;
};

// The platform layers the app runs on: main() hands in the real ones of DesktopPlatform, the tests and the benchmarks
// the fakes of FakePlatform (both through platformLayersOf() below). Every one of them must outlive the AppComposition
// built over it. Written with designated initializers, a caller names only what it gives; the members with a default
// may be left out.
struct PlatformLayers
{
    AppBundle& bundle;
    KeyValueStore& defaults;
    KeyValueStore* appGroup;  // the widgets' shared store; may be null
    KeychainWorker& keychain; // every keychain call of the session and of Vantor, off the GUI thread
    Console& console;
    Clock& clock;
    AppLifecycle& lifecycle;
    Haptics& haptics;
    WidgetCenter& widgets;
    SocialSdk& socialSdk;
    AgeRangeService& ageRangeService;
    PushRegistration* push; // may be null
    TrackingAuthorization& trackingAuthorization;
    QueuedPresenter& presenter;
    UrlOpener& urlOpener; // links handed to the system (store pages, mail)
    // Given the backend session's network manager, the layers that share it.
    std::function<NetworkedLayers(QNetworkAccessManager& network)> makeNetworked;
    // Given what to call when a reminder fires while the app runs, the notification centre.
    std::function<std::unique_ptr<NotificationCenter>(NotificationPresenter fired)> makeNotificationCenter;
    // Shows a fired reminder on the desktop, once the foreground rules have let it through as a banner.
    NotificationPresenter showNotification;
    // Whether this is a test build; empty: never.
    std::function<bool()> isSandboxBuild = {};
    // The screen on top of the window, for the age check's alert; nullopt while no window is shown. Unless
    // given: the loading screen.
    std::function<std::optional<QString>()> topScreenName = [] {
        return std::optional<QString>(QStringLiteral("AppLoadingView"));
    };
    // Where the step counts are read from.
    HealthStore& health;
    // The camera, microphone and speech recogniser of the add-food screens; none by default.
    CaptureDevices captureDevices = {};
};

namespace PlatformLayerAddress {
template <class T> T* of(T& layer)
{
    return &layer;
}
template <class T> T* of(std::unique_ptr<T>& layer)
{
    return layer.get();
}
} // namespace PlatformLayerAddress

// The one list of what PlatformLayers takes from a set of layers that names each one as PlatformLayers does: main()
// hands over DesktopPlatform's real layers, the tests and the benchmarks FakePlatform's fakes. The settings store is
// the caller's; the set keeps the functions that make or show what comes later, and must outlive the composition.
template <class Set> PlatformLayers platformLayersOf(Set& set, KeyValueStore& defaults)
{
    return PlatformLayers{
        .bundle = set.bundle,
        .defaults = defaults,
        .appGroup = PlatformLayerAddress::of(set.appGroup),
        .keychain = set.keychain,
        .console = set.console,
        .clock = set.clock,
        .lifecycle = set.lifecycle,
        .haptics = set.haptics,
        .widgets = set.widgets,
        .socialSdk = set.socialSdk,
        .ageRangeService = set.ageRangeService,
        .push = PlatformLayerAddress::of(set.push),
        .trackingAuthorization = set.trackingAuthorization,
        .presenter = set.presenter,
        .urlOpener = set.urlOpener,
        .makeNetworked = set.makeNetworked,
        .makeNotificationCenter = set.makeNotificationCenter,
        .showNotification = set.showNotification,
        .isSandboxBuild = set.isSandboxBuild,
        .health = set.health,
        .captureDevices = set.captureDevices,
    };
}

// The app's own objects over the platform layers, built once, in the order the launch needs: the backend session,
// the meal streams, the delegate's callbacks and the notification handler, the login state (which may wipe the
// keychain on the first start, so before anything reads it), Vantor, the launch sequence, the age-range manager
// (whose remote-configuration fetch needs the launched backend services), its foreground observer and the splash.
// main(), the tests and the benchmarks all build the app through this one class.
class AppComposition
{
public:
    explicit AppComposition(PlatformLayers layers);
    ~AppComposition();

    AppComposition(const AppComposition&) = delete;
    AppComposition& operator=(const AppComposition&) = delete;

    AppServices& services() { return *m_services; }
    DeclaredAgeRangeManager& ageRange() { return *m_ageRange; }
    AppCallbacks& callbacks() { return *m_callbacks; }

private:
    PlatformLayers m_layers;
    std::unique_ptr<ApiSession> m_apiSession;
    std::optional<NetworkedLayers> m_networked;
    std::unique_ptr<MealStreamClient> m_mealStreams;
    std::shared_ptr<AppCallbacks> m_callbacks;
    std::unique_ptr<NotificationCenter> m_notifications;
    std::unique_ptr<UserSettings> m_userSettings;
    std::shared_ptr<AppDelegate> m_delegate;
    std::unique_ptr<DeclaredAgeRangeManager> m_ageRange;
    std::unique_ptr<AppLifecycleObserver> m_foregroundObserver;
    std::unique_ptr<SplashViewModel> m_splash;
    std::unique_ptr<CaptureServices> m_capture;
    std::unique_ptr<RemoteImageLoader> m_images;
    std::unique_ptr<StepCountReader> m_steps;
    std::unique_ptr<VTRCardStack> m_ratingCards;
    std::unique_ptr<AppServices> m_services;
};
