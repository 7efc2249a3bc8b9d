// The consent-management service: waiting for the first result with and without an adapter, storing results,
// reporting a shown form, and passing consent on to Firebase Analytics.

#include "VTRConsentService.h"
#include "VTRLog.h"
#include "VantorTestRig.h"
#include "WaitCeiling.h"

#include <QtTest>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

namespace {

// One call of the consent reporter. The defaulted equality lets QCOMPARE check whole lists of
// reports, including their order and number.
struct Report
{
    VTRConsentSource source;
    bool granted;
    bool operator==(const Report&) const = default;
};

// Sets the three fields these tests vary and leaves the rest of VTRCMPResult at its defaults.
VTRCMPResult result(VTRCMPConsentStatus status, bool canRequestAds, bool formPresented)
{
    VTRCMPResult value;
    value.consentStatus = status;
    value.canRequestAds = canRequestAds;
    value.formPresented = formPresented;
    return value;
}

// A consent-management adapter whose restore waits until the test answers it.
class SlowRestoreAdapter final : public VTRCMPProvider
{
public:
    // Marks the promise as running from the start, so a restore that begins before answerRestore()
    // finds an unfinished future and suspends.
    SlowRestoreAdapter() { m_restored.start(); }

    QCoro::Task<VTRCMPResult> requestCMP(QPointer<QObject>, bool, std::optional<VTRCMPDebugConfig>) override
    {
        co_return requestResult;
    }
    QCoro::Task<std::optional<VTRCMPResult>> restorePersistedConsent() override
    {
        // Suspends the caller here until answerRestore() finishes the promise, which lets a test
        // run a host request in between.
        co_return co_await m_restored.future();
    }

    // Works once per adapter. The value is added before finish(), because a finished promise takes
    // no further results.
    void answerRestore(std::optional<VTRCMPResult> value)
    {
        m_restored.addResult(std::move(value));
        m_restored.finish();
    }

    VTRCMPResult requestResult;

private:
    QPromise<std::optional<VTRCMPResult>> m_restored;
};

} // namespace

class TestConsentService : public QObject
{
    Q_OBJECT

private:
    std::optional<VantorTestRig> m_rig;
    // Filled by the callback from reporter() and cleared in init(), so an empty list means that
    // the service reported nothing in this test.
    QList<Report> m_reports;

    VTRConsentReporter reporter()
    {
        // The callback keeps a pointer to the test object, which outlives every service since each
        // service is local to a test function.
        return [this](VTRConsentSource source, bool granted) { m_reports.append({source, granted}); };
    }

    // Picks the consent calls out of everything the analytics recorder saw, so other analytics
    // traffic does not disturb the comparisons.
    QList<QVariantList> consentCalls() const
    {
        QList<QVariantList> result;
        for (const RecordedCall& call : m_rig->analytics->calls()) {
            if (call.operation == QStringLiteral("setCMPConsent")) {
                result.append(call.arguments);
            }
        }
        return result;
    }

private Q_SLOTS:
    void init()
    {
        // emplace() builds a new rig for each test, and the analytics recorder that consentCalls()
        // reads is installed right after it.
        m_rig.emplace();
        m_rig->installAnalytics();
        m_reports.clear();
    }

    void cleanup() { m_rig.reset(); }

    void withoutAdapterSetUpNeverWaitsAndARequestGetsTheFallbackAnswer()
    {
        VTRConsentService service(reporter());
        // A QCoro task starts running when it is called, so isReady() right here shows that the
        // wait ended without suspending.
        auto wait = service.waitForFirstCMPResult();
        QVERIFY(wait.isReady());
        QVERIFY(QCoro::waitFor(wait) == VTRCMPResult::notLinked());
        // Waiting without an adapter answers notLinked but stores nothing. Only the request below
        // stores that answer as the current result.
        QVERIFY(!service.currentResult());
        QVERIFY(m_rig->log->lines().isEmpty());

        const VTRCMPResult answer = QCoro::waitFor(service.requestCMP(nullptr, false, std::nullopt));
        QVERIFY(answer == VTRCMPResult::notLinked());
        QVERIFY(service.currentResult() == VTRCMPResult::notLinked());
        // The unknown status stops the hand-over to Firebase, which is logged between the adapter
        // warning and the final result line.
        QCOMPARE(m_rig->messages(),
                 (QStringList{QStringLiteral("CMP requested but no CMP adapter is linked"),
                              QStringLiteral("CMP consent not propagated to Firebase Consent Mode (state "
                                             "unknown)"),
                              QStringLiteral("CMP requestCMP result")}));
        QCOMPARE(m_rig->log->lines().constLast().detail,
                 std::optional<QString>(QStringLiteral("consentStatus: unknown, canRequestAds: false, "
                                                       "privacyOptionsRequired: false, formPresented: false, "
                                                       "error: adapterNotLinked")));
        // The fallback answer has formPresented false, so there is no shown form to report.
        QVERIFY(m_reports.isEmpty());
        QVERIFY(consentCalls().isEmpty());
    }

    void persistedConsentResolvesAtOnce()
    {
        auto adapter = std::make_shared<RecordingCMPAdapter>();
        adapter->persisted = result(VTRCMPConsentStatus::obtained, true, false);
        VTRConsentService::setShared(adapter);
        VTRConsentService service(reporter());

        QVERIFY(QCoro::waitFor(service.waitForFirstCMPResult()) == *adapter->persisted);
        QCOMPARE(m_rig->messages(), QStringList{QStringLiteral("CMP resolved silently from persisted consent")});
        // The two consent arguments carry the same value, here true because the status is obtained
        // and ads are allowed.
        QCOMPARE(consentCalls(), (QList<QVariantList>{{true, true}}));
        // Consent restored from storage involves no form, so Firebase is told but the reporter is
        // not.
        QVERIFY(m_reports.isEmpty());
        QVERIFY(service.currentResult() == *adapter->persisted);

        // Once stored, later waits answer from the store without asking the adapter.
        const auto restoresBefore = adapter->calls().size();
        QVERIFY(QCoro::waitFor(service.waitForFirstCMPResult()) == *adapter->persisted);
        QCOMPARE(adapter->calls().size(), restoresBefore);
    }

    void withNothingPersistedSetUpWaitsForTheHostsFirstRequest()
    {
        // The persisted value is left unset, so the restore finds nothing and the wait has to
        // continue until a request is made.
        auto adapter = std::make_shared<RecordingCMPAdapter>();
        adapter->requestResult = result(VTRCMPConsentStatus::required, false, true);
        VTRConsentService::setShared(adapter);
        VTRConsentService service(reporter());

        auto wait = service.waitForFirstCMPResult();
        QVERIFY(!wait.isReady());
        // The task has already run up to its suspension, so the service counts one waiter before
        // the event loop is entered.
        QCOMPARE(service.waiterCount(), 1);
        QCOMPARE(m_rig->messages(),
                 QStringList{QStringLiteral("Setup is waiting for the first VTRCore.requestCMP call")});

        QObject presenter;
        const VTRCMPResult answer = QCoro::waitFor(service.requestCMP(&presenter, false, std::nullopt));
        QVERIFY(answer == adapter->requestResult);
        // The same suspended task is completed by the host's request and gets that request's
        // result.
        QVERIFY(QCoro::waitFor(wait) == adapter->requestResult);
        QCOMPARE(service.waiterCount(), 0);
        QCOMPARE(consentCalls(), (QList<QVariantList>{{false, false}}));
        // This time the result says a form was shown, so one report is made. It is not granted,
        // because the status is required and ads are not allowed.
        QCOMPARE(m_reports, (QList<Report>{{VTRConsentSource::cmp, false}}));
    }

    // A restore that ends after the host's request has stored a result leaves the host's result in place.
    void aLateRestoreDoesNotReplaceTheHostsResult()
    {
        auto adapter = std::make_shared<SlowRestoreAdapter>();
        adapter->requestResult = result(VTRCMPConsentStatus::obtained, true, true);
        VTRConsentService::setShared(adapter);
        VTRConsentService service(reporter());

        auto wait = service.waitForFirstCMPResult();
        // The wait is now suspended inside the adapter's restore, not yet among the waiters for a
        // host request.
        QVERIFY(!wait.isReady());
        QCoro::waitFor(service.requestCMP(nullptr, false, std::nullopt));
        // The late answer differs from the host's in status, ads and form, so an overwrite would
        // show in the checks below.
        adapter->answerRestore(result(VTRCMPConsentStatus::required, false, false));

        QVERIFY(QCoro::waitFor(wait) == adapter->requestResult);
        QVERIFY(service.currentResult() == adapter->requestResult);
        // A single report, from the host's request. The late restore adds none.
        QCOMPARE(m_reports, (QList<Report>{{VTRConsentSource::cmp, true}}));
    }

    // The tag follows the latest request in both directions: true sets it and a later false clears
    // it. It works without an adapter as well.
    void eachRequestSetsTheUnderAgeTag()
    {
        VTRConsentService service(reporter());
        QVERIFY(!service.isForUnderAge());
        QCoro::waitFor(service.requestCMP(nullptr, true, std::nullopt));
        QVERIFY(service.isForUnderAge());
        QCoro::waitFor(service.requestCMP(nullptr, false, std::nullopt));
        QVERIFY(!service.isForUnderAge());
    }

    void completionFormCallsBackWithTheResult()
    {
        auto adapter = std::make_shared<RecordingCMPAdapter>();
        adapter->requestResult = result(VTRCMPConsentStatus::notRequired, false, false);
        VTRConsentService::setShared(adapter);
        VTRConsentService service(reporter());
        std::optional<VTRCMPResult> received;
        VTRCMPDebugConfig debug{{QStringLiteral("TEST-DEVICE")}, VTRCMPDebugConfig::Geography::EEA};
        // This overload returns at once and delivers its result later. The callback writes to a
        // local variable, so the test must not leave before the value has arrived, and the next
        // line runs the event loop until then.
        service.requestCMP(nullptr, false, debug, [&](VTRCMPResult value) { received = value; });
        QTRY_VERIFY_WITH_TIMEOUT(received.has_value(), WaitCeiling::kMs);
        QVERIFY(*received == adapter->requestResult);
        QCOMPARE(adapter->calls().constFirst().arguments.at(2), QVariant(true)); // the debug settings were handed on
        QVERIFY(m_reports.isEmpty());                                            // no form shown, no event
    }

    // For required and obtained the answer follows canRequestAds. Not required grants consent even
    // without ads, and unknown sends nothing even with ads. The status is passed as an int, which
    // needs no type registration.
    void consentPassedOnToFirebase_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("canRequestAds");
        QTest::addColumn<int>("expected"); // -1 nothing, 0 denied, 1 granted
        using S = VTRCMPConsentStatus;
        QTest::newRow("unknown, ads") << int(S::unknown) << true << -1;
        QTest::newRow("required, ads") << int(S::required) << true << 1;
        QTest::newRow("required, no ads") << int(S::required) << false << 0;
        QTest::newRow("not required, no ads") << int(S::notRequired) << false << 1;
        QTest::newRow("obtained, ads") << int(S::obtained) << true << 1;
        QTest::newRow("obtained, no ads") << int(S::obtained) << false << 0;
    }

    void consentPassedOnToFirebase()
    {
        QFETCH(int, status);
        QFETCH(bool, canRequestAds);
        QFETCH(int, expected);
        // A static function, so the mapping is tested without a service or an adapter.
        VTRConsentService::propagateConsentToFirebase(
            result(static_cast<VTRCMPConsentStatus>(status), canRequestAds, false));
        if (expected < 0) {
            QVERIFY(consentCalls().isEmpty());
            QCOMPARE(m_rig->messages(), QStringList{QStringLiteral(
                                            "CMP consent not propagated to Firebase Consent Mode (state unknown)")});
        } else {
            // Both arguments are expected to be equal: {true, true} for a row with 1 and {false,
            // false} for a row with 0.
            QCOMPARE(consentCalls(), (QList<QVariantList>{{expected == 1, expected == 1}}));
            QVERIFY(m_rig->log->lines().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestConsentService)
#include "tst_vtr_consent_service.moc"
