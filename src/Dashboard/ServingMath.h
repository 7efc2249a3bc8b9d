#pragma once

#include "FoodLogRecords.h"

#include <QString>

#include <optional>

// The food editor's arithmetic: the five values being edited, the value of one serving, the half-serving steps with
// their rounding, the servings display and the change check against the stored food.
namespace ServingMath {

// The values being edited; absent where the stored food has none.
struct Values
{
    std::optional<double> servings;
    std::optional<qint64> calories;
    std::optional<double> protein;
    std::optional<double> fats;
    std::optional<double> carbs;

    bool operator==(const Values&) const = default;
};

// The value of one serving.
struct PerServing
{
    double calories = 0.0;
    double protein = 0.0;
    double carbs = 0.0;
    double fats = 0.0;
};

// One step of the servings: half a serving.
constexpr double kStep = 0.5;

Values valuesOf(const FoodLog& food);

// The stored values divided by the stored servings; servings of 0, less or absent count as one serving.
PerServing perServing(const FoodLog& food);

// Servings moved by `delta` (never below 0), then every value recomputed from them. Absent servings stay as they are.
Values step(const Values& values, double delta, const PerServing& one);

// The values for the servings held: calories rounded to a whole number, the macros to one decimal (halves away from
// zero, the product formed as servings times the per-serving value, then times 10).
Values recalculate(const Values& values, const PerServing& one);

// A calorie count as a whole number: rounded, halves away from zero, held within the 32-bit range; 0 for a value
// that is not a number.
qint64 wholeCalories(double value);

// Whether the minus step is offered: only above a quarter serving.
bool offersMinus(std::optional<double> servings);

// What the servings display shows: a fraction glyph 1/denominator for exactly 0.25, 0.33 and 0.5 (denominator 4,
// 3, 2), else text: a whole number without decimals, anything else (absent as 0) with one decimal.
struct ServingsDisplay
{
    int denominator = 0; // 0: no glyph, show `text`
    QString text;
};
ServingsDisplay servingsDisplay(std::optional<double> servings);

// Whether any edited value differs from the stored food: absent equals absent, present values compare exactly.
bool differs(const Values& values, const FoodLog& food);

// Where a picker wheel opens for a value: the value rounded to a whole number (halves away from zero), absent as 0.
int pickerStart(std::optional<double> value);

} // namespace ServingMath
