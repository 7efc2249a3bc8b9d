#include "AppComposition.h"

#include "ApiSession.h"
#include "AppCallbacks.h"
#include "AppDelegate.h"
#include "AppLifecycle.h"
#include "AppLifecycleObserver.h"
#include "DeclaredAgeRangeManager.h"
#include "KeyValueStore.h"
#include "MealStreamRequest.h"
#include "Presenter.h"
#include "RemoteImageLoader.h"
#include "SplashViewModel.h"
#include "StepCountReader.h"
#include "UserSettings.h"
#include "VTRAdapterHost.h"
#include "VTRCore.h"
#include "VTRCoreEnvironment.h"
#include "VTREventCatalogue.h"
#include "VTRRatingCards.h"

#include <QCoreApplication>

AppComposition::AppComposition(PlatformLayers layers) : m_layers(std::move(layers))
{
    PlatformLayers& p = m_layers;
    m_apiSession = std::make_unique<ApiSession>(p.bundle, p.console);
    QNetworkAccessManager& network = m_apiSession->network();
    m_networked.emplace(p.makeNetworked(network));
    NetworkedLayers& net = *m_networked;
    m_mealStreams = std::make_unique<MealStreamClient>(*m_apiSession, p.console, p.clock);

    // The app delegate's later callbacks: device token, foreground notifications, incoming URLs, deep links.
    m_callbacks = std::make_shared<AppCallbacks>(
        AppCallbacks::Services{*m_apiSession, p.defaults, p.console, p.socialSdk, net.productAnalytics, p.push});

    // A reminder that fires while the app runs is shown as the foreground presentation options say.
    m_notifications = p.makeNotificationCenter(
        [show = p.showNotification, callbacks = m_callbacks](const NotificationRequest& request) {
            if (callbacks->willPresentNotification(request).testFlag(NotificationPresentationOption::Banner) && show) {
                show(request);
            }
        });

    // Restores the session; on the first start after an install it wipes the keychain, so it must come before
    // anything reads an identifier kept there (Vantor's device identifier among them).
    m_userSettings = std::make_unique<UserSettings>(UserSettings::Services{
        p.keychain, p.defaults, p.appGroup, *m_apiSession, p.console, net.webLogin, *m_notifications});

    // In the background the app may be ended without another word: the stores write what they hold first.
    QObject::connect(&p.lifecycle, &AppLifecycle::stateChanged, m_userSettings.get(),
                     [defaults = &p.defaults, appGroup = p.appGroup](AppLifecycle::State state) {
                         if (state == AppLifecycle::State::Background) {
                             defaults->flush();
                             if (appGroup) {
                                 appGroup->flush();
                             }
                         }
                     });

    // No store receipt exists on Linux, so this is never a tester build here.
    VTRCore::install(VTRCoreEnvironment{p.defaults, p.keychain, p.bundle, p.clock, p.lifecycle, p.trackingAuthorization,
                                        network, p.urlOpener, p.presenter, p.haptics, std::nullopt});
    // The adapters Vantor links read the bundle, send over the app's connection and print on its console.
    VTRAdapterHost::install(p.bundle, QCoreApplication::applicationDirPath(), &network, p.console);
    m_delegate =
        std::make_shared<AppDelegate>(AppDelegate::Services{p.bundle, p.console, p.socialSdk, net.backendServices});
    AppDelegate::didFinishLaunching(m_delegate, std::nullopt, m_callbacks);

    // After the launch: its constructor starts the one remote-configuration fetch of the process.
    m_ageRange = std::make_unique<DeclaredAgeRangeManager>(DeclaredAgeRangeManager::Services{
        p.defaults, p.ageRangeService, net.backendServices, p.presenter, p.clock, p.console, p.isSandboxBuild});
    m_foregroundObserver = std::make_unique<AppLifecycleObserver>(p.lifecycle, *m_ageRange, p.socialSdk, p.console);
    m_splash = std::make_unique<SplashViewModel>(
        SplashViewModel::Services{*m_ageRange, p.socialSdk, net.backendServices, net.productAnalytics, p.bundle,
                                  p.console, p.clock, p.topScreenName});

    // The add-food screens reach the product database over the same connection, without the backend's headers.
    m_capture = std::make_unique<CaptureServices>(
        CaptureServices::Services{p.clock, p.console, p.haptics, network, p.bundle, p.captureDevices,
                                  [](const QString& name) { VTRCore::track(CoreFeatureUsedEvent(name)); }});

    m_images = std::make_unique<RemoteImageLoader>(m_apiSession->network());
    // The one step reader of the process. There is no system settings page to open for health access here.
    m_steps = std::make_unique<StepCountReader>(StepCountReader::Services{p.health, p.console, p.clock, {}});
    m_ratingCards = std::make_unique<VTRCardStack>();

    m_services.reset(new AppServices{
        p.bundle,       p.defaults,       p.appGroup,          p.console,        p.clock,      p.lifecycle,
        p.haptics,      *m_apiSession,    net.webLogin,        *m_notifications, p.widgets,    net.productAnalytics,
        *m_mealStreams, net.cloudStorage, net.backendServices, p.socialSdk,      p.presenter,  *m_userSettings,
        *m_splash,      *m_steps,         *m_images,           m_capture.get(),  &p.urlOpener, m_ratingCards.get(),
        p.push});

    // An outdated app is blocked at every return to the front (Vantor shows nothing until its configuration is
    // fetched; set-up's end checks once more for the first launch).
    QObject::connect(&p.lifecycle, &AppLifecycle::becameActive, m_ratingCards.get(),
                     [] { VTRCore::checkForceUpdate(); });
}

// Members go in reverse order of construction: the splash and the age-range manager before the services they use.
AppComposition::~AppComposition()
{
    VTRAdapterHost::reset();
}
