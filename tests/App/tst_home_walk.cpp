// The Home tab on the real root window over fakes and the fake backend, tapped through as a person would: the day's
// three meals, another day and back, a meal's menu and its deletion, the food editor and its save, saving a meal
// under a name, logging it again from the saved-meals list, and the settings screen from the header's gear with its
// "Help" and "Logout". Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "ApiSession.h"
#include "AppRig.h"
#include "AppWindow.h"
#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "FakeBackendMealRoutes.h"
#include "FoodLogsViewModel.h"
#include "LoopbackPeer.h"
#include "NetworkIdle.h"
#include "QuickDriver.h"
#include "RemoteImageLoader.h"
#include "RootNavigation.h"
#include "RootWindow.h"
#include "Screenshots.h"
#include "SettingsScreenCheck.h"
#include "SignedInShell.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QBuffer>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

using QuickDriver::click;
using QuickDriver::find;

namespace {

const FakeUser kAnn{"uuid-ann", "auth0|ann", "ann@example.com", "token-ann"};

// A plate seen from above, as JPEG bytes.
std::string platePhoto(QColor food)
{
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(QColor(0xd9, 0xc8, 0xb0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(120, 120), 100, 100);
    painter.setBrush(food);
    painter.drawEllipse(QPointF(120, 120), 60, 50);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes.toStdString();
}

FakeFood food(std::int64_t id, const std::string& name, const std::string& group, const std::string& logDate,
              std::int64_t calories, double protein, double carbs, double fats,
              std::optional<std::string> imageUrl = std::nullopt)
{
    FakeFood f;
    f.id = id;
    f.name = name;
    f.calories = calories;
    f.protein = protein;
    f.carbohydrates = carbs;
    f.fats = fats;
    f.servings = 1;
    f.servingSize = "1 plate";
    f.groupId = group;
    f.logDate = logDate;
    f.imageUrl = imageUrl;
    return f;
}

struct HomeRig : BackendWalkRig
{
    LoopbackPeer photos;

    HomeRig() : BackendWalkRig(kAnn)
    {
        accounts->update(kAnn, [](FakeAccountRecord& record) {
            record.profile = {{"user_uuid", kAnn.uuid}, {"fitness_profile_setup", true}, {"streak", 6},
                              {"calorie_goal", 2100},   {"protein_goal", 140},           {"carbs_goal", 220},
                              {"fats_goal", 70}};
        });
        photos.on("GET", "/oats.jpg", PeerReply::text(200, platePhoto(QColor(0xc8, 0x9b, 0x5a)), "image/jpeg"));
        photos.on("GET", "/salad.jpg", PeerReply::text(200, platePhoto(QColor(0x5a, 0xa0, 0x46)), "image/jpeg"));
        const std::string oats = photos.baseUrl() + "/oats.jpg";
        const std::string salad = photos.baseUrl() + "/salad.jpg";
        // Today (the fake clock's 2024-01-01) has three meals; the day before has one.
        meals->update(kAnn, [&](FakeMealRecord& record) {
            record.meals = {
                FakeMeal{"g-breakfast",
                         "2024-01-01T07:45:00",
                         {food(101, "overnight OATS with berries", "g-breakfast", "2024-01-01T07:45:00", 420, 14, 62,
                               11, oats)},
                         {oats}},
                FakeMeal{"g-lunch",
                         "2024-01-01T12:20:00",
                         {food(201, "grilled chicken salad", "g-lunch", "2024-01-01T12:20:00", 510, 42, 18, 27),
                          food(202, "sourdough bread", "g-lunch", "2024-01-01T12:20:00", 160, 6, 30, 1.5)},
                         {oats, salad}},
                FakeMeal{"g-snack",
                         "2024-01-01T15:05:00",
                         {food(301, "greek yogurt", "g-snack", "2024-01-01T15:05:00", 130, 17.5, 8, 3.2)},
                         {}},
                FakeMeal{"g-sunday",
                         "2023-12-31T19:00:00",
                         {food(401, "pasta", "g-sunday", "2023-12-31T19:00:00", 700, 20, 110, 15)},
                         {}},
            };
        });
    }
};

// Scrolls the home screen so that the item lies in the upper part of the window.
void scrollTo(QQuickWindow& window, QQuickItem* item)
{
    QQuickItem* scroll = QuickDriver::findAny(window, QStringLiteral("dashboardScroll"));
    QVERIFY(scroll);
    auto* content = scroll->property("contentItem").value<QQuickItem*>();
    const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
    scroll->setProperty("contentY", qMax(0.0, y - 120));
}

// Whether every photo tile of the window shows its photo.
bool photosShown(QQuickWindow& window)
{
    QList<QQuickItem*> pending{window.contentItem()};
    int photos = 0;
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == QLatin1String("mealPhoto")) {
            ++photos;
            if (!item->property("loaded").toBool()) {
                return false;
            }
        }
        pending << item->childItems();
    }
    return photos > 0;
}

// Waits until the shell's stack has ended its transition and the screens' short animations have run.
void settle(QQuickWindow& window)
{
    QQuickItem* stack = QuickDriver::findAny(window, QStringLiteral("shellStack"));
    QVERIFY(stack);
    QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), WaitCeiling::kMs);
}

void save(QQuickWindow& window, const QString& name)
{
    QVERIFY(saveScreenshot(window.grabWindow(), name));
}

} // namespace

class TestHomeWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A Sunday-first locale with a 12-hour clock, as a phone in the US shows the screens.
    void initTestCase()
    {
        AppWindow::configureAppearance();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void pickADayDeleteEditSaveAndLogASavedMeal();
};

void TestHomeWalk::pickADayDeleteEditSaveAndLogASavedMeal()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*qml.*")));
    HomeRig rig;
    AppComposition& app = rig.build();
    app.services().images.setLoopbackHttpAllowed(true);
    QQmlApplicationEngine engine;
    QQuickWindow* window = showRootWindow(engine, app);
    QVERIFY(window);
    rig.clock.advance(std::chrono::milliseconds(100));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("login")), WaitCeiling::kMs);
    click(*window, find(*window, QStringLiteral("logInButton")));
    const QString idToken = FakeWebLogin::makeIdToken({{QStringLiteral("sub"), QString::fromStdString(kAnn.userId)},
                                                       {QStringLiteral("email"), QString::fromStdString(kAnn.email)}});
    QVERIFY(rig.webLogin.succeed(idToken, QString::fromStdString(kAnn.accessToken)));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("homeTab")), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(!find(*window, QStringLiteral("shellLoading")), WaitCeiling::kMs);
    auto* navigation = window->property("navigation").value<RootNavigation*>();
    FoodLogsViewModel& foodLogs = *navigation->shell()->foodLogs();

    // Today's three meals, fetched by the shell before the tabs came.
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("mealCard2")), WaitCeiling::kMs);
    QVERIFY(find(*window, QStringLiteral("mealLogsTitle")));
    QVERIFY(!find(*window, QStringLiteral("emptyMeals")));
    QCOMPARE(find(*window, QStringLiteral("caloriesLeft"))->property("text").toString(), QStringLiteral("880"));
    QTRY_VERIFY_WITH_TIMEOUT(photosShown(*window), WaitCeiling::kMs);
    QCOMPARE(rig.photos.requestCount(), std::size_t(2)); // each photo once, however many tiles show it
    save(*window, QStringLiteral("home_three_meals"));
    scrollTo(*window, find(*window, QStringLiteral("mealCard1")));
    QTRY_VERIFY_WITH_TIMEOUT(photosShown(*window), WaitCeiling::kMs);
    save(*window, QStringLiteral("home_three_meals_scrolled"));
    QuickDriver::findAny(*window, QStringLiteral("dashboardScroll"))->setProperty("contentY", 0);

    // The header's buttons: the sources sheet, and the settings screen on the stack; each plays a medium haptic.
    rig.haptics.clear();
    click(*window, find(*window, QStringLiteral("infoButton")));
    auto* sources = engine.rootObjects().constFirst()->findChild<QObject*>(QStringLiteral("sourcesSheet"));
    QVERIFY(sources);
    QTRY_VERIFY_WITH_TIMEOUT(sources->property("opened").toBool(), WaitCeiling::kMs);
    QMetaObject::invokeMethod(sources, "close");
    QTRY_VERIFY_WITH_TIMEOUT(!sources->property("visible").toBool(), WaitCeiling::kMs);
    click(*window, find(*window, QStringLiteral("settingsButton")));
    QQuickItem* settingsBack = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((settingsBack = find(*window, QStringLiteral("settingsBack"))), WaitCeiling::kMs);
    settle(*window);
    // Every row and "Logout" can be reached, none over another; "Help" opens its sheet after a finger scrolls the
    // rows to their end.
    SettingsScreenCheck::check(
        *window, engine.rootObjects().constFirst(), [&](const QString& picture) { save(*window, picture); },
        QStringLiteral("settings_from_home"));
    if (QTest::currentTestFailed()) {
        return;
    }
    click(*window, settingsBack);
    QTRY_VERIFY_WITH_TIMEOUT(!find(*window, QStringLiteral("advancedSettingsView")), WaitCeiling::kMs);
    settle(*window);
    QCOMPARE(rig.haptics.calls(), (QStringList{QStringLiteral("impact:Medium"), QStringLiteral("impact:Medium")}));

    // Another day of the week: published as the selected day and fetched; it has no meals.
    QCOMPARE(rig.count("GET", "/meals"), std::size_t(1));
    click(*window, find(*window, QStringLiteral("day-2024-01-02")));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("emptyMeals")), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(QuickDriver::findAny(*window, QStringLiteral("selection-2024-01-02"))->opacity(), 1.0,
                              WaitCeiling::kMs);
    QCOMPARE(rig.count("GET", "/meals"), std::size_t(2));
    QCOMPARE(foodLogs.selectedDate()->date(), QDate(2024, 1, 2));
    QVERIFY(!find(*window, QStringLiteral("mealLogsTitle")));
    QCOMPARE(find(*window, QStringLiteral("caloriesLeft"))->property("text").toString(), QStringLiteral("2100"));
    save(*window, QStringLiteral("home_empty_day"));

    click(*window, find(*window, QStringLiteral("day-2024-01-01")));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("mealCard2")), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(rig.count("GET", "/meals"), std::size_t(3), WaitCeiling::kMs);

    // Pulling the list down fetches the day again.
    QPoint at(195, 480);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    for (int i = 0; i < 12; ++i) {
        at.ry() += 25;
        QTest::mouseMove(window, at, 16);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at, 16);
    QTRY_COMPARE_WITH_TIMEOUT(rig.count("GET", "/meals"), std::size_t(4), WaitCeiling::kMs);
    QCOMPARE(foodLogs.selectedDate()->date(), QDate(2024, 1, 1));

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
    QTest::qWait(300); // only for the picture: the sheet's button paints its canvas a few frames after opening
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
    QTest::qWait(300); // only for the picture: the button's enabled look fades in over 0.25 s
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
    QQuickItem* scroll = QuickDriver::findAny(*window, QStringLiteral("dashboardScroll"));
    scroll->setProperty("contentY", 0);
    rig.meals->setStreamPause(std::chrono::milliseconds(300));
    foodLogs.logTextMeal(QStringLiteral("2 eggs"));
    QQuickItem* placeholder = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((placeholder = find(*window, QStringLiteral("mealCard3"))), WaitCeiling::kMs);
    QVERIFY(placeholder->property("loading").toBool());
    QVERIFY(!find(*window, QStringLiteral("mealMenuButton3")));
    QTRY_VERIFY_WITH_TIMEOUT(scroll->property("contentY").toReal() > 0, WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(!placeholder->property("loading").toBool(), WaitCeiling::kMs);
    QVERIFY(find(*window, QStringLiteral("mealMenuButton3")));
    QCOMPARE(foodLogs.meals().size(), 4);

    // "Logout" on the settings screen from the header's gear signs the person out at once.
    scroll->setProperty("contentY", 0);
    click(*window, find(*window, QStringLiteral("settingsButton")));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("logoutButton")), WaitCeiling::kMs);
    settle(*window);
    click(*window, find(*window, QStringLiteral("logoutButton")));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("login")), WaitCeiling::kMs);
    QCOMPARE(QString::fromStdString(rig.backend.peer().describeUnexpected()), QString());
}

QTEST_MAIN(TestHomeWalk)
#include "tst_home_walk.moc"
