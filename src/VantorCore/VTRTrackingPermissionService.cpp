/*
 * Turns a request for tracking permission into a status and opens the collection gate along the
 * way. requestATT() first filters out sessions that must not see the prompt, then either joins the
 * request in flight or starts runRequest() as a separate task. That task waits for the app to be
 * active, skips the prompt if the platform already has an answer, and otherwise asks, reports and
 * releases the gate. Callers share its result through the future in m_inFlight.
 */
#include "VTRTrackingPermissionService.h"

#include "AppBundle.h"
#include "AppLifecycle.h"
#include "TrackingAuthorization.h"
#include "VTRCollectionGate.h"
#include "VTRLog.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QPromise>

#include <memory>

namespace {

// Both parameters are copied into the coroutine's frame, so the completion survives the suspension
// after the caller has returned. An empty completion is allowed.
QCoro::Task<> completeWith(VTRTrackingPermissionService* service, std::function<void(VTRATTStatus)> completion)
{
    const VTRATTStatus status = co_await service->requestATT();
    if (completion) {
        completion(status);
    }
}

// The system prompt's answer, as something to await.
QFuture<int> askSystem(TrackingAuthorization& authorization)
{
    // QPromise can only be moved, so it is shared: the callback keeps it alive after this function
    // returns.
    auto promise = std::make_shared<QPromise<int>>();
    promise->start();
    QFuture<int> answer = promise->future();
    authorization.requestAuthorization([promise](int status) {
        if (promise->future().isFinished()) {
            return; // the platform promises one answer; a second one changes nothing
        }
        promise->addResult(status);
        promise->finish();
    });
    return answer;
}

} // namespace

QString vtrRawValue(VTRATTStatus status)
{
    switch (status) {
    case VTRATTStatus::notDetermined:
        break;
    case VTRATTStatus::restricted:
        return QStringLiteral("restricted");
    case VTRATTStatus::denied:
        return QStringLiteral("denied");
    case VTRATTStatus::authorized:
        return QStringLiteral("authorized");
    }
    return QStringLiteral("not_determined");
}

// Unknown numbers fall back to notDetermined, so a platform status of 7 would make runRequest()
// prompt rather than stop early.
VTRATTStatus vtrATTStatusFromPlatform(int status)
{
    switch (status) {
    case 1:
        return VTRATTStatus::restricted;
    case 2:
        return VTRATTStatus::denied;
    case 3:
        return VTRATTStatus::authorized;
    default:
        return VTRATTStatus::notDetermined;
    }
}

VTRTrackingPermissionService::VTRTrackingPermissionService(TrackingAuthorization& authorization,
                                                           AppLifecycle& lifecycle, const AppBundle& bundle,
                                                           VTRConsentService& consent, VTRCollectionGate& gate,
                                                           VTRConsentReporter reportConsent)
    : m_authorization(authorization), m_lifecycle(lifecycle), m_bundle(bundle), m_consent(consent), m_gate(gate),
      m_reportConsent(std::move(reportConsent))
{}

VTRATTStatus VTRTrackingPermissionService::currentStatus() const
{
    return vtrATTStatusFromPlatform(m_authorization.status());
}

QCoro::Task<VTRATTStatus> VTRTrackingPermissionService::requestATT()
{
    VTRLog::log(VTRLogTier::Info, "ATT requestATT");
    if (m_consent.isForUnderAge()) {
        VTRLog::log(VTRLogTier::Notice, "ATT request skipped: session tagged under-age by requestCMP");
        m_gate.release(QStringLiteral("att_skipped_underage"));
        co_return currentStatus();
    }
    if (!m_bundle.infoValue(QString::fromLatin1(usageDescriptionInfoKey)).isValid()) {
        VTRLog::log(VTRLogTier::Warning, "ATT request skipped: NSUserTrackingUsageDescription missing from Info.plist");
        m_gate.release(QStringLiteral("att_skipped_no_usage_description"));
        co_return currentStatus();
    }
    if (m_inFlight) {
        VTRLog::log(VTRLogTier::Info, "ATT request already in flight, awaiting its result");
        // A copy, because the first caller resets m_inFlight when it resumes, possibly while this
        // one is still suspended.
        const QFuture<VTRATTStatus> joined = *m_inFlight;
        co_return co_await joined;
    }

    // The request runs as a task of its own, so joiners still get their answer if this caller goes away.
    auto promise = std::make_shared<QPromise<VTRATTStatus>>();
    promise->start();
    const QFuture<VTRATTStatus> result = promise->future();
    // Set before the task starts: a QCoro task runs at once up to its first suspension, so a call
    // made from within it already finds the request to join.
    m_inFlight = result;
    // Service and promise are parameters, not captures: captures would die with the temporary
    // lambda at the end of this statement, while parameters live in the coroutine's frame.
    [](VTRTrackingPermissionService* service, std::shared_ptr<QPromise<VTRATTStatus>> promise) -> QCoro::Task<> {
        const VTRATTStatus status = co_await service->runRequest();
        promise->addResult(status);
        promise->finish();
    }(this, promise);
    const VTRATTStatus status = co_await result;
    m_inFlight.reset();
    co_return status;
}

void VTRTrackingPermissionService::requestATT(std::function<void(VTRATTStatus)> completion)
{
    completeWith(this, std::move(completion));
}

QCoro::Task<> VTRTrackingPermissionService::waitUntilApplicationActive()
{
    if (m_lifecycle.state() == AppLifecycle::State::Active) {
        co_return;
    }
    VTRLog::log(VTRLogTier::Notice, "ATT request deferred until the application becomes active");
    // Only reached when not active; awaiting the signal in an active app would hang until the next
    // activation.
    co_await qCoro(&m_lifecycle, &AppLifecycle::becameActive);
}

QCoro::Task<VTRATTStatus> VTRTrackingPermissionService::runRequest()
{
    co_await waitUntilApplicationActive();

    // Read after the wait, since the status may have changed meanwhile. An answer found here
    // releases the gate but isn't reported as a new consent response.
    const VTRATTStatus current = currentStatus();
    if (current != VTRATTStatus::notDetermined) {
        m_gate.release(QStringLiteral("att_already_determined"));
        co_return current;
    }

    const int answer = co_await askSystem(m_authorization);
    const VTRATTStatus status = vtrATTStatusFromPlatform(answer);
    // Only authorized counts as consent: answer 3 reports true, 2 (denied) and 1 (restricted)
    // report false. The report precedes the gate's release.
    if (m_reportConsent) {
        m_reportConsent(VTRConsentSource::att, status == VTRATTStatus::authorized);
    }
    m_gate.release(QStringLiteral("att_answered"));
    VTRLog::logDetails(VTRLogTier::Notice, "ATT requestATT result", [&] { return vtrRawValue(status); });
    co_return status;
}
