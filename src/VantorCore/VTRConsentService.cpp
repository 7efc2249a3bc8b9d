/*
 * Runs consent requests through the adapter in a process-wide slot and shares the latest answer
 * with callers that wait for it. requestCMP() awaits the adapter and hands the result to store(),
 * which saves it, passes it to Firebase and completes the queued promises. waitForFirstCMPResult()
 * tries the stored result, then the adapter's persisted one, and only then queues a promise. An
 * adapter has to be linked before that wait begins, because with the fallback in the slot it ends
 * at once.
 */
#include "VTRConsentService.h"

#include "VTRAdapterRegistry.h"
#include "VTRFbAnalytics.h"
#include "VTRLog.h"
#include "VTRServiceSlot.h"

#include <QCoro/QCoroFuture>

namespace {

VTRServiceSlot<VTRCMPProvider, EmptyVTRCMPAdapter>& consentSlot()
{
    static VTRServiceSlot<VTRCMPProvider, EmptyVTRCMPAdapter> instance;
    return instance;
}

// An underlying error is appended in brackets: formPresentationFailed with the text "no window"
// gives "formPresentationFailed(no window)". adapterNotLinked returns early and so drops it.
QString describe(const std::optional<VTRCMPError>& error)
{
    if (!error) {
        return QStringLiteral("nil");
    }
    QString text;
    switch (error->kind) {
    case VTRCMPError::Kind::consentInfoUpdateFailed:
        text = QStringLiteral("consentInfoUpdateFailed");
        break;
    case VTRCMPError::Kind::formPresentationFailed:
        text = QStringLiteral("formPresentationFailed");
        break;
    case VTRCMPError::Kind::adapterNotLinked:
        return QStringLiteral("adapterNotLinked");
    }
    if (error->underlying) {
        text += QLatin1Char('(') + error->underlying->localizedDescription + QLatin1Char(')');
    }
    return text;
}

// Takes its arguments by value so that they live in the coroutine frame while the request is
// suspended; service is a plain pointer and has to outlive the request.
QCoro::Task<> runRequest(VTRConsentService* service, QPointer<QObject> presenter, bool isForUnderAge,
                         std::optional<VTRCMPDebugConfig> debugConfig, std::function<void(VTRCMPResult)> completion)
{
    const VTRCMPResult result = co_await service->requestCMP(presenter, isForUnderAge, std::move(debugConfig));
    if (completion) {
        completion(result);
    }
}

} // namespace

QString vtrRawValue(VTRCMPConsentStatus status)
{
    switch (status) {
    case VTRCMPConsentStatus::unknown:
        break;
    case VTRCMPConsentStatus::required:
        return QStringLiteral("required");
    case VTRCMPConsentStatus::notRequired:
        return QStringLiteral("not_required");
    case VTRCMPConsentStatus::obtained:
        return QStringLiteral("obtained");
    }
    return QStringLiteral("unknown");
}

VTRCMPResult VTRCMPResult::notLinked()
{
    VTRCMPResult result;
    result.error = VTRCMPError{VTRCMPError::Kind::adapterNotLinked, std::nullopt};
    return result;
}

QString VTRCMPResult::description() const
{
    // One arg() call fills the five places in a single pass, so a "%1" inside an error text is not
    // replaced in turn.
    return QStringLiteral("consentStatus: %1, canRequestAds: %2, privacyOptionsRequired: %3, formPresented: %4, "
                          "error: %5")
        .arg(vtrRawValue(consentStatus), VTRLogText::boolean(canRequestAds),
             VTRLogText::boolean(privacyOptionsRequired), VTRLogText::boolean(formPresented), describe(error));
}

QCoro::Task<VTRCMPResult> EmptyVTRCMPAdapter::requestCMP(QPointer<QObject>, bool, std::optional<VTRCMPDebugConfig>)
{
    VTRLog::log(VTRLogTier::Warning, "CMP requested but no CMP adapter is linked");
    co_return VTRCMPResult::notLinked();
}

QCoro::Task<std::optional<VTRCMPResult>> EmptyVTRCMPAdapter::restorePersistedConsent()
{
    co_return std::nullopt;
}

VTRConsentService::VTRConsentService(VTRConsentReporter reportConsent) : m_reportConsent(std::move(reportConsent)) {}

std::shared_ptr<VTRCMPProvider> VTRConsentService::shared()
{
    return consentSlot().get();
}

void VTRConsentService::setShared(std::shared_ptr<VTRCMPProvider> adapter)
{
    consentSlot().set(std::move(adapter));
}

bool VTRConsentService::isAdapterLinked()
{
    return !consentSlot().holdsFallback();
}

void VTRConsentService::linkToAdapter()
{
    linkToAdapter(VTRAdapterRegistry::process());
}

void VTRConsentService::linkToAdapter(const VTRAdapterRegistry& registry)
{
    vtrLinkAdapter<VTRCMPProvider>(registry, consentSlot(),
                                   {{"VantorCMPAdapter.VTRCMPAdapter", "CMP adapter auto-bootstrapped"},
                                    {"VantorCMPAdapter_v3_0_0.VTRCMPAdapter", "CMP v3_0_0 adapter auto-bootstrapped"}},
                                   VTRLogSite::named("VTRConsentService::linkToAdapter"));
}

QCoro::Task<VTRCMPResult> VTRConsentService::requestCMP(QPointer<QObject> presenter, bool isForUnderAge,
                                                        std::optional<VTRCMPDebugConfig> debugConfig)
{
    VTRLog::logDetails(VTRLogTier::Info, "CMP requestCMP", [&] { return VTRLogText::boolean(isForUnderAge); });
    {
        // Set before the adapter is awaited, so isForUnderAge() already gives the new value while
        // a form is open. The block releases the lock before the suspension, since store() takes
        // the same mutex.
        std::lock_guard lock(m_mutex);
        m_underAge = isForUnderAge;
    }
    // The local pointer keeps this adapter alive across the await even if setShared() swaps the
    // slot meanwhile.
    auto adapter = shared();
    const VTRCMPResult result = co_await adapter->requestCMP(presenter, isForUnderAge, std::move(debugConfig));
    store(result, true);
    if (result.formPresented && m_reportConsent) {
        m_reportConsent(VTRConsentSource::cmp, result.canRequestAds);
    }
    VTRLog::logDetails(VTRLogTier::Notice, "CMP requestCMP result", [&] { return result.description(); });
    co_return result;
}

void VTRConsentService::requestCMP(QPointer<QObject> presenter, bool isForUnderAge,
                                   std::optional<VTRCMPDebugConfig> debugConfig,
                                   std::function<void(VTRCMPResult)> completion)
{
    // QCoro tasks start at once and run on after the returned Task is dropped, so discarding it
    // does not cancel the request.
    runRequest(this, std::move(presenter), isForUnderAge, std::move(debugConfig), std::move(completion));
}

QCoro::Task<VTRCMPResult> VTRConsentService::waitForFirstCMPResult()
{
    // Without this check the fallback, which restores nothing, would leave the caller queued for a
    // request that may never come. The not-linked answer is returned without being stored.
    if (!isAdapterLinked()) {
        co_return VTRCMPResult::notLinked();
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_result) {
            co_return *m_result;
        }
    }
    auto adapter = shared();
    const std::optional<VTRCMPResult> persisted = co_await adapter->restorePersistedConsent();
    if (persisted) {
        VTRLog::log(VTRLogTier::Notice, "CMP resolved silently from persisted consent");
        // replace is false because requestCMP() may have stored an answer during the restore: a
        // fresh obtained then wins over a persisted required, and the caller receives obtained.
        co_return store(*persisted, false);
    }

    VTRLog::log(VTRLogTier::Notice, "Setup is waiting for the first VTRCore.requestCMP call");
    QFuture<VTRCMPResult> next;
    {
        std::lock_guard lock(m_mutex);
        // Checked again under the lock that also guards the push below: a result stored since the
        // first check has already emptied m_waiters, and a promise added after it would wait for
        // another request.
        if (m_result) {
            co_return *m_result;
        }
        auto promise = std::make_shared<QPromise<VTRCMPResult>>();
        promise->start();
        next = promise->future();
        m_waiters.push_back(std::move(promise));
    }
    co_return co_await next;
}

std::optional<VTRCMPResult> VTRConsentService::currentResult() const
{
    std::lock_guard lock(m_mutex);
    return m_result;
}

bool VTRConsentService::isForUnderAge() const
{
    std::lock_guard lock(m_mutex);
    return m_underAge;
}

int VTRConsentService::waiterCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_waiters.size());
}

void VTRConsentService::propagateConsentToFirebase(const VTRCMPResult& result)
{
    if (result.consentStatus == VTRCMPConsentStatus::unknown) {
        VTRLog::log(VTRLogTier::Warning, "CMP consent not propagated to Firebase Consent Mode (state unknown)");
        return;
    }
    // notRequired counts as consent even with canRequestAds false; required or obtained with
    // canRequestAds false passes on (false, false).
    const bool granted = result.canRequestAds || result.consentStatus == VTRCMPConsentStatus::notRequired;
    VTRFbAnalytics::setCMPConsent(granted, granted);
}

VTRCMPResult VTRConsentService::store(const VTRCMPResult& result, bool replace)
{
    VTRCMPResult effective;
    std::vector<std::shared_ptr<QPromise<VTRCMPResult>>> waiters;
    {
        std::lock_guard lock(m_mutex);
        if (replace || !m_result) {
            m_result = result;
        }
        effective = *m_result;
        // Taking the whole list under the lock means that each promise is completed by a single
        // store() call.
        waiters = std::exchange(m_waiters, {});
    }
    // Done outside the lock, because a resumed waiter may call currentResult(), which locks the
    // same non-recursive mutex. Firebase comes first, so waiters resume after consent has been
    // passed on.
    propagateConsentToFirebase(effective);
    for (const auto& waiter : waiters) {
        waiter->addResult(effective);
        waiter->finish();
    }
    return effective;
}
