/*
 * Taps cards by index on the question models, presses "Next" and compares the rig's answers,
 * events, moves and haptics with what the page should leave. A table runs ChoiceStepModel through
 * its questions, including the goals that change how many pages are skipped. The remaining tests
 * cover what is written at the tap itself, indexes outside the cards, the checklist's toggling and
 * the wording of the goal page. The models refuse "Next" while nothing is selected, so the tests
 * select first.
 */
#include "AccomplishStepModel.h"
#include "ChoiceStepModel.h"
#include "RealisticGoalModel.h"
#include "StepRig.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Question = ChoiceStepModel::Question;

// The single-choice questions, the accomplish checklist and the realistic-goal page: what a tap and "Next" write,
// report, play and where they lead.
class ChoiceStepsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextWritesReportsAndMoves_data()
    {
        QTest::addColumn<Question>("question");
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("goalBefore");
        QTest::addColumn<QString>("field"); // which answer "Next" leaves, "" for none
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QStringList>("haptics"); // tap, then "Next"

        const QString light = u"impact:Light"_s;
        const QString medium = u"impact:Medium"_s;
        // Cards count from 0: here 1 is female and 2 is other, and a later test uses 0 for male.
        QTest::newRow("gender female") << Question::Gender << 1 << QString() << u"gender"_s << u"female"_s
                                       << u"[Platewise] Onboarding Gender: female"_s << 1 << QStringList{light, light};
        QTest::newRow("gender other") << Question::Gender << 2 << QString() << u"gender"_s << u"other"_s
                                      << u"[Platewise] Onboarding Gender: other"_s << 1 << QStringList{light, light};
        QTest::newRow("activity 3-5") << Question::ActivityLevel << 1 << QString() << u"activityLevel"_s << u"3-5"_s
                                      << u"[Platewise] Onboarding Activity Level: 3-5"_s << 1
                                      << QStringList{light, light};
        QTest::newRow("activity 6+") << Question::ActivityLevel << 2 << QString() << u"activityLevel"_s << u"6+"_s
                                     << u"[Platewise] Onboarding Activity Level: 6+"_s << 1
                                     << QStringList{light, light};
        // This question leaves no trace in the answers or events; the haptics and the single step
        // are what can be checked.
        QTest::newRow("trackers no") << Question::OtherTrackers << 1 << QString() << QString() << QString() << QString()
                                     << 1 << QStringList{medium, light};
        QTest::newRow("goal lose") << Question::WeightGoal << 0 << QString() << u"goal"_s << u"Lose"_s
                                   << u"[Platewise] Onboarding Gaol: Lose"_s << 1 << QStringList{light, medium};
        // Maintain moves five pages instead of one, and it also copies the current weight into the
        // goal weight, which the test body adds to its expected record.
        QTest::newRow("goal maintain skips four")
            << Question::WeightGoal << 1 << QString() << u"goal"_s << u"Maintain"_s
            << u"[Platewise] Onboarding Gaol: Maintain"_s << 5 << QStringList{light, medium};
        QTest::newRow("goal gain") << Question::WeightGoal << 2 << QString() << u"goal"_s << u"Gain"_s
                                   << u"[Platewise] Onboarding Gaol: Gain"_s << 1 << QStringList{light, medium};
        // The step count here depends on the goal already stored, not on the card: Maintain moves
        // two pages, Lose moves one.
        QTest::newRow("diet when maintaining") << Question::Diet << 3 << u"Maintain"_s << QString() << QString()
                                               << QString() << 2 << QStringList{medium, medium};
        QTest::newRow("diet when losing") << Question::Diet << 0 << u"Lose"_s << QString() << QString() << QString()
                                          << 1 << QStringList{medium, medium};
        // The stored goal is compared with its exact case, so "maintain" does not take the longer
        // move and the page goes on by one.
        QTest::newRow("diet, lower-case maintain") << Question::Diet << 4 << u"maintain"_s << QString() << QString()
                                                   << QString() << 1 << QStringList{medium, medium};
        QTest::newRow("diet without goal") << Question::Diet << 1 << QString() << QString() << QString() << QString()
                                           << 1 << QStringList{medium, medium};
    }

    void nextWritesReportsAndMoves()
    {
        QFETCH(Question, question);
        QFETCH(int, card);
        QFETCH(QString, goalBefore);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, event);
        QFETCH(int, steps);
        QFETCH(QStringList, haptics);

        StepRig rig;
        rig.answers.weight = 150;
        // An empty column leaves the optional goal unset, which is a different state from a goal
        // holding an empty string.
        if (!goalBefore.isEmpty()) {
            rig.answers.goal = goalBefore;
        }
        // Copied before the model exists, then changed only where the row says so. Comparing whole
        // records afterwards also catches a write to a field that the row does not name.
        UserOnboarding expected = rig.answers;
        ChoiceStepModel model(question, rig.context(), 0.5);
        QCOMPARE(model.selectedCard(), -1);
        QVERIFY(!model.nextEnabled());
        // The exact lists compared at the end cover this refused press too: an event or haptic
        // played here would make them too long.
        QVERIFY(!model.next()); // nothing selected: "Next" does nothing
        QVERIFY(rig.moves.isEmpty());

        model.select(card);
        QVERIFY(model.nextEnabled());
        QVERIFY(model.next());

        if (field == u"gender"_s) {
            expected.gender = value;
        } else if (field == u"activityLevel"_s) {
            expected.activityLevel = value;
        } else if (field == u"goal"_s) {
            expected.goal = value;
            // Maintaining means the goal equals the present weight, so the 150 set above is
            // expected as the goal weight as well.
            if (value == u"Maintain"_s) {
                expected.goalWeight = 150;
            }
        }
        QVERIFY(rig.answers == expected);
        QCOMPARE(rig.events, event.isEmpty() ? QStringList{} : QStringList{event});
        QCOMPARE(rig.moves, QList<int>{steps});
        QCOMPARE(rig.haptics.calls(), haptics);
    }

    void genderIsWrittenAtTheTap()
    {
        StepRig rig;
        ChoiceStepModel model(Question::Gender, rig.context(), 0.05);
        model.select(2);
        // Already stored although "Next" has not been pressed; the other half of this behaviour is
        // that the event still waits, as checked below.
        QCOMPARE(rig.answers.gender, u"other"_s);
        model.select(0);
        model.select(0);
        QCOMPARE(rig.answers.gender, u"male"_s);
        QCOMPARE(rig.haptics.calls().size(), 3); // every tap plays, the same card again included
        QVERIFY(rig.events.isEmpty());
        // Going back does not undo the write made at the tap, so the last choice is kept.
        QVERIFY(model.back());
        QCOMPARE(rig.answers.gender, u"male"_s);
    }

    void goalLoseKeepsEarlierGoalWeight()
    {
        StepRig rig;
        rig.answers.weight = 150;
        rig.answers.goalWeight = 140;
        ChoiceStepModel model(Question::WeightGoal, rig.context(), 0.4);
        // Card 2 is Gain. The earlier goal weight of 140 survives it, whereas Maintain would
        // replace it with the current 150.
        model.select(2);
        QVERIFY(model.next());
        QCOMPARE(rig.answers.goalWeight, 140);
    }

    void selectionOutsideTheCardsIsIgnored()
    {
        StepRig rig;
        ChoiceStepModel model(Question::OtherTrackers, rig.context(), 0.15);
        QSignalSpy changed(&model, &ChoiceStepModel::selectedCardChanged);
        // This question accepts card 1, so 2 is the first index past its cards. Neither it nor -1
        // may change the selection, emit the signal or play a haptic.
        model.select(2);
        model.select(-1);
        QCOMPARE(model.selectedCard(), -1);
        QCOMPARE(changed.count(), 0);
        QVERIFY(rig.haptics.calls().isEmpty());
    }

    void accomplishTogglesAndEnables()
    {
        StepRig rig;
        const UserOnboarding before = rig.answers;
        AccomplishStepModel model(rig.context(), 0.7);
        QVERIFY(!model.next());
        model.toggle(3);
        model.toggle(0);
        // Tapped as 3, then 0, but reported in ascending order, so the result does not depend on
        // the order of the taps.
        QCOMPARE(model.selectedCards(), (QList<int>{0, 3}));
        QVERIFY(model.nextEnabled());
        model.toggle(3);
        model.toggle(0);
        QVERIFY(!model.nextEnabled());
        // Four toggles give exactly four impacts: switching a card off plays like switching it on,
        // and the refused "Next" before them played nothing.
        QCOMPARE(rig.haptics.calls(), QStringList(4, u"impact:Medium"_s));
        model.toggle(1);
        QVERIFY(model.next());
        QCOMPARE(rig.moves, QList<int>{1});
        // The checklist leaves neither an answer nor an event, even after an accepted "Next".
        QVERIFY(rig.answers == before);
        QVERIFY(rig.events.isEmpty());
    }

    void realisticGoalTexts_data()
    {
        QTest::addColumn<QString>("goal");
        QTest::addColumn<int>("weight"); // -1: absent
        QTest::addColumn<int>("goalWeight");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("unitWord");

        // For Lose the amount is weight minus goal weight, 180 - 160 = 20; for Gain, in the next
        // row, it is the reverse, 68 - 60 = 8.
        QTest::newRow("losing pounds") << u"Lose"_s << 180 << 160 << u"imperial"_s << u"Losing"_s << u"20"_s
                                       << u"lbs"_s;
        QTest::newRow("gaining kilograms")
            << u"Gain"_s << 60 << 68 << u"metric"_s << u"Gaining"_s << u"8"_s << u"kgs"_s;
        // Maintain shares the heading used for gaining, with a difference of 70 - 70 = 0.
        QTest::newRow("maintain") << u"Maintain"_s << 70 << 70 << u"metric"_s << u"Gaining"_s << u"0"_s << u"kgs"_s;
        // The -1 keeps the goal weight unset, and the model then counts it as 0: 180 - 0 = 180.
        QTest::newRow("no goal weight") << u"Lose"_s << 180 << -1 << u"imperial"_s << u"Losing"_s << u"180"_s
                                        << u"lbs"_s;
        // The difference keeps its sign instead of being cut at zero: losing from 150 to 160 gives
        // 150 - 160 = -10.
        QTest::newRow("other side shows minus")
            << u"Lose"_s << 150 << 160 << u""_s << u"Losing"_s << u"-10"_s << u"kgs"_s;
    }

    void realisticGoalTexts()
    {
        QFETCH(QString, goal);
        QFETCH(int, weight);
        QFETCH(int, goalWeight);
        QFETCH(QString, unit);

        StepRig rig;
        rig.answers.goal = goal;
        rig.answers.weight = weight;
        if (goalWeight >= 0) {
            rig.answers.goalWeight = goalWeight;
        }
        rig.answers.unit = unit;
        RealisticGoalModel model(rig.context(), 0.6);
        QTEST(model.heading(), "heading");
        QTEST(model.amount(), "amount");
        QTEST(model.unitWord(), "unitWord");
        QVERIFY(model.next());
        QCOMPARE(rig.moves, QList<int>{1});
        // This page hands its own transition time to the move, which the list of steps alone would
        // not show.
        QCOMPARE(rig.lastTransitionMs, 200);
    }
};

QTEST_GUILESS_MAIN(ChoiceStepsTest)
#include "tst_choice_steps.moc"
