/*
 * Decides whether the user is treated as an adult or a minor and stores the verdict, so the next
 * start begins from it. The constructor restores the state and starts the configuration fetch;
 * checkAgeVerification() waits for that fetch, then goes through the remote switch, a testing
 * override, a timed eligibility question and the age request. Verdicts pass through setState(),
 * which stores and signals them. Where no usable answer comes, fallbackState() chooses between a
 * recently verified adult and the limited mode, and applyFallback() tells the user about the
 * latter. After a wait, the check tests that the manager still exists before it touches a member.
 */
#include "DeclaredAgeRangeManager.h"

#include "Formatting.h"

#include "AgeRangeService.h"
#include "AwaitedAnswer.h"
#include "BackendServices.h"
#include "Clock.h"
#include "Console.h"
#include "KeyValueStore.h"
#include "Presenter.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

#include <array>
#include <memory>

Q_LOGGING_CATEGORY(lcAgeRange, "platewise.agerange")

namespace {

// The order is the priority: applyTestingSignals() takes the first entry that is true, so with
// both IOS_ADULT and IOS_MINOR set the adult override wins.
constexpr std::array kOverrides{
    DeclaredAgeRangeManager::TestingOverride::Adult,        DeclaredAgeRangeManager::TestingOverride::Minor,
    DeclaredAgeRangeManager::TestingOverride::Refused,      DeclaredAgeRangeManager::TestingOverride::Timeout,
    DeclaredAgeRangeManager::TestingOverride::NetworkError, DeclaredAgeRangeManager::TestingOverride::EligibleFalse,
};

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The translated text for key, or the English text when the app has no translation for it.
QString localized(const char* key, const QString& english)
{
    // translate() hands back the key itself when it finds no translation, so a result equal to the
    // key counts as missing.
    const QString text = QCoreApplication::translate("DeclaredAgeRangeManager", key);
    return text == QLatin1StringView(key) ? english : text;
}

// How the eligibility race ended.
struct EligibilityOutcome
{
    enum class Kind
    {
        Answer,
        Error,
        TimedOut
    };
    // The default matters: the timer delivers an empty outcome, which therefore reads as a
    // timeout.
    Kind kind = Kind::TimedOut;
    bool eligible = false;
    QString error;
};

// The reverse of ageVerificationStateName() for the four states that are stored. Pending is left
// out, so the text "pending", like any unknown text, gives nullopt and the constructor uses its
// default.
std::optional<AgeVerificationState> stateFromName(const QString& name)
{
    for (const auto state : {AgeVerificationState::Minor, AgeVerificationState::Adult,
                             AgeVerificationState::MinorFallback, AgeVerificationState::Ineligible}) {
        if (name == ageVerificationStateName(state))
            return state;
    }
    return std::nullopt;
}

} // namespace

// These names are also the stored form of the state: after a name is changed, values saved under
// the old one no longer restore and the default state applies.
QString ageVerificationStateName(AgeVerificationState state)
{
    switch (state) {
    case AgeVerificationState::Minor:
        return QStringLiteral("minor");
    case AgeVerificationState::Adult:
        return QStringLiteral("adult");
    case AgeVerificationState::MinorFallback:
        return QStringLiteral("minorFallback");
    case AgeVerificationState::Ineligible:
        return QStringLiteral("ineligible");
    case AgeVerificationState::Pending:
        break;
    }
    return QStringLiteral("pending");
}

// The names double as the keys looked up in the testing-signals JSON, so they must match what the
// remote configuration sends.
QString DeclaredAgeRangeManager::testingOverrideName(TestingOverride value)
{
    switch (value) {
    case TestingOverride::Adult:
        return QStringLiteral("IOS_ADULT");
    case TestingOverride::Minor:
        return QStringLiteral("IOS_MINOR");
    case TestingOverride::Refused:
        return QStringLiteral("IOS_REFUSED");
    case TestingOverride::Timeout:
        return QStringLiteral("IOS_TIMEOUT");
    case TestingOverride::NetworkError:
        return QStringLiteral("IOS_NETWORK_ERROR");
    case TestingOverride::EligibleFalse:
        break;
    }
    return QStringLiteral("IOS_ELIGIBLE_FALSE");
}

// Looks only at the last path segment: ".../sandboxReceipt" is true, ".../receipt" and a missing
// URL are false.
bool DeclaredAgeRangeManager::isSandboxReceipt(const std::optional<QUrl>& receiptUrl)
{
    return receiptUrl && receiptUrl->fileName() == u"sandboxReceipt";
}

DeclaredAgeRangeManager::DeclaredAgeRangeManager(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
    const bool available = m_services.ageRange.isAvailable();
    // With the service present the app starts limited until a check says otherwise; without it
    // there is nobody to ask, so the user counts as an adult.
    const AgeVerificationState defaultState = available ? AgeVerificationState::Minor : AgeVerificationState::Adult;
    const QString defaultLine = available ? QStringLiteral("Age-range service available, default state: minor")
                                          : QStringLiteral("Age-range service unavailable, default state: adult");

    const QVariant stored = m_services.defaults.value(kUserModeKey);
    // A stored value of another type counts as absent, even one that could be converted to text.
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        log(QStringLiteral("Restored persisted state: ") + text);
        if (const auto restored = stateFromName(text)) {
            // Assigned directly, not through setState(): restoring neither emits a change nor
            // writes to the store. Unreadable text therefore stays stored until the next
            // setState() with a decided state.
            m_state = *restored;
        } else {
            log(defaultLine);
            m_state = defaultState;
            log(QStringLiteral("Invalid persisted state, using default: ") + ageVerificationStateName(m_state));
        }
    } else {
        log(defaultLine);
        m_state = defaultState;
        log(QStringLiteral("No persisted state, using default: ") + ageVerificationStateName(m_state));
    }
    // Comes last because finishing the fetch can call setState(); were it to finish at once,
    // restoring the state afterwards would overwrite that result.
    setupRemoteConfig();
}

void DeclaredAgeRangeManager::log(const QString& text) const
{
    m_services.console.print(QStringLiteral("[DeclaredAgeRangeManager] ") + text);
}

bool DeclaredAgeRangeManager::isSandboxBuild() const
{
    // The function may be empty, which means no test build; calling an empty std::function would
    // throw.
    return m_services.isSandboxBuild && m_services.isSandboxBuild();
}

// The one place where the state changes after construction. The signal goes out last, so a slot
// that reads the state or the store already finds the new value. Setting the same state again
// still writes the store, and can renew the stamp, but emits nothing.
void DeclaredAgeRangeManager::setState(AgeVerificationState state, Stamp stamp)
{
    const AgeVerificationState old = m_state;
    m_state = state;
    if (state != old)
        log(QStringLiteral("State changed from ") + ageVerificationStateName(old) + QStringLiteral(" to ") +
            ageVerificationStateName(state));
    // Only a verified adult renews the cache: an adult reached by a fallback or by the switch must not extend it.
    if (state == AgeVerificationState::Adult && stamp == Stamp::VerifiedAdult) {
        // Seconds with the fraction kept: 1700000000500 ms is stored as 1700000000.5. It has to
        // stay a double, because both readers of the stamp reject any other type.
        const double seconds = static_cast<double>(m_services.clock.now().toMSecsSinceEpoch()) / 1000.0;
        m_services.defaults.setValue(kAdultCacheTimestampKey, seconds);
        log(QStringLiteral("State changed to: adult (cached timestamp set)"));
    }
    // Pending is never stored: if the app ends in the middle of a request, the next start restores
    // the last decided state.
    if (state != AgeVerificationState::Pending)
        m_services.defaults.setValue(kUserModeKey, ageVerificationStateName(state));
    if (state != old)
        Q_EMIT currentStateChanged(state);
}

void DeclaredAgeRangeManager::setDebugLabelText(const QString& text)
{
    if (text == m_debugLabelText)
        return;
    m_debugLabelText = text;
    Q_EMIT debugLabelTextChanged();
}

bool DeclaredAgeRangeManager::isAdultCacheValid() const
{
    // The stamp alone is not enough here, since it stays in the store when the state later becomes
    // minor.
    if (m_state != AgeVerificationState::Adult)
        return false;
    const QVariant stamp = m_services.defaults.value(kAdultCacheTimestampKey);
    if (stamp.typeId() != QMetaType::Double)
        return false;
    const double now = static_cast<double>(m_services.clock.now().toMSecsSinceEpoch()) / 1000.0;
    const double age = now - stamp.toDouble();
    // A stamp from the future (a clock set back, a tampered store) proves nothing.
    return age >= 0.0 && age < kAdultCacheSeconds;
}

void DeclaredAgeRangeManager::setupRemoteConfig()
{
    QPointer<DeclaredAgeRangeManager> self(this);
    BackendServices& backend = m_services.backend;
    backend.setMinimumFetchInterval(std::chrono::seconds(0));
    // Fetch, then activate. Every path through these callbacks must end in finishRemoteConfig()
    // while the manager lives, failures included; otherwise a check waiting for the configuration
    // would never go on. The callbacks hold a QPointer because they may run after the manager is
    // gone.
    backend.fetchRemoteConfig([self, &backend](BackendServices::FetchStatus status, std::optional<QString> error) {
        if (!self)
            return;
        if (status != BackendServices::FetchStatus::Success) {
            if (error)
                self->log(QStringLiteral("Remote Config fetch failed: ") + *error);
            else
                self->log(QStringLiteral("Remote Config fetch failed with status: ") +
                          QString::number(static_cast<int>(status)));
            self->finishRemoteConfig(false);
            return;
        }
        // The first argument is ignored: only an error makes the configuration unusable.
        backend.activateRemoteConfig([self](bool, std::optional<QString> activateError) {
            if (!self)
                return;
            if (activateError)
                self->log(QStringLiteral("Remote Config activation error: ") + *activateError);
            self->finishRemoteConfig(!activateError);
        });
    });
}

void DeclaredAgeRangeManager::finishRemoteConfig(bool usable)
{
    // The order matters: the switch and the override are applied before the done flag and the
    // signal, so a waiting check sees them. The flag is set before the signal, so a check started
    // from a slot does not wait for a signal that has already gone out.
    m_remoteConfigUsable = usable;
    applyRemoteConfig();
    m_remoteConfigDone = true;
    Q_EMIT remoteConfigFinished();
}

void DeclaredAgeRangeManager::applyRemoteConfig()
{
    if (m_remoteConfigUsable) {
        const bool enabled = m_services.backend.remoteConfigBool(kDarEnabledKey);
        log(QStringLiteral("Remote Config - DAR enabled: ") + boolText(enabled));
        if (!enabled) {
            qCInfo(lcAgeRange) << "DAR disabled via Remote Config, setting to adult mode";
            // Set without the verified stamp, so this adult state does not count as cached and the
            // next refresh() checks again. Returning here also skips the testing signals.
            setState(AgeVerificationState::Adult);
            return;
        }
    } else {
        // Without a fetched configuration the switch is unknown: keep the verification on.
        log(QStringLiteral("Remote Config unavailable, age verification stays on"));
    }
    if (!isSandboxBuild())
        return;
    // Reached after a failed fetch too, so a test build still reads whatever string the backend
    // then holds.
    applyTestingSignals(m_services.backend.remoteConfigString(kTestingSignalsKey));
}

void DeclaredAgeRangeManager::applyTestingSignals(const QString& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // One value that is not a boolean rejects the whole text: {"IOS_ADULT": true, "x": 1} sets
    // nothing and leaves an earlier override in force. An empty object is valid and clears the
    // override below.
    bool allBooleans = error.error == QJsonParseError::NoError && document.isObject();
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); allBooleans && it != object.constEnd(); ++it)
        allBooleans = it.value().isBool();
    if (!allBooleans) {
        qCInfo(lcAgeRange) << "No valid testing signals JSON found";
        return;
    }
    for (const TestingOverride candidate : kOverrides) {
        if (object.value(testingOverrideName(candidate)).toBool(false)) {
            m_testingOverride = candidate;
            setDebugLabelText(QStringLiteral("Testing: ") + testingOverrideName(candidate));
            return;
        }
    }
    m_testingOverride.reset();
    log(QStringLiteral("No testing override active"));
    setDebugLabelText({});
}

// Pending comes back only when the manager was destroyed during a wait; callers should take it as
// no verdict. Overlapping calls are not merged, and each runs its own check.
QCoro::Task<AgeVerificationState> DeclaredAgeRangeManager::checkAgeVerification()
{
    QPointer<DeclaredAgeRangeManager> self(this);
    if (!m_services.ageRange.isAvailable()) {
        log(QStringLiteral("Age-range service unavailable, returning adult mode"));
        setState(AgeVerificationState::Adult);
        co_return AgeVerificationState::Adult;
    }
    // No setState() is needed, as a valid cache implies the state is already adult. Test builds
    // skip the cache so that a testing override takes effect on every check.
    if (isAdultCacheValid() && !isSandboxBuild()) {
        log(QStringLiteral("Adult cache valid, returning adult mode"));
        co_return AgeVerificationState::Adult;
    }

    // Every wait below also ends when this manager goes, so no coroutine outlives it.
    if (!m_remoteConfigDone) {
        // The delivered value only wakes the coroutine and is not read. The connection lives on
        // the answer's context, so it disappears with the wait.
        AwaitedAnswer<bool> fetched;
        fetched.endWith(this);
        connect(
            this, &DeclaredAgeRangeManager::remoteConfigFinished, &fetched.context(),
            [deliver = fetched.deliverer()] { deliver(true); }, Qt::SingleShotConnection);
        co_await fetched.wait();
        if (!self)
            co_return AgeVerificationState::Pending;
    }

    // An unusable configuration counts as switched on, as in applyRemoteConfig(): a failed fetch
    // must not turn everyone into an adult.
    const bool enabled = !m_remoteConfigUsable || m_services.backend.remoteConfigBool(kDarEnabledKey);
    log(QStringLiteral("Remote Config DAR enabled: ") + boolText(enabled));
    if (!enabled) {
        log(QStringLiteral("DAR disabled, returning adult mode"));
        setState(AgeVerificationState::Adult);
        co_return AgeVerificationState::Adult;
    }

    if (m_testingOverride) {
        log(QStringLiteral("Using testing override: ") + testingOverrideName(*m_testingOverride));
        co_return co_await simulateTestingOverride(*m_testingOverride);
    }

    // The eligibility question races a timer; whichever ends first decides and the other is ignored.
    AwaitedAnswer<EligibilityOutcome> race;
    race.endWith(this);
    // Both the timer and the service get a copy. It holds the answer weakly, so a reply that
    // arrives after this coroutine has finished does nothing.
    const std::function<void(EligibilityOutcome)> decide = race.deliverer();
    ScheduledCall timer =
        m_services.clock.schedule(std::chrono::milliseconds(kEligibilityTimeoutMs), this, [decide] { decide({}); });
    m_services.ageRange.isEligibleForAgeFeatures([decide](AgeRangeService::Result<bool> result) {
        // Tests whether there is a value, not whether it is true: a value of false is a real
        // answer, "not eligible", and must not be taken for an error.
        if (result.value)
            decide({EligibilityOutcome::Kind::Answer, *result.value, {}});
        else
            decide({EligibilityOutcome::Kind::Error, false, result.error});
    });
    const std::optional<EligibilityOutcome> raced = co_await race.wait();
    // The timer belongs to this frame, not to the manager, so it can be cancelled before self is
    // tested.
    timer.cancel();
    if (!self || !raced)
        co_return AgeVerificationState::Pending;
    const EligibilityOutcome& outcome = *raced;

    if (outcome.kind != EligibilityOutcome::Kind::Answer) {
        // Stored as false just like a real "not eligible", but the verdict differs: no answer
        // leads to the fallback, a real no leads to adult mode below.
        m_services.defaults.setValue(kLastEligibilityKey, false);
        log(outcome.kind == EligibilityOutcome::Kind::TimedOut
                ? QStringLiteral("Eligibility query timed out")
                : QStringLiteral("Eligibility query failed: ") + outcome.error);
        const AgeVerificationState fallback = fallbackState();
        log(QStringLiteral("Eligibility unknown, using fallback mode: ") + ageVerificationStateName(fallback));
        co_return co_await applyFallback(fallback);
    }

    m_services.defaults.setValue(kLastEligibilityKey, outcome.eligible);
    log(QStringLiteral("Eligibility result: ") + boolText(outcome.eligible));
    if (!outcome.eligible) {
        log(QStringLiteral("Not eligible for age features, returning adult mode"));
        // Adult without the stamp, so eligibility is asked again at the next refresh().
        setState(AgeVerificationState::Adult);
        co_return AgeVerificationState::Adult;
    }

    // While the request is open the state is Pending, so a refresh() in the meantime returns at
    // once instead of starting a second request.
    setState(AgeVerificationState::Pending);
    AwaitedAnswer<AgeRangeService::Result<AgeRangeService::Response>> request;
    request.endWith(this);
    m_services.ageRange.requestAgeRange(
        kAgeGate, [deliver = request.deliverer()](AgeRangeService::Result<AgeRangeService::Response> r) {
            deliver(std::move(r));
        });
    // Unlike the eligibility question this wait has no time limit; it ends with the reply or with
    // the manager.
    const std::optional<AgeRangeService::Result<AgeRangeService::Response>> answered = co_await request.wait();
    if (!self || !answered)
        co_return AgeVerificationState::Pending;
    const AgeRangeService::Result<AgeRangeService::Response>& answer = *answered;

    if (!answer.value) {
        log(QStringLiteral("DAR request failed with error: ") + answer.error);
        const AgeVerificationState fallback = fallbackState();
        log(QStringLiteral("Using fallback mode: ") + ageVerificationStateName(fallback));
        co_return co_await applyFallback(fallback);
    }

    const AgeRangeService::Response& response = *answer.value;
    log(QStringLiteral("DAR request result: ") + response.description());
    using Kind = AgeRangeService::Response::Kind;
    // Only the lower bound decides. With the gate at 18, as the log texts have it, a bound of 18
    // gives adult and 13 gives minor. This adult is stamped, and outside the testing overrides it
    // is the only one that is.
    if (response.kind == Kind::Sharing && response.lowerBound) {
        if (*response.lowerBound >= kAgeGate) {
            log(QStringLiteral("Age band lowerBound >= 18, setting adult mode"));
            setState(AgeVerificationState::Adult, Stamp::VerifiedAdult);
            co_return AgeVerificationState::Adult;
        }
        log(QStringLiteral("Age band lowerBound < 18 (%1), setting minor mode").arg(*response.lowerBound));
        setState(AgeVerificationState::Minor);
        co_return AgeVerificationState::Minor;
    }
    // A shared band without a lower bound proves neither side, so it is handled like a refusal and
    // not as a minor.
    if (response.kind == Kind::Sharing)
        log(QStringLiteral("Age band has no lowerBound, using fallback"));
    else if (response.kind == Kind::DeclinedSharing)
        log(QStringLiteral("User declined sharing age, using fallback"));
    else
        log(QStringLiteral("Unknown DAR response, using fallback"));
    co_return co_await applyFallback(fallbackState());
}

// Refused, Timeout and NetworkError differ only in what they log, and the timeout does not really
// wait. In a test build all three end in minorFallback with its alert, because fallbackState()
// ignores the stamp there.
QCoro::Task<AgeVerificationState> DeclaredAgeRangeManager::simulateTestingOverride(TestingOverride value)
{
    switch (value) {
    case TestingOverride::Adult:
        log(QStringLiteral("Testing override: Setting adult mode"));
        setState(AgeVerificationState::Adult, Stamp::VerifiedAdult);
        co_return AgeVerificationState::Adult;
    case TestingOverride::Minor:
        log(QStringLiteral("Testing override: Setting minor mode"));
        setState(AgeVerificationState::Minor);
        co_return AgeVerificationState::Minor;
    case TestingOverride::Refused:
        log(QStringLiteral("Testing override: Simulating refused"));
        co_return co_await applyFallback(fallbackState());
    case TestingOverride::Timeout:
        log(QStringLiteral("Testing override: Simulating timeout"));
        co_return co_await applyFallback(fallbackState());
    case TestingOverride::NetworkError: {
        log(QStringLiteral("Testing override: Simulating network error"));
        const AgeVerificationState fallback = fallbackState();
        log(QStringLiteral("DAR error fallback mode: ") + ageVerificationStateName(fallback));
        co_return co_await applyFallback(fallback);
    }
    case TestingOverride::EligibleFalse:
        break;
    }
    log(QStringLiteral("Testing override: Simulating eligible=false"));
    // From here on the same steps as a real "not eligible" answer: recorded as false, then adult
    // without a stamp.
    m_services.defaults.setValue(kLastEligibilityKey, false);
    setState(AgeVerificationState::Adult);
    co_return AgeVerificationState::Adult;
}

AgeVerificationState DeclaredAgeRangeManager::fallbackState() const
{
    // Without an answer only a recent verified-adult stamp counts: no eligibility record, error or timeout does.
    if (isSandboxBuild())
        return AgeVerificationState::MinorFallback;
    // Reads the stamp itself instead of calling isAdultCacheValid(), which also wants the state to
    // be adult; after a failed age request the state is Pending.
    const QVariant stamp = m_services.defaults.value(kAdultCacheTimestampKey);
    if (stamp.typeId() != QMetaType::Double) {
        log(QStringLiteral("Fallback: No adult cache found, returning minorFallback"));
        return AgeVerificationState::MinorFallback;
    }
    const double now = static_cast<double>(m_services.clock.now().toMSecsSinceEpoch()) / 1000.0;
    const double age = now - stamp.toDouble();
    // For the log only: an age of 5400 s shows as 1.5. The comparisons below use the seconds.
    const QString hours = Formatting::printfFixed(age / 3600.0, 1);
    if (age < 0.0) {
        log(QStringLiteral("Fallback: Adult cache in the future (") + hours +
            QStringLiteral("h), returning minorFallback"));
        return AgeVerificationState::MinorFallback;
    }
    // The limit itself is already too old: an age equal to kAdultCacheSeconds falls through to
    // expired.
    if (age < kAdultCacheSeconds) {
        log(QStringLiteral("Fallback: Adult cache valid (") + hours + QStringLiteral("h old), returning adult mode"));
        return AgeVerificationState::Adult;
    }
    log(QStringLiteral("Fallback: Adult cache expired (") + hours + QStringLiteral("h old), returning minorFallback"));
    return AgeVerificationState::MinorFallback;
}

// The state is set before the alert, so listeners react while it is still open, but the caller
// gets its result only once the alert is closed. No member is used after that wait, so it may also
// end because the manager was destroyed.
QCoro::Task<AgeVerificationState> DeclaredAgeRangeManager::applyFallback(AgeVerificationState state)
{
    setState(state);
    if (state == AgeVerificationState::MinorFallback)
        co_await showMinorFallbackAlert();
    co_return state;
}

QCoro::Task<> DeclaredAgeRangeManager::showMinorFallbackAlert()
{
    Presenter::Alert alert;
    alert.message = localized("age_control_warning_message",
                              QStringLiteral("We could not confirm your age range, so some features stay limited for "
                                             "now. You can keep using the app as usual."));
    alert.buttons = {localized("close", QStringLiteral("Close"))};
    // There is one button, so its index is not read; the answer only marks that the alert was
    // closed.
    AwaitedAnswer<int> closed;
    closed.endWith(this);
    m_services.presenter.showAlert(alert, [deliver = closed.deliverer()](int button) { deliver(button); });
    co_await closed.wait();
}

// Asks again only where the verdict may be out of date. A minor is returned as it is, while
// minorFallback is checked on each call and so can show its alert again. An adult is checked again
// unless a recent stamp backs the state, which includes adults set by the remote switch or by
// ineligibility when no such stamp is stored.
QCoro::Task<AgeVerificationState> DeclaredAgeRangeManager::refresh()
{
    if (m_state == AgeVerificationState::Adult && !isAdultCacheValid()) {
        log(QStringLiteral("Adult cache expired, re-requesting age verification"));
        co_return co_await checkAgeVerification();
    }
    if (m_state == AgeVerificationState::MinorFallback) {
        log(QStringLiteral("State is minorFallback, re-requesting age verification"));
        co_return co_await checkAgeVerification();
    }
    log(QStringLiteral("No refresh needed, returning current state: ") + ageVerificationStateName(m_state));
    co_return m_state;
}
