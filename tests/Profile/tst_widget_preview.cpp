// The widget previews' figures: calories and macros left or over, the ring's share and knob, and the streak, from
// the profile's goals and the day's meals.
#include "FoodLogFakes.h"
#include "WidgetPreviewModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Sets only the four totals the figures are built from and leaves the rest of the Meal at its
// defaults. The arguments run calories, protein, carbs, fats, the same order as in goals().
Meal mealOf(qint64 calories, double protein, double carbs, double fats)
{
    Meal meal;
    meal.totalCalories = calories;
    meal.totalProtein = protein;
    meal.totalCarbs = carbs;
    meal.totalFats = fats;
    return meal;
}

// Each goal is optional, so a test can pass std::nullopt for a goal that is absent as well as 0
// for one that is set to nothing.
UserInfo goals(std::optional<qint64> calories, std::optional<qint64> protein, std::optional<qint64> carbs,
               std::optional<qint64> fats, std::optional<qint64> streak)
{
    UserInfo info;
    info.user_uuid = QStringLiteral("uuid-alice");
    info.calorie_goal = calories;
    info.protein_goal = protein;
    info.carbs_goal = carbs;
    info.fats_goal = fats;
    info.streak = streak;
    return info;
}

} // namespace

class WidgetPreviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs figures() once for each row here. The column names and types have to match the
    // QFETCH and QTEST calls there, and the values in a row follow the column order. Fats have no
    // column; absentGoalsCountAsZero() checks them.
    void figures_data()
    {
        QTest::addColumn<bool>("withProfile");
        QTest::addColumn<QList<Meal>>("meals");
        QTest::addColumn<QString>("calories");
        QTest::addColumn<QString>("caloriesLabel");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("protein");
        QTest::addColumn<QString>("proteinLabel");
        QTest::addColumn<QString>("carbs");
        QTest::addColumn<QString>("carbsLabel");
        QTest::addColumn<QString>("streak");

        // Goals: 2000 kcal, 150 g protein, 200 g carbohydrates, 60 g fats, a 12-day streak.
        QTest::newRow("over the calorie goal: full ring")
            << true << QList<Meal>{mealOf(1200, 100, 40, 20), mealOf(1300, 50.4, 40, 20)} << QStringLiteral("500")
            << QStringLiteral("Calories Over") << 1.0 << QStringLiteral("0.4g") << QStringLiteral("Protein Over")
            << QStringLiteral("120g") << QStringLiteral("Carbs Left") << QStringLiteral("12");
        // 2000 - 2000 leaves 0, and 0 still reads as "Left": "Over" needs more than the goal,
        // while the ring is already full at 1.0.
        QTest::newRow("exactly on the goal")
            << true << QList<Meal>{mealOf(2000, 150, 200, 60)} << QStringLiteral("0") << QStringLiteral("Calories Left")
            << 1.0 << QStringLiteral("0g") << QStringLiteral("Protein Left") << QStringLiteral("0g")
            << QStringLiteral("Carbs Left") << QStringLiteral("12");
        QTest::newRow("no meals: the goals themselves")
            << true << QList<Meal>{} << QStringLiteral("2000") << QStringLiteral("Calories Left") << 0.0
            << QStringLiteral("150g") << QStringLiteral("Protein Left") << QStringLiteral("200g")
            << QStringLiteral("Carbs Left") << QStringLiteral("12");
        // The all-zero meal adds nothing to the sums: 2000 - 500 = 1500 and 500 / 2000 = 0.25. 150
        // - 12.5 shows as 137.5g, so a fraction is kept, while whole amounts show no decimals.
        QTest::newRow("placeholder meal counts as nothing")
            << true << QList<Meal>{mealOf(500, 12.5, 0, 0), mealOf(0, 0, 0, 0)} << QStringLiteral("1500")
            << QStringLiteral("Calories Left") << 0.25 << QStringLiteral("137.5g") << QStringLiteral("Protein Left")
            << QStringLiteral("200g") << QStringLiteral("Carbs Left") << QStringLiteral("12");
        // With goals of 0, whatever was eaten is over: 300 - 0 = 300. The ring is full by rule
        // here, as there is no goal to divide by.
        QTest::newRow("no profile: goals and streak are 0, eaten is full")
            << false << QList<Meal>{mealOf(300, 10, 20, 5)} << QStringLiteral("300") << QStringLiteral("Calories Over")
            << 1.0 << QStringLiteral("10g") << QStringLiteral("Protein Over") << QStringLiteral("20g")
            << QStringLiteral("Carbs Over") << QStringLiteral("0");
        // Nothing eaten against a goal of 0 is not over, so the labels say "Left" and the ring
        // stays empty.
        QTest::newRow("no profile and nothing eaten: empty ring")
            << false << QList<Meal>{} << QStringLiteral("0") << QStringLiteral("Calories Left") << 0.0
            << QStringLiteral("0g") << QStringLiteral("Protein Left") << QStringLiteral("0g")
            << QStringLiteral("Carbs Left") << QStringLiteral("0");
    }

    void figures()
    {
        QFETCH(bool, withProfile);
        QFETCH(QList<Meal>, meals);
        FoodLogFakes fakes;
        if (withProfile) {
            fakes.userInfo.setUserInfo(goals(2000, 150, 200, 60, 12));
        }
        WidgetPreviewModel model;
        model.setUserInfo(&fakes.userInfo);
        model.setFoodLogs(&fakes.foodLogs);
        // The meals arrive after the model was attached, while the profile was set before it. The
        // figures must pick up both what a source already holds and what it publishes later.
        fakes.foodLogs.setMeals(meals);

        QTEST(model.caloriesNumber(), "calories");
        QTEST(model.caloriesLabel(), "caloriesLabel");
        // QTest compares doubles with a relative tolerance, so an expected 0.0 is met only by an
        // exact zero.
        QTEST(model.ringFraction(), "fraction");
        // In the first row 100 + 50.4 - 150 is slightly more than 0.4 in binary floating point, so
        // the text "0.4g" depends on rounding.
        QTEST(model.proteinAmount(), "protein");
        QTEST(model.proteinLabel(), "proteinLabel");
        QTEST(model.carbsAmount(), "carbs");
        QTEST(model.carbsLabel(), "carbsLabel");
        QTEST(model.streak(), "streak");
    }

    void absentGoalsCountAsZero()
    {
        FoodLogFakes fakes;
        // Only the carbs goal is present. With nothing eaten its full 80 is left, while the absent
        // fats goal counts as 0 and makes 2.5 g eaten 2.5 g over.
        fakes.userInfo.setUserInfo(goals(std::nullopt, std::nullopt, 80, std::nullopt, std::nullopt));
        WidgetPreviewModel model;
        model.setUserInfo(&fakes.userInfo);
        model.setFoodLogs(&fakes.foodLogs);
        fakes.foodLogs.setMeals({mealOf(0, 0, 0, 2.5)});
        QCOMPARE(model.caloriesNumber(), QStringLiteral("0"));
        QCOMPARE(model.carbsAmount(), QStringLiteral("80g"));
        QCOMPARE(model.fatsAmount(), QStringLiteral("2.5g"));
        QCOMPARE(model.fatsLabel(), QStringLiteral("Fats Over"));
        QCOMPARE(model.streak(), QStringLiteral("0"));
    }

    void redrawsWhenEitherSourcePublishes()
    {
        FoodLogFakes fakes;
        WidgetPreviewModel model;
        model.setUserInfo(&fakes.userInfo);
        model.setFoodLogs(&fakes.foodLogs);
        // The spy starts after both sources are attached, so signals sent during the set-up are
        // not counted.
        QSignalSpy changed(&model, &WidgetPreviewModel::changed);
        fakes.userInfo.setUserInfo(goals(1000, 0, 0, 0, 3));
        // One publication must give exactly one signal; a second one here would mean a needless
        // redraw.
        QCOMPARE(changed.count(), 1);
        fakes.foodLogs.setMeals({mealOf(250, 0, 0, 0)});
        QCOMPARE(changed.count(), 2);
        // 250 eaten of the new goal of 1000: both publications have reached the figure.
        QCOMPARE(model.ringFraction(), 0.25);
    }

    void knob_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QPointF>("center");
        // A 90-point ring with a 4-point line: the knob travels on a radius of 43 around (45, 45).
        QTest::newRow("empty: twelve o'clock") << 0.0 << QPointF(45, 2);
        // The fraction runs clockwise from the top and y grows downwards, so a quarter lies to the
        // right: x = 45 + 43 = 88, with y at the centre.
        QTest::newRow("a quarter: three o'clock") << 0.25 << QPointF(88, 45);
        QTest::newRow("half: six o'clock") << 0.5 << QPointF(45, 88);
        // A full turn ends on the same point as an empty ring; only the drawn arc can tell the two
        // apart.
        QTest::newRow("full: back at twelve") << 1.0 << QPointF(45, 2);
    }

    void knob()
    {
        QFETCH(double, fraction);
        QFETCH(QPointF, center);
        // The radius is (90 - 4) / 2 = 43, which puts the knob's centre on the middle of the line
        // instead of its outer edge.
        const QPointF at = WidgetPreviewModel::knobCenter(fraction, 90, 90, 4);
        // An absolute tolerance on each coordinate forgives rounding in the last digits. On
        // failure the message gives the point that was computed.
        QVERIFY2(qAbs(at.x() - center.x()) < 1e-9 && qAbs(at.y() - center.y()) < 1e-9,
                 qPrintable(QStringLiteral("%1, %2").arg(at.x()).arg(at.y())));
    }

    void ringFraction_data()
    {
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<qint64>("eaten");
        QTest::addColumn<double>("fraction");
        // The qint64 casts are needed: QTest checks the type of each value against its column, and
        // a plain int would be rejected at run time.
        QTest::newRow("a quarter") << qint64(1000) << qint64(250) << 0.25;
        // 2500 / 2000 would be 1.25; the share stops at 1.0 so the ring never runs past a full
        // turn.
        QTest::newRow("over: capped") << qint64(2000) << qint64(2500) << 1.0;
        // A goal of 0 is answered without a division, and the eaten amount alone decides between
        // full and empty.
        QTest::newRow("goal 0, something eaten: full") << qint64(0) << qint64(10) << 1.0;
        QTest::newRow("goal 0, nothing eaten: empty") << qint64(0) << qint64(0) << 0.0;
    }

    void ringFraction()
    {
        QFETCH(qint64, goal);
        QFETCH(qint64, eaten);
        // This is the static two-argument form, which needs no model or sources; figures() checks
        // the value the model derives from its sources.
        QTEST(WidgetPreviewModel::ringFraction(goal, eaten), "fraction");
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(WidgetPreviewTest)
#include "tst_widget_preview.moc"
