/*
 * Adds up the totals the meals already carry and measures them against a goal, without keeping
 * state.
 */
#include "DayNutrition.h"

#include "Formatting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace DayNutrition {

MacroTotals macroTotals(const QList<Meal>& meals)
{
    MacroTotals totals;
    for (const Meal& meal : meals) {
        totals.protein += meal.totalProtein;
        totals.carbs += meal.totalCarbs;
        totals.fats += meal.totalFats;
    }
    return totals;
}

qint64 caloriesLeft(std::optional<qint64> calorieGoal, const QList<Meal>& meals)
{
    qint64 consumed = 0;
    for (const Meal& meal : meals) {
        consumed += meal.totalCalories;
    }
    return calorieGoal.value_or(0) - consumed;
}

MacroProgress macroProgress(qint64 gramsGoal, double totalGrams)
{
    MacroProgress progress;
    const double remaining = double(gramsGoal) - totalGrams;
    // Reaching the goal exactly is not over: 100 of 100 shows 0 left and a full bar, while 130
    // shows 30 over.
    progress.over = remaining < 0;
    progress.status = progress.over ? QStringLiteral("Over") : QStringLiteral("Left");
    progress.amountText = Formatting::formatNumber(std::abs(remaining)) + QLatin1Char('g');
    // Avoids dividing by zero: goal 0 with nothing eaten gives 0 / 1, an empty bar.
    const double goal = gramsGoal < 1 ? 1.0 : double(gramsGoal);
    progress.fill = progress.over ? 1.0 : std::clamp(totalGrams / goal, 0.0, 1.0);
    return progress;
}

} // namespace DayNutrition
