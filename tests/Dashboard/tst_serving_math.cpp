// The food editor's arithmetic: the value of one serving, the half-serving steps and their rounding, the floor at
// zero servings, the servings display, the change check and where a picker wheel opens.

#include "ServingMath.h"

#include <QTest>

#include <limits>

namespace {

using ServingMath::Values;

// The amounts belong to the whole logged portion, not to one serving: 2 servings with 300 kcal
// mean 150 kcal each. The arguments follow the field order of Values (servings, calories, protein,
// fats, carbs), so a row's food and its expected result can be read side by side.
FoodLog foodOf(std::optional<double> servings, std::optional<qint64> calories, std::optional<double> protein,
               std::optional<double> fats = 2.0, std::optional<double> carbs = 4.0)
{
    FoodLog food;
    food.id = 1;
    food.food_name = QStringLiteral("apple");
    food.servings = servings;
    food.calories = calories;
    food.protein = protein;
    food.fats = fats;
    food.carbohydrates = carbs;
    return food;
}

} // namespace

class TestServingMath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steps_data();
    void steps();
    void servingsDisplay_data();
    void servingsDisplay();
    void aStepBackAndForthKeepsOrDropsTheChangeByTheStoredPrecision();
    void absentServingsCannotBeStepped();
    void caloriesBeyondTheIntegerRangeAreHeldInsideIt();
    void pickerStart_data();
    void pickerStart();
};

void TestServingMath::steps_data()
{
    QTest::addColumn<FoodLog>("food");
    QTest::addColumn<QList<double>>("deltas");
    QTest::addColumn<Values>("expected");

    // One serving is 150 kcal and 10.25 g of protein. At 2.5 servings that is 375 kcal and 25.625
    // g, shown as 25.6. Rounding the single serving to 10.3 first would give 25.8.
    QTest::newRow("2 servings, one plus")
        << foodOf(2, 300, 20.5) << QList<double>{0.5} << Values{2.5, 375, 25.6, 2.5, 5.0};
    QTest::newRow("half a serving, one minus reaches zero")
        << foodOf(0.5, 100, 3.0) << QList<double>{-0.5} << Values{0.0, 0, 0.0, 0.0, 0.0};
    // 0.33 - 0.5 would be -0.17; servings are held at 0 and the other values follow them to 0.
    QTest::newRow("a third of a serving, minus stops at zero")
        << foodOf(0.33, 100, 3.0) << QList<double>{-0.5} << Values{0.0, 0, 0.0, 0.0, 0.0};
    // 100 / 0.33 is about 303 kcal a serving, and times 0.83 that is 251.5, so 252. Protein goes
    // from 9.09 to 7.55 and is cut to 7.5.
    QTest::newRow("a third of a serving, plus")
        << foodOf(0.33, 100, 3.0, 1.0, 1.0) << QList<double>{0.5} << Values{0.33 + 0.5, 252, 7.5, 2.5, 2.5};
    // Dividing by 0 servings is avoided by taking the stored amounts as one serving: half of 5
    // kcal is 2.5, which rounds to 3.
    QTest::newRow("zero servings count as one serving")
        << foodOf(0, 5, 1.0, 0.0, 0.0) << QList<double>{0.5} << Values{0.5, 3, 0.5, 0.0, 0.0};
    // The first step gives -0.5, which is held at 0, and the second reaches 0.5. With the stored
    // amounts taken as one serving, that is 40 kcal and 1 g of protein.
    QTest::newRow("negative servings count as one serving and step up from zero")
        << foodOf(-1, 80, 2.0, 0.0, 0.0) << QList<double>{0.5, 0.5} << Values{0.5, 40, 1.0, 0.0, 0.0};
    QTest::newRow("absent values count as 0") << foodOf(1, std::nullopt, std::nullopt, std::nullopt, std::nullopt)
                                              << QList<double>{0.5} << Values{1.5, 0, 0.0, 0.0, 0.0};
    // 0.25, 1.25 and 0.75 are exact in binary, so these are true ties. The two steps return to 1
    // serving and leave the amounts rounded.
    QTest::newRow("halves of a tenth round away from zero")
        << foodOf(1, 10, 0.25, 1.25, 0.75) << QList<double>{0.5, -0.5} << Values{1.0, 10, 0.3, 1.3, 0.8};
}

void TestServingMath::steps()
{
    QFETCH(FoodLog, food);
    QFETCH(QList<double>, deltas);
    QFETCH(Values, expected);

    // The value of one serving is taken from the stored food before the loop and passed to each
    // step, so the rounding of one step does not build up in the next.
    const ServingMath::PerServing one = ServingMath::perServing(food);
    Values values = ServingMath::valuesOf(food);
    for (double delta : deltas) {
        values = ServingMath::step(values, delta, one);
    }
    QCOMPARE(values.servings, expected.servings);
    QCOMPARE(values.calories, expected.calories);
    QCOMPARE(values.protein, expected.protein);
    QCOMPARE(values.fats, expected.fats);
    QCOMPARE(values.carbs, expected.carbs);
}

void TestServingMath::servingsDisplay_data()
{
    QTest::addColumn<std::optional<double>>("servings");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("minus");

    // A recognised fraction has a denominator and an empty text; the other rows have denominator 0
    // and a decimal text. Minus is not offered at a quarter, but it is at a third.
    QTest::newRow("a quarter") << std::optional<double>(0.25) << 4 << "" << false;
    QTest::newRow("a third") << std::optional<double>(0.33) << 3 << "" << true;
    QTest::newRow("a half") << std::optional<double>(0.5) << 2 << "" << true;
    // A third is recognised as 0.33 but not as 0.333, which falls back to one decimal.
    QTest::newRow("0.333") << std::optional<double>(0.333) << 0 << "0.3" << true;
    QTest::newRow("0.75") << std::optional<double>(0.75) << 0 << "0.8" << true;
    QTest::newRow("1.5") << std::optional<double>(1.5) << 0 << "1.5" << true;
    QTest::newRow("3") << std::optional<double>(3.0) << 0 << "3" << true;
    QTest::newRow("0") << std::optional<double>(0.0) << 0 << "0" << false;
    // Absent servings read "0.0", while a stored 0 in the row above reads "0".
    QTest::newRow("absent") << std::optional<double>() << 0 << "0.0" << false;
}

void TestServingMath::servingsDisplay()
{
    QFETCH(std::optional<double>, servings);
    QFETCH(int, denominator);
    QFETCH(QString, text);
    QFETCH(bool, minus);
    const ServingMath::ServingsDisplay display = ServingMath::servingsDisplay(servings);
    QCOMPARE(display.denominator, denominator);
    QCOMPARE(display.text, text);
    QCOMPARE(ServingMath::offersMinus(servings), minus);
}

void TestServingMath::aStepBackAndForthKeepsOrDropsTheChangeByTheStoredPrecision()
{
    // Stepping up and back leaves 12.3 in both cases. That differs from a stored 12.34, so the
    // food counts as changed, but equals a stored 12.3.
    for (const auto& [stored, changed] : {std::pair{12.34, true}, std::pair{12.3, false}}) {
        const FoodLog food = foodOf(1, 100, stored);
        const auto one = ServingMath::perServing(food);
        const Values back = ServingMath::step(ServingMath::step(ServingMath::valuesOf(food), 0.5, one), -0.5, one);
        QCOMPARE(back.protein, 12.3);
        QCOMPARE(ServingMath::differs(back, food), changed);
    }
    const FoodLog food = foodOf(1, 100, 1.0);
    Values picked = ServingMath::valuesOf(food);
    QVERIFY(!ServingMath::differs(picked, food));
    picked.calories = 250;
    QVERIFY(ServingMath::differs(picked, food));

    // An absent value and 0 differ.
    const FoodLog noCalories = foodOf(1, std::nullopt, 1.0);
    // The copy keeps the calories absent, so setting them to 0 is the only difference the check
    // can find.
    Values zero = ServingMath::valuesOf(noCalories);
    zero.calories = 0;
    QVERIFY(ServingMath::differs(zero, noCalories));
}

void TestServingMath::absentServingsCannotBeStepped()
{
    const FoodLog food = foodOf(std::nullopt, 200, 10.0);
    const ServingMath::PerServing one = ServingMath::perServing(food);
    // With no servings to divide by, the stored amounts are taken as one serving.
    QCOMPARE(one.calories, 200.0);
    QCOMPARE(one.protein, 10.0);
    const Values values = ServingMath::valuesOf(food);
    // The whole struct is compared: the step must leave the servings absent, not turn them into
    // 0.5, and must not touch the amounts.
    QCOMPARE(ServingMath::step(values, 0.5, one), values);
}

void TestServingMath::caloriesBeyondTheIntegerRangeAreHeldInsideIt()
{
    // The result type is 64 bits wide, but the value is held inside the 32-bit range, at most
    // 2147483647.
    QCOMPARE(ServingMath::wholeCalories(1e300), qint64(std::numeric_limits<qint32>::max()));
    QCOMPARE(ServingMath::wholeCalories(-1e300), qint64(std::numeric_limits<qint32>::min()));
    QCOMPARE(ServingMath::wholeCalories(qInf()), qint64(std::numeric_limits<qint32>::max()));
    // NaN compares false with both limits, so holding it between them is not enough; it has a
    // result of its own, 0.
    QCOMPARE(ServingMath::wholeCalories(qQNaN()), qint64(0));
    QCOMPARE(ServingMath::wholeCalories(2.5), qint64(3));

    // One and a half times the largest 64-bit number does not fit the type, so the limit has to be
    // applied before the conversion to an integer.
    const FoodLog huge = foodOf(1, std::numeric_limits<qint64>::max(), 1.0);
    const Values stepped = ServingMath::step(ServingMath::valuesOf(huge), 0.5, ServingMath::perServing(huge));
    QCOMPARE(stepped.calories, qint64(std::numeric_limits<qint32>::max()));
}

void TestServingMath::pickerStart_data()
{
    QTest::addColumn<std::optional<double>>("value");
    QTest::addColumn<int>("start");

    QTest::newRow("absent") << std::optional<double>() << 0;
    QTest::newRow("12.5 rounds up") << std::optional<double>(12.5) << 13;
    QTest::newRow("12.4") << std::optional<double>(12.4) << 12;
    // The start is rounded and floored at 0 but has no upper limit, so a caller must cope with a
    // position past the wheel's end.
    QTest::newRow("beyond the wheel is kept") << std::optional<double>(300.0) << 300;
    QTest::newRow("negative opens at 0") << std::optional<double>(-3.0) << 0;
}

void TestServingMath::pickerStart()
{
    QFETCH(std::optional<double>, value);
    QFETCH(int, start);
    QCOMPARE(ServingMath::pickerStart(value), start);
}

QTEST_GUILESS_MAIN(TestServingMath)
#include "tst_serving_math.moc"
