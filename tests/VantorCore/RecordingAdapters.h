/*
 * Each adapter here derives from a service's provider interface and from RecordingAdapter, so an
 * overridden method turns its arguments into QVariants and passes them to record(), which stamps
 * them with the adapter's service name and appends them to the journal. Methods that must answer
 * then do so from public fields the test fills in beforehand. Tests read back through the journal,
 * either across services or filtered by service name. installRecordingAdapters() points the
 * wrappers' shared slots at adapters over one journal, and resetAdapterSlots() undoes that, so a
 * test that installs must also reset.
 */
#pragma once

// Recording adapters for every Vantor service, for tests: each call is kept, in order, in a journal that several
// adapters may share, so a test can read which service got what and in which order across services.

#include "VTRAmplitude.h"
#include "VTRAppsFlyer.h"
#include "VTRConsentService.h"
#include "VTRCorvex.h"
#include "VTRCrashlytics.h"
#include "VTRDatadog.h"
#include "VTRFbAnalytics.h"
#include "VTRFbPerformance.h"
#include "VTRFbRemoteConfig.h"
#include "VTROneSignal.h"
#include "VTRSingular.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>

// One call an adapter received: the service's log name ("Amplitude"), the operation and its arguments (absent
// optionals as invalid QVariants, absent dictionaries likewise).
struct RecordedCall
{
    // Matched exactly by CallJournal::callsOf(), so it has to be the string the adapter's
    // constructor passes, spaces included, as in "Firebase Analytics".
    QString service;
    QString operation;
    // In the order the adapter chose, which can differ from the method's own parameter order:
    // pulse() puts the event before the user id.
    QVariantList arguments;

    // "Amplitude.track(login)": service, operation and the first argument when it is text.
    QString summary() const
    {
        QString text = service + QLatin1Char('.') + operation;
        // Only text is shown, so a bool, a dictionary or an absent optional in first place leaves
        // the brackets out: setUserId with no value reads "Amplitude.setUserId", while an empty
        // string still counts as text and reads "Amplitude.setUserId()".
        if (!arguments.isEmpty() && arguments.first().typeId() == QMetaType::QString) {
            text += QLatin1Char('(') + arguments.first().toString() + QLatin1Char(')');
        }
        return text;
    }
};

// The calls of one or more adapters, in the order they arrived. Thread-safe.
class CallJournal
{
public:
    void append(RecordedCall call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.append(std::move(call));
    }
    // Hands out a copy made under the lock, so a caller can loop over it while adapters go on
    // appending; calls that arrive later are not in it.
    QList<RecordedCall> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    QList<RecordedCall> callsOf(const QString& service) const
    {
        QList<RecordedCall> result;
        // Goes through calls() and takes no lock here: std::mutex is not recursive, so holding it
        // around this loop would deadlock. The same holds for summaries().
        for (const RecordedCall& call : calls()) {
            if (call.service == service) {
                result.append(call);
            }
        }
        return result;
    }
    QStringList summaries() const
    {
        QStringList result;
        for (const RecordedCall& call : calls()) {
            result.append(call.summary());
        }
        return result;
    }
    // Empties the journal for all adapters that share it, which lets a test drop the calls made
    // during set-up before the step it checks.
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
    }

private:
    // Mutable because the const readers have to lock it too.
    mutable std::mutex m_mutex;
    QList<RecordedCall> m_calls;
};

// Keeps "absent" apart from "present but empty": no value becomes an invalid QVariant, an empty
// string a valid one. The argument keeps its place in the list either way, so later arguments do
// not shift.
inline QVariant recordedOptional(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant();
}
inline QVariant recordedOptional(const VTROptionalDictionary& value)
{
    return value ? QVariant(*value) : QVariant();
}

// What every recording adapter shares: its journal (a private one unless a shared one is given).
class RecordingAdapter
{
public:
    // An empty pointer gives the adapter a journal of its own, so m_journal is not null after
    // construction and record() and calls() use it unchecked.
    explicit RecordingAdapter(QString service, std::shared_ptr<CallJournal> journal)
        : m_service(std::move(service)), m_journal(journal ? std::move(journal) : std::make_shared<CallJournal>())
    {}

    std::shared_ptr<CallJournal> journal() const { return m_journal; }
    // Filters by service name, not by adapter: two adapters of the same service on one journal see
    // each other's calls.
    QList<RecordedCall> calls() const { return m_journal->callsOf(m_service); }

protected:
    void record(const char* operation, QVariantList arguments = {})
    {
        // The journal's lock is taken inside append(), so adapters sharing it can record from
        // different threads, and their calls line up in the order they got the lock.
        m_journal->append({m_service, QString::fromLatin1(operation), std::move(arguments)});
    }

private:
    QString m_service;
    std::shared_ptr<CallJournal> m_journal;
};

class RecordingCorvexAdapter : public VTRCorvexProvider, public RecordingAdapter
{
public:
    explicit RecordingCorvexAdapter(std::shared_ptr<CallJournal> journal = {})
        : RecordingAdapter(QStringLiteral("Corvex"), std::move(journal))
    {}
    QCoro::Task<> sync(QString userId, std::optional<QString> idfa) override
    {
        record("sync", {userId, recordedOptional(idfa)});
        // Makes the method a coroutine, which is what produces the Task to return. QCoro tasks
        // start at once, so the call is already in the journal when the caller gets the task, even
        // if it is not awaited.
        co_return;
    }
    QCoro::Task<> pulse(QString userId, QString event, VTROptionalDictionary params) override
    {
        // The event name first, so summaries read "Corvex.pulse(<event>)".
        record("pulse", {event, recordedOptional(params), userId});
        co_return;
    }
};

class RecordingAmplitudeAdapter : public VTRAmplitudeProvider, public RecordingAdapter
{
public:
    explicit RecordingAmplitudeAdapter(std::shared_ptr<CallJournal> journal = {})
        : RecordingAdapter(QStringLiteral("Amplitude"), std::move(journal))
    {}
    void initialize() override { record("initialize"); }
    void setDeviceId(std::optional<QString> deviceId) override { record("setDeviceId", {recordedOptional(deviceId)}); }
    void setUserId(std::optional<QString> userId) override { record("setUserId", {recordedOptional(userId)}); }
    void track(const QString& event, const VTROptionalDictionary& properties) override
    {
        record("track", {event, recordedOptional(properties)});
    }
};

class RecordingAppsFlyerAdapter : public VTRAppsFlyerProvider, public RecordingAdapter
{
public:
    explicit RecordingAppsFlyerAdapter(std::shared_ptr<CallJournal> journal = {})
        : RecordingAdapter(QStringLiteral("AppsFlyer"), std::move(journal))
    {}
    void checkAttributionToken() override { record("checkAttributionToken"); }
    // Keeps only whether a delegate was given, not the pointer. As the first argument is then a
    // bool, the summary is plain "AppsFlyer.initialize".
    void initialize(VTRDynamicLinksDelegate* delegate) override { record("initialize", {delegate != nullptr}); }
    QCoro::Task<> start(QString customerUserId) override
    {
        record("start", {customerUserId});
        co_return;
    }
    void track(const QString& event, const VTROptionalDictionary& values) override
    {
        record("track", {event, recordedOptional(values)});
    }
    void logAdRevenue(const QString& monetizationNetwork, VTRAdMediationNetwork mediationNetwork, double amount,
                      const QString& currency, const VTROptionalDictionary& additionalParameters) override
    {
        // The enum is stored as its int value, so a test has to compare against the same cast.
        record("logAdRevenue", {monetizationNetwork, static_cast<int>(mediationNetwork), amount, currency,
                                recordedOptional(additionalParameters)});
    }
    void handleOpenUrl(const QUrl& url, const VTROptionalDictionary& options) override
    {
        // Stored as text rather than as a QUrl, so that summary() shows it and tests can compare
        // it with a string.
        record("handleOpenUrl", {url.toString(), recordedOptional(options)});
    }
    void continueUserActivity(const VTRUserActivity& userActivity) override
    {
        record("continueUserActivity", {userActivity.activityType});
    }
    // Answers with the scripted link (absent by default) unless holding answers back.
    void generateDynamicLink(const QString& referrerName, const QString& referrerId,
                             const VTROptionalDictionary& params, VTRGeneratedLinkCallback generatedLink) override
    {
        // Recorded before the callback runs, so that anything the callback itself causes to be
        // recorded comes after this entry.
        record("generateDynamicLink", {referrerName, referrerId, recordedOptional(params)});
        // With holdLinks set the callback is dropped, not stored for later, so this adapter never
        // answers that request; clearing the flag affects later requests only.
        if (!holdLinks) {
            generatedLink(scriptedLink);
        }
    }

    std::optional<QString> scriptedLink;
    bool holdLinks = false;
};

class RecordingDatadogAdapter : public VTRDatadogProvider, public RecordingAdapter
{
public:
    explicit RecordingDatadogAdapter(std::shared_ptr<CallJournal> journal = {})
        : RecordingAdapter(QStringLiteral("Datadog"), std::move(journal))
    {}
    void start(std::optional<float> rate) override { record("start", {rate ? QVariant(*rate) : QVariant()}); }
    void setUserId(const QString& userId) override { record("setUserId", {userId}); }
};

class RecordingFbAnalyticsAdapter : public VTRFbAnalyticsProvider, public RecordingAdapter
{
public:
    explicit RecordingFbAnalyticsAdapter(std::shared_ptr<CallJournal> journal = {})
        : RecordingAdapter(QStringLiteral("Firebase Analytics"), std::move(journal))
    {}
    // Reading the id is journaled too, so it shows up among the calls a test compares.
    std::optional<QString> appInstanceId() override
    {
        record("appInstanceId");
        return instanceId;
    }
    void log(const QString& key, const VTROptionalDictionary& params) override
    {
        record("log", {key, recordedOptional(params)});
    }
    void setUserId(std::optional<QString> userId) override { record("setUserId", {recordedOptional(userId)}); }
    void clearUser() override { record("clearUser"); }
    void setCMPConsent(bool analyticsGranted, bool adsGranted) override
    {
        record("setCMPConsent", {analyticsGranted, adsGranted});
    }
    void setCollectionEnabled(bool enabled) override { record("setCollectionEnabled", {enabled}); }

    std::optional<QString> instanceId;
};

class RecordingCrashlyticsAdapter : public VTRCrashlyticsProvider, public RecordingAdapter
{
public:
    explicit RecordingCrashlyticsAdapter(std::shared_ptr<CallJournal> journal = {})
        : RecordingAdapter(QStringLiteral("Crashlytics"), std::move(journal))
    {}
    // This override hides the base's record(operation, arguments) inside the class, so both
    // methods here must name RecordingAdapter:: to reach it.
    void record(const VTRError& error) override { RecordingAdapter::record("record", {error.localizedDescription}); }
    void setUserId(std::optional<QString> userId) override
    {
        RecordingAdapter::record("setUserId", {recordedOptional(userId)});
    }
};

class RecordingFbPerformanceAdapter : public VTRFbPerformanceProvider, public RecordingAdapter
{
public:
    explicit RecordingFbPerformanceAdapter(std::shared_ptr<CallJournal> journal = {})
        : RecordingAdapter(QStringLiteral("Firebase Performance"), std::move(journal))
    {}
    // Starts and stops are journaled separately and not paired; a test matches them by the trace's
    // raw value.
    void startTrace(const VTRPerformanceTrace& trace) override { record("startTrace", {trace.rawValue()}); }
    void stopTrace(const VTRPerformanceTrace& trace) override { record("stopTrace", {trace.rawValue()}); }
};

class RecordingFbRemoteConfigAdapter : public VTRFbRemoteConfigProvider, public RecordingAdapter
{
public:
    explicit RecordingFbRemoteConfigAdapter(std::shared_ptr<CallJournal> journal = {})
        : RecordingAdapter(QStringLiteral("Firebase Remote Config"), std::move(journal))
    {}
    // The defaults are only journaled, as one dictionary argument. They do not feed value(), which
    // answers from `values` alone.
    void initialize(const VTRDictionary& defaults) override { record("initialize", {defaults}); }
    void fetch() override { record("fetch"); }
    std::optional<QString> value(const QString& key) override
    {
        record("value", {key});
        // Checks for the key first, so a key set to an empty string returns that string, while a
        // key not in the map returns no value.
        return values.contains(key) ? std::optional<QString>(values.value(key)) : std::nullopt;
    }

    QMap<QString, QString> values;
};

// Answers requestCMP with `requestResult` and restorePersistedConsent with `persisted`.
class RecordingCMPAdapter : public VTRCMPProvider, public RecordingAdapter
{
public:
    explicit RecordingCMPAdapter(std::shared_ptr<CallJournal> journal = {})
        : RecordingAdapter(QStringLiteral("CMP"), std::move(journal))
    {}
    QCoro::Task<VTRCMPResult> requestCMP(QPointer<QObject> presenter, bool isForUnderAge,
                                         std::optional<VTRCMPDebugConfig> debugConfig) override
    {
        // The presenter is kept as a bare pointer, good for comparing identity but not for keeping
        // the object alive; the debug configuration is reduced to whether there was one.
        record("requestCMP", {QVariant::fromValue(presenter.data()), isForUnderAge, debugConfig.has_value()});
        co_return requestResult;
    }
    QCoro::Task<std::optional<VTRCMPResult>> restorePersistedConsent() override
    {
        record("restorePersistedConsent");
        co_return persisted;
    }

    VTRCMPResult requestResult;
    // Left unset, restorePersistedConsent() reports that no earlier consent was stored. Set it
    // before the call, since the task reads it as it runs.
    std::optional<VTRCMPResult> persisted;
};

class RecordingOneSignalAdapter : public VTROneSignalProvider, public RecordingAdapter
{
public:
    explicit RecordingOneSignalAdapter(std::shared_ptr<CallJournal> journal = {})
        : RecordingAdapter(QStringLiteral("OneSignal"), std::move(journal))
    {}
    void initialize(const VTROptionalDictionary& launchOptions) override
    {
        record("initialize", {recordedOptional(launchOptions)});
    }
    void login(const QString& externalUserId) override { record("login", {externalUserId}); }
    void requestPushNotificationsPermission() override { record("requestPushNotificationsPermission"); }
};

class RecordingSingularAdapter : public VTRSingularProvider, public RecordingAdapter
{
public:
    explicit RecordingSingularAdapter(std::shared_ptr<CallJournal> journal = {})
        : RecordingAdapter(QStringLiteral("Singular"), std::move(journal))
    {}
    void initializeServices(const VTROptionalDictionary& launchOptions, VTRDynamicLinksDelegate* delegate) override
    {
        record("initializeServices", {recordedOptional(launchOptions), delegate != nullptr});
    }
    QCoro::Task<> initializeServicesAsync(VTROptionalDictionary launchOptions,
                                          VTRDynamicLinksDelegate* delegate) override
    {
        // Has its own operation name, so a test can tell whether the awaited or the plain
        // initialisation was used.
        record("initializeServicesAsync", {recordedOptional(launchOptions), delegate != nullptr});
        co_return;
    }
    void setUserId(const QString& userId) override { record("setUserId", {userId}); }
    void handleOpenUrl(const QUrl& url) override { record("handleOpenUrl", {url.toString()}); }
    void continueUserActivity(const VTRUserActivity& userActivity) override
    {
        record("continueUserActivity", {userActivity.activityType});
    }
    void generateDynamicLink(const QString& baseLink, const QString& referrerName, const QString& referrerId,
                             const VTROptionalDictionary& params, VTRGeneratedLinkCallback generatedLink) override
    {
        // The base link comes first, so the summary shows it, whereas the AppsFlyer adapter's
        // summary for the same operation shows the referrer's name.
        record("generateDynamicLink", {baseLink, referrerName, referrerId, recordedOptional(params)});
        // Runs the callback before returning, with whatever scriptedLink holds at that moment;
        // unset, the caller is told there is no link.
        generatedLink(scriptedLink);
    }

    std::optional<QString> scriptedLink;
};

// Installs a recording adapter, all sharing `journal`, in every wrapper's slot (the consent service's too).
inline void installRecordingAdapters(const std::shared_ptr<CallJournal>& journal)
{
    // Pass a real journal: with an empty pointer each adapter would make a private one that the
    // caller has no handle on. The adapters are not returned either, so a test that needs to
    // script answers installs its own adapter in that slot afterwards.
    VTRCorvex::setShared(std::make_shared<RecordingCorvexAdapter>(journal));
    VTRAmplitude::setShared(std::make_shared<RecordingAmplitudeAdapter>(journal));
    VTRAppsFlyer::setShared(std::make_shared<RecordingAppsFlyerAdapter>(journal));
    VTRDatadog::setShared(std::make_shared<RecordingDatadogAdapter>(journal));
    VTRFbAnalytics::setShared(std::make_shared<RecordingFbAnalyticsAdapter>(journal));
    VTRCrashlytics::setShared(std::make_shared<RecordingCrashlyticsAdapter>(journal));
    VTRFbPerformance::setShared(std::make_shared<RecordingFbPerformanceAdapter>(journal));
    VTRFbRemoteConfig::setShared(std::make_shared<RecordingFbRemoteConfigAdapter>(journal));
    VTRConsentService::setShared(std::make_shared<RecordingCMPAdapter>(journal));
    VTROneSignal::setShared(std::make_shared<RecordingOneSignalAdapter>(journal));
    VTRSingular::setShared(std::make_shared<RecordingSingularAdapter>(journal));
}

// Puts a fresh fallback adapter back in every wrapper's slot.
inline void resetAdapterSlots()
{
    // Covers the same wrappers as installRecordingAdapters(), and the two lists must stay in step:
    // a slot missed here would keep its recording adapter, and through it the old journal, into
    // the next test.
    VTRCorvex::setShared(nullptr);
    VTRAmplitude::setShared(nullptr);
    VTRAppsFlyer::setShared(nullptr);
    VTRDatadog::setShared(nullptr);
    VTRFbAnalytics::setShared(nullptr);
    VTRCrashlytics::setShared(nullptr);
    VTRFbPerformance::setShared(nullptr);
    VTRFbRemoteConfig::setShared(nullptr);
    VTRConsentService::setShared(nullptr);
    VTROneSignal::setShared(nullptr);
    VTRSingular::setShared(nullptr);
}
