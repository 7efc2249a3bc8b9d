/*
 * Runs DeclaredAgeRangeManager over scripted fakes and checks the state it decides, what it
 * stores, which questions it asks and whether an alert is shown. A test scripts the answers in a
 * Rig, builds the manager with make(), since construction already restores the stored mode and
 * starts the remote-configuration fetch, and then awaits a check or a refresh. Tests that must act
 * while a check is suspended start it with runCheck() and watch a shared result. The last tests
 * put AppLifecycleObserver on top of the manager, and destroy the manager in the middle of a
 * check.
 */
#include "AgeRangeFakes.h"
#include "AppLifecycleObserver.h"
#include "FakeAppLifecycle.h"
#include "FakeSocialSdk.h"
#include "WaitCeiling.h"

#include <QJsonValue>
#include <QTest>

#include <QCoro/QCoroTask>

#include <cmath>
#include <memory>
#include <optional>

using State = AgeVerificationState;
using Override = DeclaredAgeRangeManager::TestingOverride;
using OptionalOverride = std::optional<Override>;

// The macro specialises a Qt template, so it has to stand at global scope, ahead of the anonymous
// namespace and of the first test column that uses the type.
Q_DECLARE_METATYPE(AgeVerificationState)
Q_DECLARE_METATYPE(OptionalOverride)

namespace {

// The keys the tests seed and read back in the defaults store: the time of the last verified-adult
// answer in seconds since the epoch, the state's name, and the last eligibility answer as a
// Boolean.
const QString kStamp = QStringLiteral("adult_cache_timestamp");
const QString kMode = QStringLiteral("user_mode");
const QString kEligibility = QStringLiteral("lastEligibility");

// Everything the manager talks to, over fakes. The remote configuration switches the verification on unless a test
// changes it before make().
struct Rig : AgeRangeFakes
{
    // Read through the lambda that make() passes, so the manager sees the value at the time it
    // asks. The lambda holds this Rig's address, so a Rig must stay where it was built.
    bool sandbox = false;
    // Owned by the derived part of the Rig, so it is destroyed before the fakes in the base that
    // it talks to. A test may also reset it early to end the manager's life.
    std::unique_ptr<DeclaredAgeRangeManager> manager;

    explicit Rig(bool switchOn = true)
    {
        if (switchOn)
            switchVerificationOn();
        // Alerts are answered at once with their first button, so an awaited check that shows one
        // can finish. Tests that need the alert to stay open set this to nullopt.
        presenter.setAutoTap(0);
    }

    DeclaredAgeRangeManager& make()
    {
        // Seed the stores and script the backend before this call: with a fetch that is answered
        // at once, the state has already settled when the constructor returns. A second call would
        // destroy the first manager and leave earlier references dangling.
        manager = std::make_unique<DeclaredAgeRangeManager>(managerServices([this] { return sandbox; }));
        return *manager;
    }

    // A manager over what a previous run left: the stored mode and, unless stampAge is NaN, an adult stamp that old.
    // A recheck is answered "not eligible", which counts as adult.
    DeclaredAgeRangeManager& makeAfterRun(const QString& stored, double stampAge)
    {
        defaults.setValue(kMode, stored);
        if (!std::isnan(stampAge))
            stampAdult(stampAge);
        // Makes a recheck visible: a stored minorFallback turns into adult only if the service was
        // really asked.
        ageRange.scriptEligible(false);
        return make();
    }

    // Fractional seconds from the fake clock, the unit of the stored stamp. Time stands still
    // unless a test advances it, so stamps can be compared exactly.
    double nowSeconds() const { return static_cast<double>(clock.now().toMSecsSinceEpoch()) / 1000.0; }
    // Stores a verified-adult stamp ageSeconds old (negative: in the future).
    void stampAdult(double ageSeconds) { defaults.setValue(kStamp, nowSeconds() - ageSeconds); }
};

// Runs a check without blocking, so a test can move the clock or answer while it waits.
QCoro::Task<> runCheck(DeclaredAgeRangeManager& manager, std::shared_ptr<std::optional<State>> out)
{
    *out = co_await manager.checkAgeVerification();
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name and the suffix _data, and
// each run builds a new Rig, so no stored value or script carries over between rows.
class TestDeclaredAgeRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void restoresStoredState_data();
    void restoresStoredState();
    void check_data();
    void check();
    void eligibilityTimeoutIgnoresLateAnswer();
    void checkWaitsForAlert();
    void remoteConfig_data();
    void remoteConfig();
    void checkWaitsForFirstFetch();
    void adultCache_data();
    void adultCache();
    void testingSignals_data();
    void testingSignals();
    void testingOverride_data();
    void testingOverride();
    void refresh_data();
    void refresh();
    void unavailableServiceIsAdult();
    void observerReappliesSocialSwitches_data();
    void observerReappliesSocialSwitches();
    void observerIgnoresInactiveAndBackground();
    void checkEndsWhenManagerGoes_data();
    void checkEndsWhenManagerGoes();
};

void TestDeclaredAgeRange::restoresStoredState_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<State>("expected");
    QTest::addColumn<QString>("line");

    QTest::newRow("adult") << QVariant(QStringLiteral("adult")) << State::Adult << "Restored persisted state: adult";
    QTest::newRow("minor") << QVariant(QStringLiteral("minor")) << State::Minor << "Restored persisted state: minor";
    QTest::newRow("minorFallback") << QVariant(QStringLiteral("minorFallback")) << State::MinorFallback
                                   << "Restored persisted state: minorFallback";
    QTest::newRow("ineligible") << QVariant(QStringLiteral("ineligible")) << State::Ineligible
                                << "Restored persisted state: ineligible";
    // Pending is a state of the enum but not an acceptable stored one, so its name is treated like
    // unknown text.
    QTest::newRow("pending is not stored")
        << QVariant(QStringLiteral("pending")) << State::Minor << "Invalid persisted state, using default: minor";
    // Differs from the valid name only in its capital letter, so matching has to be
    // case-sensitive.
    QTest::newRow("other text") << QVariant(QStringLiteral("Adult")) << State::Minor
                                << "Invalid persisted state, using default: minor";
    QTest::newRow("nothing") << QVariant() << State::Minor << "No persisted state, using default: minor";
}

void TestDeclaredAgeRange::restoresStoredState()
{
    QFETCH(QVariant, stored);
    QFETCH(State, expected);
    QFETCH(QString, line);

    Rig rig;
    // With the fetch held back, the remote switch cannot change the state between the restore and
    // the comparison.
    rig.backend.holdFetches(true);
    if (stored.isValid())
        rig.defaults.setValue(kMode, stored);
    auto& manager = rig.make();
    QCOMPARE(manager.currentState(), expected);
    QVERIFY2(rig.console.lines().contains(QStringLiteral("[DeclaredAgeRangeManager] ") + line),
             qPrintable(rig.console.lines().join(u'\n')));
    // Restoring writes nothing back.
    QCOMPARE(rig.defaults.value(kMode), stored);
}

// How check() scripts the eligibility question: Yes leads on to the age-range request, while No
// and Error end the check without it.
enum class Eligibility
{
    Yes,
    No,
    Error
};
// How check() scripts the age-range answer. None scripts nothing and belongs to the rows that end
// at the eligibility question.
enum class Range
{
    None,
    Lower18,
    Lower17,
    NoLowerBound,
    Declined,
    Other,
    Error
};
Q_DECLARE_METATYPE(Eligibility)
Q_DECLARE_METATYPE(Range)

void TestDeclaredAgeRange::check_data()
{
    QTest::addColumn<Eligibility>("eligibility");
    QTest::addColumn<Range>("range");
    QTest::addColumn<double>("stampAge"); // NaN: no stamp stored
    QTest::addColumn<State>("expected");
    QTest::addColumn<bool>("alert");
    QTest::addColumn<bool>("stamped"); // a new stamp written at the current time

    // NaN marks "no stamp", because zero and negative ages are meaningful: a negative age is a
    // stamp in the future.
    const double none = std::nan("");
    QTest::newRow("not eligible: adult, not stamped")
        << Eligibility::No << Range::None << none << State::Adult << false << false;
    QTest::newRow("eligibility error: never adult")
        << Eligibility::Error << Range::None << none << State::MinorFallback << true << false;
    // An adult stamp one hour old stands in when the service cannot answer, so the result is adult
    // without an alert, but the old stamp is not renewed.
    QTest::newRow("eligibility error with fresh stamp")
        << Eligibility::Error << Range::None << 3600.0 << State::Adult << false << false;
    // A stamp 60 s ahead of the clock has an age of -60 s and must not count as fresh, or setting
    // the clock back would lengthen its life.
    QTest::newRow("eligibility error with future stamp")
        << Eligibility::Error << Range::None << -60.0 << State::MinorFallback << true << false;
    QTest::newRow("range 18: verified adult")
        << Eligibility::Yes << Range::Lower18 << none << State::Adult << false << true;
    // A real answer outranks the stamp: 17 is below the gate of 18, so the result is minor
    // although an adult stamp is only 60 s old. The stamp itself is left in the store.
    QTest::newRow("range 17: minor") << Eligibility::Yes << Range::Lower17 << 60.0 << State::Minor << false << false;
    QTest::newRow("no lower bound, no stamp")
        << Eligibility::Yes << Range::NoLowerBound << none << State::MinorFallback << true << false;
    // The stamp lasts 12 h, which is 43200 s, with the limit excluded: at 43199 s it still rescues
    // a declined request, and at 43200 s in the next row it no longer does.
    QTest::newRow("declined, stamp 43199 s")
        << Eligibility::Yes << Range::Declined << 43199.0 << State::Adult << false << false;
    QTest::newRow("declined, stamp 43200 s")
        << Eligibility::Yes << Range::Declined << 43200.0 << State::MinorFallback << true << false;
    QTest::newRow("declined, stamp in the future")
        << Eligibility::Yes << Range::Declined << -1.0 << State::MinorFallback << true << false;
    QTest::newRow("other response") << Eligibility::Yes << Range::Other << none << State::MinorFallback << true
                                    << false;
    QTest::newRow("request error") << Eligibility::Yes << Range::Error << none << State::MinorFallback << true << false;
}

void TestDeclaredAgeRange::check()
{
    QFETCH(Eligibility, eligibility);
    QFETCH(Range, range);
    QFETCH(double, stampAge);
    QFETCH(State, expected);
    QFETCH(bool, alert);
    QFETCH(bool, stamped);

    Rig rig;
    // Only the stamp is stored, no mode, so the manager starts as minor. That is why a fresh stamp
    // does not skip the questions here, as it does in adultCache().
    if (!std::isnan(stampAge))
        rig.stampAdult(stampAge);
    const QVariant stampBefore = rig.defaults.value(kStamp);
    switch (eligibility) {
    case Eligibility::Yes:
        rig.ageRange.scriptEligible(true);
        break;
    case Eligibility::No:
        rig.ageRange.scriptEligible(false);
        break;
    case Eligibility::Error:
        rig.ageRange.scriptEligibilityError(QStringLiteral("offline"));
        break;
    }
    switch (range) {
    case Range::None:
        break;
    case Range::Lower18:
        rig.ageRange.scriptRange(18);
        break;
    case Range::Lower17:
        rig.ageRange.scriptRange(17);
        break;
    case Range::NoLowerBound:
        // Only an upper bound of 25 is given. Without a lower bound it does not show that the
        // person is 18, so the row expects the fallback.
        rig.ageRange.scriptRange(std::nullopt, 25);
        break;
    case Range::Declined:
        rig.ageRange.scriptDeclined();
        break;
    case Range::Other:
        rig.ageRange.scriptOtherResponse();
        break;
    case Range::Error:
        rig.ageRange.scriptRangeError(QStringLiteral("cancelled"));
        break;
    }

    auto& manager = rig.make();
    const State result = QCoro::waitFor(manager.checkAgeVerification());
    QCOMPARE(result, expected);
    QCOMPARE(manager.currentState(), expected);
    // The decision has to reach the store as well, because the next run restores its state from
    // there.
    QCOMPARE(rig.defaults.value(kMode).toString(), ageVerificationStateName(expected));
    QCOMPARE(rig.presenter.shown().size(), alert ? 1 : 0);
    if (alert) {
        QVERIFY(rig.presenter.shown().first().title.isEmpty());
        QCOMPARE(rig.presenter.shown().first().buttons, QStringList{QStringLiteral("Close")});
        QVERIFY(!rig.presenter.shown().first().message.isEmpty());
    }
    // A new stamp equals the current fake time exactly, as the clock does not move during the
    // check. In the other rows the stamp must be unchanged, and an absent one must stay absent.
    if (stamped)
        QCOMPARE(rig.defaults.value(kStamp), QVariant(rig.nowSeconds()));
    else
        QCOMPARE(rig.defaults.value(kStamp), stampBefore);
    // Exactly one request, with the single gate 18. Rows without a scripted range are not checked
    // here.
    if (range != Range::None)
        QCOMPARE(rig.ageRange.ageGates(), std::vector<int>{18});
    // An eligibility error is stored as false, just like a plain "no"; only a "yes" stores true.
    QCOMPARE(rig.defaults.value(kEligibility), QVariant(eligibility == Eligibility::Yes));
}

void TestDeclaredAgeRange::eligibilityTimeoutIgnoresLateAnswer()
{
    Rig rig;
    auto& manager = rig.make();
    auto result = std::make_shared<std::optional<State>>();
    (void)runCheck(manager, result);
    // No answer is scripted, so the question stays open. The coroutine runs up to its first real
    // wait inside the call, which is why this holds without turning the event loop.
    QCOMPARE(rig.ageRange.waitingEligibility(), 1);

    rig.clock.advance(std::chrono::milliseconds(1999));
    // A wait resumes on a later turn of the event loop: let it have that turn.
    QCoreApplication::processEvents();
    QVERIFY(!result->has_value());
    // Completes the limit of 2000 ms: 1999 ms was still a wait, and this last millisecond ends it.
    rig.clock.advance(std::chrono::milliseconds(1));
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), WaitCeiling::kMs);
    // A timeout is not an answer: no adult, no stamp, and the person is told.
    QCOMPARE(**result, State::MinorFallback);
    QCOMPARE(rig.defaults.value(kEligibility), QVariant(false));
    QVERIFY(!rig.defaults.contains(kStamp));
    QCOMPARE(rig.presenter.shown().size(), 1);

    // A "yes" that comes after the timeout must not reopen the check: the state stays, no age
    // range is requested and the stored eligibility remains false.
    rig.ageRange.answerEligibility({true, {}});
    QCOMPARE(manager.currentState(), State::MinorFallback);
    QVERIFY(rig.ageRange.ageGates().empty());
    QCOMPARE(rig.defaults.value(kEligibility), QVariant(false));
}

void TestDeclaredAgeRange::checkWaitsForAlert()
{
    Rig rig;
    // Leaves the alert open until the test taps it, which shows that the check waits for the
    // person.
    rig.presenter.setAutoTap(std::nullopt);
    rig.ageRange.scriptEligible(true);
    rig.ageRange.scriptDeclined();
    auto& manager = rig.make();
    auto result = std::make_shared<std::optional<State>>();
    (void)runCheck(manager, result);
    QCOMPARE(rig.presenter.openCount(), 1);
    // The state is already decided while the alert is up; only the caller's result is still
    // outstanding.
    QCOMPARE(manager.currentState(), State::MinorFallback);
    QVERIFY(!result->has_value());
    QVERIFY(rig.presenter.tap(0));
    QTRY_COMPARE_WITH_TIMEOUT(result->value_or(State::Pending), State::MinorFallback, WaitCeiling::kMs);

    // An alert that cannot be shown (closed with -1) ends the wait as well.
    rig.presenter.setAutoTap(-1);
    // The answers are scripted again for a second full check on the same manager.
    rig.ageRange.scriptEligible(true);
    rig.ageRange.scriptDeclined();
    QCOMPARE(QCoro::waitFor(manager.checkAgeVerification()), State::MinorFallback);
}

void TestDeclaredAgeRange::remoteConfig_data()
{
    QTest::addColumn<QVariant>("serverSwitch"); // invalid: key absent on the server
    QTest::addColumn<int>("failure");           // 0 none, 1 fetch error, 2 fetch status only, 3 activation error
    QTest::addColumn<State>("stateAfterFetch");
    QTest::addColumn<State>("checkResult");
    QTest::addColumn<QString>("line");

    // The check's eligibility answer is "eligible, range 17" whenever it gets that far.
    QTest::newRow("switch on") << QVariant(true) << 0 << State::Minor << State::Minor
                               << "Remote Config - DAR enabled: true";
    QTest::newRow("switch off: adult") << QVariant(false) << 0 << State::Adult << State::Adult
                                       << "Remote Config - DAR enabled: false";
    QTest::newRow("switch without value: adult")
        << QVariant() << 0 << State::Adult << State::Adult << "Remote Config - DAR enabled: false";
    // The failure rows put false on the server on purpose. If a failed fetch were read as "off",
    // the state would be adult, so minor shows that the verification stayed on.
    QTest::newRow("fetch error: verification stays on")
        << QVariant(false) << 1 << State::Minor << State::Minor << "Remote Config fetch failed: offline";
    QTest::newRow("fetch status: verification stays on")
        << QVariant(false) << 2 << State::Minor << State::Minor << "Remote Config fetch failed with status: 2";
    QTest::newRow("activation error: verification stays on")
        << QVariant(false) << 3 << State::Minor << State::Minor << "Remote Config activation error: corrupt";
}

void TestDeclaredAgeRange::remoteConfig()
{
    QFETCH(QVariant, serverSwitch);
    QFETCH(int, failure);
    QFETCH(State, stateAfterFetch);
    QFETCH(State, checkResult);
    QFETCH(QString, line);

    // Passing false keeps the Rig from switching the verification on, so the server holds just
    // what the row gives it, possibly no key at all.
    Rig rig(false);
    if (serverSwitch.isValid())
        rig.backend.setServerValue(QStringLiteral("ios_dar_enabled"), serverSwitch.toBool());
    if (failure == 1)
        rig.backend.failFetches(QStringLiteral("offline"));
    if (failure == 2)
        rig.backend.failFetches(std::nullopt);
    if (failure == 3)
        rig.backend.failActivation(QStringLiteral("corrupt"));
    rig.ageRange.scriptEligible(true);
    rig.ageRange.scriptRange(17);

    auto& manager = rig.make();
    QCOMPARE(rig.backend.minimumFetchInterval(), std::chrono::seconds(0));
    // Compared straight after construction, before any check: switching the verification off makes
    // the state adult by itself.
    QCOMPARE(manager.currentState(), stateAfterFetch);
    QVERIFY2(rig.console.lines().contains(QStringLiteral("[DeclaredAgeRangeManager] ") + line),
             qPrintable(rig.console.lines().join(u'\n')));
    QCOMPARE(QCoro::waitFor(manager.checkAgeVerification()), checkResult);
    // Adult can only come from the switch here, since the scripted range of 17 gives minor. So
    // adult means the service was not asked, and minor means it was asked once.
    QCOMPARE(rig.ageRange.eligibilityQueries(), checkResult == State::Adult ? 0 : 1);
    // The switch never makes a verified adult.
    QVERIFY(!rig.defaults.contains(kStamp));
}

void TestDeclaredAgeRange::checkWaitsForFirstFetch()
{
    Rig rig;
    // The switch is unknown until the first fetch ends, so the check may not ask the service
    // before then.
    rig.backend.holdFetches(true);
    rig.ageRange.scriptEligible(false);
    auto& manager = rig.make();
    auto result = std::make_shared<std::optional<State>>();
    (void)runCheck(manager, result);
    QCOMPARE(rig.ageRange.eligibilityQueries(), 0);
    rig.backend.finishFetch();
    QTRY_COMPARE_WITH_TIMEOUT(rig.ageRange.eligibilityQueries(), 1, WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(result->value_or(State::Pending), State::Adult, WaitCeiling::kMs);
}

void TestDeclaredAgeRange::adultCache_data()
{
    QTest::addColumn<double>("stampAge");
    QTest::addColumn<bool>("sandbox");
    QTest::addColumn<bool>("fullCheck");

    // 11 h is 39600 s, under the limit of 43200 s, so the stored adult state is returned without a
    // question. At 13 h, or 46800 s, the service is asked again.
    QTest::newRow("11 h old") << 11 * 3600.0 << false << false;
    QTest::newRow("13 h old") << 13 * 3600.0 << false << true;
    QTest::newRow("in the future") << -3600.0 << false << true;
    QTest::newRow("fresh on a test build") << 60.0 << true << true;
}

void TestDeclaredAgeRange::adultCache()
{
    QFETCH(double, stampAge);
    QFETCH(bool, sandbox);
    QFETCH(bool, fullCheck);

    Rig rig;
    rig.sandbox = sandbox;
    rig.defaults.setValue(kMode, QStringLiteral("adult"));
    rig.stampAdult(stampAge);
    const QVariant stamp = rig.defaults.value(kStamp);
    rig.ageRange.scriptEligible(false);
    auto& manager = rig.make();
    // The last row separates two things: on a test build the 60 s stamp is still valid, but the
    // check runs in full regardless.
    QCOMPARE(manager.isAdultCacheValid(), !fullCheck || sandbox);
    QCOMPARE(QCoro::waitFor(manager.checkAgeVerification()), State::Adult);
    QCOMPARE(rig.ageRange.eligibilityQueries(), fullCheck ? 1 : 0);
    // "Not eligible" gives adult without proving an age, so a recheck that ends that way must not
    // renew the stamp.
    QCOMPARE(rig.defaults.value(kStamp), stamp);
}

void TestDeclaredAgeRange::testingSignals_data()
{
    QTest::addColumn<bool>("sandbox");
    QTest::addColumn<QString>("json");
    QTest::addColumn<std::optional<Override>>("expected");
    QTest::addColumn<QString>("label");

    using O = std::optional<Override>;
    // The text names IOS_MINOR first and still Adult is chosen, so the position in the JSON does
    // not decide.
    QTest::newRow("declared order wins") << true << R"({"IOS_MINOR": true, "IOS_ADULT": true})" << O(Override::Adult)
                                         << "Testing: IOS_ADULT";
    QTest::newRow("false members skipped") << true << R"({"IOS_ADULT": false, "IOS_TIMEOUT": true, "X": true})"
                                           << O(Override::Timeout) << "Testing: IOS_TIMEOUT";
    QTest::newRow("no member true") << true << R"({"IOS_ADULT": false})" << O() << "";
    QTest::newRow("not JSON") << true << "IOS_MINOR" << O() << "";
    // One member of the wrong type discards the whole object, even though IOS_MINOR is a valid
    // true.
    QTest::newRow("a member not Boolean") << true << R"({"IOS_MINOR": true, "IOS_ADULT": "yes"})" << O() << "";
    QTest::newRow("release build ignores") << false << R"({"IOS_MINOR": true})" << O() << "";
}

void TestDeclaredAgeRange::testingSignals()
{
    QFETCH(bool, sandbox);
    QFETCH(QString, json);
    QFETCH(std::optional<Override>, expected);
    QFETCH(QString, label);

    Rig rig;
    rig.sandbox = sandbox;
    rig.backend.setServerValue(QStringLiteral("ios_dar_testing_signals"), json);
    // The signals are read from the first fetch, which the fake answers during construction, so
    // they have to be on the server beforehand.
    auto& manager = rig.make();
    QCOMPARE(manager.testingOverride(), expected);
    QCOMPARE(manager.debugLabelText(), label);
}

void TestDeclaredAgeRange::testingOverride_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<State>("expected");
    QTest::addColumn<bool>("alert");

    QTest::newRow("adult") << "IOS_ADULT" << State::Adult << false;
    QTest::newRow("minor") << "IOS_MINOR" << State::Minor << false;
    QTest::newRow("refused") << "IOS_REFUSED" << State::MinorFallback << true;
    QTest::newRow("timeout") << "IOS_TIMEOUT" << State::MinorFallback << true;
    QTest::newRow("network error") << "IOS_NETWORK_ERROR" << State::MinorFallback << true;
    // Simulates the "not eligible" answer, so it gives adult without an alert and also stores the
    // eligibility as false.
    QTest::newRow("eligible false") << "IOS_ELIGIBLE_FALSE" << State::Adult << false;
}

void TestDeclaredAgeRange::testingOverride()
{
    QFETCH(QString, signal);
    QFETCH(State, expected);
    QFETCH(bool, alert);

    Rig rig;
    rig.sandbox = true;
    rig.stampAdult(60); // a fresh stamp does not save a test build from the fallback
    rig.backend.setServerValue(QStringLiteral("ios_dar_testing_signals"), QStringLiteral("{\"%1\": true}").arg(signal));
    auto& manager = rig.make();
    QCOMPARE(QCoro::waitFor(manager.checkAgeVerification()), expected);
    // An override replaces the service completely: the result comes from the signal and no
    // question is asked.
    QCOMPARE(rig.ageRange.eligibilityQueries(), 0);
    QCOMPARE(rig.presenter.shown().size(), alert ? 1 : 0);
    if (signal == u"IOS_ELIGIBLE_FALSE")
        QCOMPARE(rig.defaults.value(kEligibility), QVariant(false));
}

void TestDeclaredAgeRange::refresh_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("stampAge");
    QTest::addColumn<bool>("rechecks");

    const double none = std::nan("");
    // Minor and ineligible are kept without asking again; only an adult whose stamp no longer
    // holds and the fallback state are rechecked.
    QTest::newRow("minor") << "minor" << none << false;
    QTest::newRow("ineligible") << "ineligible" << none << false;
    QTest::newRow("adult, valid cache") << "adult" << 60.0 << false;
    // Exactly 43200 s old, the first age at which the stamp counts as expired.
    QTest::newRow("adult, expired cache") << "adult" << 43200.0 << true;
    QTest::newRow("adult, no stamp") << "adult" << none << true;
    QTest::newRow("minorFallback") << "minorFallback" << none << true;
}

void TestDeclaredAgeRange::refresh()
{
    QFETCH(QString, stored);
    QFETCH(double, stampAge);
    QFETCH(bool, rechecks);

    Rig rig;
    auto& manager = rig.makeAfterRun(stored, stampAge);
    const State before = manager.currentState();
    const State result = QCoro::waitFor(manager.refresh());
    QCOMPARE(rig.ageRange.eligibilityQueries(), rechecks ? 1 : 0);
    // The recheck is scripted as "not eligible", so it gives adult; without one, refresh() returns
    // the state it started with.
    QCOMPARE(result, rechecks ? State::Adult : before);
}

void TestDeclaredAgeRange::unavailableServiceIsAdult()
{
    Rig rig;
    // Set before make(), because the manager already turns adult during construction when the
    // service is unavailable, although the remote switch is on.
    rig.ageRange.setAvailable(false);
    auto& manager = rig.make();
    QCOMPARE(manager.currentState(), State::Adult);
    QCOMPARE(QCoro::waitFor(manager.checkAgeVerification()), State::Adult);
    QCOMPARE(rig.ageRange.eligibilityQueries(), 0);
    QCOMPARE(rig.defaults.value(kMode), QVariant(QStringLiteral("adult")));
}

void TestDeclaredAgeRange::observerReappliesSocialSwitches_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("stampAge");
    QTest::addColumn<bool>("switches");
    QTest::addColumn<QString>("line");

    const double none = std::nan("");
    QTest::newRow("minor: off, no check") << "minor" << none << false << "minor";
    QTest::newRow("adult with valid cache: on") << "adult" << 60.0 << true << "adult";
    // Rechecks; the fake says not eligible, which is adult.
    QTest::newRow("minorFallback: rechecked") << "minorFallback" << none << true << "adult";
}

void TestDeclaredAgeRange::observerReappliesSocialSwitches()
{
    QFETCH(QString, stored);
    QFETCH(double, stampAge);
    QFETCH(bool, switches);
    QFETCH(QString, line);

    Rig rig;
    auto& manager = rig.makeAfterRun(stored, stampAge);
    // Starts in the background so that the change to Active below is a real transition.
    FakeAppLifecycle lifecycle(AppLifecycle::State::Background);
    FakeSocialSdk social;
    CapturingConsole console;
    // Declared last and therefore destroyed first, while the lifecycle, manager, SDK and console
    // it was given still exist.
    AppLifecycleObserver observer(lifecycle, manager, social, console);

    lifecycle.setState(AppLifecycle::State::Active);
    // Compared without turning the event loop: the fakes answer at once, so the refresh and both
    // switches are done when setState() returns. The optional also tells "switched off" from "not
    // set at all".
    QCOMPARE(social.autoLogAppEvents(), std::optional<bool>(switches));
    QCOMPARE(social.advertiserIdCollection(), std::optional<bool>(switches));
    QCOMPARE(console.lines(),
             QStringList{QStringLiteral("[AppLifecycleObserver] Age verification rechecked: ") + line});
}

void TestDeclaredAgeRange::observerIgnoresInactiveAndBackground()
{
    Rig rig;
    auto& manager = rig.make();
    FakeAppLifecycle lifecycle(AppLifecycle::State::Active);
    FakeSocialSdk social;
    CapturingConsole console;
    AppLifecycleObserver observer(lifecycle, manager, social, console);
    lifecycle.setState(AppLifecycle::State::Inactive);
    lifecycle.setState(AppLifecycle::State::Background);
    QVERIFY(social.calls().isEmpty());
    QVERIFY(console.lines().isEmpty());
    // Inactive to active counts as well.
    lifecycle.setState(AppLifecycle::State::Inactive);
    lifecycle.setState(AppLifecycle::State::Active);
    // No mode was stored, so the state is minor and both switches go off, each set once and in
    // this order. The earlier changes added no calls.
    QCOMPARE(social.calls(), (QStringList{QStringLiteral("autoLog=false"), QStringLiteral("advertiserId=false")}));
}

// The points at which a check can be suspended, in the order it reaches them. The data column
// carries them as int, so the test casts them back.
enum class WaitingOn
{
    RemoteConfig,
    Eligibility,
    AgeRange,
    Alert,
};

void TestDeclaredAgeRange::checkEndsWhenManagerGoes_data()
{
    QTest::addColumn<int>("waitingOn");
    QTest::addColumn<State>("expected");
    // Pending is what an abandoned check returns if its manager goes before a state was decided.
    QTest::newRow("first remote-configuration fetch") << int(WaitingOn::RemoteConfig) << State::Pending;
    QTest::newRow("eligibility answer") << int(WaitingOn::Eligibility) << State::Pending;
    QTest::newRow("age-range answer") << int(WaitingOn::AgeRange) << State::Pending;
    // The state was decided before the alert went up.
    QTest::newRow("alert closed") << int(WaitingOn::Alert) << State::MinorFallback;
}

// A check still waiting when its manager is destroyed ends on a later turn without touching the manager or its
// store, so its coroutine does not stay suspended for ever; an answer arriving afterwards changes nothing.
void TestDeclaredAgeRange::checkEndsWhenManagerGoes()
{
    QFETCH(int, waitingOn);
    QFETCH(State, expected);

    Rig rig;
    rig.presenter.setAutoTap(std::nullopt);
    switch (WaitingOn(waitingOn)) {
    case WaitingOn::RemoteConfig:
        rig.backend.holdFetches(true);
        break;
    case WaitingOn::Eligibility:
        // Nothing is scripted, so the eligibility question stays unanswered and the check stops
        // there.
        break;
    case WaitingOn::AgeRange:
        // Eligible but without a scripted range, so the check gets past the first question and
        // stops at the second.
        rig.ageRange.scriptEligible(true);
        break;
    case WaitingOn::Alert:
        rig.ageRange.scriptEligible(true);
        rig.ageRange.scriptDeclined();
        break;
    }
    auto& manager = rig.make();
    auto result = std::make_shared<std::optional<State>>();
    (void)runCheck(manager, result);
    if (WaitingOn(waitingOn) == WaitingOn::Alert) {
        QTRY_COMPARE_WITH_TIMEOUT(rig.presenter.openCount(), 1, WaitCeiling::kMs);
    }
    QVERIFY(!result->has_value());
    // Taken just before the manager goes, so a later write by the resumed check or a late answer
    // would show as a difference.
    const QVariant modeBefore = rig.defaults.value(kMode);

    // The local reference to the manager dangles from here on and must not be used. The result is
    // held by a shared pointer, so the coroutine can still write it when it resumes.
    rig.manager.reset();
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), WaitCeiling::kMs);
    QCOMPARE(**result, expected);
    // Late answers find nobody waiting.
    rig.ageRange.answerEligibility({true, {}});
    rig.ageRange.answerAgeRange({AgeRangeService::Response{AgeRangeService::Response::Kind::Sharing, 30, {}}, {}});
    rig.presenter.tap(0);
    // Also lets the eligibility timeout run out, so that a timer left over from the check would
    // fire now and not go unnoticed.
    rig.clock.advance(std::chrono::milliseconds(DeclaredAgeRangeManager::kEligibilityTimeoutMs));
    QCOMPARE(rig.defaults.value(kMode), modeBefore);
}

// A core application is enough: it supplies the event loop on which waits resume, and alerts go to
// the fake presenter instead of a window.
QTEST_GUILESS_MAIN(TestDeclaredAgeRange)
#include "tst_declared_age_range.moc"
