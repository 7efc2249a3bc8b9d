// A long day (forty meals) on the Home tab of the real root window over fakes and the fake backend: a food far down
// the list opened in the food editor, stepped up half a serving and saved, as a person would. The backend has the
// new serving and the card shows the new total where it was. Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "LongDayWalk.h"

#include "PlatewiseQmlPlugins.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

using namespace LongDayWalk;
using QuickDriver::click;
using QuickDriver::find;

class TestHomeWalkLongDayEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { configure(); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*qml.*"_s)); }
    void editingAFoodFarDown();
};

void TestHomeWalkLongDayEdit::editingAFoodFarDown()
{
    Home home;
    QVERIFY(home.show());
    QQuickWindow& window = *home.window;

    // Meal 39's first food, one more half serving, then "Save".
    QVERIFY(scrollToCard(window, 38));
    QCOMPARE(cardTexts(card(window, 38)), expectedCard(39, 38, u"8:50 PM"_s));
    QQuickItem* foodRow = find(window, u"foodRow38_0"_s);
    QVERIFY(onScreen(window, foodRow));
    const qreal scrolledBefore = scrolledBy(home.scroll);
    click(window, foodRow);
    QQuickItem* editor = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((editor = find(window, u"foodEditor"_s)), WaitCeiling::kMs);
    QCOMPARE(editor->property("mealIndex").toInt(), 38);
    settle(window);
    click(window, find(window, u"servingsPlus"_s));
    QQuickItem* editorSave = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((editorSave = find(window, u"editorSave"_s)), WaitCeiling::kMs);
    QCOMPARE(textIn(find(window, u"caloriesTile"_s), u"tileValue"_s), u"810"_s);
    save(window, u"long_day_food_editor"_s);
    click(window, editorSave);

    // The backend has the new serving, the editor closed, and the card shows the new total where it was.
    QTRY_VERIFY_WITH_TIMEOUT(!find(window, u"foodEditor"_s), WaitCeiling::kMs);
    settle(window);
    QTRY_COMPARE_WITH_TIMEOUT(home.rig.count("PUT", "/meal/food"), std::size_t(1), WaitCeiling::kMs);
    const auto update = nlohmann::json::parse(home.rig.backend.peer().requests("PUT", "/meal/food").at(0).body);
    QCOMPARE(update["log_id"].get<std::int64_t>(), 3901);
    QCOMPARE(update["servings"].get<double>(), 1.5);
    QCOMPARE(update["calories"].get<std::int64_t>(), 810);
    QTRY_COMPARE_WITH_TIMEOUT(home.foodLogs->meals()[38].totalCalories, 815, WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(textIn(QuickDriver::findVisible(card(window, 38), u"total0"_s), u"value"_s), u"815"_s,
                              WaitCeiling::kMs);
    QVERIFY(onScreen(window, find(window, u"foodRow38_0"_s)));
    QVERIFY2(qAbs(scrolledBy(home.scroll) - scrolledBefore) < 1,
             qPrintable(u"scrolled by %1 before, %2 after"_s.arg(scrolledBefore).arg(scrolledBy(home.scroll))));
    QCOMPARE(cardTexts(card(window, 37)), expectedCard(38, 37, u"8:25 PM"_s));
    save(window, u"long_day_edited"_s);
}

QTEST_MAIN(TestHomeWalkLongDayEdit)
#include "tst_home_walk_long_day_edit.moc"
