#pragma once

#include "FoodLogRecords.h"

#include <QList>
#include <QString>

#include <optional>

// The sums and progress the dashboard's cards show for one day's meals against the person's goals.
namespace DayNutrition {

// The day's macro totals in grams; a loading placeholder carries zero totals and adds nothing.
struct MacroTotals
{
    double protein = 0.0;
    double carbs = 0.0;
    double fats = 0.0;
};

MacroTotals macroTotals(const QList<Meal>& meals);

// The calorie goal (0 when absent) minus the calories of every meal; negative once the goal is passed.
qint64 caloriesLeft(std::optional<qint64> calorieGoal, const QList<Meal>& meals);

// One macro card: grams left (or over) against the goal and how full its bar is.
struct MacroProgress
{
    QString amountText; // the absolute grams left or over, as a nutrition number, followed by "g"
    QString status;     // "Left" or "Over"
    double fill = 0.0;  // 0 to 1; 1 when over
    bool over = false;
};

// gramsGoal below 1 counts as 1 for the bar.
MacroProgress macroProgress(qint64 gramsGoal, double totalGrams);

} // namespace DayNutrition
