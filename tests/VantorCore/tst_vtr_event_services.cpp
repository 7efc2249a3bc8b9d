/*
 * Sends events through the real wrappers and a real collection gate to recording adapters, and
 * checks when and in what order they arrive. Amplitude and AppsFlyer are reached inside track(),
 * Corvex pulses start from the event loop, and Firebase sends wait for as long as the gate holds
 * them. The adapters sit in static slots and write to a log local to the test, so they are
 * installed before tracking and taken out before the log is destroyed.
 */
#include "FakeAppBundle.h"
#include "FakeClock.h"
#include "MemoryKeyValueStore.h"
#include "SentEvent.h"
#include "VTRAmplitude.h"
#include "VTRAppsFlyer.h"
#include "VTRCollectionGate.h"
#include "VTRCorvex.h"
#include "VTRCounters.h"
#include "VTREventDispatch.h"
#include "VTRFbAnalytics.h"
#include "VTRLog.h"
#include "WaitCeiling.h"

#include <QScopeGuard>
#include <QTest>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// Adapters installed in the real wrappers' slots; each records into one shared list.
struct ProviderLog
{
    // Guards sent for readers too. A test must let go of it before it runs the event loop or
    // releases the gate, since the adapters need it to record.
    std::mutex mutex;
    QList<Sent> sent;

    // Takes the lock itself, so it must not be called with the mutex already held.
    void add(const QString& service, const QString& name, const std::optional<QVariantMap>& parameters)
    {
        std::lock_guard lock(mutex);
        sent.append({service, name, parameters});
    }
};

class RecordingCorvex final : public VTRCorvexProvider
{
public:
    // Only a reference to the log is kept, so the adapter must leave its wrapper's slot before the
    // log goes out of scope.
    explicit RecordingCorvex(ProviderLog& log) : m_log(log) {}
    QCoro::Task<> sync(QString, std::optional<QString>) override { co_return; }
    // The parameters come by value, so the coroutine owns them and does not depend on the caller's
    // data. With no co_await in the body, the pulse is recorded in one go once it runs.
    QCoro::Task<> pulse(QString, QString event, VTROptionalDictionary params) override
    {
        m_log.add(u"corvex"_s, event, params);
        co_return;
    }

private:
    ProviderLog& m_log;
};

class RecordingAmplitude final : public VTRAmplitudeProvider
{
public:
    explicit RecordingAmplitude(ProviderLog& log) : m_log(log) {}
    void initialize() override {}
    void setDeviceId(std::optional<QString>) override {}
    void setUserId(std::optional<QString>) override {}
    // A plain call, not a coroutine, so the entry is in the log by the time it returns.
    void track(const QString& event, const VTROptionalDictionary& properties) override
    {
        m_log.add(u"amplitude"_s, event, properties);
    }

private:
    ProviderLog& m_log;
};

class RecordingAppsFlyer final : public VTRAppsFlyerProvider
{
public:
    explicit RecordingAppsFlyer(ProviderLog& log) : m_log(log) {}
    void checkAttributionToken() override {}
    void initialize(VTRDynamicLinksDelegate*) override {}
    QCoro::Task<> start(QString) override { co_return; }
    // Of this adapter's calls only track() is recorded. Ad revenue, link and start calls leave no
    // trace, so the log cannot be used to check them.
    void track(const QString& event, const VTROptionalDictionary& values) override
    {
        m_log.add(u"appsFlyer"_s, event, values);
    }
    void logAdRevenue(const QString&, VTRAdMediationNetwork, double, const QString&,
                      const VTROptionalDictionary&) override
    {}
    void handleOpenUrl(const QUrl&, const VTROptionalDictionary&) override {}
    void continueUserActivity(const VTRUserActivity&) override {}
    void generateDynamicLink(const QString&, const QString&, const VTROptionalDictionary&,
                             VTRGeneratedLinkCallback) override
    {}

private:
    ProviderLog& m_log;
};

class RecordingFbAnalytics final : public VTRFbAnalyticsProvider
{
public:
    explicit RecordingFbAnalytics(ProviderLog& log) : m_log(log) {}
    // The adapter reports no instance id, and only log() writes an entry.
    std::optional<QString> appInstanceId() override { return std::nullopt; }
    void log(const QString& key, const VTROptionalDictionary& params) override
    {
        m_log.add(u"firebase"_s, key, params);
    }
    void setUserId(std::optional<QString>) override {}
    void clearUser() override {}
    void setCollectionEnabled(bool) override {}

private:
    ProviderLog& m_log;
};

} // namespace

// The dispatcher bound to the real wrappers and collection gate, with recording adapters in the wrappers' slots.
class TestVTREventServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWrapperBindingReachesEveryAdapter()
    {
        ProviderLog log;
        VTRCorvex::setShared(std::make_shared<RecordingCorvex>(log));
        VTRAmplitude::setShared(std::make_shared<RecordingAmplitude>(log));
        VTRAppsFlyer::setShared(std::make_shared<RecordingAppsFlyer>(log));
        VTRFbAnalytics::setShared(std::make_shared<RecordingFbAnalytics>(log));
        // Declared after the log, the guard runs before the log is destroyed. It also runs when a
        // failed comparison returns early, so no adapter with a dangling reference stays behind
        // for the next test.
        const auto restore = qScopeGuard([] {
            VTRCorvex::setShared(nullptr);
            VTRAmplitude::setShared(nullptr);
            VTRAppsFlyer::setShared(nullptr);
            VTRFbAnalytics::setShared(nullptr);
        });

        // Collection deferred in the Info.plist: backend sends wait for the gate's release.
        FakeAppBundle bundle({{QString::fromLatin1(VTRCollectionGate::collectionEnabledInfoKey), false}});
        MemoryKeyValueStore defaults;
        FakeClock clock;
        VTRCollectionGate gate(bundle, defaults, clock);
        // The gate is armed before the first event is tracked, so that event's backend send is
        // already held.
        gate.armIfConfigured();
        MemoryKeyValueStore store;
        VTRCounterStore counters(store);
        VTRFirstUseRegistry firstUse(counters);
        PendingEventQueue queue;
        VTREventDispatcher dispatcher(queue, firstUse, VTREventServices::wrappers(gate));

        dispatcher.track(OnboardingProcessEvent(1));
        const QVariantMap parameters{{u"step_number"_s, qint64(1)}};
        {
            // The lock lives in its own block because the polling below locks the same mutex,
            // which is not recursive.
            std::lock_guard lock(log.mutex);
            // Corvex pulses start from the event loop, so only the direct sends are in yet.
            QCOMPARE(log.sent, (QList<Sent>{{u"amplitude"_s, u"onboarding_process"_s, parameters},
                                            {u"appsFlyer"_s, u"onboarding_process"_s, parameters}}));
        }
        // The macro evaluates the lambda again and again while processing events. It locks just
        // long enough to read the size, so the pulse can record in between. Three entries are two
        // direct sends and the pulse, with the backend send still held.
        QTRY_COMPARE_WITH_TIMEOUT(
            [&] {
                std::lock_guard lock(log.mutex);
                return log.sent.size();
            }(),
            3, WaitCeiling::kMs);
        // Called without the log's mutex held, since the released send records through it. The
        // result is read right after, without polling, so the release has to run the send before
        // it returns.
        gate.release(u"att_answered"_s);

        std::lock_guard lock(log.mutex);
        QCOMPARE(log.sent.value(2), (Sent{u"corvex"_s, u"onboarding_process"_s, parameters}));
        // The backend entry stands last although the pulse had to wait for the event loop, which
        // shows that the gate held it until release() was called.
        QCOMPARE(log.sent.value(3), (Sent{u"firebase"_s, u"onboarding_process"_s, parameters}));
        // The exact count shows that no adapter was reached twice.
        QCOMPARE(log.sent.size(), 4);
    }

    // The pulses of a burst of events are started together from one turn of the event loop, in the order tracked;
    // a later burst gets a turn of its own.
    void pulsesOfABurstRunInOrderFromTheEventLoop()
    {
        ProviderLog log;
        VTRCorvex::setShared(std::make_shared<RecordingCorvex>(log));
        const auto restore = qScopeGuard([] { VTRCorvex::setShared(nullptr); });
        FakeAppBundle bundle;
        MemoryKeyValueStore store;
        FakeClock clock;
        VTRCollectionGate gate(bundle, store, clock);
        VTRCounterStore counters(store);
        VTRFirstUseRegistry firstUse(counters);
        PendingEventQueue queue;
        VTREventServices services = VTREventServices::wrappers(gate);
        // With these three callbacks empty the dispatcher has only Corvex to serve, so every log
        // entry is a pulse.
        services.amplitudeTrack = nullptr;
        services.appsFlyerLogEvent = nullptr;
        services.firebaseLog = nullptr;
        VTREventDispatcher dispatcher(queue, firstUse, services);
        // Reads the log afresh on each call, as polling needs. An event without a step number
        // gives an empty text, which fails the comparison instead of crashing.
        const auto pulses = [&log] {
            std::lock_guard lock(log.mutex);
            QStringList steps;
            for (const Sent& sent : std::as_const(log.sent)) {
                steps.append(sent.parameters.value_or(QVariantMap()).value(u"step_number"_s).toString());
            }
            return steps;
        };

        for (int step = 1; step <= 3; ++step) {
            dispatcher.track(OnboardingProcessEvent(step));
        }
        // The loop has not run since the first track(), so an entry here would mean that a pulse
        // was started from inside it.
        QVERIFY(pulses().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(pulses(), (QStringList{u"1"_s, u"2"_s, u"3"_s}), WaitCeiling::kMs);
        // The first burst has finished, so this pulse needs a new turn to be scheduled. If
        // scheduling happened only once, the list would stay at 1, 2, 3 until the wait timed out.
        dispatcher.track(OnboardingProcessEvent(4));
        QTRY_COMPARE_WITH_TIMEOUT(pulses(), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}), WaitCeiling::kMs);
    }

    // With no Corvex adapter linked a pulse only notes its drop, at once, without a turn of the event loop.
    void withoutAnAdapterAPulseIsDroppedInPlace()
    {
        // The slot is shared by the whole process, so it is emptied here and not left to the order
        // in which the tests run.
        VTRCorvex::setShared(nullptr);
        const auto sink = std::make_shared<VTRCapturingLogSink>();
        // Must stay alive until the lines are read, as it directs log output to the sink for its
        // lifetime.
        const VTRScopedLogSink scope(sink);
        FakeAppBundle bundle;
        MemoryKeyValueStore store;
        FakeClock clock;
        VTRCollectionGate gate(bundle, store, clock);
        VTRCounterStore counters(store);
        VTRFirstUseRegistry firstUse(counters);
        PendingEventQueue queue;
        VTREventServices services = VTREventServices::wrappers(gate);
        // Emptying the other callbacks keeps anything their wrappers might log out of the exact
        // comparison at the end.
        services.amplitudeTrack = nullptr;
        services.appsFlyerLogEvent = nullptr;
        services.firebaseLog = nullptr;
        VTREventDispatcher dispatcher(queue, firstUse, services);

        dispatcher.track(OnboardingProcessEvent(1));
        QStringList messages;
        for (const VTRLogLine& line : sink->lines()) {
            messages.append(line.message);
        }
        // No event loop runs between track() and this check, so the note must have been written
        // inside the call, and exactly once.
        QCOMPARE(messages, QStringList{u"Corvex event dropped, adapter not linked"_s});
    }
};

// The QCoreApplication this creates supplies the event loop that Corvex pulses are started from.
QTEST_GUILESS_MAIN(TestVTREventServices)
#include "tst_vtr_event_services.moc"
