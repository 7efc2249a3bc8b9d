#pragma once

// What the walks through a long day on the Home tab share: Ann's day of forty meals on the fake backend, the root
// window with Ann signed in and the first meal's card shown, and what a meal card shows read back from the screen.
// Only the cards near the screen exist, so each journey reads the cards a person sees there.

#include "FoodLogsViewModel.h"
#include "HomeWalk.h"
#include "QuickDriver.h"
#include "RootNavigation.h"
#include "SignedInShell.h"
#include "WaitCeiling.h"

#include <QDateTime>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimeZone>

#include <string>
#include <vector>

namespace LongDayWalk {

using namespace HomeWalk;
using namespace Qt::StringLiterals;

inline constexpr int kMeals = 40;

// Meal n (1 to 40) of the long day: logged at 05:00 UTC and every 25 minutes after, one food, and every third meal a
// cup of green tea as its second food. Whole macros, so the cards show whole numbers.
inline FakeMeal longDayMeal(int n)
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
        if (!window ||
            !QTest::qWaitFor([&] { return QuickDriver::find(*window, u"mealCard0"_s) != nullptr; }, WaitCeiling::kMs)) {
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

inline QString textIn(QQuickItem* root, const QString& name)
{
    QQuickItem* item = root ? QuickDriver::findVisible(root, name) : nullptr;
    return item ? item->property("text").toString() : u"<no %1>"_s.arg(name);
}

inline CardTexts cardTexts(QQuickItem* card)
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

inline QQuickItem* titleOf(QQuickItem* card)
{
    return card ? QuickDriver::findVisible(card, u"mealTitle"_s) : nullptr;
}

// QTest's text of a card when a comparison fails.
inline char* toString(const CardTexts& texts)
{
    return QTest::toString(u"%1 · %2 · totals %3 · foods %4"_s.arg(texts.title, texts.time, texts.totals.join(u'/'),
                                                                   texts.foods.join(u'/')));
}

// What the card of the day's meal n shows in row `row`: the seeded foods summed up.
inline CardTexts expectedCard(int n, int row, const QString& time)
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

inline QQuickItem* card(QQuickWindow& window, int row)
{
    return QuickDriver::find(window, u"mealCard%1"_s.arg(row));
}

} // namespace LongDayWalk
