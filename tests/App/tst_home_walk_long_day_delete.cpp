// A long day (forty meals) on the Home tab of the real root window over fakes and the fake backend: a meal far down
// the list deleted from its menu, as a person would. The backend drops that meal's group; the cards after it move up
// and are numbered again while the list keeps its place. Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "ApiSession.h"
#include "LongDayWalk.h"
#include "NetworkIdle.h"

#include "PlatewiseQmlPlugins.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace LongDayWalk;
using QuickDriver::click;
using QuickDriver::find;

class TestHomeWalkLongDayDelete : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { configure(); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*qml.*"_s)); }
    void deletingAMealFarDown();
};

void TestHomeWalkLongDayDelete::deletingAMealFarDown()
{
    Home home;
    QVERIFY(home.show());
    QQuickWindow& window = *home.window;

    // Meal 35's menu, far down the list: "Delete".
    QQuickItem* doomed = scrollToCard(window, 34);
    QVERIFY(doomed);
    QVERIFY(onScreen(window, titleOf(doomed)));
    QCOMPARE(cardTexts(doomed), expectedCard(35, 34, u"7:10 PM"_s));
    const qreal scrolledBefore = scrolledBy(home.scroll);
    QQuickItem* menuButton = find(window, u"mealMenuButton34"_s);
    QVERIFY(onScreen(window, menuButton));
    click(window, menuButton);
    QQuickItem* deleteItem = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((deleteItem = find(window, u"deleteMealItem"_s)), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(deleteItem->property("opacity").toReal() == 1.0, WaitCeiling::kMs);
    save(window, u"long_day_delete_menu"_s);
    click(window, deleteItem);

    // The backend deleted that meal's group, and the app dropped it once the backend confirmed.
    QTRY_COMPARE_WITH_TIMEOUT(home.foodLogs->meals().size(), kMeals - 1, WaitCeiling::kMs);
    QCOMPARE(home.rig.count("DELETE", "/meal"), std::size_t(1));
    const auto request = nlohmann::json::parse(home.rig.backend.peer().requests("DELETE", "/meal").at(0).body);
    QCOMPARE(request["group_id"].get<std::string>(), "g-meal-35");
    const std::vector<std::string> groups = home.rig.groups();
    QCOMPARE(groups.size(), std::size_t(kMeals - 1));
    QVERIFY(std::find(groups.begin(), groups.end(), "g-meal-35") == groups.end());
    QVERIFY(waitForNetworkIdle(home.rig.app->services().apiSession.network()));

    // The cards after it move up and are numbered again: "Meal 35" is now the meal of 7:35 PM, on screen where the
    // deleted one was; the list kept its place.
    QTRY_COMPARE_WITH_TIMEOUT(cardTexts(card(window, 34)), expectedCard(36, 34, u"7:35 PM"_s), WaitCeiling::kMs);
    QVERIFY(onScreen(window, titleOf(card(window, 34))));
    QCOMPARE(cardTexts(card(window, 33)), expectedCard(34, 33, u"6:45 PM"_s));
    QCOMPARE(cardTexts(card(window, 35)), expectedCard(37, 35, u"8:00 PM"_s));
    QVERIFY2(qAbs(scrolledBy(home.scroll) - scrolledBefore) < window.height() / 2,
             qPrintable(u"scrolled by %1 before, %2 after"_s.arg(scrolledBefore).arg(scrolledBy(home.scroll))));
    QVERIFY(!QuickDriver::findAny(window, u"mealCard%1"_s.arg(kMeals - 1)));
    save(window, u"long_day_deleted"_s);
}

QTEST_MAIN(TestHomeWalkLongDayDelete)
#include "tst_home_walk_long_day_delete.moc"
