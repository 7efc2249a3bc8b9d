/*
 * Runs the information pages, the hold page and the health step as bare models, with a StepRig
 * standing in for the flow and a FakeClock for time. A test builds a model over the rig, moves the
 * clock, then reads the model's state and what the rig recorded: moves, haptics, transition time
 * and answers. Timed work shows up only once the clock has been advanced to its moment. Setting
 * rig.current to false stands for the person having left the page. Recorded haptics accumulate, so
 * the order of checks matters: they are compared before "Next" and again after it.
 */
#include "../Steps/StepRig.h"

#include "CrushGoalModel.h"
#include "FakeClock.h"
#include "HealthAccessModel.h"
#include "LongTermResultsModel.h"
#include "ResultsComparisonModel.h"
#include "TapAndHoldModel.h"

#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Lets a whole record travel as a QVariant, which addColumn<UserOnboarding> and the matching
// QFETCH in textsFollowTheGoal need. It has to stand outside any namespace and before the first
// such use.
Q_DECLARE_METATYPE(UserOnboarding)

namespace {

// Spelled as rig.haptics.calls() reports them, because the tests compare that list literally.
const QString kMedium = u"impact:Medium"_s;
const QString kSoft = u"impact:Soft"_s;

// One of the information pages over a rig, by name.
std::unique_ptr<TimedPageModel> makePage(const QString& name, StepRig& rig, Clock& clock)
{
    if (name == u"crush goal") {
        return std::make_unique<CrushGoalModel>(rig.context(), 0.2, clock);
    }
    if (name == u"results") {
        return std::make_unique<ResultsComparisonModel>(rig.context(), 0.55, clock);
    }
    if (name == u"long-term results") {
        return std::make_unique<LongTermResultsModel>(rig.context(), 0.65, clock);
    }
    // Reached by any name not matched above, so a new page needs its own branch before its rows
    // can test it. The 1000 ms is the lock that the "thank you" rows check from both sides, at 990
    // and at 1000.
    return std::make_unique<TimedPageModel>(rig.context(), 0.95, clock, 1000ms); // thank you
}

// A health store that answers after half a second on the clock, counting the questions it was asked.
QCoro::Task<bool> answerLater(Clock* clock, bool granted, int* asked)
{
    // Counted before the first suspension, so the number is already up when next() returns; the
    // leaving test reads 2 without moving the clock. Clock and counter come in as pointers and are
    // used after the caller has returned, so both must outlive the wait.
    ++*asked;
    co_await clock->sleep(500ms);
    co_return granted;
}

// Only the goal is filled in and everything else keeps its default, so a difference in wording can
// come from the goal alone. A nullopt stands for a question not yet answered.
UserOnboarding withGoal(std::optional<QString> goal)
{
    UserOnboarding record;
    record.goal = std::move(goal);
    return record;
}

} // namespace

// The information pages' timelines on the fake clock (what shows when, when "Next" unlocks, which haptics play),
// the commitment page's hold stages and the health step's request.
class InformationPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each unlock is bracketed by two rows, one 10 ms early and one exactly on time: 1990 is
    // locked and 2000 is open for the two-second pages, 990 and 1000 for the one-second ones. A
    // lock that drifts either way fails one of the two.
    void timeline_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("atMs"); // -1: the moment the page is built, before the clock moves at all
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("nextEnabled");
        QTest::addColumn<QStringList>("haptics"); // before "Next" is tried

        const QStringList none;
        // One haptic for each of the two bars. Both are expected from 0 ms on and the list stays
        // the same up to 2000 ms, so the bars play nothing later.
        const QStringList bars{kMedium, kMedium};
        QTest::newRow("crush: built") << u"crush goal"_s << -1 << false << false << none;
        QTest::newRow("crush: curve drawn in") << u"crush goal"_s << 0 << true << false << none;
        QTest::newRow("crush: 1.99 s still locked") << u"crush goal"_s << 1990 << true << false << none;
        QTest::newRow("crush: 2 s unlocked") << u"crush goal"_s << 2000 << true << true << none;
        QTest::newRow("results: built, bars at 0") << u"results"_s << -1 << false << false << none;
        QTest::newRow("results: bars grow with two haptics") << u"results"_s << 0 << true << false << bars;
        QTest::newRow("results: 1.99 s still locked") << u"results"_s << 1990 << true << false << bars;
        QTest::newRow("results: 2 s unlocked") << u"results"_s << 2000 << true << true << bars;
        QTest::newRow("long-term: built") << u"long-term results"_s << -1 << false << false << none;
        QTest::newRow("long-term: 0.99 s still locked") << u"long-term results"_s << 990 << true << false << none;
        QTest::newRow("long-term: 1 s unlocked") << u"long-term results"_s << 1000 << true << true << none;
        QTest::newRow("thank you: 0.99 s still locked") << u"thank you"_s << 990 << true << false << none;
        QTest::newRow("thank you: 1 s unlocked") << u"thank you"_s << 1000 << true << true << none;
    }

    // Checks the page at one moment, then tries "Next" at that same moment, so each row proves
    // both what is shown and whether the button acts.
    void timeline()
    {
        QFETCH(QString, page);
        QFETCH(int, atMs);
        QFETCH(bool, shown);
        QFETCH(bool, nextEnabled);
        QFETCH(QStringList, haptics);
        FakeClock clock;
        StepRig rig;
        const std::unique_ptr<TimedPageModel> model = makePage(page, rig, clock);
        // Advancing by 0 is not the same as leaving the clock alone: it runs the work that is
        // already due. That is why "crush: built" (-1) expects shown to be false and "curve drawn
        // in" (0) expects true.
        if (atMs >= 0) {
            clock.advance(std::chrono::milliseconds(atMs));
        }
        QCOMPARE(model->shown(), shown);
        QCOMPARE(model->nextEnabled(), nextEnabled);
        QCOMPARE(rig.haptics.calls(), haptics);
        // The cast gives null for the other pages, which have no bars. The model switches straight
        // from 0 to the final heights: 115 and 216 are already there at 0 ms, with no values in
        // between to wait for.
        if (auto* results = qobject_cast<ResultsComparisonModel*>(model.get())) {
            QCOMPARE(results->withoutBarHeight(), shown ? 115.0 : 0.0);
            QCOMPARE(results->withBarHeight(), shown ? 216.0 : 0.0);
        }

        // "Next" acts only once unlocked: a medium haptic and exactly one screen on, cross-faded over 0.2 s.
        QCOMPARE(model->next(), nextEnabled);
        QCOMPARE(rig.moves, nextEnabled ? QList<int>{1} : QList<int>{});
        // The list includes what played before the tap. The results page at 2000 ms goes from two
        // medium haptics to three, while at 1990 ms the refused tap leaves it at two.
        QCOMPARE(rig.haptics.calls(), nextEnabled ? haptics + QStringList{kMedium} : haptics);
        if (nextEnabled) {
            QCOMPARE(rig.lastTransitionMs, 200);
            QVERIFY(!model->next()); // the page was left
            QCOMPARE(rig.moves.size(), 1);
        }
        // These pages only inform, so the record must still equal a default one, even after a
        // successful "Next".
        QVERIFY(rig.answers == UserOnboarding{});
    }

    // Two matching rules meet here. "gain" and "GAIN" tell them apart: the exact rule says no, the
    // rule without regard to case says yes, so such a record gets the loss wording on two pages
    // and the gain graph on the third. With no goal, both fall back to loss.
    void textsFollowTheGoal_data()
    {
        QTest::addColumn<UserOnboarding>("record");
        QTest::addColumn<bool>("gainWording"); // crush goal and results: exactly "Gain"
        QTest::addColumn<bool>("gainGraph");   // long-term results: "gain" in any capitalisation

        QTest::newRow("Gain") << withGoal(u"Gain"_s) << true << true;
        QTest::newRow("Lose") << withGoal(u"Lose"_s) << false << false;
        QTest::newRow("Maintain") << withGoal(u"Maintain"_s) << false << false;
        QTest::newRow("no goal") << withGoal(std::nullopt) << false << false;
        QTest::newRow("gain in lower case") << withGoal(u"gain"_s) << false << true;
        QTest::newRow("GAIN") << withGoal(u"GAIN"_s) << false << true;
    }

    void textsFollowTheGoal()
    {
        QFETCH(UserOnboarding, record);
        QFETCH(bool, gainWording);
        QFETCH(bool, gainGraph);
        FakeClock clock;
        StepRig rig;
        // Set before the models are built, so that they find the goal however early they read it.
        rig.answers = record;
        const CrushGoalModel crush(rig.context(), 0.2, clock);
        // The two wordings are checked with opposite expectations, so exactly one of them must
        // appear; a text holding both or neither fails.
        QCOMPARE(crush.explanation().contains(u"muscle gain is usually delayed initially"_s), gainWording);
        QCOMPARE(crush.explanation().contains(u"weight loss is usually delayed initially"_s), !gainWording);
        QVERIFY(crush.explanation().contains(u"Platewise’s data"_s));
        const ResultsComparisonModel results(rig.context(), 0.55, clock);
        QCOMPARE(results.headline(), gainWording ? u"Gain twice as much weight with Platewise"_s
                                                 : u"Lose twice as much weight with Platewise"_s);
        const LongTermResultsModel longTerm(rig.context(), 0.65, clock);
        QCOMPARE(longTerm.gainVariant(), gainGraph);
        QCOMPARE(longTerm.detail(), gainGraph
                                        ? u"80% of Platewise users maintain their weight gain even 6 months later."_s
                                        : u"80% of Platewise users maintain their weight loss even 6 months later."_s);
    }

    // A page that was left plays no more haptics, unlocks nothing and stops its timers.
    void leftPagesStayQuiet()
    {
        FakeClock clock;
        StepRig rig;
        ResultsComparisonModel results(rig.context(), 0.55, clock);
        TapAndHoldModel hold(rig.context(), clock);
        // Left before the clock has moved at all, so even the work due at 0 ms must be dropped;
        // that is why shown() is still false below.
        rig.current = false;
        clock.advance(5s);
        QVERIFY(!results.shown());
        QVERIFY(!results.nextEnabled());
        QVERIFY(!hold.isSmall());
        // A press on a page already left must not start the growth: three seconds would otherwise
        // reach the last step at 2.7 s, but the size stays at its resting 75 and no soft haptic
        // plays.
        hold.press();
        clock.advance(3s);
        QCOMPARE(hold.size(), 75.0);
        QVERIFY(rig.haptics.calls().isEmpty());
        // Looks at the clock itself: being quiet is not enough, no wait may still be queued,
        // neither from the two pages nor from the late press.
        QCOMPARE(clock.pendingCount(), 0);
    }

    // An unbroken hold steps at 0, 1000, 2000 and 2700 ms, to sizes 175, 320, 600 and 1250, and
    // adds two soft haptics at each step, hence 2, 4, 6, 8. Letting go returns to 75 over 500 ms
    // but takes back no haptic already played.
    void holdStages_data()
    {
        QTest::addColumn<QList<int>>("presses");  // ms from the page's start
        QTest::addColumn<QList<int>>("releases"); // ms from the page's start
        QTest::addColumn<int>("atMs");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("animationMs");
        QTest::addColumn<int>("softHaptics");

        const QList<int> atOnce{0};
        const QList<int> never;
        QTest::newRow("touch: step 1 twice") << atOnce << never << 0 << 175.0 << 1000 << 2;
        QTest::newRow("0.99 s") << atOnce << never << 990 << 175.0 << 1000 << 2;
        QTest::newRow("1 s: step 2") << atOnce << never << 1000 << 320.0 << 800 << 4;
        QTest::newRow("2 s: step 3") << atOnce << never << 2000 << 600.0 << 700 << 6;
        QTest::newRow("2.7 s: step 4 covers the screen") << atOnce << never << 2700 << 1250.0 << 500 << 8;
        QTest::newRow("held on: nothing more") << atOnce << never << 10000 << 1250.0 << 500 << 8;
        QTest::newRow("moving the finger restarts nothing")
            << QList<int>{0, 500, 1500} << never << 2000 << 600.0 << 700 << 6;
        QTest::newRow("lifted before step 1 ran") << atOnce << atOnce << 3000 << 75.0 << 500 << 0;
        QTest::newRow("quick tap: step 1, then back") << atOnce << QList<int>{100} << 3000 << 75.0 << 500 << 2;
        QTest::newRow("lifted at 1.5 s") << atOnce << QList<int>{1500} << 3000 << 75.0 << 500 << 4;
        // A new hold also receives the steps the earlier hold left queued, at the earlier hold's times.
        QTest::newRow("re-held: the earlier hold's step 3")
            << QList<int>{0, 1800} << QList<int>{1500} << 2000 << 600.0 << 700 << 8;
        QTest::newRow("re-held: the earlier hold's step 4")
            << QList<int>{0, 1800} << QList<int>{1500} << 2700 << 1250.0 << 500 << 10;
        QTest::newRow("re-held: its own step 2")
            << QList<int>{0, 1800} << QList<int>{1500} << 2800 << 320.0 << 800 << 12;
    }

    void holdStages()
    {
        QFETCH(QList<int>, presses);
        QFETCH(QList<int>, releases);
        QFETCH(int, atMs);
        QFETCH(double, size);
        QFETCH(int, animationMs);
        QFETCH(int, softHaptics);
        FakeClock clock;
        StepRig rig;
        TapAndHoldModel model(rig.context(), clock);
        int now = 0;
        // Walks in steps of 50 ms, so press and release times must be multiples of 50 or they are
        // never played. At each stop the clock moves first, and the finger acts after the work due
        // at that moment. A press comes before a release at the same time, which the "lifted
        // before step 1 ran" row relies on.
        for (int t = 0; t <= atMs; t += 50) {
            clock.advance(std::chrono::milliseconds(t - now));
            now = t;
            if (presses.contains(t)) {
                model.press();
            }
            if (releases.contains(t)) {
                model.release();
            }
        }
        // Covers the rest of the way, 40 ms for the 990 row. For the 0 row it advances by nothing,
        // yet it is needed: step 1 is queued by the press and runs only on the next advance.
        clock.advance(std::chrono::milliseconds(atMs - now));
        QCOMPARE(model.size(), size);
        QCOMPARE(model.sizeAnimationMs(), animationMs);
        QCOMPARE(rig.haptics.calls(), QStringList(softHaptics, kSoft));
        QVERIFY(rig.moves.isEmpty());
        // Holding to the end does not move the flow by itself, and next() is refused here in each
        // row, even those that reached the last step.
        QVERIFY(!model.next());
        QVERIFY(rig.answers == UserOnboarding{});
        QVERIFY(rig.events.isEmpty());
    }

    void breathing_data()
    {
        QTest::addColumn<int>("holdAtMs"); // -1: never held
        QTest::addColumn<QList<bool>>("smallEvery2s");

        // Samples are taken at 0, 2, 4, 6 and 8 seconds. A hold at 3000 falls between the small
        // sample at 2 s and the next one, so the change to large shows at 4 s; a hold at 1000
        // comes before the page was ever small.
        QTest::newRow("idle: small and large in turn") << -1 << QList<bool>{false, true, false, true, false};
        QTest::newRow("held while small: settles large") << 3000 << QList<bool>{false, true, false, false, false};
        QTest::newRow("held while large: stays large") << 1000 << QList<bool>{false, false, false, false, false};
    }

    void breathing()
    {
        QFETCH(int, holdAtMs);
        QFETCH(QList<bool>, smallEvery2s);
        FakeClock clock;
        StepRig rig;
        TapAndHoldModel model(rig.context(), clock);
        QList<bool> seen{model.isSmall()};
        int now = 0;
        // One-second steps let a hold fall between two samples, so holdAtMs must be a multiple of
        // 1000. The first sample was taken at construction, before the clock moved, and the loop
        // ends once five are there, at 8000 ms.
        for (int t = 1000; seen.size() < smallEvery2s.size(); t += 1000) {
            clock.advance(std::chrono::milliseconds(t - now));
            now = t;
            if (t == holdAtMs) {
                model.press();
            }
            if (t % 2000 == 0) {
                seen.append(model.isSmall());
            }
        }
        QCOMPARE(seen, smallEvery2s);
    }

    void healthStepMovesOnceWhateverTheAnswer_data()
    {
        QTest::addColumn<int>("store"); // 0: no health store on this device, 1: grants, 2: refuses
        QTest::newRow("no health store") << 0;
        QTest::newRow("granted") << 1;
        QTest::newRow("refused") << 2;
    }

    // Two fast taps ask once and move on once, after the answer, whatever it is.
    void healthStepMovesOnceWhateverTheAnswer()
    {
        QFETCH(int, store);
        FakeClock clock;
        StepRig rig;
        int asked = 0;
        // Left empty for row 0, which is how the model learns that there is no store to ask;
        // next() then moves on at once, without the clock.
        HealthAccessModel::AuthorizationRequest request;
        if (store != 0) {
            request = [&clock, &asked, store] { return answerLater(&clock, store == 1, &asked); };
        }
        HealthAccessModel model(rig.context(), 0.89, clock, request);
        QVERIFY(model.nextEnabled());
        QVERIFY(model.next());
        QVERIFY(!model.next());
        if (store != 0) {
            // While the answer is pending the page stays put, and requesting() is what the second
            // tap runs into. The clock has not moved since the first tap, so nothing could have
            // answered yet.
            QVERIFY(rig.moves.isEmpty());
            QVERIFY(model.requesting());
            clock.advance(500ms);
        }
        QCOMPARE(asked, store != 0 ? 1 : 0);
        QCOMPARE(rig.moves, QList<int>{1});
        QCOMPARE(rig.lastTransitionMs, 200);
        // One haptic for two taps. It goes with the move and not with the tap, as the next test
        // shows: there, a tap whose answer comes too late plays none.
        QCOMPARE(rig.haptics.calls(), QStringList{kMedium});
        QVERIFY(!model.requesting());
        QVERIFY(rig.answers == UserOnboarding{});
    }

    // The person went back while the request was pending: the answer moves nothing.
    void healthAnswerAfterLeavingMovesNothing()
    {
        FakeClock clock;
        StepRig rig;
        int asked = 0;
        // Held by pointer so that the page can be destroyed below while its request is still
        // waiting.
        auto model = std::make_unique<HealthAccessModel>(
            rig.context(), 0.89, clock, [&clock, &asked] { return answerLater(&clock, true, &asked); });
        QVERIFY(model->next());
        rig.current = false;
        clock.advance(500ms);
        QVERIFY(rig.moves.isEmpty());
        QVERIFY(rig.haptics.calls().isEmpty());

        // Nor does an answer that comes after the page is gone.
        rig.current = true;
        // Accepted again, so the unused first answer must have ended the request and left the
        // button free; the count of 2 confirms a second question.
        QVERIFY(model->next());
        QCOMPARE(asked, 2);
        // The page is current again, so rig.current can no longer hold the move back: only the
        // model's own end can. The clock and the counter are declared earlier and outlive the
        // pending answer.
        model.reset();
        clock.advance(500ms);
        QVERIFY(rig.moves.isEmpty());
    }
};

// The models need no window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(InformationPagesTest)
#include "tst_information_pages.moc"
