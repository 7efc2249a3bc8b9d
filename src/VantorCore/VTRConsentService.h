#pragma once

#include "VTRServiceTypes.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class VTRAdapterRegistry;

// Which consent question an answer belongs to, as reported in a "consent_response" event.
enum class VTRConsentSource
{
    att, // the tracking-permission prompt
    cmp, // the consent-management form
};

// Queues a "consent_response" event (through the pending event queue) for an answer. Installed by the core.
using VTRConsentReporter = std::function<void(VTRConsentSource source, bool consentGranted)>;

// The consent-management platform's view of the person's consent.
enum class VTRCMPConsentStatus
{
    unknown,
    required,
    notRequired,
    obtained,
};

// "unknown", "required", "not_required", "obtained".
QString vtrRawValue(VTRCMPConsentStatus status);

// What went wrong in a consent flow.
struct VTRCMPError
{
    enum class Kind
    {
        consentInfoUpdateFailed,
        formPresentationFailed,
        adapterNotLinked,
    };

    Kind kind = Kind::adapterNotLinked;
    std::optional<VTRError> underlying; // the platform's error; absent for adapterNotLinked

    bool operator==(const VTRCMPError& other) const
    {
        return kind == other.kind && underlying.has_value() == other.underlying.has_value();
    }
};

// The outcome of a consent flow.
struct VTRCMPResult
{
    VTRCMPConsentStatus consentStatus = VTRCMPConsentStatus::unknown;
    bool canRequestAds = false;
    bool privacyOptionsRequired = false;
    bool formPresented = false;
    std::optional<VTRCMPError> error;

    // unknown, false, false, false, adapterNotLinked: the answer while no consent-management adapter is linked.
    static VTRCMPResult notLinked();
    // Field by field: "consentStatus: obtained, canRequestAds: true, ..., error: nil".
    QString description() const;

    bool operator==(const VTRCMPResult&) const = default;
};

// Test settings handed unchanged to the consent-management adapter.
struct VTRCMPDebugConfig
{
    enum class Geography
    {
        disable,
        EEA,
        regulatedUSState,
        other,
    };

    QStringList testDeviceIDs;
    Geography geography = Geography::disable;
};

// What an adapter for a consent-management platform implements. Created without arguments. requestCMP answers in
// every case and may present its form over `presenter` (a window or item); restorePersistedConsent answers the
// result kept from an earlier launch, or nullopt when the person never answered.
class VTRCMPProvider
{
public:
    virtual ~VTRCMPProvider() = default;

    virtual QCoro::Task<VTRCMPResult> requestCMP(QPointer<QObject> presenter, bool isForUnderAge,
                                                 std::optional<VTRCMPDebugConfig> debugConfig) = 0;
    virtual QCoro::Task<std::optional<VTRCMPResult>> restorePersistedConsent() = 0;
};

// Installed while no consent-management adapter is linked (as in this app): a request is answered with the
// not-linked result and a warning; nothing is ever restored. Stateless, so callable from any thread.
class EmptyVTRCMPAdapter final : public VTRCMPProvider
{
public:
    QCoro::Task<VTRCMPResult> requestCMP(QPointer<QObject> presenter, bool isForUnderAge,
                                         std::optional<VTRCMPDebugConfig> debugConfig) override;
    QCoro::Task<std::optional<VTRCMPResult>> restorePersistedConsent() override;
};

// Runs the consent flow through the linked consent-management adapter, keeps the latest result for the process,
// reports a "consent_response" when the form was shown, hands the outcome to Firebase Analytics' consent mode,
// lets set-up wait for the first result and keeps the under-age tag the tracking-permission service reads.
//
// The provider slot is static, like every wrapper's; the result state belongs to the one instance the core owns.
// requestCMP runs on the main thread; waitForFirstCMPResult on set-up's coroutine (its thread needs an event
// loop). One lock guards the stored result, the under-age flag and the waiters, and is never held while the
// adapter is called, a waiter resumes, a line is logged or consent is passed on.
class VTRConsentService
{
public:
    explicit VTRConsentService(VTRConsentReporter reportConsent);
    VTRConsentService(const VTRConsentService&) = delete;
    VTRConsentService& operator=(const VTRConsentService&) = delete;

    static std::shared_ptr<VTRCMPProvider> shared();
    static void setShared(std::shared_ptr<VTRCMPProvider> adapter);
    // Whether an adapter has been installed (the slot no longer holds the fallback).
    static bool isAdapterLinked();
    // Candidates: "VantorCMPAdapter.VTRCMPAdapter", then the "_v3_0_0" module.
    static void linkToAdapter();
    static void linkToAdapter(const VTRAdapterRegistry& registry);

    // Asks the adapter, stores (replacing) and returns its result. Never fails; problems travel in `error`.
    QCoro::Task<VTRCMPResult> requestCMP(QPointer<QObject> presenter, bool isForUnderAge,
                                         std::optional<VTRCMPDebugConfig> debugConfig);
    // Completion form: starts requestCMP and calls completion with the result on the thread that called.
    void requestCMP(QPointer<QObject> presenter, bool isForUnderAge, std::optional<VTRCMPDebugConfig> debugConfig,
                    std::function<void(VTRCMPResult)> completion);
    // At once with the not-linked result when no adapter is linked; else the stored result, else what the adapter
    // restores, else waits (without a limit) for the next stored result.
    QCoro::Task<VTRCMPResult> waitForFirstCMPResult();

    std::optional<VTRCMPResult> currentResult() const;
    bool isForUnderAge() const;
    int waiterCount() const;

    // Granted for both when the person allowed ads or consent is not required; nothing (a warning) when unknown.
    static void propagateConsentToFirebase(const VTRCMPResult& result);

private:
    // Stores result (only when replace is set or nothing is stored), passes the effective result on and resumes
    // the waiters with it. Returns the effective result.
    VTRCMPResult store(const VTRCMPResult& result, bool replace);

    VTRConsentReporter m_reportConsent;

    mutable std::mutex m_mutex;
    std::optional<VTRCMPResult> m_result;
    bool m_underAge = false;
    std::vector<std::shared_ptr<QPromise<VTRCMPResult>>> m_waiters;
};
