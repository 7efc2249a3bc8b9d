// The Home tab on the real root window over fakes and the fake backend, tapped through as a person would: a meal's
// menu and its deletion, the food editor and its save, saving a meal under a name, logging it again from the
// saved-meals list, a meal being analysed, and "Logout" from the header's gear. Pictures go to
// $PLATEWISE_SCREENSHOT_DIR when set.

#include "ApiSession.h"
#include "FoodLogsViewModel.h"
#include "HomeWalk.h"
#include "NetworkIdle.h"
#include "QuickDriver.h"
#include "RootNavigation.h"
#include "SignedInShell.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace HomeWalk;
using QuickDriver::click;
using QuickDriver::find;

class TestHomeWalkMeals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { configure(); }
    void deleteEditSaveAndLogASavedMeal();
};

void TestHomeWalkMeals::deleteEditSaveAndLogASavedMeal()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*qml.*")));
    Rig rig;
    QQmlApplicationEngine engine;
    QQuickWindow* window = rig.showHome(engine);
    QVERIFY(window);
    AppComposition& app = *rig.app;
    auto* navigation = window->property("navigation").value<RootNavigation*>();
    FoodLogsViewModel& foodLogs = *navigation->shell()->foodLogs();

    // The third meal's menu: "Delete" removes it once the backend has confirmed.
    QQuickItem* menuButton = find(*window, QStringLiteral("mealMenuButton2"));
    scrollTo(*window, menuButton);
    click(*window, menuButton);
    QQuickItem* deleteItem = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((deleteItem = find(*window, QStringLiteral("deleteMealItem"))), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(deleteItem->property("opacity").toReal() == 1.0, WaitCeiling::kMs);
    click(*window, deleteItem);
    QTRY_COMPARE_WITH_TIMEOUT(foodLogs.meals().size(), 2, WaitCeiling::kMs);
    QCOMPARE(rig.count("DELETE", "/meal"), std::size_t(1));
    QTRY_VERIFY_WITH_TIMEOUT(!find(*window, QStringLiteral("mealCard2")), WaitCeiling::kMs);

    // The first food of the first meal: one more half serving, then "Save".
    QQuickItem* foodRow = find(*window, QStringLiteral("foodRow0_0"));
    scrollTo(*window, foodRow);
    click(*window, foodRow);
    QQuickItem* editor = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((editor = find(*window, QStringLiteral("foodEditor"))), WaitCeiling::kMs);
    QCOMPARE(editor->property("mealIndex").toInt(), 0);
    settle(*window);
    QVERIFY(!find(*window, QStringLiteral("editorSave")));
    click(*window, find(*window, QStringLiteral("servingsPlus")));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("editorSave")), WaitCeiling::kMs);
    QCOMPARE(find(*window, QStringLiteral("caloriesTile"))
                 ->findChild<QObject*>(QStringLiteral("tileValue"))
                 ->property("text")
                 .toString(),
             QStringLiteral("630"));
    QTRY_VERIFY_WITH_TIMEOUT(photosShown(*window), WaitCeiling::kMs);
    save(*window, QStringLiteral("food_editor"));

    // The protein tile's wheel opens on the value rounded (21) and "Save" stores it whole.
    click(*window, find(*window, QStringLiteral("proteinTile")));
    QQuickItem* pickerSave = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((pickerSave = find(*window, QStringLiteral("pickerSave"))), WaitCeiling::kMs);
    auto* picker = engine.rootObjects().constFirst()->findChild<QObject*>(QStringLiteral("macroPicker"));
    QVERIFY(picker);
    QTRY_VERIFY_WITH_TIMEOUT(picker->property("opened").toBool(), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(pickerSave->mapToScene(QPointF(0, 0)).y() < window->height(), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(find(*window, QStringLiteral("macroWheel"))->property("currentIndex").toInt(), 21,
                              WaitCeiling::kMs);
    save(*window, QStringLiteral("food_editor_picker"));
    click(*window, pickerSave);
    QTRY_VERIFY_WITH_TIMEOUT(!find(*window, QStringLiteral("pickerSave")), WaitCeiling::kMs);
    QCOMPARE(find(*window, QStringLiteral("proteinTile"))
                 ->findChild<QObject*>(QStringLiteral("tileValue"))
                 ->property("text")
                 .toString(),
             QStringLiteral("21g"));
    click(*window, find(*window, QStringLiteral("editorSave")));
    QTRY_VERIFY_WITH_TIMEOUT(!find(*window, QStringLiteral("foodEditor")), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(foodLogs.meals()[0].totalCalories, 630, WaitCeiling::kMs);
    const auto update = nlohmann::json::parse(rig.backend.peer().requests("PUT", "/meal/food").at(0).body);
    QCOMPARE(update["log_id"].get<std::int64_t>(), 101);
    QCOMPARE(update["servings"].get<double>(), 1.5);
    QCOMPARE(update["protein"].get<double>(), 21.0);

    // "Save" in the second meal's menu: the save-meal screen, a name, "Save Meal".
    menuButton = find(*window, QStringLiteral("mealMenuButton1"));
    scrollTo(*window, menuButton);
    click(*window, menuButton);
    QQuickItem* saveItem = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((saveItem = find(*window, QStringLiteral("saveMealItem"))), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(saveItem->property("opacity").toReal() == 1.0, WaitCeiling::kMs);
    click(*window, saveItem);
    QQuickItem* field = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((field = find(*window, QStringLiteral("mealNameField"))), WaitCeiling::kMs);
    settle(*window);
    QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), WaitCeiling::kMs);
    QQuickItem* saveButton = find(*window, QStringLiteral("saveMealButton"));
    QVERIFY(saveButton);
    QVERIFY(saveButton->property("isDisabled").toBool());
    for (const char c : std::string("Lunch bowl")) {
        QTest::keyClick(window, c);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!saveButton->property("isDisabled").toBool(), WaitCeiling::kMs);
    // The picture once the button's enabled look (its gradient canvas) has faded in.
    const QList<QQuickItem*> layers = saveButton->childItems();
    const auto enabledLook =
        std::find_if(layers.begin(), layers.end(), [](QQuickItem* item) { return item->inherits("QQuickCanvasItem"); });
    QVERIFY(enabledLook != layers.end());
    QTRY_COMPARE_WITH_TIMEOUT((*enabledLook)->opacity(), 1.0, WaitCeiling::kMs);
    save(*window, QStringLiteral("save_meal"));
    click(*window, saveButton);
    QTRY_VERIFY_WITH_TIMEOUT(!find(*window, QStringLiteral("saveMealScreen")), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(rig.count("POST", "/saved_meals"), std::size_t(1), WaitCeiling::kMs);
    const auto saved = nlohmann::json::parse(rig.backend.peer().requests("POST", "/saved_meals").at(0).body);
    QCOMPARE(saved["name"].get<std::string>(), "Lunch bowl");
    QCOMPARE(saved["group_id"].get<std::string>(), "g-lunch");

    // The saved-meals list from the add menu, fetched as it opens; "Add" logs it and closes the list.
    click(*window, find(*window, QStringLiteral("plusButton")));
    QQuickItem* savedItem = find(*window, QStringLiteral("savedItem"));
    QTRY_COMPARE_WITH_TIMEOUT(savedItem->y(), -70 - 35.0, WaitCeiling::kMs);
    click(*window, savedItem);
    QQuickItem* add = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((add = find(*window, QStringLiteral("savedMealAdd0"))), WaitCeiling::kMs);
    QCOMPARE(rig.count("GET", "/saved_meals"), std::size_t(1));
    QTRY_VERIFY_WITH_TIMEOUT(photosShown(*window), WaitCeiling::kMs);
    save(*window, QStringLiteral("saved_meals"));
    click(*window, add);
    QTRY_VERIFY_WITH_TIMEOUT(!foodLogs.addingFoodSaved(), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(rig.count("POST", "/meal/saved_meals"), std::size_t(1), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(foodLogs.meals().size(), 3, WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(!foodLogs.meals().last().isLoading(), WaitCeiling::kMs);
    QVERIFY(waitForNetworkIdle(app.services().apiSession.network()));

    // A meal being analysed: its card shows the title and the waiting text only, and the list scrolls to it.
    QQuickItem* scroll = homeScroll(*window);
    scrollToTop(*window);
    rig.meals->setStreamPause(std::chrono::milliseconds(300));
    foodLogs.logTextMeal(QStringLiteral("2 eggs"));
    QQuickItem* placeholder = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((placeholder = find(*window, QStringLiteral("mealCard3"))), WaitCeiling::kMs);
    QVERIFY(placeholder->property("loading").toBool());
    QVERIFY(!find(*window, QStringLiteral("mealMenuButton3")));
    QTRY_VERIFY_WITH_TIMEOUT(scrolledBy(scroll) > 0, WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(!placeholder->property("loading").toBool(), WaitCeiling::kMs);
    QVERIFY(find(*window, QStringLiteral("mealMenuButton3")));
    QCOMPARE(foodLogs.meals().size(), 4);

    // "Logout" on the settings screen from the header's gear signs the person out at once.
    scrollToTop(*window);
    click(*window, find(*window, QStringLiteral("settingsButton")));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("logoutButton")), WaitCeiling::kMs);
    settle(*window);
    click(*window, find(*window, QStringLiteral("logoutButton")));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("login")), WaitCeiling::kMs);
    QCOMPARE(QString::fromStdString(rig.backend.peer().describeUnexpected()), QString());
}

QTEST_MAIN(TestHomeWalkMeals)
#include "tst_home_walk_meals.moc"
