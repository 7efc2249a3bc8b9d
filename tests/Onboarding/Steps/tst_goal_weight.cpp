/*
 * Checks the GoalWeight functions first and then the model and picker that open and read the
 * ruler. A height and unit give a range of whole weights, a weight is judged against it as a
 * status and a side, and the badge texts follow from that judgement. The model takes the present
 * weight and height from the rig's answers and the ruler position as the desired weight. "Next"
 * compares the two weights to derive the goal, so the position must be set before it can succeed.
 */
#include "GoalWeight.h"
#include "NewWeightPickerState.h"
#include "NewWeightStepModel.h"
#include "StepRig.h"

#include <QTest>

using namespace Qt::StringLiterals;
using GoalWeight::Side;
using GoalWeight::Status;

Q_DECLARE_METATYPE(OnboardingHeight)

// The desired weight: the healthy range for a height, how a goal is judged and worded, the ruler's opening, and
// what "Next" writes.
class GoalWeightTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void healthyRange_data()
    {
        QTest::addColumn<std::optional<OnboardingHeight>>("height");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("maximum");

        const std::optional<OnboardingHeight> none;
        QTest::newRow("170 cm") << std::optional(OnboardingHeight{std::nullopt, std::nullopt, 170}) << u"metric"_s
                                << qint64(53) << qint64(71);
        // A missing height is treated as 170 cm, which is why this range equals the one in the row
        // above.
        QTest::newRow("no height, metric") << none << u"metric"_s << qint64(53) << qint64(71);
        QTest::newRow("no height, imperial") << none << u"imperial"_s << qint64(117) << qint64(158);
        // 5 ft 7 in is 170.18 cm, slightly more than the default height, so the minimum is 118 lb
        // instead of 117.
        QTest::newRow("5 ft 7 in") << std::optional(OnboardingHeight{5, 7, std::nullopt}) << u"imperial"_s
                                   << qint64(118) << qint64(158);
        // Absent inches do not discard the feet: the result is 94 to 127, not the 117 to 158 of a
        // missing height.
        QTest::newRow("5 ft, no inches") << std::optional(OnboardingHeight{5, std::nullopt, std::nullopt})
                                         << u"imperial"_s << qint64(94) << qint64(127);
        // When both are present, 180 cm decides and the feet are ignored; 5 ft 7 in would have
        // given 118 to 158.
        QTest::newRow("centimetres win") << std::optional(OnboardingHeight{5, 7, 180}) << u"imperial"_s << qint64(132)
                                         << qint64(177);
        // Zero centimetres count as absent. The minimum of 118 shows that the feet were used,
        // since the default height would give 117.
        QTest::newRow("zero centimetres fall back to feet")
            << std::optional(OnboardingHeight{5, 7, 0}) << u"imperial"_s << qint64(118) << qint64(158);
        // A record with all three parts absent gives the same range as having no record.
        QTest::newRow("empty height record")
            << std::optional(OnboardingHeight{}) << u"metric"_s << qint64(53) << qint64(71);
    }

    void healthyRange()
    {
        QFETCH(std::optional<OnboardingHeight>, height);
        QFETCH(QString, unit);
        QFETCH(qint64, minimum);
        QFETCH(qint64, maximum);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // argument.
        QVERIFY(GoalWeight::healthyRange(GoalWeight::heightInMeters(height), unit) ==
                (GoalWeight::Range{minimum, maximum}));
    }

    void statusAndBadge_data()
    {
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<Status>("status");
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("note");

        // 170 cm: 53 to 71 kg.
        const QString belowNote = u"For your height, a safe minimum is 53 kg."_s;
        const QString aboveNote = u"For your height, a safe maximum is 71 kg."_s;
        // The bands are not symmetric: 48 is 5 under the minimum and already Extreme, while 76 is
        // 5 over the maximum and still Aggressive.
        QTest::newRow("48 far below") << qint64(48) << Status::Extreme << Side::Below << u"Below healthy weight"_s
                                      << belowNote;
        QTest::newRow("49 slightly below")
            << qint64(49) << Status::Aggressive << Side::Below << u"Slightly below healthy range"_s << belowNote;
        // Both limits belong to the healthy range, and a healthy weight has a title but an empty
        // note.
        QTest::newRow("53 lower limit") << qint64(53) << Status::Healthy << Side::Within << u"Healthy goal"_s
                                        << QString();
        QTest::newRow("71 upper limit") << qint64(71) << Status::Healthy << Side::Within << u"Healthy goal"_s
                                        << QString();
        QTest::newRow("76 slightly above")
            << qint64(76) << Status::Aggressive << Side::Above << u"Slightly above healthy range"_s << aboveNote;
        QTest::newRow("77 far above") << qint64(77) << Status::Extreme << Side::Above << u"Above healthy weight"_s
                                      << aboveNote;
        QTest::newRow("0 is never healthy")
            << qint64(0) << Status::Extreme << Side::Below << u"Below healthy weight"_s << belowNote;
        QTest::newRow("negative is never healthy")
            << qint64(-3) << Status::Extreme << Side::Below << u"Below healthy weight"_s << belowNote;
    }

    void statusAndBadge()
    {
        QFETCH(qint64, weight);
        QFETCH(Status, status);
        QFETCH(Side, side);
        // Given directly instead of computed from a height, so these rows depend on the judgement
        // alone.
        const GoalWeight::Range range{53, 71};
        const GoalWeight::Assessment assessment = GoalWeight::assess(weight, range);
        QCOMPARE(assessment.status, status);
        QCOMPARE(assessment.side, side);
        QTEST(GoalWeight::badgeTitle(assessment), "title");
        QTEST(GoalWeight::badgeNote(assessment, range, u"kg"_s), "note");
    }

    // The badge names the side the goal lies on, whichever way the weight changes.
    void badgeSideFollowsTheRange_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("title");

        // The lead follows the change, 90 to 80, while the title follows the range: 80 is still
        // over the 71 kg maximum.
        QTest::newRow("loss staying above the range")
            << qint64(90) << 80 << u"You will lose"_s << u"10 kg"_s << u"Above healthy weight"_s;
        // The goal of 50 is under the minimum of 53 but inside the milder band that starts by 49,
        // hence "Slightly".
        QTest::newRow("gain staying below the range")
            << qint64(40) << 50 << u"You will gain"_s << u"10 kg"_s << u"Slightly below healthy range"_s;
        QTest::newRow("loss into the range")
            << qint64(80) << 70 << u"You will lose"_s << u"10 kg"_s << u"Healthy goal"_s;
        QTest::newRow("loss below the range")
            << qint64(60) << 45 << u"You will lose"_s << u"15 kg"_s << u"Below healthy weight"_s;
        QTest::newRow("gain above the range")
            << qint64(60) << 75 << u"You will gain"_s << u"15 kg"_s << u"Slightly above healthy range"_s;
    }

    void badgeSideFollowsTheRange()
    {
        QFETCH(qint64, current);
        QFETCH(int, chosen);
        StepRig rig;
        rig.answers.unit = u"metric"_s;
        rig.answers.weight = current;
        // Gives the metric range of 53 to 71 that the titles in the table rely on.
        rig.answers.height = OnboardingHeight{std::nullopt, std::nullopt, 170};
        NewWeightStepModel model(rig.context(), 0.45);
        // The position is the weight itself, so 80 means 80 kg. It has to be set first, because a
        // new model stands at 0 and shows no badge.
        model.setCurrentPosition(chosen);
        QVERIFY(model.badgeVisible());
        QTEST(model.differenceLead(), "lead");
        QTEST(model.differenceAmount(), "amount");
        QTEST(model.badgeTitle(), "title");
    }

    void rulerOpening_data()
    {
        QTest::addColumn<std::optional<qint64>>("weight");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<int>("startValue");
        QTest::addColumn<int>("openingValue");

        // The ruler opens 7 away from the present weight, towards the goal: 150 - 7 = 143 here and
        // 150 + 7 = 157 for Gain.
        QTest::newRow("lose") << std::optional<qint64>(150) << u"Lose"_s << 150 << 143;
        QTest::newRow("gain") << std::optional<qint64>(150) << u"Gain"_s << 150 << 157;
        // Without answers the start is 150, and a missing goal opens downwards as Lose does.
        QTest::newRow("no weight, no goal") << std::optional<qint64>() << QString() << 150 << 143;
        // 698 + 7 = 705 is past the end, so the opening stops at 699; in the next row 3 - 7 = -4
        // stops at 0.
        QTest::newRow("gain near the top") << std::optional<qint64>(698) << u"Gain"_s << 698 << 699;
        QTest::newRow("lose near zero") << std::optional<qint64>(3) << u"Lose"_s << 3 << 0;
        // The start is held at 699, and the opening is 699 too, not 692: the offset is not taken
        // from the already limited start.
        QTest::newRow("beyond the ruler") << std::optional<qint64>(900) << u"Lose"_s << 699 << 699;
    }

    void rulerOpening()
    {
        QFETCH(std::optional<qint64>, weight);
        QFETCH(QString, goal);
        StepRig rig;
        rig.answers.weight = weight;
        if (!goal.isEmpty()) {
            rig.answers.goal = goal;
        }
        NewWeightStepModel model(rig.context(), 0.45);
        NewWeightPickerState picker;
        // The model supplies a start and an offset, and the picker turns them into ruler values,
        // so the expected numbers test the two together.
        picker.setStartIndex(model.startingPosition());
        picker.setInitialOffset(model.initialOffset());
        QTEST(picker.startValue(), "startValue");
        QTEST(picker.openingValue(), "openingValue");
    }

    void nextDerivesTheGoal_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<int>("steps");

        // Equal to the weight of 150 set in the test body. Maintain moves two pages, while either
        // direction of change moves one.
        QTest::newRow("same weight maintains") << 150 << u"Maintain"_s << 2;
        QTest::newRow("above gains") << 151 << u"Gain"_s << 1;
        QTest::newRow("below loses") << 120 << u"Lose"_s << 1;
        QTest::newRow("1 is the lowest goal") << 1 << u"Lose"_s << 1;
    }

    void nextDerivesTheGoal()
    {
        QFETCH(int, chosen);
        QFETCH(int, steps);
        StepRig rig;
        rig.answers.weight = 150;
        // An earlier goal that "Next" has to overwrite: choosing 120 must end as Lose, whatever
        // was stored before.
        rig.answers.goal = u"Gain"_s;
        NewWeightStepModel model(rig.context(), 0.45);
        model.setCurrentPosition(chosen);
        QVERIFY(model.next());
        // The fallback yields a plain QString, the column's type, so a goal left unset appears as
        // a mismatch.
        QTEST(rig.answers.goal.value_or(QString()), "goal");
        QCOMPARE(rig.answers.goalWeight, chosen);
        QCOMPARE(rig.moves, QList<int>{steps});
        QCOMPARE(rig.haptics.calls(), (QStringList{u"impact:Light"_s, u"impact:Medium"_s}));
    }

    void noGoalBelowOne()
    {
        StepRig rig;
        rig.answers.weight = 150;
        NewWeightStepModel model(rig.context(), 0.45);
        // The position starts at 0 even though a weight is stored, and 0 is not an acceptable
        // goal, so "Next" stays disabled and writes nothing.
        QCOMPARE(model.currentPosition(), 0);
        QVERIFY(!model.nextEnabled());
        QVERIFY(!model.badgeVisible());
        QVERIFY(!model.next());
        // The difference is worded even while the goal is refused: 0 against 150 reads as losing
        // 150 lb.
        QCOMPARE(model.differenceLead(), u"You will lose"_s);
        QCOMPARE(model.differenceAmount(), u"150 lb"_s);
        QVERIFY(rig.moves.isEmpty());
        QVERIFY(!rig.answers.goalWeight);
        model.setCurrentPosition(150);
        QCOMPARE(model.differenceLead(), u"You will maintain"_s);
        // At an unchanged weight there is no badge, although 150 is a position that "Next"
        // accepts.
        QVERIFY(!model.badgeVisible());
    }
};

QTEST_GUILESS_MAIN(GoalWeightTest)
#include "tst_goal_weight.moc"
