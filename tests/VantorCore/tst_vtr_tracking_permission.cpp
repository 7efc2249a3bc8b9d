// The tracking-permission service over the TrackingAuthorization layer and the app lifecycle: skips, deferral,
// one prompt shared by concurrent callers, the consent event and the gate release on every path.

#include "CapturingConsole.h"
#include "FakeAppLifecycle.h"
#include "FakeTrackingAuthorization.h"
#include "VTRCollectionGate.h"
#include "VTRLog.h"
#include "VTRTrackingPermissionService.h"
#include "VantorTestRig.h"
#include "WaitCeiling.h"

#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

// One consent event as a test sees it. init() fills it by position, so the order of the fields
// matters.
struct Report
{
    VTRConsentSource source;
    bool granted;
    // Sampled inside the callback, which turns the order of events into a value: true means the
    // report came before the gate was released.
    bool gateHeldWhenReported;
    bool operator==(const Report&) const = default;
};

} // namespace

// Each test runs the real gate, consent service and permission service over a fake lifecycle and a
// fake authorization. Tests steer the fakes, then read the returned status, the prompt count, the
// reports and the log.
class TestTrackingPermission : public QObject
{
    Q_OBJECT

private:
    // Optional so that each test can get a new rig. The gate and the services are built on it and
    // have to be destroyed before it.
    std::optional<VantorTestRig> m_rig;
    FakeAppLifecycle m_lifecycle;
    FakeTrackingAuthorization m_authorization;
    std::unique_ptr<VTRCollectionGate> m_gate;
    std::unique_ptr<VTRConsentService> m_consent;
    std::unique_ptr<VTRTrackingPermissionService> m_service;
    QList<Report> m_reports;

    QStringList releases() const
    {
        return m_rig->lines().filter(QStringLiteral("Firebase Analytics collection released"));
    }

private Q_SLOTS:
    // The order matters: the bundle is filled before the gate is built and armed from it, and the
    // gate and the consent service exist before the permission service that takes both.
    void init()
    {
        m_rig.emplace();
        m_rig->installAnalytics();
        // Present by default so that a prompt is possible. The test for the missing description
        // removes it again.
        m_rig->bundle.set(QString::fromLatin1(VTRTrackingPermissionService::usageDescriptionInfoKey),
                          QStringLiteral("Lets us measure which ads brought you here."));
        // With this set to false, arming leaves the gate holding, the state in which a first
        // answer's report is expected to find it.
        m_rig->bundle.set(QString::fromLatin1(VTRCollectionGate::collectionEnabledInfoKey), false);
        m_lifecycle.setState(AppLifecycle::State::Active);
        // Assigning a new fake drops the scripted answer, status and prompt count of the previous
        // test while the object stays in place.
        m_authorization = FakeTrackingAuthorization();
        m_reports.clear();

        m_gate = std::make_unique<VTRCollectionGate>(m_rig->bundle, m_rig->defaults, m_rig->clock);
        m_gate->armIfConfigured();
        // Handed to both services, so an event from either one lands in the same list. The gate's
        // state is read when the event arrives and not when the callback is created.
        auto report = [this](VTRConsentSource source, bool granted) {
            m_reports.append({source, granted, m_gate->state() == VTRCollectionGate::State::Holding});
        };
        m_consent = std::make_unique<VTRConsentService>(report);
        m_service = std::make_unique<VTRTrackingPermissionService>(m_authorization, m_lifecycle, m_rig->bundle,
                                                                   *m_consent, *m_gate, report);
        m_rig->log->clear(); // the tests read only what happens after set-up
    }

    void cleanup()
    {
        // The reverse of the build order, since the permission service was given the consent
        // service and the gate, and the gate was given parts of the rig.
        m_service.reset();
        m_consent.reset();
        m_gate.reset();
        m_rig.reset();
    }

    void platformStatusNumbers_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("raw");
        QTest::newRow("0") << 0 << QStringLiteral("not_determined");
        QTest::newRow("1") << 1 << QStringLiteral("restricted");
        QTest::newRow("2") << 2 << QStringLiteral("denied");
        QTest::newRow("3") << 3 << QStringLiteral("authorized");
        // Numbers outside 0 to 3, on either side, fall back to not determined and are not treated
        // as an error.
        QTest::newRow("4") << 4 << QStringLiteral("not_determined");
        QTest::newRow("-1") << -1 << QStringLiteral("not_determined");
    }

    void platformStatusNumbers()
    {
        QFETCH(int, number);
        QFETCH(QString, raw);
        QCOMPARE(vtrRawValue(vtrATTStatusFromPlatform(number)), raw);
    }

    // The paths that never prompt: each releases the gate with its own reason and returns the system's status.
    void skipsWithoutPrompting_data()
    {
        // The situation text selects the set-up in the test body. The first two rows keep the
        // system status at 0, where a prompt would otherwise be possible, so the skip can only
        // come from the situation.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("systemStatus");
        QTest::addColumn<QString>("expectedStatus");
        QTest::addColumn<QStringList>("expectedLines");
        QTest::newRow("under-age session")
            << QStringLiteral("underage") << 0 << QStringLiteral("not_determined")
            << QStringList{QStringLiteral("ATT request skipped: session tagged under-age by requestCMP"),
                           QStringLiteral("Firebase Analytics collection released: att_skipped_underage")};
        QTest::newRow("no usage description")
            << QStringLiteral("no description") << 0 << QStringLiteral("not_determined")
            << QStringList{
                   QStringLiteral("ATT request skipped: NSUserTrackingUsageDescription missing from Info.plist"),
                   QStringLiteral("Firebase Analytics collection released: att_skipped_no_usage_description")};
        QTest::newRow("denied on an earlier launch")
            << QStringLiteral("determined") << 2 << QStringLiteral("denied")
            << QStringList{QStringLiteral("Firebase Analytics collection released: att_already_determined")};
        QTest::newRow("authorized on an earlier launch")
            << QStringLiteral("determined") << 3 << QStringLiteral("authorized")
            << QStringList{QStringLiteral("Firebase Analytics collection released: att_already_determined")};
    }

    void skipsWithoutPrompting()
    {
        QFETCH(QString, situation);
        QFETCH(int, systemStatus);
        QFETCH(QString, expectedStatus);
        QFETCH(QStringList, expectedLines);
        m_authorization.setStatus(systemStatus);
        if (situation == QStringLiteral("underage")) {
            // The true argument tags the session as under-age. The lines this call logs are
            // cleared so that they do not mix with those of the request, but reports are not
            // cleared, so it must not produce one either.
            QCoro::waitFor(m_consent->requestCMP(nullptr, true, std::nullopt));
            m_rig->log->clear();
        } else if (situation == QStringLiteral("no description")) {
            m_rig->bundle.remove(QString::fromLatin1(VTRTrackingPermissionService::usageDescriptionInfoKey));
        }

        const VTRATTStatus status = QCoro::waitFor(m_service->requestATT());
        QCOMPARE(vtrRawValue(status), expectedStatus);
        QCOMPARE(m_authorization.promptCount(), 0);
        // A skip is not an answer by the user, so no consent event is sent.
        QVERIFY(m_reports.isEmpty());
        QCOMPARE(m_rig->lines().filter(QStringLiteral("ATT requestATT result")), QStringList{});
        // The anchored pattern keeps the skip and release lines and ignores other logging.
        // Comparing whole lists checks their order and that the gate was released once.
        QCOMPARE(
            m_rig->lines().filter(QRegularExpression(QStringLiteral("^(ATT|Firebase Analytics collection released)"))),
            expectedLines);
        QCOMPARE(m_gate->state(), VTRCollectionGate::State::Open);
    }

    // A first answer: one consent event (granted only when authorized), then the release, then the result line.
    void firstAnswerIsReportedThenReleasesTheGate_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expectedStatus");
        QTest::addColumn<bool>("granted");
        QTest::newRow("authorized") << 3 << QStringLiteral("authorized") << true;
        QTest::newRow("denied") << 2 << QStringLiteral("denied") << false;
        QTest::newRow("restricted") << 1 << QStringLiteral("restricted") << false;
        // An answer of 0 still counts as answered: it is reported as not granted and it releases
        // the gate.
        QTest::newRow("still not determined") << 0 << QStringLiteral("not_determined") << false;
        // 9 is no known status, so it is read as not determined and must not count as consent.
        QTest::newRow("unknown number") << 9 << QStringLiteral("not_determined") << false;
    }

    void firstAnswerIsReportedThenReleasesTheGate()
    {
        QFETCH(int, answer);
        QFETCH(QString, expectedStatus);
        QFETCH(bool, granted);
        // Scripted in advance, so the prompt is answered without the test having to call answer().
        m_authorization.scriptAnswer(answer);

        const VTRATTStatus status = QCoro::waitFor(m_service->requestATT());
        QCOMPARE(vtrRawValue(status), expectedStatus);
        QCOMPARE(m_authorization.promptCount(), 1);
        // Exactly one report, and its last field shows that the gate was still holding when the
        // report was made.
        QCOMPARE(m_reports, (QList<Report>{{VTRConsentSource::att, granted, true}}));
        // The release line has to come before the result line. The filter drops other lines but
        // keeps the order.
        QCOMPARE(m_rig->lines().filter(QRegularExpression(QStringLiteral("^(ATT requestATT result|Firebase Analytics "
                                                                         "collection released)"))),
                 (QStringList{QStringLiteral("Firebase Analytics collection released: att_answered"),
                              QStringLiteral("ATT requestATT result: ") + expectedStatus}));
        QVERIFY(!m_service->isRequestInFlight());
    }

    void waitsForTheAppToBecomeActiveBeforePrompting()
    {
        // Set before the request, which therefore finds the application in the background and has
        // to wait.
        m_lifecycle.setState(AppLifecycle::State::Background);
        m_authorization.scriptAnswer(3);
        auto request = m_service->requestATT();
        // Gives a request that wrongly went ahead the chance to show itself before the checks.
        QCoreApplication::processEvents();
        QVERIFY(!request.isReady());
        QCOMPARE(m_authorization.promptCount(), 0);
        // The unfiltered log is compared, so the deferral is noted once and nothing else has
        // happened yet.
        QCOMPARE(m_rig->lines(),
                 QStringList{QStringLiteral("ATT request deferred until the application becomes active")});

        m_lifecycle.setState(AppLifecycle::State::Inactive); // not yet active: still waiting
        QCoreApplication::processEvents();
        QCOMPARE(m_authorization.promptCount(), 0);

        // This change resumes the waiting request, which then prompts and receives the scripted
        // answer 3.
        m_lifecycle.setState(AppLifecycle::State::Active);
        QCOMPARE(QCoro::waitFor(request), VTRATTStatus::authorized);
        QCOMPARE(m_authorization.promptCount(), 1);
    }

    void concurrentCallersShareOnePrompt()
    {
        // No answer is scripted here, so the prompt stays open while the second caller arrives.
        auto first = m_service->requestATT();
        auto second = m_service->requestATT();
        QVERIFY(m_service->isRequestInFlight());
        // The second request joined the first instead of opening a prompt of its own.
        QCOMPARE(m_authorization.promptCount(), 1);

        // A single answer completes both waiting callers.
        m_authorization.answer(2);
        QCOMPARE(QCoro::waitFor(first), VTRATTStatus::denied);
        QCOMPARE(QCoro::waitFor(second), VTRATTStatus::denied);
        QCOMPARE(m_authorization.promptCount(), 1);
        // Two callers but one answer, so one consent event.
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(!m_service->isRequestInFlight());

        // A later request finds the answer and never prompts again.
        QCOMPARE(QCoro::waitFor(m_service->requestATT()), VTRATTStatus::denied);
        QCOMPARE(m_authorization.promptCount(), 1);
    }

    void completionFormCallsBackWithTheStatus()
    {
        m_authorization.scriptAnswer(3);
        // Optional, so that a callback that never ran can be told apart from one that delivered
        // not determined.
        std::optional<VTRATTStatus> received;
        m_service->requestATT([&](VTRATTStatus status) { received = status; });
        QTRY_VERIFY_WITH_TIMEOUT(received.has_value(), WaitCeiling::kMs);
        QCOMPARE(*received, VTRATTStatus::authorized);
    }

    // The Linux layer: never a prompt, always not determined, and it says so once.
    void linuxLayerSaysOnceThatItCannotPrompt()
    {
        CapturingConsole console;
        LinuxTrackingAuthorization authorization(console);
        QList<int> answers;
        authorization.requestAuthorization([&](int status) { answers.append(status); });
        authorization.requestAuthorization([&](int status) { answers.append(status); });
        // Both callbacks have run by now with no event loop in between, so this layer answers
        // within the call.
        QCOMPARE(answers, (QList<int>{0, 0}));
        QCOMPARE(authorization.status(), 0);
        // Two requests, one console line: the notice is not repeated.
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().constFirst().startsWith(QStringLiteral("[TrackingAuthorization]")));

        // A second service on the same gate, which is still holding because nothing has been
        // requested through m_service. Its report function is empty, so the request has to
        // complete without one.
        VTRTrackingPermissionService service(authorization, m_lifecycle, m_rig->bundle, *m_consent, *m_gate, {});
        QCOMPARE(QCoro::waitFor(service.requestATT()), VTRATTStatus::notDetermined);
        // The layer cannot prompt, yet the request goes through it as an ordinary answer and not
        // as a skip, so the gate does not stay held on Linux.
        QCOMPARE(releases(), QStringList{QStringLiteral("Firebase Analytics collection released: att_answered")});
    }
};

QTEST_GUILESS_MAIN(TestTrackingPermission)
#include "tst_vtr_tracking_permission.moc"
