// VTRCore's set-up sequence over fakes, a loopback configuration service and recording adapters: the order of its
// steps, where tracked events go before, during and after it, the app-update and ad-session reports, the tracking
// prompt and the collection gate's timeout, the host's delegate, consent, activation, and a second set-up.

#include "VTRCoreTestHost.h"
#include "WaitCeiling.h"

#include "NetworkIdle.h"

#include "VTRCollectionGate.h"
#include "VTRCounters.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

// Registered so that the rows of trackersWaitForTheHostsAdultVerdict can carry a verdict that may
// be absent, as a third state beside true and false.
Q_DECLARE_METATYPE(std::optional<bool>)

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A Corvex adapter whose sync (set-up step 10) tracks an event, standing for a host event that arrives after the
// session start was queued and before the replay.
class TrackingCorvexAdapter final : public RecordingCorvexAdapter
{
public:
    using RecordingCorvexAdapter::RecordingCorvexAdapter;

    // The arguments are taken by value, so they live in the coroutine's own frame for as long as
    // it is suspended.
    QCoro::Task<> sync(QString userId, std::optional<QString> idfa) override
    {
        // The base class is awaited first, so the sync stands in the journal before the extra
        // event is tracked.
        co_await RecordingCorvexAdapter::sync(std::move(userId), std::move(idfa));
        // Amplitude is the single target, so the event shows in that service's list and must be
        // missing from the others.
        VTRCore::trackRawEvent(u"tracked_during_setup"_s, std::nullopt, {TargetService::amplitude});
    }
};

// The host's delegate; records its call in the adapters' journal, so its place among their calls shows.
class RecordingCoreDelegate final : public VTRCoreDelegate
{
public:
    explicit RecordingCoreDelegate(std::shared_ptr<CallJournal> journal) : m_journal(std::move(journal)) {}

    // The co_return makes the body a coroutine, which is how it yields a finished task without
    // building one by hand.
    QCoro::Task<> didFinishSetup() override
    {
        m_journal->append({u"Host"_s, u"didFinishSetup"_s, {}});
        co_return;
    }

private:
    // Shared with the adapters, so that one list holds the calls of both and their positions can
    // be compared.
    std::shared_ptr<CallJournal> m_journal;
};

// A deep-link delegate that only has to exist: set-up hands it to the attribution services.
class NullLinksDelegate final : public VTRDynamicLinksDelegate
{
public:
    // The tests check that the delegate is handed over, not that links reach it, so the body stays
    // empty.
    void didReceiveDynamicLink(std::shared_ptr<const VTRDynamicLinkParams>) override {}
};

// The identifier set-up handed to the services (the crash reporter gets it first).
QString deviceIdOf(const VTRCoreTestHost& host)
{
    // The tests build their expected strings from this value instead of assuming a fixed
    // identifier. It is empty until the crash reporter has been called, so read it after set-up
    // has finished. After several set-ups it still gives the value of the first call.
    const QList<RecordedCall> calls = host.journal->callsOf(u"Crashlytics"_s);
    return calls.isEmpty() ? QString() : calls.first().arguments.value(0).toString();
}

// The calls of a service without the given operations.
QStringList without(QStringList calls, const QString& operationPrefix)
{
    // The list is a copy, so the journal is left as it was. Matching by prefix removes an entry
    // whatever its arguments: "start" removes "start(" followed by any identifier.
    calls.removeIf([&](const QString& call) { return call.startsWith(operationPrefix); });
    return calls;
}

// Finds entries whose arguments are not known in advance. The result is -1 when nothing matches,
// and -1 is smaller than every real position, so a less-than comparison alone does not show that
// the entry exists.
qsizetype indexOfPrefix(const QStringList& list, const QString& prefix)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].startsWith(prefix)) {
            return i;
        }
    }
    return -1;
}

// Returns the first line with exactly this message, as a copy that stays valid while the log
// grows, or nothing if there is none.
std::optional<VTRLogLine> lineWithMessage(const VTRCoreTestHost& host, const QString& message)
{
    for (const VTRLogLine& line : host.log->lines()) {
        if (line.message == message) {
            return line;
        }
    }
    return std::nullopt;
}

} // namespace

// The tests share a pattern: prepare the host's stored values and adapters, install, call setup(),
// wait until isSetupRunning() is false, then compare the journal and the log. setup() returns
// before its first step, so checks placed ahead of that wait see the state before set-up has done
// anything. Adapters and stored values have to be in place before the step that uses them.
class TestVTRCoreSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Calls an earlier test function left queued (an adapter call, a Corvex pulse) would reach this one's host.
    void init() { QCoreApplication::sendPostedEvents(); }

    // Follows events through the three phases: direct delivery before set-up, holding while it
    // runs and direct delivery again after it. Each service's complete list is then compared, so a
    // lost, doubled or misplaced event fails.
    void eventsArriveInOrderBeforeDuringAndAfterSetup()
    {
        VTRCoreTestHost host;
        // The stored version differs from the host's current 2.0, so set-up has an app update to
        // report.
        host.defaults.setValue(QString::fromLatin1(VTRAppVersionMarker::lastSeenAppVersionKey), u"1.0"_s);
        VTRCorvex::setShared(std::make_shared<TrackingCorvexAdapter>(host.journal));
        host.install();

        // Before set-up: delivered at once, on this thread.
        VTRCore::track(CoreFeatureUsedEvent(u"scan"_s));
        // This one impression is what the ad_impressions_session event reports later. It does not
        // go to Amplitude, so the check below finds a single entry there.
        VTRCore::track(AdImpressionEvent(u"unit-1"_s, u"network"_s, AdFormat::banner, VTRDecimal::fromString(u"0.25"),
                                         std::nullopt, u"max"_s, *VTRCore::adSessionStore()));
        QCOMPARE(host.callsOf(u"Amplitude"_s), QStringList{u"track(core_feature_used)"_s});

        VTRCore::setup(VTRCoreConfiguration());
        // setup() returned before any step ran.
        QVERIFY(VTRCore::isSetupRunning());
        // The crash reporter is the first service to get the identifier, so its empty list shows
        // that the steps have not begun.
        QVERIFY(host.callsOf(u"Crashlytics"_s).isEmpty());

        // Between setup() and the session start: held.
        VTRCore::track(OnboardingProcessEvent(1));
        VTRCore::track(VTREventKey::onboardingStep,
                       std::optional<VTREventParams>(VTREventParams{{VTREventParamKey::attStep, 1}}));
        // Still the one entry from before set-up: neither of the two events just tracked has been
        // delivered.
        QCOMPARE(host.callsOf(u"Amplitude"_s).size(), 1);

        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
        VTRCore::track(OnboardingCompleteEvent(5));

        const QString id = deviceIdOf(host);
        QVERIFY(!id.isEmpty());
        const QString withId = u"("_s + id + u")"_s;
        // The two held events come before session_start because they were queued first, and the
        // replay keeps the order of arrival. The event tracked inside the Corvex sync was queued
        // after session_start, and the app-update and ad-session reports follow it.
        QCOMPARE(host.callsOf(u"Amplitude"_s),
                 (QStringList{u"track(core_feature_used)"_s, u"initialize"_s, u"setDeviceId"_s + withId,
                              u"setUserId"_s + withId, u"track(onboarding_process)"_s, u"track(onboarding_step)"_s,
                              u"track(session_start)"_s, u"track(tracked_during_setup)"_s, u"track(app_update)"_s,
                              u"track(ad_impressions_session)"_s, u"track(onboarding_complete)"_s}));
        // AppsFlyer's start runs as a task of its own, so its place is not fixed.
        QCOMPARE(without(host.callsOf(u"AppsFlyer"_s), u"start"_s),
                 (QStringList{u"track(core_feature_used)"_s, u"track(ad_impression)"_s, u"initialize"_s,
                              u"checkAttributionToken"_s, u"track(onboarding_process)"_s, u"track(session_start)"_s,
                              u"track(onboarding_complete)"_s}));
        // Firebase Analytics gets none of the events that set-up itself creates: no session_start,
        // no app_update and no ad_impressions_session.
        QCOMPARE(host.callsOf(u"Firebase Analytics"_s),
                 (QStringList{u"log(core_feature_used)"_s, u"log(ad_impression_trigger)"_s, u"log(ad_impression)"_s,
                              u"log(onboarding_process)"_s, u"log(onboarding_step)"_s, u"log(onboarding_complete)"_s}));
        // Corvex pulses start from the event loop, in the order they were sent.
        const QStringList corvex{
            u"pulse(core_feature_used)"_s,  u"pulse(ad_impression)"_s,          u"sync"_s + withId,
            u"pulse(onboarding_process)"_s, u"pulse(onboarding_step)"_s,        u"pulse(session_start)"_s,
            u"pulse(app_update)"_s,         u"pulse(ad_impressions_session)"_s, u"pulse(onboarding_complete)"_s};
        // tracked_during_setup has no pulse because it was aimed at Amplitude alone. The list is
        // waited for, since the last pulse may not have started when set-up ends.
        QTRY_COMPARE_WITH_TIMEOUT(host.callsOf(u"Corvex"_s), corvex, WaitCeiling::kMs);

        // Every service was set up before the first held event reached any of them.
        const QStringList all = host.allCalls();
        // Singular is the last service to be initialised, so its setUserId marks the end of the
        // service steps. The marker must exist before its position is used in the comparisons
        // below.
        const qsizetype lastSetupCall = indexOfPrefix(all, u"Singular.setUserId"_s);
        QVERIFY(lastSetupCall >= 0);
        // A missing event would give -1 here and fail, since the marker is at 0 or later.
        QVERIFY(lastSetupCall < all.indexOf(u"Amplitude.track(onboarding_process)"_s));
        QVERIFY(indexOfPrefix(all, u"Datadog.setUserId"_s) < lastSetupCall);
        QVERIFY(indexOfPrefix(all, u"OneSignal.login"_s) < lastSetupCall);
        QCOMPARE(host.callsOf(u"Singular"_s), (QStringList{u"initializeServicesAsync"_s, u"setUserId"_s + withId}));
        QCOMPARE(host.callsOf(u"Datadog"_s), (QStringList{u"start"_s, u"setUserId"_s + withId}));
        QCOMPARE(host.callsOf(u"OneSignal"_s), (QStringList{u"initialize"_s, u"login"_s + withId}));
    }

    // The exact list of messages fixes the order of the steps. A new step, or a new log line in an
    // existing one, has to be added here at its place.
    void setupLogsItsStepsInOrder()
    {
        VTRCoreTestHost host;
        host.install();
        VTRCore::setup(VTRCoreConfiguration());
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);

        // Debug and info lines are never written; the configuration client logs its fetch in between.
        QCOMPARE(host.messages(),
                 (QStringList{u"Vantor Core setup initializing"_s, u"Link Services To Adapter"_s,
                              u"Server config fetched"_s, u"Initialize Corvex"_s, u"Initialize AppsFlyer"_s,
                              u"Initialize Amplitude"_s, u"Initialize Datadog"_s, u"Initialize OneSignal"_s,
                              u"Initialize Singular"_s, u"Initialize Services Finished"_s,
                              u"Replaying events tracked before the services were ready"_s,
                              u"Vantor Core setup finished"_s}));
        const QList<VTRLogLine> lines = host.log->lines();
        // The end of the prefix is compared, which names the logging function; whatever stands
        // before it is left open.
        QVERIFY2(lines.first().prefix.endsWith(u"VTRCore::performSetup"_s), qPrintable(lines.first().prefix));
        QVERIFY2(lines[3].prefix.endsWith(u"VTRCore::initializeCorvex"_s), qPrintable(lines[3].prefix));
        // The services' lines carry the identifier as a private detail, which the app's sink never shows.
        const QString id = deviceIdOf(host);
        // Index 4 is the "Initialize AppsFlyer" line. The identifier must be present in the line's
        // detail and absent from every rendered line, so the test would notice both a lost detail
        // and a leaked one.
        QCOMPARE(lines[4].detail, std::optional<QString>(id));
        QVERIFY(!host.log->renderedLines().join(u'\n').contains(id));

        // The fetched document is stored for everyone to read.
        VERIFY_CONFIGURATION(*VTRCore::serverConfig(), ConfigFixture::expectedConfiguration());
        // One set-up makes one configuration request, without a repeat.
        QCOMPARE(host.peer.requestCount(), std::size_t(1));
        QVERIFY2(host.peer.unexpectedRequests().empty(), host.peer.describeUnexpected().c_str());
    }

    // The host's current version is 2.0. An invalid QVariant stands for a first install, which
    // must not be reported as an update. The last column is what Amplitude receives after
    // session_start.
    void reportsAppUpdateAndAdSession_data()
    {
        QTest::addColumn<QVariant>("lastSeenVersion");
        QTest::addColumn<int>("impressions");
        QTest::addColumn<QStringList>("afterSessionStart");

        QTest::newRow("first install") << QVariant() << 0 << QStringList();
        QTest::newRow("same version") << QVariant(u"2.0"_s) << 0 << QStringList();
        QTest::newRow("version changed") << QVariant(u"1.0"_s) << 0 << QStringList{u"track(app_update)"_s};
        QTest::newRow("impressions counted")
            << QVariant(u"2.0"_s) << 2 << QStringList{u"track(ad_impressions_session)"_s};
        // With both reports due, the update goes out before the ad session.
        QTest::newRow("both, update first")
            << QVariant(u"1.9"_s) << 1 << QStringList{u"track(app_update)"_s, u"track(ad_impressions_session)"_s};
    }

    void reportsAppUpdateAndAdSession()
    {
        QFETCH(QVariant, lastSeenVersion);
        QFETCH(int, impressions);
        QFETCH(QStringList, afterSessionStart);

        VTRCoreTestHost host;
        const QString versionKey = QString::fromLatin1(VTRAppVersionMarker::lastSeenAppVersionKey);
        // For a first install the key is left out of the store altogether, instead of being
        // written with an empty value.
        if (lastSeenVersion.isValid()) {
            host.defaults.setValue(versionKey, lastSeenVersion);
        }
        host.install();
        for (int i = 0; i < impressions; ++i) {
            // Recording in the store directly raises the counter without tracking an ad event, so
            // the journal holds nothing but what set-up sends.
            VTRCore::adSessionStore()->recordImpression(AdFormat::interstitial, VTRDecimal::fromString(u"0.1"));
        }

        const auto tail = [&host] {
            const QStringList amplitude = host.callsOf(u"Amplitude"_s);
            // The search runs from the end, so after a second set-up this gives what followed the
            // second session_start. With no session_start at all, -1 + 1 = 0 returns the whole
            // list, which then fails the comparison.
            return amplitude.mid(amplitude.lastIndexOf(u"track(session_start)"_s) + 1);
        };
        VTRCore::setup(VTRCoreConfiguration());
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
        QCOMPARE(tail(), afterSessionStart);
        // The current version is stored in every row, including the first install, so that the
        // next set-up has something to compare with.
        QCOMPARE(host.defaults.value(versionKey), QVariant(u"2.0"_s));

        // The comparison of the tail has already settled whether this event must exist; here its
        // properties are checked when it does. For the stored version 1.0 they are
        // previous_version 1.0 and new_version 2.0.
        if (const auto update = host.findCall(u"Amplitude"_s, u"track"_s, u"app_update"_s)) {
            const QVariantMap expected{{u"previous_version"_s, lastSeenVersion}, {u"new_version"_s, u"2.0"_s}};
            QCOMPARE(update->arguments.value(1).toMap(), expected);
        }
        if (const auto session = host.findCall(u"Amplitude"_s, u"track"_s, u"ad_impressions_session"_s)) {
            const QVariantMap add = session->arguments.value(1).toMap().value(u"$add"_s).toMap();
            QCOMPARE(add.value(u"impressions_count"_s).toLongLong(), qint64(impressions));
        }
        // Sent at most once: the counters were cleared and the version stored.
        QVERIFY(!VTRCore::adSessionStore()->takeSession());
        VTRCore::setup(VTRCoreConfiguration());
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
        // Two session starts prove that the second set-up really ran, so the empty tail below
        // means that nothing was left to report.
        QCOMPARE(host.callsOf(u"Amplitude"_s).count(u"track(session_start)"_s), 2);
        QCOMPARE(tail(), QStringList());
    }

    void trackingPermissionAndCollectionGate_data()
    {
        QTest::addColumn<bool>("autoRequestsATT");
        QTest::newRow("asks, released by the answer") << true;
        QTest::newRow("does not ask, released by the timeout") << false;
    }

    // Firebase Analytics events pass two barriers here: the set-up queue, and then the collection
    // gate, which opens on the tracking answer or on the timeout. In both rows set-up finishes
    // without waiting for the timeout.
    void trackingPermissionAndCollectionGate()
    {
        QFETCH(bool, autoRequestsATT);

        VTRCoreTestHost host;
        // Backend analytics collection deferred until tracking permission is answered.
        host.bundle.set(QString::fromLatin1(VTRCollectionGate::collectionEnabledInfoKey), false);
        // 3 is the platform's number for authorized, which is why the consent event is expected to
        // say granted. In the row that does not ask, this answer is never used.
        host.authorization.scriptAnswer(3);
        host.install();

        VTRCoreConfiguration configuration;
        configuration.autoRequestsATT = autoRequestsATT;
        configuration.attReleaseTimeout = 3s;
        VTRCore::setup(configuration);
        VTRCore::track(CoreFeatureUsedEvent(u"scan"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);

        // A lambda, so that each check searches the journal afresh; a stored result would miss the
        // release that happens later in this function.
        const auto sent = [&host] { return host.findCall(u"Firebase Analytics"_s, u"log"_s, u"core_feature_used"_s); };
        const auto releaseReason = [&host] {
            const auto line = lineWithMessage(host, u"Firebase Analytics collection released"_s);
            return line ? line->detail.value_or(QString()) : QString();
        };
        const auto consent = host.findCall(u"Amplitude"_s, u"track"_s, u"consent_response"_s);

        // The answer arrives during set-up, so by its end the gate is open and the event has gone
        // out without the clock being moved.
        if (autoRequestsATT) {
            QCOMPARE(host.authorization.promptCount(), 1);
            QVERIFY(sent());
            QCOMPARE(releaseReason(), u"att_answered"_s);
            QVERIFY(consent);
            const QVariantMap expected{{u"type"_s, u"att"_s}, {u"consent_granted"_s, true}};
            QCOMPARE(consent->arguments.value(1).toMap(), expected);
            return;
        }

        QCOMPARE(host.authorization.promptCount(), 0);
        QVERIFY(!consent);
        QVERIFY(!sent());
        // The two steps add up to 2999 + 1 = 3000 ms, the configured 3 s. The event must still be
        // held one millisecond before the limit and be sent exactly on it.
        host.clock.advance(2999ms);
        QVERIFY(!sent());
        host.clock.advance(1ms);
        QVERIFY(sent());
        QCOMPARE(releaseReason(), u"timeout after 3.0s"_s);
        QVERIFY(host.callsOf(u"Firebase Analytics"_s).contains(u"setCollectionEnabled"_s));
    }

    void awaitsTheHostsDelegate_data()
    {
        QTest::addColumn<bool>("withDelegates");
        QTest::newRow("with delegates") << true;
        QTest::newRow("without delegates, step skipped") << false;
    }

    // Without delegates set-up has to finish all the same, skip the host's step and hand no
    // deep-link delegate to the attribution services.
    void awaitsTheHostsDelegate()
    {
        QFETCH(bool, withDelegates);

        VTRCoreTestHost host;
        host.install();
        VTRCoreConfiguration configuration;
        if (withDelegates) {
            configuration.delegate = std::make_shared<RecordingCoreDelegate>(host.journal);
            configuration.dynamicLinksDelegate = std::make_shared<NullLinksDelegate>();
        }
        VTRCore::setup(configuration);
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);

        QCOMPARE(VTRCore::delegate(), configuration.delegate);
        QCOMPARE(VTRCore::dynamicLinksDelegate(), configuration.dynamicLinksDelegate);
        // The attribution services got the deep-link delegate, when there was one.
        const auto delegateHandedTo = [&host](const QString& service, const QString& operation, int argument) {
            for (const RecordedCall& call : host.journal->callsOf(service)) {
                if (call.operation == operation) {
                    return call.arguments.value(argument).toBool();
                }
            }
            return false;
        };
        QCOMPARE(delegateHandedTo(u"AppsFlyer"_s, u"initialize"_s, 0), withDelegates);
        QCOMPARE(delegateHandedTo(u"Singular"_s, u"initializeServicesAsync"_s, 1), withDelegates);

        const QStringList all = host.allCalls();
        QCOMPARE(all.count(u"Host.didFinishSetup"_s), withDelegates ? 1 : 0);
        if (withDelegates) {
            // Last: after the replay.
            QVERIFY(all.indexOf(u"Host.didFinishSetup"_s) > all.indexOf(u"Amplitude.track(session_start)"_s));
        }
        // The closing line comes last in both rows, so skipping the delegate step does not end
        // set-up early.
        QCOMPARE(host.messages().constLast(), u"Vantor Core setup finished"_s);
    }

    void trackersWaitForTheHostsAdultVerdict_data()
    {
        QTest::addColumn<std::optional<bool>>("verdict"); // reported before the hold; nullopt: still pending
        QTest::newRow("pending") << std::optional<bool>();
        QTest::newRow("under age") << std::optional(false);
    }
    // Set-up must stop before the trackers until the verdict is true. A missing verdict and a
    // false one both keep it waiting, and an event tracked in the meantime stays queued.
    void trackersWaitForTheHostsAdultVerdict()
    {
        QFETCH(std::optional<bool>, verdict);
        VTRCoreTestHost host;
        host.install();
        if (verdict) {
            // Reported before setup(), so this row shows that an earlier false verdict does not
            // count as an answer that ends the hold.
            VTRCore::reportAdultVerdict(*verdict);
        }
        VTRCoreConfiguration configuration;
        configuration.holdsTrackersUntilAdult = true;
        VTRCore::setup(configuration);
        VTRCore::track(OnboardingProcessEvent(1));

        QTRY_VERIFY_WITH_TIMEOUT(host.messages().contains(u"Services held until the host reports an adult"_s),
                                 WaitCeiling::kMs);
        // A false verdict during the hold must not release it either. The queued calls are then
        // given time to run, so that a wrongly started service would show up in the checks below.
        VTRCore::reportAdultVerdict(false);
        QVERIFY(waitForQueuedCalls());
        QVERIFY(VTRCore::isSetupRunning());
        // Only the crash reporter's identity was set; no tracker started and no event went out.
        for (const QString& service : {u"AppsFlyer"_s, u"Amplitude"_s, u"Datadog"_s, u"OneSignal"_s, u"Singular"_s,
                                       u"Corvex"_s, u"Firebase Analytics"_s}) {
            QVERIFY2(host.callsOf(service).isEmpty(),
                     qPrintable(service + u": "_s + host.callsOf(service).join(u", "_s)));
        }

        // The same set-up continues from where it was held; setup() is not called again.
        VTRCore::reportAdultVerdict(true);
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
        QVERIFY(host.messages().contains(u"Host reported an adult, starting services"_s));
        const QStringList amplitude = host.callsOf(u"Amplitude"_s);
        QCOMPARE(amplitude.first(), u"initialize"_s);
        // A position above 0 puts the held event after initialize, which is first. A lost event
        // would give -1 and fail too.
        QVERIFY(amplitude.indexOf(u"track(onboarding_process)"_s) > 0);
        QVERIFY(!host.callsOf(u"OneSignal"_s).isEmpty());
    }

    // A true verdict given between install() and setup() is remembered, so set-up passes the hold
    // without stopping or logging that it waits.
    void anAdultReportedBeforeSetupHoldsNothing()
    {
        VTRCoreTestHost host;
        host.install();
        VTRCore::reportAdultVerdict(true);
        VTRCoreConfiguration configuration;
        configuration.holdsTrackersUntilAdult = true;
        VTRCore::setup(configuration);
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
        QVERIFY(!host.messages().contains(u"Services held until the host reports an adult"_s));
        QVERIFY(!host.callsOf(u"Amplitude"_s).isEmpty());
    }

    void secondSetupWhileRunningIsIgnored()
    {
        VTRCoreTestHost host;
        host.install();
        VTRCore::setup(VTRCoreConfiguration());
        VTRCore::setup(VTRCoreConfiguration());

        // The refusal is logged inside the second call, so it can be looked up before the event
        // loop runs.
        const auto warning = lineWithMessage(host, u"Vantor Core setup already running, ignored"_s);
        QVERIFY(warning);
        QCOMPARE(warning->tier, VTRLogTier::Warning);
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
        // Settle anything the ignored call could have started.
        QTRY_COMPARE_WITH_TIMEOUT(host.callsOf(u"Corvex"_s).count(u"pulse(session_start)"_s), 1, WaitCeiling::kMs);

        // One of each: the ignored call added no second run, no second initialisation, no second
        // session and no second configuration request.
        QCOMPARE(host.messages().count(u"Vantor Core setup initializing"_s), 1);
        QCOMPARE(host.callsOf(u"Amplitude"_s).count(u"initialize"_s), 1);
        QCOMPARE(host.callsOf(u"Amplitude"_s).count(u"track(session_start)"_s), 1);
        QCOMPARE(host.peer.requestCount(), std::size_t(1));
    }

    // With a consent adapter linked, set-up pauses before the services are initialised until the
    // host makes its first consent request. The request's answer goes both to the host's
    // completion and to the waiting set-up.
    void waitsForTheFirstConsentWhenAConsentAdapterIsLinked()
    {
        VTRCoreTestHost host;
        auto cmp = std::make_shared<RecordingCMPAdapter>(host.journal);
        cmp->requestResult = VTRCMPResult{VTRCMPConsentStatus::obtained, true, false, true, std::nullopt};
        VTRConsentService::setShared(cmp);
        host.install();

        VTRCore::setup(VTRCoreConfiguration());
        VTRCore::track(OnboardingProcessEvent(1));
        QTRY_VERIFY_WITH_TIMEOUT(host.messages().contains(u"Setup is waiting for the first VTRCore.requestCMP call"_s),
                                 WaitCeiling::kMs);
        QVERIFY(VTRCore::isSetupRunning());
        // The held event cannot have been sent either, since the service it goes to has not been
        // initialised.
        QVERIFY(!host.callsOf(u"Amplitude"_s).contains(u"initialize"_s));
        QVERIFY(!VTRCore::cmpResult());

        std::optional<VTRCMPResult> answered;
        VTRCore::requestCMP(nullptr, false, std::nullopt, [&answered](VTRCMPResult result) { answered = result; });
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);

        QCOMPARE(answered, std::optional<VTRCMPResult>(cmp->requestResult));
        QCOMPARE(VTRCore::cmpResult(), std::optional<VTRCMPResult>(cmp->requestResult));
        const QStringList amplitude = host.callsOf(u"Amplitude"_s);
        // Skips initialize and the two identifier calls after it, setDeviceId and setUserId, to
        // leave the events. The consent answer comes after session_start, although it was given
        // before the services started.
        const QStringList events = amplitude.mid(amplitude.indexOf(u"initialize"_s) + 3);
        QCOMPARE(events, (QStringList{u"track(onboarding_process)"_s, u"track(session_start)"_s,
                                      u"track(consent_response)"_s}));
    }

    // The device identifier lives in the keychain, which may keep a caller waiting: set-up and the became-active
    // handler ask it on the host's keychain thread, never on the main thread.
    void asksTheKeychainOffTheMainThread()
    {
        VTRCoreTestHost host;
        // Starting from Inactive makes the later switch to Active a real change, which the
        // became-active handler reacts to.
        host.lifecycle.setState(AppLifecycle::State::Inactive);
        // Forgets the threads that used the keychain while the host was being built, so the check
        // below covers what happens from install() on.
        host.keychain.clearCallers();
        host.install();
        VTRCore::setup(VTRCoreConfiguration());
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
        host.lifecycle.setState(AppLifecycle::State::Active);
        const QString start = u"start("_s + deviceIdOf(host) + u")"_s;
        // One start comes from set-up and one from the activation. Both carry the same identifier,
        // and the wait makes sure that the handler's keychain request is over before the callers
        // are read.
        QTRY_COMPARE_WITH_TIMEOUT(host.callsOf(u"AppsFlyer"_s).count(start), 2, WaitCeiling::kMs);

        const QList<QThread*> callers = host.keychain.callers();
        QVERIFY(!callers.isEmpty());
        QVERIFY(!callers.contains(QThread::currentThread()));
        // Both requests share one stored identifier; a second item would mean that a new one had
        // been created.
        QCOMPARE(host.keychain.items().size(), 1);
    }

    // The activation handler works alongside set-up: it must start AppsFlyer for an activation
    // that arrives while set-up is still pending and for one that comes after it.
    void startsAppsFlyerOnEveryActivation()
    {
        VTRCoreTestHost host;
        host.lifecycle.setState(AppLifecycle::State::Inactive);
        host.install();
        VTRCore::setup(VTRCoreConfiguration());
        // Before set-up has linked anything: the start still runs, on whatever adapter is installed then.
        host.lifecycle.setState(AppLifecycle::State::Active);
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
        // Leaving the active state first makes the next line a second activation instead of a
        // repeated state.
        host.lifecycle.setState(AppLifecycle::State::Background);
        host.lifecycle.setState(AppLifecycle::State::Active);

        // Built once set-up has finished, because the identifier is not known earlier. All three
        // starts must carry it: 1 from set-up + 2 activations = 3.
        const QString start = u"start("_s + deviceIdOf(host) + u")"_s;
        // One start from set-up, one per activation.
        QTRY_COMPARE_WITH_TIMEOUT(host.callsOf(u"AppsFlyer"_s).count(start), 3, WaitCeiling::kMs);
    }
};

// Supplies the QCoreApplication whose event loop drives set-up, the configuration request over
// loopback and the timed waits.
QTEST_GUILESS_MAIN(TestVTRCoreSetup)
#include "tst_vtr_core_setup.moc"
