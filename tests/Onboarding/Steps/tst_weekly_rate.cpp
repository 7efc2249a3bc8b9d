/*
 * Tests the dial's own functions first, then the step model that shows and saves a pace. A drag
 * offset is held within 150 either way and becomes a pace in the shown unit; saving converts that
 * pace to the unit of the answers. Two unit rules meet here: the model's switch halves or doubles
 * the pace, while labels and saving count 2.2 pounds to the kilogram. Each model test makes its
 * own rig.
 */
#include "StepRig.h"
#include "WeeklyRate.h"
#include "WeeklyRateStepModel.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The weekly-pace dial: the pace each knob offset gives, its label, the unit switch, the scale, and the pace the
// step writes in the answers' own unit.
class WeeklyRateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The offset maps in a straight line: 150 covers 1.4 pounds or 0.7 kilograms, and the result
    // is rounded to a tenth. For 30 down, 1.6 + 30 * 1.4 / 150 is 1.88, so 1.9; in kilograms 0.94
    // gives 0.9.
    void paceAtOffset_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("pounds");
        QTest::addColumn<double>("kilograms");

        QTest::newRow("top") << -150.0 << 0.2 << 0.1;
        QTest::newRow("beyond the top") << -400.0 << 0.2 << 0.1;
        QTest::newRow("centre") << 0.0 << 1.6 << 0.8;
        QTest::newRow("30 down") << 30.0 << 1.9 << 0.9;
        QTest::newRow("bottom") << 150.0 << 3.0 << 1.5;
        QTest::newRow("beyond the bottom") << 151.0 << 3.0 << 1.5;
    }

    void paceAtOffset()
    {
        QFETCH(double, offset);
        QTEST(WeeklyRate::paceAt(offset, false), "pounds");
        QTEST(WeeklyRate::paceAt(offset, true), "kilograms");
    }

    // The limits are in pounds: 0.8 is still slow and 2.1 already fast. A metric pace is
    // multiplied by 2.2 first; read as it stands, 0.4 would be Slow and 1.0 Recommended.
    void label_data()
    {
        QTest::addColumn<double>("pace");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("label");

        QTest::newRow("0.8 lb") << 0.8 << false << u"Slow"_s;
        QTest::newRow("0.9 lb") << 0.9 << false << u"Recommended"_s;
        QTest::newRow("2.0 lb") << 2.0 << false << u"Recommended"_s;
        QTest::newRow("2.1 lb") << 2.1 << false << u"Fast"_s;
        QTest::newRow("0.3 kg is 0.66 lb") << 0.3 << true << u"Slow"_s;
        QTest::newRow("0.4 kg is 0.88 lb") << 0.4 << true << u"Recommended"_s;
        QTest::newRow("0.85 kg is 1.87 lb") << 0.85 << true << u"Recommended"_s;
        QTest::newRow("0.9 kg is 1.98 lb") << 0.9 << true << u"Recommended"_s;
        QTest::newRow("1.0 kg is 2.2 lb") << 1.0 << true << u"Fast"_s;
    }

    void label()
    {
        QFETCH(double, pace);
        QFETCH(bool, metric);
        QTEST(WeeklyRate::label(pace, metric), "label");
    }

    // A row is 15 units of offset. A tick sits at -50 on the knob's row and moves 6.25 for each
    // row away, until it stops at -25 four rows off. Offset 150 puts the knob on row 10, so row 7
    // is three away: -50 + 3 * 6.25 = -31.25.
    void scale_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("x");

        QTest::newRow("centre, knob row") << 0.0 << 0 << -50.0;
        QTest::newRow("centre, one away") << 0.0 << 1 << -43.75;
        QTest::newRow("centre, three away") << 0.0 << -3 << -31.25;
        QTest::newRow("centre, four away") << 0.0 << 4 << -25.0;
        QTest::newRow("bottom, row 6") << 150.0 << 6 << -25.0;
        QTest::newRow("bottom, row 7") << 150.0 << 7 << -31.25;
        QTest::newRow("beyond the bottom") << 400.0 << 10 << -50.0;
        // Distance may be a fraction: at 7.5 the knob lies between rows 0 and 1, each half a row
        // away, so both give -50 + 3.125.
        QTest::newRow("half a row, 0") << 7.5 << 0 << -46.875;
        QTest::newRow("half a row, 1") << 7.5 << 1 << -46.875;
        QTest::newRow("half a row, -3") << 7.5 << -3 << -28.125;
        QTest::newRow("half a row, 5") << 7.5 << 5 << -25.0;
    }

    void scale()
    {
        QFETCH(double, offset);
        QFETCH(int, row);
        QTEST(WeeklyRate::tickX(row, offset), "x");
    }

    void scaleLabelsMatchTheKnob()
    {
        const QStringList pounds{WeeklyRate::rowLabel(-10, false), WeeklyRate::rowLabel(0, false),
                                 WeeklyRate::rowLabel(10, false)};
        QCOMPARE(pounds, (QStringList{u"0.2"_s, u"1.6"_s, u"3.0"_s}));
        const QStringList kilograms{WeeklyRate::rowLabel(-10, true), WeeklyRate::rowLabel(0, true),
                                    WeeklyRate::rowLabel(10, true)};
        QCOMPARE(kilograms, (QStringList{u"0.1"_s, u"0.8"_s, u"1.5"_s}));
        QVERIFY(WeeklyRate::rowLabel(5, false).isEmpty());
        // Both values fit 15 per row around 18 at row 0: 18 + 150 and 18 - 150.
        QCOMPARE(WeeklyRate::rowY(10), 168.0);
        QCOMPARE(WeeklyRate::rowY(-10), -132.0);
    }

    void savesInTheAnswersUnit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("switchTo"); // the unit switch, turned before the drag
        QTest::addColumn<double>("drag");   // NaN: no drag
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("saved");

        // NaN marks a row without a drag, as 0 is a real offset that would move the opening pace
        // from 1.5 to 1.6.
        const double none = qQNaN();
        QTest::newRow("pounds, untouched") << u"imperial"_s << false << none << u"1.5 lbs"_s << 1.5;
        // The opening 1.5 pounds is halved to 0.75. The text rounds to one decimal, but the save
        // keeps the full value.
        QTest::newRow("kilograms from the answers") << u"metric"_s << true << none << u"0.8 kgs"_s << 0.75;
        QTest::newRow("pounds, 30 down") << u"imperial"_s << false << 30.0 << u"1.9 lbs"_s << 1.9;
        QTest::newRow("kilograms, 30 down") << u"metric"_s << true << 30.0 << u"0.9 kgs"_s << 0.9;
        // 0.9 * 2.2 is 1.98, saved as 2.0; the next row divides 1.9 by 2.2, about 0.86, and saves
        // 0.9.
        QTest::newRow("imperial answers, kilograms shown") << u"imperial"_s << true << 30.0 << u"0.9 kgs"_s << 2.0;
        QTest::newRow("metric answers, pounds shown") << u"metric"_s << false << 30.0 << u"1.9 lbs"_s << 0.9;
        // 1.5 * 2.2 is 3.3, above the dial's own end of 3.0 pounds, so the converted pace is not
        // held to the dial's range.
        QTest::newRow("imperial answers, kilograms at the bottom")
            << u"imperial"_s << true << 150.0 << u"1.5 kgs"_s << 3.3;
    }

    void savesInTheAnswersUnit()
    {
        QFETCH(QString, unit);
        QFETCH(bool, switchTo);
        QFETCH(double, drag);
        QFETCH(double, saved);

        StepRig rig;
        rig.answers.unit = unit;
        WeeklyRateStepModel model(rig.context(), 0.5);
        // The switch has to come before the drag: afterwards it would halve the dragged 1.9 to
        // 0.95 instead of letting the metric scale give 0.9.
        model.setMetric(switchTo);
        if (!qIsNaN(drag)) {
            model.updateRate(drag);
        }
        QTEST(model.paceText() + u' ' + model.unitText(), "shown");
        QVERIFY(model.save());
        QCOMPARE(rig.answers.weightChangePerWeek, saved);
        // Unlike the height and weight step, the switch here changes only what is shown.
        QCOMPARE(rig.answers.unit, unit);
        QCOMPARE(rig.moves, QList<int>{1});
        // A drag can add light taps before the save, so just the last call is checked.
        QCOMPARE(rig.haptics.calls().last(), u"impact:Soft"_s);
    }

    void switchRoundTripKeepsTheKnob()
    {
        StepRig rig;
        WeeklyRateStepModel model(rig.context(), 0.5);
        QCOMPARE(model.pace(), 1.5);
        model.updateRate(12);
        QCOMPARE(model.pace(), 1.7);
        model.setMetric(true);
        // The switch halves the pace instead of working it out again from offset 12, which would
        // give 0.9 and lose the way back to 1.7.
        QCOMPARE(model.pace(), 0.85);
        // The double nearest 0.85 lies slightly below it, so one decimal gives 0.8.
        QCOMPARE(model.paceText(), u"0.8"_s);
        QCOMPARE(model.rateLabel(), u"Recommended"_s);
        model.setMetric(false);
        QCOMPARE(model.pace(), 1.7);
        QCOMPARE(model.yOffset(), 12.0);
    }

    void dragHapticsAndOffset()
    {
        StepRig rig;
        WeeklyRateStepModel model(rig.context(), 0.5);
        model.updateRate(1); // 1.6: a new tenth
        model.updateRate(2); // still 1.6
        // The step opens at 1.5, so the first drag changes the tenth and the second does not.
        QCOMPARE(rig.haptics.calls(), QStringList{u"impact:Light"_s});
        model.updateRate(500);
        QCOMPARE(model.yOffset(), 150.0);
        QCOMPARE(model.pace(), 3.0);
        QCOMPARE(model.rateLabel(), u"Fast"_s);
        // A new drag starts from its own translation, not from where the knob was left.
        model.updateRate(-10);
        QCOMPARE(model.yOffset(), -10.0);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("goal"); // "-": absent
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("changeWord");

        const QString lose = u"How much weight would you like to lose each week?"_s;
        const QString gain = u"How much weight would you like to gain each week?"_s;
        QTest::newRow("lose") << u"Lose"_s << lose << u"Weight Lost Per"_s;
        QTest::newRow("gain") << u"Gain"_s << gain << u"Weight Gained Per"_s;
        QTest::newRow("lower-case lose") << u"lose"_s << lose << u"Weight Lost Per"_s;
        // Title and word have separate defaults: without a goal the title takes the gain text and
        // the word the lost one.
        QTest::newRow("no goal") << u"-"_s << gain << u"Weight Lost Per"_s;
    }

    void texts()
    {
        QFETCH(QString, goal);
        StepRig rig;
        if (goal != u"-"_s) {
            rig.answers.goal = goal;
        }
        WeeklyRateStepModel model(rig.context(), 0.5);
        QTEST(model.title(), "title");
        QTEST(model.changeWord(), "changeWord");
    }
};

QTEST_GUILESS_MAIN(WeeklyRateTest)
#include "tst_weekly_rate.moc"
