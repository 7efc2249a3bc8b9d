// The set-up sequence: what VTRCore::setup() starts and the steps it runs, in order.
//
// The sequence runs as a coroutine on the main thread rather than on a background executor. Everything it waits for
// is asynchronous (the device identifier is read on the host's keychain thread; the configuration fetch goes through
// Qt networking, which lives on the main thread; the first consent answer; the adapters' own starts), so it never
// blocks the thread it runs on, and running there means
// no step ever has to wait for the main thread from another thread, nor hand a network reply across threads.
// setup() itself only takes the pending queue's lock and posts the start to the main thread's event loop, so it
// returns at once from any thread.
//
// Consequences the host can see: held events are replayed, and the delegate's didFinishSetup() is awaited, on the
// main thread.

#include "VTRCore.h"

#include "AppLifecycle.h"
#include "KeychainWorker.h"
#include "VTRAmplitude.h"
#include "VTRAppsFlyer.h"
#include "VTRConfigurationClient.h"
#include "VTRCoreRuntime.h"
#include "VTRCorvex.h"
#include "VTRCrashlytics.h"
#include "VTRDatadog.h"
#include "VTRFbAnalytics.h"
#include "VTRFbPerformance.h"
#include "VTRFbRemoteConfig.h"
#include "VTRLog.h"
#include "VTROneSignal.h"
#include "VTRServerConfiguration.h"
#include "VTRSingular.h"

#include <QCoro/QCoroSignal>
#include <QMetaObject>

void VTRCore::setup(const VTRCoreConfiguration& configuration)
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    if (!current) {
        VTRLog::log(VTRLogTier::Error, "Vantor Core setup called before install, ignored");
        return;
    }
    // Two sequences at once would link the adapters and start every service twice over each other.
    if (current->setupRunning.exchange(true)) {
        VTRLog::log(VTRLogTier::Warning, "Vantor Core setup already running, ignored");
        return;
    }

    // From here until the replay every tracked event waits in the queue.
    current->queue.markPending();

    QMetaObject::invokeMethod(
        &current->mainThread,
        [current, configuration] {
            // Nobody keeps the task: the coroutine runs to its end by itself and frees its frame there.
            QCoro::Task<> task = performSetup(current, configuration);
            Q_UNUSED(task)
        },
        Qt::QueuedConnection);

    observeActivation(current);
}

void VTRCore::observeActivation(const std::shared_ptr<VTRCoreRuntime>& runtime)
{
    VTRCoreRuntime* const current = runtime.get();
    std::call_once(current->activationObserved, [current, weak = std::weak_ptr<VTRCoreRuntime>(runtime)] {
        // Bound to the runtime's context object, so the handler goes with the runtime. It does not wait for
        // set-up: a start before linking reaches whatever AppsFlyer adapter is installed when its task runs.
        QObject::connect(&current->environment.lifecycle, &AppLifecycle::becameActive, &current->mainThread,
                         [current, weak] {
                             VTRLog::log(VTRLogTier::Info, "Application became active");
                             // The identifier may need the keychain, which is only ever asked off the main thread.
                             current->environment.keychain.post(
                                 &current->mainThread,
                                 [weak](SecureStore&) {
                                     const std::shared_ptr<VTRCoreRuntime> alive = weak.lock();
                                     return alive ? std::optional<QString>(alive->deviceIds.deviceId()) : std::nullopt;
                                 },
                                 [](const std::optional<QString>& deviceId) {
                                     if (deviceId) {
                                         VTRAppsFlyer::start(*deviceId);
                                     }
                                 });
                         });
    });
}

QCoro::Task<> VTRCore::performSetup(std::shared_ptr<VTRCoreRuntime> runtime, VTRCoreConfiguration configuration)
{
    VTRCoreRuntime& current = *runtime;

    // 1-2
    VTRLog::log(VTRLogTier::Notice, "Vantor Core setup initializing");
    storeDelegates(configuration);

    // 3-4
    linkServicesToAdapter(current);
    const auto readDeviceId = [runtime](SecureStore&) { return runtime->deviceIds.deviceId(); };
    const QString deviceId = co_await current.environment.keychain.run(readDeviceId);
    if (VTRCore::runtime() != runtime) {
        // The host's keychain worker answers a call still waiting when it goes; the host's services went with it.
        co_return;
    }
    VTRCrashlytics::setUserId(deviceId);

    // 5
    co_await fetchServerConfig();

    // 6: waits behind the events tracked since setup() was called.
    current.dispatcher.track(SessionStartEvent::organic());

    // 7: at once without a consent-management adapter; else possibly until the host's first requestCMP.
    co_await current.consent.waitForFirstCMPResult();

    // 8: not awaited; the tracking-permission service releases the collection gate itself when answered.
    if (configuration.autoRequestsATT) {
        current.att.requestATT([](VTRATTStatus) {});
    }

    // 9
    current.gate.scheduleTimeout(configuration.attReleaseTimeout.count());

    // No tracker starts, and no held event goes out, before the host has said that the person is an adult.
    if (configuration.holdsTrackersUntilAdult && !hasAdultVerdict()) {
        VTRLog::log(VTRLogTier::Notice, "Services held until the host reports an adult");
        while (!hasAdultVerdict()) {
            co_await qCoro(&current.adultVerdict, &VTRAdultVerdictSignal::adultReported);
        }
        VTRLog::log(VTRLogTier::Notice, "Host reported an adult, starting services");
    }

    // 10
    co_await initializeServices(deviceId, configuration.launchOptions);

    // 11: from here on, tracked events are delivered at once.
    current.queue.flush();

    // 12
    if (const auto update =
            current.versions.detectAppUpdate(VTRAppVersionMarker::currentAppVersion(current.environment.bundle))) {
        current.dispatcher.track(AppUpdateEvent(update->first, update->second));
    }

    // 13
    if (const std::optional<AdImpressionsSessionEvent> session = current.adSession.takeSession()) {
        current.dispatcher.track(*session);
    }

    // 14
    if (const std::shared_ptr<VTRCoreDelegate> host = delegate()) {
        co_await host->didFinishSetup();
    }

    // 15
    VTRLog::log(VTRLogTier::Notice, "Vantor Core setup finished");
    current.setupRunning = false;
}

void VTRCore::linkServicesToAdapter(VTRCoreRuntime& runtime)
{
    VTRLog::log(VTRLogTier::Notice, "Link Services To Adapter");
    linkEveryServiceToAdapter(runtime.gate);
}

void VTRCore::linkEveryServiceToAdapter(VTRCollectionGate& gate)
{
    VTRCrashlytics::linkToAdapter();
    VTRFbPerformance::linkToAdapter();
    VTRFbAnalytics::linkToAdapter(gate);
    VTRFbRemoteConfig::linkToAdapter();
    VTRSingular::linkToAdapter();
    VTROneSignal::linkToAdapter();
    VTRDatadog::linkToAdapter();
    VTRAmplitude::linkToAdapter();
    VTRConsentService::linkToAdapter();
    VTRAppsFlyer::linkToAdapter();
    VTRCorvex::linkToAdapter();
}

QCoro::Task<> VTRCore::fetchServerConfig()
{
    VTRLog::log(VTRLogTier::Info, "Fetching... Server Config");
    const std::shared_ptr<ServerConfigProvider> service = serverConfigService();
    if (!service) {
        // install() always puts a client in; only a test that took it out gets here.
        setServerConfig(VTRServerConfiguration::empty());
        co_return;
    }
    setServerConfig(co_await service->fetch());
}

QCoro::Task<> VTRCore::initializeServices(QString userId, VTROptionalDictionary launchOptions)
{
    VTRLog::log(VTRLogTier::Info, "Initializing Services...");
    co_await initializeCorvex();
    initializeAppsFlyer(userId);
    initializeAmplitude(userId);
    initializeDatadog(userId);
    initializeOneSignal(userId, launchOptions);
    co_await initializeSingular(userId, launchOptions);
    VTRLog::log(VTRLogTier::Notice, "Initialize Services Finished");
}

QCoro::Task<> VTRCore::initializeCorvex()
{
    VTRLog::log(VTRLogTier::Notice, "Initialize Corvex");
    co_await VTRCorvex::sync(std::nullopt);
}

void VTRCore::initializeAppsFlyer(const QString& userId)
{
    VTRLog::logDetails(VTRLogTier::Notice, "Initialize AppsFlyer", [&] { return userId; });
    VTRAppsFlyer::initialize(dynamicLinksDelegate().get());
    VTRAppsFlyer::start(userId);
    VTRAppsFlyer::checkAttributionToken();
}

void VTRCore::initializeAmplitude(const QString& userId)
{
    VTRLog::logDetails(VTRLogTier::Notice, "Initialize Amplitude", [&] { return userId; });
    VTRAmplitude::initialize();
    VTRAmplitude::setDeviceId(userId);
    VTRAmplitude::setUserId(userId);
}

void VTRCore::initializeDatadog(const QString& userId)
{
    VTRLog::logDetails(VTRLogTier::Notice, "Initialize Datadog", [&] { return userId; });
    VTRDatadog::start(std::nullopt);
    VTRDatadog::setUserId(userId);
}

void VTRCore::initializeOneSignal(const QString& userId, const VTROptionalDictionary& launchOptions)
{
    VTRLog::logDetails(VTRLogTier::Notice, "Initialize OneSignal", [&] { return userId; });
    VTROneSignal::initialize(launchOptions);
    VTROneSignal::login(userId);
}

QCoro::Task<> VTRCore::initializeSingular(QString userId, VTROptionalDictionary launchOptions)
{
    VTRLog::logDetails(VTRLogTier::Notice, "Initialize Singular", [&] { return userId; });
    co_await VTRSingular::initializeServicesAsync(std::move(launchOptions), dynamicLinksDelegate().get());
    VTRSingular::shared()->setUserId(userId);
}
