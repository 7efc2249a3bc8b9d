/*
 * Runs a height and weight step model and a ruler state through tables of inputs with fixed
 * results. Each model test builds a new StepRig, gives its context to the model, acts on the
 * model, then reads the rig's answers, moves and haptics. The ruler test needs no rig, as that
 * state is built on its own.
 */
#include "HeightRulerState.h"
#include "HeightWeightStepModel.h"
#include "StepRig.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Has to come before the first table column of this type, because a template may not be
// specialised after its first use.
Q_DECLARE_METATYPE(OnboardingHeight)

// The height and weight wheels in both unit systems, what "Continue" writes, and the vertical height ruler's rules.
class HeightWeightStepTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row but the last asks for a value one step outside a wheel's range and expects the
    // nearest end: feet 9 is kept as 8. The last row shows that an end itself passes unchanged.
    void wheelsStayInTheirRanges_data()
    {
        QTest::addColumn<QString>("wheel");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("kept");

        QTest::newRow("feet low") << u"feet"_s << 0 << 1;
        QTest::newRow("feet high") << u"feet"_s << 9 << 8;
        QTest::newRow("inches low") << u"inches"_s << -1 << 0;
        QTest::newRow("inches high") << u"inches"_s << 12 << 11;
        QTest::newRow("centimetres low") << u"centimeters"_s << 19 << 20;
        QTest::newRow("centimetres high") << u"centimeters"_s << 200 << 199;
        QTest::newRow("pounds low") << u"pounds"_s << 49 << 50;
        QTest::newRow("pounds high") << u"pounds"_s << 1000 << 999;
        QTest::newRow("kilograms low") << u"kilograms"_s << 19 << 20;
        QTest::newRow("kilograms high") << u"kilograms"_s << 350 << 349;
        QTest::newRow("kilograms inside") << u"kilograms"_s << 349 << 349;
    }

    void wheelsStayInTheirRanges()
    {
        QFETCH(QString, wheel);
        QFETCH(int, asked);
        StepRig rig;
        HeightWeightStepModel model(rig.context(), 0.3);
        // setProperty returns true only for a declared property, so a misspelt wheel name fails
        // here instead of quietly making a dynamic one.
        QVERIFY(model.setProperty(wheel.toLatin1().constData(), asked));
        QTEST(model.property(wheel.toLatin1().constData()).toInt(), "kept");
    }

    void continueWritesOneSystem_data()
    {
        QTest::addColumn<QString>("unitBefore");
        QTest::addColumn<bool>("switchTo"); // the switch as the person leaves it
        QTest::addColumn<OnboardingHeight>("height");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("unit");

        QTest::newRow("imperial, untouched")
            << u"imperial"_s << false << OnboardingHeight{5, 6, std::nullopt} << 150 << u"imperial"_s;
        QTest::newRow("metric from the answers")
            << u"metric"_s << true << OnboardingHeight{std::nullopt, std::nullopt, 170} << 68 << u"metric"_s;
        // Switching does not convert the height: 5 feet 6 is about 167.6 cm, yet the metric wheel
        // gives its own 170.
        QTest::newRow("switched to metric")
            << u"imperial"_s << true << OnboardingHeight{std::nullopt, std::nullopt, 170} << 68 << u"metric"_s;
        // The unit is matched with case, so "Metric" opens as imperial, and saving then writes
        // "imperial" over it.
        QTest::newRow("odd unit opens imperial")
            << u"Metric"_s << false << OnboardingHeight{5, 6, std::nullopt} << 150 << u"imperial"_s;
    }

    void continueWritesOneSystem()
    {
        QFETCH(QString, unitBefore);
        QFETCH(bool, switchTo);
        QFETCH(OnboardingHeight, height);
        QFETCH(int, weight);

        StepRig rig;
        rig.answers.unit = unitBefore;
        // All three fields are filled beforehand, so a save that set only its own system's fields
        // would leave a stray value. The imperial rows still save 5 and 6, so this height does not
        // reach the wheels.
        rig.answers.height = OnboardingHeight{1, 2, 3};
        HeightWeightStepModel model(rig.context(), 0.3);
        QCOMPARE(model.isMetric(), unitBefore == u"metric"_s);
        model.setMetric(switchTo);
        QVERIFY(model.save());
        QVERIFY(rig.answers.height == height);
        QCOMPARE(rig.answers.weight, weight);
        QTEST(rig.answers.unit, "unit");
        QCOMPARE(rig.moves, QList<int>{2});
        QCOMPARE(rig.haptics.calls(), QStringList{u"impact:Medium"_s});
    }

    void switchWritesUnitAtOnceAndKeepsEachSystem()
    {
        StepRig rig;
        HeightWeightStepModel model(rig.context(), 0.3);
        model.setFeet(6);
        model.setPounds(200);
        model.setMetric(true);
        QCOMPARE(rig.answers.unit, u"metric"_s);
        // The unit is written by the switch itself; height and weight wait for save().
        QVERIFY(!rig.answers.height);
        // The 6 feet and 200 pounds set above leave the metric wheels at their opening values; 200
        // pounds would be about 91 kg.
        QCOMPARE(model.centimeters(), 170);
        QCOMPARE(model.kilograms(), 68);
        model.setCentimeters(180);
        model.setMetric(false);
        QCOMPARE(rig.answers.unit, u"imperial"_s);
        QCOMPARE(model.feet(), 6);
        QCOMPARE(model.pounds(), 200);
        model.setMetric(true);
        QCOMPARE(model.centimeters(), 180);
        // Going back does not undo the unit that the switch wrote, and the weight stays unset.
        QVERIFY(model.back());
        QCOMPARE(rig.answers.unit, u"metric"_s);
        QVERIFY(!rig.answers.weight);
    }

    // The start is held within 0 to 299 in both systems, so 350 becomes 299 and -5 becomes 0.
    // Metric captions show the tick itself; imperial ones divide inches by 12, so 299 gives 24
    // feet with 11 left over.
    void heightRuler_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<int>("startIndex");
        QTest::addColumn<int>("startValue");
        QTest::addColumn<int>("majorEvery");
        QTest::addColumn<int>("tick");
        QTest::addColumn<QString>("caption");

        QTest::newRow("metric") << true << 170 << 170 << 10 << 170 << u"170"_s;
        QTest::newRow("metric top") << true << 350 << 299 << 10 << 290 << u"290"_s;
        QTest::newRow("imperial five feet") << false << 66 << 66 << 12 << 60 << u"5' 0\""_s;
        QTest::newRow("imperial zero") << false << -5 << 0 << 12 << 0 << u"0' 0\""_s;
        QTest::newRow("imperial inches") << false << 299 << 299 << 12 << 299 << u"24' 11\""_s;
    }

    void heightRuler()
    {
        QFETCH(bool, metric);
        QFETCH(int, startIndex);
        QFETCH(int, tick);
        HeightRulerState state;
        state.setMetric(metric);
        state.setStartIndex(startIndex);
        QTEST(state.startValue(), "startValue");
        QTEST(state.majorEvery(), "majorEvery");
        QTEST(state.caption(tick), "caption");
        QCOMPARE(HeightRulerState::clamped(400), 299);
        QCOMPARE(HeightRulerState::clamped(-1), 0);
    }
};

QTEST_GUILESS_MAIN(HeightWeightStepTest)
#include "tst_height_weight_step.moc"
