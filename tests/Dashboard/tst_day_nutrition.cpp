// The calorie card and the macro cards over a table of days: calories left (goal absent, over the goal, a loading
// placeholder) and each macro card's amount, status and bar.

#include "DayNutrition.h"

#include <QTest>

namespace {

// The macros default to 0, so the calorie rows need to give only a calorie count. The log date is
// the same for each meal built here, so no expected value can depend on it.
Meal mealOf(qint64 calories, double protein = 0, double carbs = 0, double fats = 0)
{
    Meal meal;
    meal.logDate = QStringLiteral("2025-03-14T12:00:00");
    meal.totalCalories = calories;
    meal.totalProtein = protein;
    meal.totalCarbs = carbs;
    meal.totalFats = fats;
    return meal;
}

} // namespace

// QtTest pairs a slot with the "_data" slot of the same name: the data slot fills a table, then
// the test slot runs once per row and reads it with QFETCH.
class TestDayNutrition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void caloriesLeft_data();
    void caloriesLeft();
    void macroTotalsAddEveryMealAndNothingForAPlaceholder();
    void macroProgress_data();
    void macroProgress();
};

void TestDayNutrition::caloriesLeft_data()
{
    // QtTest checks the type of each value streamed into a row against its column, so the rows
    // below spell out qint64(0) and std::optional<qint64>(); a plain int would be refused.
    QTest::addColumn<std::optional<qint64>>("goal");
    QTest::addColumn<QList<Meal>>("meals");
    QTest::addColumn<qint64>("left");

    QTest::newRow("no profile, no meals") << std::optional<qint64>() << QList<Meal>{} << qint64(0);
    // An absent goal counts as 0 and the result is not floored: 0 - 450 = -450.
    QTest::newRow("no profile, 450 kcal") << std::optional<qint64>() << QList<Meal>{mealOf(450)} << qint64(-450);
    QTest::newRow("goal 2000, two meals")
        << std::optional<qint64>(2000) << QList<Meal>{mealOf(500), mealOf(300)} << qint64(1200);
    QTest::newRow("goal 2000, 2150 kcal")
        << std::optional<qint64>(2000) << QList<Meal>{mealOf(2000), mealOf(150)} << qint64(-150);
    // The placeholder changes nothing in the sum: 1800 - 600 = 1200.
    QTest::newRow("a loading placeholder adds nothing")
        << std::optional<qint64>(1800) << QList<Meal>{mealOf(600), Meal::loadingPlaceholder(7)} << qint64(1200);
}

void TestDayNutrition::caloriesLeft()
{
    QFETCH(std::optional<qint64>, goal);
    QFETCH(QList<Meal>, meals);
    QFETCH(qint64, left);
    QCOMPARE(DayNutrition::caloriesLeft(goal, meals), left);
}

void TestDayNutrition::macroTotalsAddEveryMealAndNothingForAPlaceholder()
{
    // The placeholder stands between two real meals, so this also shows that adding goes on after
    // it: protein is 30 + 0.5, fats 12 + 1.5.
    const auto totals = DayNutrition::macroTotals(
        {mealOf(100, 30, 45.26, 12), Meal::loadingPlaceholder(1), mealOf(100, 0.5, 0.25, 1.5)});
    QCOMPARE(totals.protein, 30.5);
    // 45.26 + 0.25 keeps its hundredths; the totals are not rounded to a tenth as the card's
    // amount text is.
    QCOMPARE(totals.carbs, 45.51);
    QCOMPARE(totals.fats, 13.5);
}

void TestDayNutrition::macroProgress_data()
{
    QTest::addColumn<qint64>("goal");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("fill");

    QTest::newRow("goal reached exactly") << qint64(150) << 150.0 << "0g"
                                          << "Left" << 1.0;
    // The amount is the distance from the goal without a sign, 151.5 - 150 = 1.5, and the status
    // gives the direction. The bar stops at 1.0 although 151.5 / 150 is above it.
    QTest::newRow("just over") << qint64(150) << 151.5 << "1.5g"
                               << "Over" << 1.0;
    // With a goal of 0 the fill cannot be total / goal; it is 0 when nothing was eaten and 1 in
    // the next row, where something was.
    QTest::newRow("no goal, nothing eaten") << qint64(0) << 0.0 << "0g"
                                            << "Left" << 0.0;
    QTest::newRow("no goal, 12 g eaten") << qint64(0) << 12.0 << "12g"
                                         << "Over" << 1.0;
    // Only the text is rounded, 100 - 33.33 = 66.67 to "66.7g"; the fill keeps the full third.
    QTest::newRow("a third, rounded to a tenth") << qint64(100) << 100.0 / 3 << "66.7g"
                                                 << "Left" << 1.0 / 3;
    QTest::newRow("half, no decimals") << qint64(100) << 50.0 << "50g"
                                       << "Left" << 0.5;
    QTest::newRow("half a gram under a goal of 1") << qint64(1) << 0.5 << "0.5g"
                                                   << "Left" << 0.5;
}

void TestDayNutrition::macroProgress()
{
    QFETCH(qint64, goal);
    QFETCH(double, total);
    QFETCH(QString, amount);
    QFETCH(QString, status);
    QFETCH(double, fill);
    const DayNutrition::MacroProgress progress = DayNutrition::macroProgress(goal, total);
    QCOMPARE(progress.amountText, amount);
    QCOMPARE(progress.status, status);
    QCOMPARE(progress.over, status == QLatin1String("Over"));
    // The tolerance is absolute because some fills are 0, where a relative comparison leaves no
    // room for error. The message prints the fill that was computed.
    QVERIFY2(qAbs(progress.fill - fill) < 1e-9, qPrintable(QString::number(progress.fill)));
}

QTEST_GUILESS_MAIN(TestDayNutrition)
#include "tst_day_nutrition.moc"
