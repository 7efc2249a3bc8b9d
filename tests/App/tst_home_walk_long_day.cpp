// The Home tab on the real root window over fakes and the fake backend with a long day (forty meals), tapped
// through as a person would: flicking down to the last meal, deleting a meal and editing a food far down the list,
// and a meal streamed in while the list is at its top. Only the cards near the screen exist, so each journey checks
// the cards a person sees there and what the backend received. Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "ApiSession.h"
#include "FoodLogsViewModel.h"
#include "HomeWalk.h"
#include "NetworkIdle.h"
#include "QuickDriver.h"
#include "RootNavigation.h"
#include "SignedInShell.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QAbstractAnimation>
#include <QDateTime>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace HomeWalk;
using namespace Qt::StringLiterals;
using QuickDriver::click;
using QuickDriver::find;

namespace {

constexpr int kMeals = 40;

// Meal n (1 to 40) of the long day: logged at 05:00 UTC and every 25 minutes after, one food, and every third meal a
// cup of green tea as its second food. Whole macros, so the cards show whole numbers.
FakeMeal longDayMeal(int n)
{
    static const char* const kNames[] = {"Porridge", "Apple Slices", "Tuna Sandwich", "Rice Bowl",
                                         "Banana",   "Lentil Soup",  "Trail Mix"};
    const QDateTime when(QDate(2024, 1, 1), QTime(5, 0).addSecs(qint64(n - 1) * 25 * 60), QTimeZone::utc());
    const std::string logDate = when.toString(u"yyyy-MM-ddTHH:mm:ss"_s).toStdString();
    const std::string group = "g-meal-" + std::to_string(n);
    FakeMeal meal{group, logDate, {}, {}};
    meal.foods.push_back(
        food(n * 100 + 1, kNames[n % 7], group, logDate, 150 + 10 * n, 10 + n % 5, 30 + n % 4, 5 + n % 3));
    if (n % 3 == 0) {
        meal.foods.push_back(food(n * 100 + 2, "Green Tea", group, logDate, 5, 0, 1, 0));
    }
    return meal;
}

// Ann's account as in the other walks, with the long day as today (the fake clock's 2024-01-01).
struct LongDayRig : BackendWalkRig
{
    LongDayRig() : BackendWalkRig(kAnn)
    {
        accounts->update(kAnn, [](FakeAccountRecord& record) {
            record.profile = {{"user_uuid", kAnn.uuid}, {"fitness_profile_setup", true}, {"streak", 6},
                              {"calorie_goal", 2100},   {"protein_goal", 140},           {"carbs_goal", 220},
                              {"fats_goal", 70}};
        });
        meals->update(kAnn, [](FakeMealRecord& record) {
            for (int n = 1; n <= kMeals; ++n) {
                record.meals.push_back(longDayMeal(n));
            }
        });
    }

    std::vector<std::string> groups() const
    {
        std::vector<std::string> ids;
        for (const FakeMeal& meal : meals->record(kAnn).meals) {
            ids.push_back(meal.groupId);
        }
        return ids;
    }
};

// The root window with Ann signed in and the Home tab showing the first of the day's meals.
struct Home
{
    LongDayRig rig;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    FoodLogsViewModel* foodLogs = nullptr;
    QQuickItem* scroll = nullptr;

    bool show()
    {
        window = showSignedIn(engine, rig, kAnn);
        if (!window || !QTest::qWaitFor([&] { return find(*window, u"mealCard0"_s) != nullptr; }, WaitCeiling::kMs)) {
            qWarning("Today's meals did not come");
            return false;
        }
        foodLogs = window->property("navigation").value<RootNavigation*>()->shell()->foodLogs();
        scroll = homeScroll(*window);
        return foodLogs && scroll;
    }
};

// What a meal card shows: its title, its time, the four totals and the names of its foods.
struct CardTexts
{
    QString title;
    QString time;
    QStringList totals;
    QStringList foods;

    bool operator==(const CardTexts&) const = default;
};

QString textIn(QQuickItem* root, const QString& name)
{
    QQuickItem* item = root ? QuickDriver::findVisible(root, name) : nullptr;
    return item ? item->property("text").toString() : u"<no %1>"_s.arg(name);
}

CardTexts cardTexts(QQuickItem* card)
{
    CardTexts texts{textIn(card, u"mealTitle"_s), textIn(card, u"mealTime"_s), {}, {}};
    for (int i = 0; i < 4; ++i) {
        texts.totals << textIn(card ? QuickDriver::findVisible(card, u"total%1"_s.arg(i)) : nullptr, u"value"_s);
    }
    const int row = card ? card->property("index").toInt() : -1;
    while (QQuickItem* food =
               card ? QuickDriver::findVisible(card, u"foodRow%1_%2"_s.arg(row).arg(texts.foods.size())) : nullptr) {
        texts.foods << textIn(food, u"foodName"_s);
    }
    return texts;
}

QQuickItem* titleOf(QQuickItem* card)
{
    return card ? QuickDriver::findVisible(card, u"mealTitle"_s) : nullptr;
}

char* toString(const CardTexts& texts)
{
    return QTest::toString(u"%1 · %2 · totals %3 · foods %4"_s.arg(texts.title, texts.time, texts.totals.join(u'/'),
                                                                   texts.foods.join(u'/')));
}

// What the card of the day's meal n shows in row `row`: the seeded foods summed up.
CardTexts expectedCard(int n, int row, const QString& time)
{
    const FakeMeal meal = longDayMeal(n);
    std::int64_t calories = 0;
    double protein = 0, carbs = 0, fats = 0;
    QStringList foods;
    for (const FakeFood& f : meal.foods) {
        calories += f.calories;
        protein += f.protein;
        carbs += f.carbohydrates;
        fats += f.fats;
        foods << QString::fromStdString(f.name);
    }
    return {u"Meal %1"_s.arg(row + 1),
            time,
            {QString::number(calories), QString::number(protein), QString::number(carbs), QString::number(fats)},
            foods};
}

QQuickItem* card(QQuickWindow& window, int row)
{
    return find(window, u"mealCard%1"_s.arg(row));
}

// The glide the Home tab runs to bring a new meal into view.
QObject* glideOf(QQuickItem* scroll)
{
    return scroll->parentItem()->findChild<QObject*>(u"scrollGlide"_s, Qt::FindDirectChildrenOnly);
}

// While it lives, every animation moves on in steps of one 60 Hz frame per turn of the event loop, however long the
// machine takes to lay out each frame: an animation takes the same frames on a quick machine and on a loaded one.
class SteadyFrames : public QAnimationDriver
{
public:
    SteadyFrames()
    {
        m_tick.setInterval(0);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] {
            m_elapsed += 16;
            advance();
        });
        install();
    }
    ~SteadyFrames() override { uninstall(); }

    qint64 elapsed() const override { return m_elapsed; }

protected:
    void start() override
    {
        QAnimationDriver::start();
        m_tick.start();
    }
    void stop() override
    {
        m_tick.stop();
        QAnimationDriver::stop();
    }

private:
    QTimer m_tick;
    qint64 m_elapsed = 0;
};

} // namespace

class TestHomeWalkLongDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { configure(); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*qml.*"_s)); }
    void flickingDownToTheLastMeal();
    void deletingAMealFarDown();
    void editingAFoodFarDown();
    void aMealStreamedInWhileAtTheTop();
};

void TestHomeWalkLongDay::flickingDownToTheLastMeal()
{
    Home home;
    QVERIFY(home.show());
    QQuickWindow& window = *home.window;
    QCOMPARE(home.foodLogs->meals().size(), kMeals);
    // Only the cards near the screen are made.
    QVERIFY(!QuickDriver::findAny(window, u"mealCard%1"_s.arg(kMeals - 1)));
    QCOMPARE(cardTexts(card(window, 0)), expectedCard(1, 0, u"5:00 AM"_s));
    save(window, u"long_day_top"_s);

    // Quick swipes up until the list has reached its end.
    for (int swipe = 0; swipe < 60 && !home.scroll->property("atYEnd").toBool(); ++swipe) {
        swipeUp(window);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    QVERIFY(home.scroll->property("atYEnd").toBool());
    QQuickItem* last = card(window, kMeals - 1);
    QVERIFY(onScreen(window, last));
    QCOMPARE(cardTexts(last), expectedCard(40, 39, u"9:15 PM"_s));
    QVERIFY(onScreen(window, card(window, kMeals - 2)));
    QCOMPARE(cardTexts(card(window, kMeals - 2)), expectedCard(39, 38, u"8:50 PM"_s));
    QVERIFY(!QuickDriver::findAny(window, u"mealCard%1"_s.arg(kMeals)));
    save(window, u"long_day_last_meal"_s);
    QCOMPARE(home.rig.count("GET", "/meals"), std::size_t(1));
}

void TestHomeWalkLongDay::deletingAMealFarDown()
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

void TestHomeWalkLongDay::editingAFoodFarDown()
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

void TestHomeWalkLongDay::aMealStreamedInWhileAtTheTop()
{
    Home home;
    QVERIFY(home.show());
    QQuickWindow& window = *home.window;
    QVERIFY(waitForNetworkIdle(home.rig.app->services().apiSession.network()));
    scrollToTop(window);
    QCOMPARE(scrolledBy(home.scroll), 0.0);

    // A text meal whose reply is held: the list glides to its end, where the new meal's card waits.
    const SteadyFrames frames;
    QObject* glide = glideOf(home.scroll);
    QVERIFY(glide);
    QSignalSpy glideRuns(glide, SIGNAL(runningChanged(bool)));
    home.rig.meals->setHoldLogReplies(true);
    home.foodLogs->logTextMeal(u"2 eggs"_s);
    QTRY_VERIFY_WITH_TIMEOUT(glideRuns.count() >= 2 && !glide->property("running").toBool(), WaitCeiling::kMs);
    QPointer<QQuickItem> placeholder = card(window, kMeals);
    QVERIFY(placeholder);
    QVERIFY(placeholder->property("loading").toBool());
    QVERIFY(scrolledBy(home.scroll) > 10 * window.height());
    save(window, u"long_day_meal_loading"_s);
    QVERIFY2(home.scroll->property("atYEnd").toBool() && onScreen(window, placeholder),
             qPrintable(u"the new card spans %1 to %2 of the window; %3 more to scroll"_s
                            .arg(placeholder->mapToScene(QPointF(0, 0)).y())
                            .arg(placeholder->mapToScene(QPointF(0, placeholder->height())).y())
                            .arg(home.scroll->property("originY").toReal() +
                                 home.scroll->property("contentHeight").toReal() - home.scroll->height() -
                                 home.scroll->property("contentY").toReal())));
    QCOMPARE(textIn(placeholder, u"mealTitle"_s), u"Meal 41"_s);
    QCOMPARE(textIn(placeholder, u"mealWaitingText"_s), u"Loading your meal..."_s);
    QVERIFY(!find(window, u"mealMenuButton%1"_s.arg(kMeals)));
    QCOMPARE(cardTexts(card(window, kMeals - 1)), expectedCard(40, 39, u"9:15 PM"_s));

    // The reply comes: the same card fills in with the meal the backend stored.
    QTRY_COMPARE_WITH_TIMEOUT(home.rig.count("POST", "/meal"), std::size_t(1), WaitCeiling::kMs);
    const auto request = nlohmann::json::parse(home.rig.backend.peer().requests("POST", "/meal").at(0).body);
    QCOMPARE(request["input_text"].get<std::string>(), "2 eggs");
    home.rig.backend.peer().release();
    QTRY_VERIFY_WITH_TIMEOUT(!placeholder->property("loading").toBool(), WaitCeiling::kMs);
    QCOMPARE(home.foodLogs->meals().size(), kMeals + 1);
    const std::vector<FakeMeal> stored = home.rig.meals->record(kAnn).meals;
    QCOMPARE(stored.size(), std::size_t(kMeals + 1));
    QCOMPARE(home.foodLogs->meals().last().groupId(), QString::fromStdString(stored.back().groupId));
    const CardTexts texts = cardTexts(placeholder);
    QCOMPARE(texts.title, u"Meal 41"_s);
    QCOMPARE(texts.totals.first(), QString::number(stored.back().foods.at(0).calories));
    QCOMPARE(texts.foods, QStringList{QString::fromStdString(stored.back().foods.at(0).name)});
    QVERIFY(find(window, u"mealMenuButton%1"_s.arg(kMeals)));
    // A swipe to the end shows the whole of it.
    for (int swipe = 0; swipe < 10 && !home.scroll->property("atYEnd").toBool(); ++swipe) {
        swipeUp(window);
    }
    QVERIFY(onScreen(window, placeholder));
    save(window, u"long_day_meal_streamed"_s);
}

QTEST_MAIN(TestHomeWalkLongDay)
#include "tst_home_walk_long_day.moc"
