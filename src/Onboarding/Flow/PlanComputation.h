#pragma once

#include "UserOnboarding.h"

#include <QDate>
#include <QString>

#include <optional>

// The daily plan from the onboarding answers: Mifflin-St Jeor resting energy, an activity factor, the weekly-pace
// adjustment, a calorie floor and the protein, fat and carbohydrate split, plus the weeks to the goal and the age
// from the birth date. Pure functions; the arithmetic lives in the .cpp, which is built without fused
// multiply-add so that every truncated result is the same on every machine.
namespace PlanComputation {

inline constexpr double kCentimetersPerFoot = 30.48;
inline constexpr double kCentimetersPerInch = 2.54;
inline constexpr double kPoundsPerKilogram = 2.205;
inline constexpr double kKcalPerPound = 3500.0;
inline constexpr int kWeekCap = 12;
inline constexpr qint64 kMaleCalorieFloor = 1500;
inline constexpr qint64 kCalorieFloor = 1100; // every gender but "male", including "other" and unknown values

// Stand-ins for answers the record lacks; they feed the computation only and are never written back.
inline constexpr QLatin1StringView kDefaultGender{"female"};
inline constexpr QLatin1StringView kDefaultActivityLevel{"0-2"};
inline constexpr qint64 kDefaultFeet = 5;
inline constexpr qint64 kDefaultInches = 7;
inline constexpr qint64 kDefaultWeight = 120;
inline constexpr QLatin1StringView kDefaultBornDate{"January 1, 2000"};
inline constexpr QLatin1StringView kDefaultGoal{"Maintain"};
inline constexpr qint64 kDefaultGoalWeight = 70;
inline constexpr double kDefaultWeeklyPace = 0.5;
inline constexpr qint64 kInvalidBirthDateAge = 25;

struct Macros
{
    qint64 protein = 0;
    qint64 fats = 0;
    qint64 carbs = 0;
    bool operator==(const Macros&) const = default;
};

// Grams of protein, fat and carbohydrate for `calories`. Protein is 1.0 g per pound for "3-5" and "6+" and 0.4
// otherwise (a metric weight is turned into whole pounds first), capped at what the calories can pay for so that
// fats and carbohydrates never go negative; 30 % of the rest goes to fat at 9 kcal/g, the remainder to
// carbohydrate at 4 kcal/g, with truncating integer divisions.
Macros calculateMacros(qint64 calories, qint64 weight, const QString& activityLevel, const QString& unit);

// The plan for the record's answers (absent ones replaced by the defaults above) and the person's age in years.
Plan computePlan(const UserOnboarding& record, qint64 age);

// "March 14, 1990" or "March 4, 1990": an English month name, a day of one or two digits, a comma and a four-digit
// year, naming a real calendar day. Anything else gives nothing.
std::optional<QDate> parseBornDate(const QString& text);

// Whole years completed from `born` to `today` (a birthday on February 29 counts from March 1 in other years).
qint64 yearsBetween(QDate born, QDate today);

} // namespace PlanComputation
