/*
 * Works out what the food editor shows as servings change. The stored food is first reduced to
 * per-serving values, and each step then multiplies those by the new servings instead of scaling
 * the values on screen, so rounding does not build up from step to step. The functions hold no
 * state: each returns a new value and leaves its arguments alone.
 */
#include "ServingMath.h"

#include "Formatting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ServingMath {

Values valuesOf(const FoodLog& food)
{
    return Values{food.servings, food.calories, food.protein, food.fats, food.carbohydrates};
}

PerServing perServing(const FoodLog& food)
{
    const double servings = food.servings.value_or(1.0);
    // The fallback to 1 keeps the division defined. 300 calories stored for 1.5 servings give 200
    // per serving; stored for 0 servings they stay 300.
    const double k = servings > 0.0 ? servings : 1.0;
    return PerServing{double(food.calories.value_or(0)) / k, food.protein.value_or(0.0) / k,
                      food.carbohydrates.value_or(0.0) / k, food.fats.value_or(0.0) / k};
}

qint64 wholeCalories(double value)
{
    const double rounded = std::round(value);
    // NaN has to be caught before the clamp, which would let it through to an undefined integer
    // conversion. Infinities are held at the 32-bit limits.
    if (std::isnan(rounded)) {
        return 0;
    }
    return qint64(
        std::clamp(rounded, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max())));
}

namespace {

double tenth(double servings, double perServing)
{
    // 1.5 servings of 2.25 g make 3.375, times 10 is 33.75, rounded 34, so 3.4.
    return std::round(servings * perServing * 10.0) / 10.0;
}

} // namespace

Values recalculate(const Values& values, const PerServing& one)
{
    if (!values.servings) {
        return values;
    }
    const double s = *values.servings;
    Values next = values;
    next.calories = wholeCalories(s * one.calories);
    next.protein = tenth(s, one.protein);
    next.fats = tenth(s, one.fats);
    next.carbs = tenth(s, one.carbs);
    return next;
}

Values step(const Values& values, double delta, const PerServing& one)
{
    if (!values.servings) {
        return values;
    }
    Values next = values;
    // A step down from 0.33 would give -0.17 and stops at 0, where every recomputed value is 0
    // too.
    next.servings = std::max(0.0, *values.servings + delta);
    return recalculate(next, one);
}

bool offersMinus(std::optional<double> servings)
{
    return servings && *servings > 0.25;
}

ServingsDisplay servingsDisplay(std::optional<double> servings)
{
    if (servings) {
        // Exact comparison: the stored decimal 0.33 matches below, while a computed 1.0 / 3 does
        // not and shows as text.
        if (*servings == 0.25) {
            return {4, {}};
        }
        if (*servings == 0.33) {
            return {3, {}};
        }
        if (*servings == 0.5) {
            return {2, {}};
        }
        // Infinity equals its own truncation, hence the finite check. 2.0 shows as "2", while 1.5
        // falls through to one decimal.
        if (std::isfinite(*servings) && *servings == std::trunc(*servings)) {
            return {0, QString::number(*servings, 'f', 0)};
        }
    }
    return {0, Formatting::printfFixed(servings.value_or(0.0), 1)};
}

bool differs(const Values& values, const FoodLog& food)
{
    return values != valuesOf(food);
}

int pickerStart(std::optional<double> value)
{
    const double rounded = std::round(value.value_or(0.0));
    if (std::isnan(rounded)) {
        return 0;
    }
    return int(std::clamp(rounded, 0.0, double(std::numeric_limits<int>::max())));
}

} // namespace ServingMath
