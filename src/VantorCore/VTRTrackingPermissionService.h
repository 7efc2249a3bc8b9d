#pragma once

#include "VTRConsentService.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>

#include <functional>
#include <optional>

class AppBundle;
class AppLifecycle;
class TrackingAuthorization;
class VTRCollectionGate;

// The person's answer to the tracking-permission question.
enum class VTRATTStatus
{
    notDetermined,
    restricted,
    denied,
    authorized,
};

// "not_determined", "restricted", "denied", "authorized".
QString vtrRawValue(VTRATTStatus status);
// The platform's number: 1 restricted, 2 denied, 3 authorized; 0 and every other number not determined.
VTRATTStatus vtrATTStatusFromPlatform(int status);

// Asks the person, once, for permission to track them across apps; reports the answer as a "consent_response"
// event and, whatever happens, releases the collection gate so held analytics sends can flow. Skips the prompt for
// sessions the consent service tagged under-age and for apps without "NSUserTrackingUsageDescription", waits until
// the app is in front before prompting, and lets concurrent callers share one request.
//
// Main thread only (the request in flight needs no lock). One per process, owned by the core.
class VTRTrackingPermissionService
{
public:
    static constexpr char usageDescriptionInfoKey[] = "NSUserTrackingUsageDescription";

    // Everything given must outlive the service.
    VTRTrackingPermissionService(TrackingAuthorization& authorization, AppLifecycle& lifecycle, const AppBundle& bundle,
                                 VTRConsentService& consent, VTRCollectionGate& gate, VTRConsentReporter reportConsent);
    VTRTrackingPermissionService(const VTRTrackingPermissionService&) = delete;
    VTRTrackingPermissionService& operator=(const VTRTrackingPermissionService&) = delete;

    QCoro::Task<VTRATTStatus> requestATT();
    // Completion form (requestATTAndComplete): starts requestATT() and calls completion with the status on this
    // thread when it ends.
    void requestATT(std::function<void(VTRATTStatus)> completion);
    // Returns when the app is active: at once when it is, else at its next activation.
    QCoro::Task<> waitUntilApplicationActive();

    // The platform's status now.
    VTRATTStatus currentStatus() const;
    bool isRequestInFlight() const { return m_inFlight.has_value(); }

private:
    QCoro::Task<VTRATTStatus> runRequest();

    TrackingAuthorization& m_authorization;
    AppLifecycle& m_lifecycle;
    const AppBundle& m_bundle;
    VTRConsentService& m_consent;
    VTRCollectionGate& m_gate;
    VTRConsentReporter m_reportConsent;

    std::optional<QFuture<VTRATTStatus>> m_inFlight;
};
