/*
 * Feeds events to a VTREventDispatcher whose outgoing calls end in a recorder, then compares the
 * recorded list with an expected one, so the order of sends is checked along with their content.
 * Events enter through track(), dispatch() or trackRawEvent() and leave through callbacks that run
 * at once unless a flag makes Corvex jobs or backend sends wait. Before each test init() empties
 * the store and the recorder and rebuilds the dispatcher over them, while relaunch() rebuilds
 * without emptying, so stored first-use marks and recorded sends live on. The event queue is
 * shared by the tests and not reset, so a test that marks it pending has to flush it before it
 * ends.
 */
#include "MemoryKeyValueStore.h"
#include "SentEvent.h"
#include "VTRCounters.h"
#include "VTREventDispatch.h"

#include <QTest>

#include <limits>
#include <mutex>

using namespace Qt::StringLiterals;
using enum VTREventDestination;

using Destinations = QList<VTREventDestination>;
using Services = QList<TargetService>;

namespace {

// Stands in for the four wrappers, the collection gate and the detached-task runner, and records what reaches them.
class RecordingServices
{
public:
    // When set, Corvex jobs are kept until runDetachedJobs(); else they run at once.
    bool deferDetached = false;
    // When set, the gate holds sends until releaseGate(); else it runs them at once.
    bool gateHolds = false;

    // The callbacks capture this, so the recorder must outlive every dispatcher built from them.
    // They read the two flags at call time, so a test can set a flag after the dispatcher exists.
    VTREventServices services()
    {
        VTREventServices services;
        services.corvexPulse = record(u"corvex"_s);
        services.amplitudeTrack = record(u"amplitude"_s);
        services.appsFlyerLogEvent = record(u"appsFlyer"_s);
        services.firebaseLog = record(u"firebase"_s);
        services.collectionGate = [this](const QString& label, std::function<void()> send) {
            std::unique_lock lock(m_mutex);
            // The label is noted before the hold is decided, so gateLabels() also lists sends that
            // are still waiting.
            m_gateLabels.append(label);
            if (gateHolds) {
                m_heldSends.append(std::move(send));
                return;
            }
            // The send normally ends in a record() callback, which locks m_mutex again. std::mutex
            // is not recursive, so running the send under the lock would hang the test.
            lock.unlock();
            send();
        };
        services.runDetached = [this](std::function<void()> job) {
            std::unique_lock lock(m_mutex);
            if (deferDetached) {
                m_detached.append(std::move(job));
                return;
            }
            // Unlocked for the same reason as in the gate: the job records its pulse and needs the
            // mutex for it.
            lock.unlock();
            job();
        };
        return services;
    }

    // Hands out a copy taken under the lock, so a test can loop over it while later sends are
    // still being recorded.
    QList<Sent> sent() const
    {
        std::lock_guard lock(m_mutex);
        return m_sent;
    }
    QStringList gateLabels() const
    {
        std::lock_guard lock(m_mutex);
        return m_gateLabels;
    }
    // Jobs and sends still held are thrown away, not run, so leftovers of one test cannot show up
    // in the next one's list.
    void reset()
    {
        std::lock_guard lock(m_mutex);
        deferDetached = false;
        gateHolds = false;
        m_sent.clear();
        m_gateLabels.clear();
        m_detached.clear();
        m_heldSends.clear();
    }
    void runDetachedJobs() { runAll(m_detached); }
    void releaseGate() { runAll(m_heldSends); }

private:
    VTREventServices::Send record(const QString& service)
    {
        // The parameters stay optional in the record, because tests tell an event sent without
        // parameters from one sent with an empty map.
        return [this, service](const QString& name, const std::optional<QVariantMap>& parameters) {
            std::lock_guard lock(m_mutex);
            m_sent.append({service, name, parameters});
        };
    }

    // Swaps the list out under the lock and runs the jobs after releasing it, since they lock the
    // mutex themselves to record. A job that is queued while these run lands in the emptied member
    // list and waits for the next call.
    void runAll(QList<std::function<void()>>& jobs)
    {
        QList<std::function<void()>> taken;
        {
            std::lock_guard lock(m_mutex);
            taken.swap(jobs);
        }
        for (const auto& job : taken) {
            job();
        }
    }

    mutable std::mutex m_mutex;
    QList<Sent> m_sent;
    QStringList m_gateLabels;
    QList<std::function<void()>> m_detached;
    QList<std::function<void()>> m_heldSends;
};

// A host event whose destinations and names a test chooses.
template <typename Base> class Probe : public Base
{
public:
    explicit Probe(Destinations destinations) : m_destinations(std::move(destinations)) {}

    // Setting this to infinity is how a test makes the encoding of the event fail.
    double ratio = 0.5;
    // Left empty, it adds no entry to the parameters. When set, it is the event's own claim about
    // first use, which the registry's answer has to override.
    std::optional<bool> ownFirstUse;

    void encode(VTREventEncoder& encoder) const override
    {
        encoder.encode(u"ratio", ratio);
        encoder.encode(u"isFirstUse", ownFirstUse);
    }
    QString key() const override { return u"probe"_s; }
    QList<VTREventDestination> destinations() const override { return m_destinations; }
    // Gives each destination a different name, such as probe_corvex and probe_amplitude, so a send
    // that used another destination's name would be noticed.
    QString name(VTREventDestination destination) const override { return u"probe_"_s + caseName(destination); }

private:
    Destinations m_destinations;
};

using ProbeEvent = Probe<VTREvent>;

// Adds a token of the test's choice to the probe. Two separate events with the same token count as
// uses of the same thing, so the second is no longer a first use.
class TrackableProbeEvent final : public Probe<VTRFirstUseTrackable>
{
public:
    TrackableProbeEvent(Destinations destinations, QString token)
        : Probe(std::move(destinations)), m_token(std::move(token))
    {}

    QString firstUseToken() const override { return m_token; }

private:
    QString m_token;
};

// The same without first-use tracking.
class PlainEvent final : public VTREvent
{
public:
    explicit PlainEvent(Destinations destinations) : m_destinations(std::move(destinations)) {}

    void encode(VTREventEncoder& encoder) const override { encoder.encode(u"method", u"email"_s); }
    // There is no name() override here, and the tests expect user_login at every destination, so
    // the default name of an event is its key.
    QString key() const override { return u"user_login"_s; }
    QList<VTREventDestination> destinations() const override { return m_destinations; }

private:
    Destinations m_destinations;
};

// Takes the map by value, so the caller's map is unchanged, and insert() overwrites an
// is_first_use entry that is already there.
QVariantMap withFirstUse(QVariantMap parameters, bool firstUse)
{
    parameters.insert(u"is_first_use"_s, firstUse);
    return parameters;
}

} // namespace

class TestVTREventDispatch : public QObject
{
    Q_OBJECT

private:
    // The members are declared in the order they depend on each other. Destruction runs backwards,
    // so the dispatcher goes before the registry, queue and services it was built from, and the
    // counters go before the store.
    MemoryKeyValueStore m_store;
    std::optional<VTRCounterStore> m_counters;
    std::optional<VTRFirstUseRegistry> m_firstUse;
    std::optional<AdSessionStore> m_adSession;
    RecordingServices m_services;
    PendingEventQueue m_queue;
    std::optional<VTREventDispatcher> m_dispatcher;

    // The event is given the ad session when it is built, and
    // trackingAnAdImpressionDoesNotCountItAgain expects one impression from building and tracking
    // one event. Call this once for each impression a test means to have.
    AdImpressionEvent adImpression(std::optional<QString> mediationSource)
    {
        return AdImpressionEvent(u"unit"_s, u"net"_s, AdFormat::banner, VTRDecimal::fromString(u"0.5"), u"home"_s,
                                 std::move(mediationSource), *m_adSession);
    }

    // A new launch over the same store.
    void relaunch()
    {
        // What was built on the old counters is torn down before emplace() destroys those
        // counters. The queue and the recorder stay, so sends from before and after the relaunch
        // end up in one list.
        m_dispatcher.reset();
        m_adSession.reset();
        m_firstUse.reset();
        m_counters.emplace(m_store);
        m_firstUse.emplace(*m_counters);
        m_adSession.emplace(*m_counters);
        m_dispatcher.emplace(m_queue, *m_firstUse, m_services.services());
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test runs all test functions on one object, so the store still holds the marks of the
        // previous test or data row. It is emptied before relaunch(), or a first use here could be
        // answered with false.
        for (const QString& key : m_store.keys()) {
            m_store.remove(key);
        }
        m_services.reset();
        relaunch();
    }

    // Each row sets the destinations an event asks for against the services reached. The order is
    // corvex, amplitude, appsFlyer, firebase whatever the event says, so firebase, amplitude
    // arrives as amplitude, firebase, and a destination listed twice is served once.
    void typedEventsServeDestinationsInFixedOrderOnce_data()
    {
        QTest::addColumn<Destinations>("destinations");
        QTest::addColumn<QStringList>("served");

        QTest::newRow("all four") << Destinations{corvex, amplitude, appsFlyer, firebase}
                                  << QStringList{u"corvex"_s, u"amplitude"_s, u"appsFlyer"_s, u"firebase"_s};
        QTest::newRow("out of order") << Destinations{firebase, amplitude}
                                      << QStringList{u"amplitude"_s, u"firebase"_s};
        QTest::newRow("repeated") << Destinations{appsFlyer, corvex, appsFlyer, corvex}
                                  << QStringList{u"corvex"_s, u"appsFlyer"_s};
        QTest::newRow("none") << Destinations{} << QStringList{};
    }

    void typedEventsServeDestinationsInFixedOrderOnce()
    {
        QFETCH(Destinations, destinations);
        QFETCH(QStringList, served);

        m_dispatcher->track(PlainEvent(destinations));

        QList<Sent> expected;
        for (const QString& service : served) {
            expected.append({service, u"user_login"_s, QVariantMap{{u"method"_s, u"email"_s}}});
        }
        QCOMPARE(m_services.sent(), expected);
        // Backend-analytics sends pass the collection gate, labelled with the event name.
        QCOMPARE(m_services.gateLabels(),
                 served.contains(u"firebase"_s) ? QStringList{u"user_login"_s} : QStringList{});
    }

    void eachDestinationGetsItsOwnNameAndParameters()
    {
        // Amplitude is named first but Corvex is expected first. ownFirstUse is empty and the
        // event is not trackable, so ratio is the only parameter.
        ProbeEvent event({amplitude, corvex});
        // dispatch() takes the destination list as an argument, where track() is given the event
        // alone.
        m_dispatcher->dispatch(event, event.destinations());
        const QVariantMap parameters{{u"ratio"_s, 0.5}};
        QCOMPARE(m_services.sent(), (QList<Sent>{{u"corvex"_s, u"probe_corvex"_s, parameters},
                                                 {u"amplitude"_s, u"probe_amplitude"_s, parameters}}));
    }

    void firstUseIsReportedOnlyTheFirstTimeAlsoAcrossLaunches()
    {
        m_dispatcher->track(CoreFeatureUsedEvent(u"voice"_s));
        m_dispatcher->track(CoreFeatureUsedEvent(u"voice"_s));
        relaunch();
        m_dispatcher->track(CoreFeatureUsedEvent(u"voice"_s));

        const QList<Sent> sent = m_services.sent();
        // Three tracked events with four destinations each give 12 sends.
        QCOMPARE(sent.size(), 12);
        const QVariantMap fields{{u"feature_name"_s, u"voice"_s}};
        for (qsizetype i = 0; i < sent.size(); ++i) {
            QCOMPARE(sent[i].name, u"core_feature_used"_s);
            // Sends 0 to 3 belong to the first event and carry true, 4 to 7 to the second, and 8
            // to 11 to the one after the relaunch. The token has to be marked once per event:
            // marking it per destination would already turn send 1 to false.
            QCOMPARE(sent[i].parameters, std::optional(withFirstUse(fields, i < 4)));
        }
    }

    void firstUseReplacesTheEventsOwnEntryAndIsAbsentOtherwise()
    {
        TrackableProbeEvent trackable({amplitude}, u"token"_s);
        // The event claims false while the registry sees the token for the first time, so the true
        // expected below can only come from the registry.
        trackable.ownFirstUse = false;
        m_dispatcher->dispatch(trackable, trackable.destinations());
        m_dispatcher->track(PlainEvent({amplitude}));

        const QList<Sent> sent = m_services.sent();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].parameters, std::optional(withFirstUse({{u"ratio"_s, 0.5}}, true)));
        QVERIFY(!sent[1].parameters->contains(u"is_first_use"_s));
    }

    void anEventWithoutDestinationsStillRegistersItsToken()
    {
        // Nothing is sent, yet the token is used up, which the next event shows by carrying false.
        m_dispatcher->track(TrackableProbeEvent({}, u"token"_s));
        QVERIFY(m_services.sent().isEmpty());

        m_dispatcher->track(TrackableProbeEvent({appsFlyer}, u"token"_s));
        // value(0) gives a default Sent when the list is empty, so a lost send fails the
        // comparison instead of reading past the end.
        QCOMPARE(m_services.sent().value(0).parameters, std::optional(withFirstUse({{u"ratio"_s, 0.5}}, false)));
    }

    void anEventThatCannotBeEncodedIsSentWithFirstUseOnly()
    {
        TrackableProbeEvent event({amplitude, appsFlyer}, u"token"_s);
        // An infinite ratio cannot be encoded. Both services still get the event, and the
        // first-use answer is present because it does not depend on the event's own encoding.
        event.ratio = std::numeric_limits<double>::infinity();
        m_dispatcher->track(event);
        const QVariantMap onlyFirstUse{{u"is_first_use"_s, true}};
        QCOMPARE(m_services.sent(), (QList<Sent>{{u"amplitude"_s, u"probe_amplitude"_s, onlyFirstUse},
                                                 {u"appsFlyer"_s, u"probe_appsFlyer"_s, onlyFirstUse}}));
    }

    void corvexSendsDoNotHoldUpTheOthers()
    {
        // Corvex comes first in the fixed order, so with its job held back the Amplitude send
        // shows that the dispatcher does not wait for it.
        m_services.deferDetached = true;
        m_dispatcher->track(PlainEvent({corvex, amplitude}));
        QCOMPARE(m_services.sent().size(), 1);
        QCOMPARE(m_services.sent()[0].service, u"amplitude"_s);
        m_services.runDetachedJobs();
        QCOMPARE(m_services.sent().size(), 2);
        QCOMPARE(m_services.sent()[1].service, u"corvex"_s);
    }

    // The source is searched for the lowercase text admob anywhere in it. So googleadmob_v2
    // suppresses the second backend event, while AdMob does not match and still gets it.
    void adImpressionAddsTheStandardBackendEventUnlessAdMob_data()
    {
        QTest::addColumn<std::optional<QString>>("mediationSource");
        QTest::addColumn<bool>("extraSend");

        QTest::newRow("admob") << std::optional(u"admob"_s) << false;
        QTest::newRow("contains admob") << std::optional(u"googleadmob_v2"_s) << false;
        QTest::newRow("AdMob in capitals") << std::optional(u"AdMob"_s) << true;
        QTest::newRow("other mediation") << std::optional(u"max"_s) << true;
        QTest::newRow("no mediation source") << std::optional<QString>() << true;
    }

    void adImpressionAddsTheStandardBackendEventUnlessAdMob()
    {
        QFETCH(std::optional<QString>, mediationSource);
        QFETCH(bool, extraSend);

        // One event serves both tracking and the expected values, because building a second one
        // would involve the ad session again.
        const AdImpressionEvent event = adImpression(mediationSource);
        m_dispatcher->track(event);

        QList<Sent> expected{
            {u"corvex"_s, u"ad_impression"_s, event.parameters(corvex)},
            {u"appsFlyer"_s, u"ad_impression"_s, event.parameters(appsFlyer)},
            {u"firebase"_s, u"ad_impression_trigger"_s, event.parameters(firebase)},
        };
        QStringList labels{u"ad_impression_trigger"_s};
        if (extraSend) {
            // The additional send comes last, has a name of its own and carries
            // adRevenueParameters() in place of the firebase parameters. It also passes the gate
            // separately, hence the second label.
            expected.append({u"firebase"_s, u"ad_impression"_s, event.adRevenueParameters()});
            labels.append(u"ad_impression"_s);
        }
        QCOMPARE(m_services.sent(), expected);
        QCOMPARE(m_services.gateLabels(), labels);
    }

    void trackingAnAdImpressionDoesNotCountItAgain()
    {
        // With the queue pending, the event waits and is delivered by flush(), so the count must
        // stay at one through queueing as well as through sending.
        m_queue.markPending();
        const AdImpressionEvent event = adImpression(std::nullopt);
        m_dispatcher->track(event);
        m_queue.flush();
        const std::optional<AdImpressionsSessionEvent> session = m_adSession->takeSession();
        QVERIFY(session);
        QCOMPARE(session->impressionsCount(), 1);
    }

    void untypedEventsServeTheirOwnOrderUnchanged()
    {
        // The is_first_use text is there to show that untyped events skip the first-use handling:
        // it must arrive as given, not replaced by a bool.
        const QVariantMap properties{{u"screen"_s, u"home"_s}, {u"is_first_use"_s, u"kept as given"_s}};
        // Untyped events use another fixed order than typed ones: amplitude, firebase, appsFlyer,
        // corvex. The list passed here is in neither order.
        m_dispatcher->trackRawEvent(
            u"custom"_s, properties,
            {TargetService::corvex, TargetService::appsFlyer, TargetService::firebase, TargetService::amplitude});
        QCOMPARE(m_services.sent(), (QList<Sent>{{u"amplitude"_s, u"custom"_s, properties},
                                                 {u"firebase"_s, u"custom"_s, properties},
                                                 {u"appsFlyer"_s, u"custom"_s, properties},
                                                 {u"corvex"_s, u"custom"_s, properties}}));
        QCOMPARE(m_services.gateLabels(), QStringList{u"custom"_s});
    }

    void keyedEventsGoToTheKeysServices()
    {
        m_dispatcher->track(VTREventKey::sessionStart, QVariantMap{{u"a"_s, 1}});
        // No parameters and an empty map are different inputs and must stay different on arrival,
        // as std::nullopt and QVariantMap().
        m_dispatcher->track(VTREventKey::testEvent, std::optional<VTREventParams>());
        m_dispatcher->track(VTREventKey::testEvent, std::optional(VTREventParams()));
        // Keyed parameters arrive under their text names, attStep as att_step, and the services
        // follow the order of untyped events.
        m_dispatcher->track(
            VTREventKey::onboardingStep,
            std::optional(VTREventParams{{VTREventParamKey::attStep, 2}, {VTREventParamKey::attTotalSteps, 5}}));

        const QVariantMap steps{{u"att_step"_s, 2}, {u"att_total_steps"_s, 5}};
        QCOMPARE(m_services.sent(), (QList<Sent>{
                                        {u"corvex"_s, u"session_start"_s, QVariantMap{{u"a"_s, 1}}},
                                        {u"firebase"_s, u"test_event"_s, std::nullopt},
                                        {u"firebase"_s, u"test_event"_s, QVariantMap()},
                                        {u"amplitude"_s, u"onboarding_step"_s, steps},
                                        {u"firebase"_s, u"onboarding_step"_s, steps},
                                        {u"corvex"_s, u"onboarding_step"_s, steps},
                                    }));
    }

    void eventsTrackedWhileSetUpRunsArriveInOrderAfterIt()
    {
        // From here until flush() the dispatcher must only collect. A typed event, a keyed one and
        // a first-use one are mixed to show that they share one queue.
        m_queue.markPending();
        m_dispatcher->track(PlainEvent({amplitude}));
        m_dispatcher->track(VTREventKey::userLogout, QVariantMap());
        m_dispatcher->track(CoreFeatureUsedEvent(u"write"_s));
        QVERIFY(m_services.sent().isEmpty());

        // The first-use answer is that of the delivery, not of the tracking.
        QVERIFY(m_firstUse->markFirstUse(u"core_feature_used.write"_s));
        m_queue.flush();

        const QList<Sent> sent = m_services.sent();
        QStringList order;
        for (const Sent& s : sent) {
            order << s.service + u':' + s.name;
        }
        // Events keep the order they were tracked in, while inside each one the order of its kind
        // applies: firebase before corvex for the keyed logout, corvex first for the typed feature
        // event.
        QCOMPARE(order, (QStringList{u"amplitude:user_login"_s, u"firebase:user_logout"_s, u"corvex:user_logout"_s,
                                     u"corvex:core_feature_used"_s, u"amplitude:core_feature_used"_s,
                                     u"appsFlyer:core_feature_used"_s, u"firebase:core_feature_used"_s}));
        QCOMPARE(sent.last().parameters->value(u"is_first_use"_s), QVariant(false));
    }

    void aHoldingGateKeepsOnlyTheBackendSends()
    {
        // A held gate must not stall the other services, so three sends arrive at once and the
        // backend send follows only on release.
        m_services.gateHolds = true;
        m_dispatcher->track(OnboardingCompleteEvent(3));
        QStringList services;
        for (const Sent& s : m_services.sent()) {
            services << s.service;
        }
        QCOMPARE(services, (QStringList{u"corvex"_s, u"amplitude"_s, u"appsFlyer"_s}));
        m_services.releaseGate();
        QCOMPARE(m_services.sent().last(),
                 (Sent{u"firebase"_s, u"onboarding_complete"_s, QVariantMap{{u"total_steps"_s, qint64(3)}}}));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestVTREventDispatch)
#include "tst_vtr_event_dispatch.moc"
