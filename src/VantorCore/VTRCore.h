#pragma once

#include "VTRAppsFlyer.h"
#include "VTRConsentService.h"
#include "VTRCoreConfiguration.h"
#include "VTRCoreEnvironment.h"
#include "VTREventDispatch.h"
#include "VTRJSONValue.h"
#include "VTRRatingTypes.h"
#include "VTRServiceTypes.h"
#include "VTRTrackingPermissionService.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>

struct VTRServerConfiguration;
struct VTRCoreRuntime;
class VTRCollectionGate;
class AdSessionStore;
class ServerConfigProvider;
class VTRCardHost;
class VTRQADeviceIdBadge;
class VTRVersionViewModel;

// Vantor's static entry point for the host app: install the host's services once, start set-up, track events, ask
// for tracking permission and consent, and reach the outside services (push, deep links, remote values, traces).
//
// Vantor keeps its state for the whole process: the delegates of the last set-up, the last configuration fetched
// from the configuration service, the client that fetches it, and the pieces install() builds (pending event queue,
// counters, dispatcher, collection gate, consent and tracking-permission services, device identifier). Set-up runs
// as a coroutine on the main thread, started from its event loop, and writes this state there; it never blocks that
// thread (the device identifier is read on the host's keychain thread). track() may be called from any thread: it
// counts first uses and ad sessions in the host's user defaults on the caller's thread, which is why that store must
// be safe to use from any thread. The services, the rating flow and the forced update read the state from any
// thread. Every value is published whole: a reader on another thread sees either the previous value or the new one,
// never a mix.
//
// Events tracked before set-up are delivered at once to whatever adapters are installed; from setup() until set-up
// has initialised the services they wait in the pending queue, and are then replayed in order.
class VTRCore
{
public:
    VTRCore() = delete;

    // --- Installation and set-up ---

    // Builds Vantor's process-wide pieces over the host's services and installs the configuration-service client.
    // Call once, on the main thread, before setup() and before the first event; a second call is ignored with a
    // warning. Events tracked before this are dropped with a warning: nothing exists yet that could count a first
    // use or hold an analytics send.
    static void install(const VTRCoreEnvironment& environment);
    static bool isInstalled();

    // Starts the set-up sequence and returns at once: the pending queue starts holding events, the sequence is
    // started on the main thread's event loop and the became-active handler is registered (once). Callable from any
    // thread after install(). A call while a set-up is running is ignored with a warning; a call after one has
    // finished runs the whole sequence again.
    static void setup(const VTRCoreConfiguration& configuration);
    // Whether a set-up sequence has been started and has not finished yet.
    static bool isSetupRunning();

    // Links every service wrapper to the adapter the process registry has for it (a wrapper without one keeps its
    // fallback), in set-up's order; linking Firebase Analytics arms `gate`. Writes no line of its own.
    static void linkEveryServiceToAdapter(VTRCollectionGate& gate);

    // For tests only: forgets everything install() and set-up built or stored (the configuration document, the
    // delegates, the configuration-service client), so the next test can install fakes of its own. The adapters in
    // the wrappers' slots are left as they are. Call it on the main thread, with no set-up running.
    static void resetForTesting();

    // The host's age verdict: true only for a person verified as an adult; a pending, failed or under-age
    // verification is false. A set-up configured with holdsTrackersUntilAdult waits for true before it starts the
    // outside services; a later false does not stop services already started. Callable from any thread, also before
    // install(); the last verdict counts. False until reported.
    static void reportAdultVerdict(bool isAdult);
    static bool hasAdultVerdict();

    // --- State ---

    // The last configuration fetched; null until the first fetch has completed. Never changes once returned.
    static std::shared_ptr<const VTRServerConfiguration> serverConfig();
    // Stores a fetched configuration, replacing the previous one. Only resetForTesting() clears it.
    static void setServerConfig(VTRServerConfiguration configuration);
    // The remote values of the stored configuration; empty while none has been fetched.
    static VTRJSONValue::Object agConfig();

    static std::shared_ptr<VTRCoreDelegate> delegate();
    static void setDelegate(std::shared_ptr<VTRCoreDelegate> delegate);
    static std::shared_ptr<VTRDynamicLinksDelegate> dynamicLinksDelegate();
    static void setDynamicLinksDelegate(std::shared_ptr<VTRDynamicLinksDelegate> delegate);
    // Replaces both stored delegates with those of `configuration`, absent ones included.
    static void storeDelegates(const VTRCoreConfiguration& configuration);

    // The configuration-service client set-up fetches with; install() puts one in, built over the host's network
    // manager and bundle. Tests may replace it afterwards.
    static std::shared_ptr<ServerConfigProvider> serverConfigService();
    static void setServerConfigService(std::shared_ptr<ServerConfigProvider> service);

    // The ad-session counters an AdImpressionEvent counts itself in; null before install().
    static std::shared_ptr<AdSessionStore> adSessionStore();

    // --- Events (non-blocking apart from the pending queue's short lock; callable from any thread) ---

    // A typed event under its key, dispatched to its destinations.
    template <typename Event>
    requires std::derived_from<Event, VTREvent> && std::copy_constructible<Event>
    static void track(const Event& event)
    {
        if (const std::shared_ptr<VTREventDispatcher> dispatcher = eventDispatcher()) {
            dispatcher->track(event);
        } else {
            dropBeforeInstall(event.key());
        }
    }
    // An ad impression, through the ad-impression delivery.
    static void track(const AdImpressionEvent& event);
    // An untyped event named by the key, with the properties unchanged, to the key's default services.
    static void track(VTREventKey key, const QVariantMap& properties);
    // The same with parameters given by well-known key.
    static void track(VTREventKey key, const std::optional<VTREventParams>& params);
    // An untyped event to exactly the services given.
    static void trackRawEvent(const QString& name, const std::optional<QVariantMap>& properties,
                              const QList<TargetService>& targetServices);
    // Ad revenue, forwarded at once to the install-attribution service; never held in the pending queue.
    static void logAdRevenue(const QString& monetizationNetwork, VTRAdMediationNetwork mediationNetwork, double amount,
                             const QString& currency, const VTROptionalDictionary& additionalParameters);

    // --- Consent ---

    // Asks for tracking permission (once; concurrent callers share the request) and answers the status. Await it
    // on the main thread. Before install() it answers notDetermined at once.
    static QCoro::Task<VTRATTStatus> requestATT();
    // The same, started on the main thread from any thread; completion is called there with the status.
    static void requestATT(std::function<void(VTRATTStatus)> completion);
    // The platform's tracking-authorisation status now; notDetermined before install().
    static VTRATTStatus attStatus();
    // Runs the consent flow through the consent-management adapter (its form may be presented over `presenter`)
    // and answers its result. Await it on the main thread. Before install() it answers the not-linked result.
    static QCoro::Task<VTRCMPResult> requestCMP(QPointer<QObject> presenter, bool isForUnderAge,
                                                std::optional<VTRCMPDebugConfig> debugConfig = std::nullopt);
    // The same, started on the main thread from any thread; completion is called there with the result.
    static void requestCMP(QPointer<QObject> presenter, bool isForUnderAge,
                           std::optional<VTRCMPDebugConfig> debugConfig, std::function<void(VTRCMPResult)> completion);
    // The result last stored by the consent service; absent before the first one.
    static std::optional<VTRCMPResult> cmpResult();

    // --- Push notifications ---

    static void requestPushNotificationsPermission();

    // --- Deep links ---

    // Hands a URL the app was opened with to Singular, then to AppsFlyer.
    static void handleOpenUrl(const QUrl& url, const VTROptionalDictionary& options = std::nullopt);
    // Hands an activity continued from elsewhere to Singular, then to AppsFlyer.
    static void continueUserActivity(const VTRUserActivity& userActivity);
    // Asks Singular for a link; generatedLink gets it (or nullopt), on the adapter's thread, or is never called.
    static void generateSingularDynamicLink(const QString& baseLink, const QString& referrerName,
                                            const QString& referrerId, const VTRDictionary& params,
                                            VTRGeneratedLinkCallback generatedLink);
    // Asks AppsFlyer for a link; generatedLink gets it (or nullopt), on the adapter's thread, or is never called.
    static void generateAppsflyerDynamicLink(const QString& referrerName, const QString& referrerId,
                                             const VTRDictionary& params, VTRGeneratedLinkCallback generatedLink);

    // --- Rating prompt (main thread; the cards are shown through `from`, the host's card host) ---
    //
    // Callbacks are optional. `reviewPrimaryAction` replaces what the review card's primary button does (it gets
    // the number of stars); without one the button opens the store's page for the app. `completion` runs once when
    // the prompt is over (not after the caller's own primary action). Before install() nothing is shown and only
    // `completion` runs.

    // The star card at once: no rules, no counters.
    static void showRating(VTRCardHost* from, const VTRRatingModel& model, const VTRRatingStyle& style,
                           std::function<void(int stars)> reviewPrimaryAction = {},
                           std::function<void()> completion = {});
    // The once-per-installation prompt after onboarding, under the rating rules.
    static void showRatingPostOnboarding(VTRCardHost* from, const VTRRatingModel& model, const VTRRatingStyle& style,
                                         std::function<void()> completion = {});
    // The prompt after a use of the core feature, under the rating rules: when they allow it now, counts it and
    // shows the star card; otherwise only calls `completion`.
    static void showRatingPostCFE(VTRCardHost* from, const VTRRatingModel& model, const VTRRatingStyle& style,
                                  std::function<void(VTRRatingOutcome)> onOutcome = {},
                                  std::function<void(int stars)> reviewPrimaryAction = {},
                                  std::function<void()> completion = {});

    // --- Forced update and developer tools (main thread) ---

    // Without a fetched configuration does nothing; else shows the blocking update alert through the host's
    // Presenter when the installed version is below the configuration's minimum from its date on.
    static void checkForceUpdate();
    // A new version label with its quick-tap shortcut that copies the device identifier; owned by `parent`. Null
    // before install().
    static VTRVersionViewModel* makeVersionView(const QColor& textColor, int requiredTaps, QObject* parent);
    // The tester badge the host lays over its window; null before install().
    static VTRQADeviceIdBadge* testerBadge();
    // Shows the tester badge in a tester build (a sandbox receipt), once the device identifier has been read off
    // the main thread; does nothing in any other build.
    static void presentTesterBadgeIfNeeded();

    // --- Remote configuration and performance traces ---

    static void initializeRemoteConfig(const VTRDictionary& defaults);
    // The remote value for the key; nullopt when the adapter has none or no adapter is linked.
    static std::optional<QString> remoteConfigValue(const QString& key);
    static void performanceStartTrace(const VTRPerformanceTrace& trace);
    static void performanceStopTrace(const VTRPerformanceTrace& trace);

private:
    static std::shared_ptr<VTRCoreRuntime> runtime();
    static std::shared_ptr<VTREventDispatcher> eventDispatcher();
    static void dropBeforeInstall(const QString& key);

    // The set-up sequence and its steps (VTRCoreSetup.cpp). The text argument is the user identifier handed to
    // each service: always the device identifier.
    static void observeActivation(const std::shared_ptr<VTRCoreRuntime>& runtime);
    static QCoro::Task<> performSetup(std::shared_ptr<VTRCoreRuntime> runtime, VTRCoreConfiguration configuration);
    static void linkServicesToAdapter(VTRCoreRuntime& runtime);
    static QCoro::Task<> fetchServerConfig();
    static QCoro::Task<> initializeServices(QString userId, VTROptionalDictionary launchOptions);
    static QCoro::Task<> initializeCorvex();
    static void initializeAppsFlyer(const QString& userId);
    static void initializeAmplitude(const QString& userId);
    static void initializeDatadog(const QString& userId);
    static void initializeOneSignal(const QString& userId, const VTROptionalDictionary& launchOptions);
    static QCoro::Task<> initializeSingular(QString userId, VTROptionalDictionary launchOptions);
};
