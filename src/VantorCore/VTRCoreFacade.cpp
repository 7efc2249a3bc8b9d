// VTRCore's operations for the host: tracking, consent, push, deep links, remote values and traces. Most forward
// to a service wrapper or to the services install() built.

#include "VTRCore.h"

#include "AppBundle.h"

#include "KeychainWorker.h"
#include "VTRAppsFlyer.h"
#include "VTRCoreRuntime.h"
#include "VTRDeviceIdProvider.h"
#include "VTRFbPerformance.h"
#include "VTRFbRemoteConfig.h"
#include "VTRLog.h"
#include "VTROneSignal.h"
#include "VTRRatingCards.h"
#include "VTRServerConfiguration.h"
#include "VTRSingular.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>

// --- Events ---

void VTRCore::track(const AdImpressionEvent& event)
{
    // The local shared pointer keeps the dispatcher alive for the whole call, even if the stored
    // one is cleared meanwhile. It is null before install(), and then only the event's key is
    // passed on to the drop.
    if (const std::shared_ptr<VTREventDispatcher> dispatcher = eventDispatcher()) {
        dispatcher->track(event);
    } else {
        dropBeforeInstall(event.key());
    }
}

void VTRCore::track(VTREventKey key, const QVariantMap& properties)
{
    // This overload has no event object to ask for a name, so the drop below gets the key's raw
    // text instead.
    if (const std::shared_ptr<VTREventDispatcher> dispatcher = eventDispatcher()) {
        dispatcher->track(key, properties);
    } else {
        dropBeforeInstall(rawText(key));
    }
}

void VTRCore::track(VTREventKey key, const std::optional<VTREventParams>& params)
{
    if (const std::shared_ptr<VTREventDispatcher> dispatcher = eventDispatcher()) {
        dispatcher->track(key, params);
    } else {
        dropBeforeInstall(rawText(key));
    }
}

void VTRCore::trackRawEvent(const QString& name, const std::optional<QVariantMap>& properties,
                            const QList<TargetService>& targetServices)
{
    // The name is used as given, both for dispatch and for the drop; no event key is involved.
    if (const std::shared_ptr<VTREventDispatcher> dispatcher = eventDispatcher()) {
        dispatcher->trackRawEvent(name, properties, targetServices);
    } else {
        dropBeforeInstall(name);
    }
}

// Calls the wrapper directly, with no check for a runtime or dispatcher, so unlike the track()
// overloads it does not drop the call here before install().
void VTRCore::logAdRevenue(const QString& monetizationNetwork, VTRAdMediationNetwork mediationNetwork, double amount,
                           const QString& currency, const VTROptionalDictionary& additionalParameters)
{
    VTRAppsFlyer::logAdRevenue(monetizationNetwork, mediationNetwork, amount, currency, additionalParameters);
}

// --- Consent ---

QCoro::Task<VTRATTStatus> VTRCore::requestATT()
{
    // Held in the coroutine frame, so the runtime and its tracking-permission service outlive the
    // suspension at the co_await below, however long the person takes to answer.
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    if (!current) {
        VTRLog::log(VTRLogTier::Warning, "Vantor Core not installed, tracking permission not requested");
        co_return VTRATTStatus::notDetermined;
    }
    co_return co_await current->att.requestATT();
}

void VTRCore::requestATT(std::function<void(VTRATTStatus)> completion)
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    if (!current) {
        VTRLog::log(VTRLogTier::Warning, "Vantor Core not installed, tracking permission not requested");
        // With no runtime there is no main-thread object to post to, so the completion runs right
        // here, before this call returns. Callers must be ready for that.
        if (completion) {
            completion(VTRATTStatus::notDetermined);
        }
        return;
    }
    // The tracking-permission service is main-thread only. The completion keeps the runtime alive until it runs.
    QMetaObject::invokeMethod(&current->mainThread, [current, completion = std::move(completion)]() mutable {
        current->att.requestATT([current, completion = std::move(completion)](VTRATTStatus status) {
            // The completion is optional, and calling an empty std::function would throw.
            if (completion) {
                completion(status);
            }
        });
    });
}

VTRATTStatus VTRCore::attStatus()
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    // Reads the status afresh through the service on each call; nothing is cached here.
    return current ? current->att.currentStatus() : VTRATTStatus::notDetermined;
}

QCoro::Task<VTRCMPResult> VTRCore::requestCMP(QPointer<QObject> presenter, bool isForUnderAge,
                                              std::optional<VTRCMPDebugConfig> debugConfig)
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    if (!current) {
        VTRLog::log(VTRLogTier::Warning, "Vantor Core not installed, consent not requested");
        co_return VTRCMPResult::notLinked();
    }
    // The presenter travels as a QPointer, which turns null if the object is deleted, so the flow
    // never holds a dangling pointer while it waits. The runtime is held by the frame, as in
    // requestATT().
    co_return co_await current->consent.requestCMP(std::move(presenter), isForUnderAge, std::move(debugConfig));
}

void VTRCore::requestCMP(QPointer<QObject> presenter, bool isForUnderAge, std::optional<VTRCMPDebugConfig> debugConfig,
                         std::function<void(VTRCMPResult)> completion)
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    if (!current) {
        VTRLog::log(VTRLogTier::Warning, "Vantor Core not installed, consent not requested");
        if (completion) {
            completion(VTRCMPResult::notLinked());
        }
        return;
    }
    // Runs at once when the caller is already on that object's thread, and is queued to its event
    // loop otherwise. The captures are therefore owned copies, never references to the arguments.
    // The lambda is mutable because its body moves them on; in a const lambda std::move would only
    // copy.
    QMetaObject::invokeMethod(&current->mainThread, [current, presenter = std::move(presenter), isForUnderAge,
                                                     debugConfig = std::move(debugConfig),
                                                     completion = std::move(completion)]() mutable {
        // Capturing the runtime again in the inner callback keeps it alive after the outer lambda
        // has finished, until the consent result arrives.
        current->consent.requestCMP(std::move(presenter), isForUnderAge, std::move(debugConfig),
                                    [current, completion = std::move(completion)](VTRCMPResult result) {
                                        if (completion) {
                                            completion(std::move(result));
                                        }
                                    });
    });
}

std::optional<VTRCMPResult> VTRCore::cmpResult()
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    return current ? current->consent.currentResult() : std::nullopt;
}

// --- Push notifications ---

void VTRCore::requestPushNotificationsPermission()
{
    VTRLog::log(VTRLogTier::Info, "requestPushNotificationsPermission");
    VTROneSignal::requestPushNotificationsPermission();
}

// --- Deep links ---

void VTRCore::handleOpenUrl(const QUrl& url, const VTROptionalDictionary& options)
{
    // Singular is given only the URL; the options go to AppsFlyer alone. Both are called for every
    // URL, and neither call's outcome affects the other.
    VTRSingular::handleOpenUrl(url);
    VTRAppsFlyer::handleOpenUrl(url, options);
}

void VTRCore::continueUserActivity(const VTRUserActivity& userActivity)
{
    VTRSingular::continueUserActivity(userActivity);
    VTRAppsFlyer::continueUserActivity(userActivity);
}

void VTRCore::generateSingularDynamicLink(const QString& baseLink, const QString& referrerName,
                                          const QString& referrerId, const VTRDictionary& params,
                                          VTRGeneratedLinkCallback generatedLink)
{
    // The wrapper logs the result before handing it on.
    VTRSingular::generateDynamicLink(baseLink, referrerName, referrerId, params, std::move(generatedLink));
}

void VTRCore::generateAppsflyerDynamicLink(const QString& referrerName, const QString& referrerId,
                                           const VTRDictionary& params, VTRGeneratedLinkCallback generatedLink)
{
    VTRAppsFlyer::generateDynamicLink(referrerName, referrerId, params, std::move(generatedLink));
}

// --- Rating prompt ---

namespace {

// The shared way out of the three rating entry points before install(). The completion runs
// synchronously, so a host that continues its flow there is not left waiting.
void completeWithoutRuntime(const std::function<void()>& completion)
{
    VTRLog::log(VTRLogTier::Warning, "Vantor Core not installed, rating prompt not shown");
    if (completion) {
        completion();
    }
}

} // namespace

void VTRCore::showRating(VTRCardHost* from, const VTRRatingModel& model, const VTRRatingStyle& style,
                         std::function<void(int)> reviewPrimaryAction, std::function<void()> completion)
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    if (!current) {
        completeWithoutRuntime(completion);
        return;
    }
    // The two empty arguments leave those parameters of present() at their defaults: this entry
    // point passes on only the primary action and the completion.
    current->rating.present(from, model, style, {}, {}, std::move(reviewPrimaryAction), std::move(completion));
}

void VTRCore::showRatingPostOnboarding(VTRCardHost* from, const VTRRatingModel& model, const VTRRatingStyle& style,
                                       std::function<void()> completion)
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    if (!current) {
        completeWithoutRuntime(completion);
        return;
    }
    current->rating.showPostOnboarding(from, model, style, std::move(completion));
}

void VTRCore::showRatingPostCFE(VTRCardHost* from, const VTRRatingModel& model, const VTRRatingStyle& style,
                                std::function<void(VTRRatingOutcome)> onOutcome,
                                std::function<void(int)> reviewPrimaryAction, std::function<void()> completion)
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    if (!current) {
        // Only the completion runs here; onOutcome is not called, so a caller must not wait for an
        // outcome before install().
        completeWithoutRuntime(completion);
        return;
    }
    current->rating.showIfEligible(from, model, style, std::move(onOutcome), std::move(reviewPrimaryAction),
                                   std::move(completion));
}

// --- Forced update and developer tools ---

void VTRCore::checkForceUpdate()
{
    VTRLog::log(VTRLogTier::Info, "Check Force Update");
    if (const std::shared_ptr<VTRCoreRuntime> current = runtime()) {
        // The temporary shared pointer from serverConfig() lives until the end of this statement,
        // so the raw pointer is valid during check() and must not be kept beyond it. It is null
        // until a configuration has been fetched.
        current->forceUpdate.check(serverConfig().get());
    }
}

VTRVersionViewModel* VTRCore::makeVersionView(const QColor& textColor, int requiredTaps, QObject* parent)
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    if (!current) {
        return nullptr;
    }
    // The view model belongs to the caller's parent and may outlive the runtime, so its callback
    // holds a weak reference and does not extend the runtime's life.
    const std::weak_ptr<VTRCoreRuntime> weak = current;
    auto readDeviceId = [weak](QObject* context, std::function<void(const QString&)> done) {
        const std::shared_ptr<VTRCoreRuntime> alive = weak.lock();
        // Once the runtime is gone, the request ends without calling `done`.
        if (!alive) {
            return;
        }
        alive->environment.keychain.post(
            context,
            [weak](SecureStore&) {
                // Locked again because this job runs later on the keychain worker, when the
                // runtime may have gone since the post; it then yields an empty string.
                const std::shared_ptr<VTRCoreRuntime> runtime = weak.lock();
                return runtime ? runtime->deviceIds.deviceId() : QString();
            },
            std::move(done));
    };
    return new VTRVersionViewModel(
        VTRVersionViewModel::Services{current->environment.clock, current->environment.haptics, readDeviceId},
        current->environment.bundle.infoString(QStringLiteral("CFBundleShortVersionString")), textColor, requiredTaps,
        parent);
}

VTRQADeviceIdBadge* VTRCore::testerBadge()
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    // Points at the runtime's own badge, so the caller must not delete it or use it once the
    // runtime is gone.
    return current ? &current->testerBadge : nullptr;
}

void VTRCore::presentTesterBadgeIfNeeded()
{
    const std::shared_ptr<VTRCoreRuntime> current = runtime();
    // The null test comes first because the receipt test reads the environment through the
    // runtime. Both come before the post, so a build without a sandbox receipt queues no keychain
    // read here.
    if (!current || !isSandboxReceipt(VTRHostBundle(current->environment.bundle, QString(),
                                                    current->environment.appStoreReceiptUrl))) {
        return;
    }
    const std::weak_ptr<VTRCoreRuntime> weak = current;
    current->environment.keychain.post(
        &current->testerBadge,
        [weak](SecureStore&) {
            const std::shared_ptr<VTRCoreRuntime> runtime = weak.lock();
            return runtime ? runtime->deviceIds.deviceId() : QString();
        },
        [weak](const QString& deviceId) {
            // If the runtime vanished before the read, the job returned an empty string; an
            // expired weak reference stays expired, so this lock fails too and no empty identifier
            // is shown.
            if (const std::shared_ptr<VTRCoreRuntime> runtime = weak.lock()) {
                runtime->testerBadge.livePresent(deviceId);
            }
        });
}

// --- Remote configuration and performance traces ---

void VTRCore::initializeRemoteConfig(const VTRDictionary& defaults)
{
    VTRLog::log(VTRLogTier::Notice, "Initialize Remote Config");
    // Needs no runtime: this and the operations below go straight to their wrappers, whether or
    // not install() has run.
    VTRFbRemoteConfig::initialize(defaults);
}

std::optional<QString> VTRCore::remoteConfigValue(const QString& key)
{
    return VTRFbRemoteConfig::value(key);
}

void VTRCore::performanceStartTrace(const VTRPerformanceTrace& trace)
{
    VTRLog::log(VTRLogTier::Info, "Performance Start Trace");
    VTRFbPerformance::startTrace(trace);
}

void VTRCore::performanceStopTrace(const VTRPerformanceTrace& trace)
{
    VTRLog::log(VTRLogTier::Info, "Performance Stop Trace");
    VTRFbPerformance::stopTrace(trace);
}
