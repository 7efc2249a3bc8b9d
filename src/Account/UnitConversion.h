#pragma once

#include "UserRecords.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// The arithmetic of switching a profile between imperial and metric units: which values are converted, how they
// are rounded and which of them are sent. Pure functions; the requests live in UserInfoViewModel.
namespace UnitConversion {

inline constexpr double kPoundsPerKilogram = 2.20462;
inline constexpr double kCentimetersPerFoot = 30.48;
inline constexpr double kCentimetersPerInch = 2.54;
inline constexpr int kInchesPerFoot = 12;

// Nearest whole number, halves away from zero.
qint64 roundToWhole(double value);
// Nearest tenth, halves away from zero.
double roundToTenth(double value);

// The one rule for which unit system a profile is in, for every screen and for the unit switch: metric when the
// unit text is "metric" in any letter case, imperial for any other text, for an absent unit and for no profile.
bool isMetric(const std::optional<QString>& unit);
bool isMetric(const std::optional<UserInfo>& profile);

// "metric" or "imperial", by isMetric().
QString currentUnit(const std::optional<UserInfo>& profile);

// One height in both systems, each figure a whole number, all three describing the same height.
struct Height
{
    qint64 feet = 0;
    qint64 inches = 0;
    qint64 centimeters = 0;
    bool operator==(const Height&) const = default;
};
// From whole centimetres: total inches = round(centimetres / 2.54), split into feet and inches.
Height heightFromCentimeters(qint64 centimeters);
// From feet and inches: centimetres = round(feet x 30.48 + inches x 2.54); feet and inches as given.
Height heightFromFeetAndInches(qint64 feet, qint64 inches);

// A weight (or goal weight, or weekly pace) in the other system, to one decimal.
double convertWeight(double value, bool towardsMetric);

// The height keys ("feet", "inches", "centimeters") in the target system, or an empty object when the profile has
// no height in the system it comes from. Towards metric the centimetres come from feet and inches; towards
// imperial feet and inches come from the centimetres, which are sent unchanged.
nlohmann::json convertedHeight(const UserInfo& profile, bool towardsMetric);

// The fields of the converted fitness profile: the height keys when there is a height to convert, "goal_weight"
// and "weight_change_per_week" when present and above 0. "user_uuid" is not included.
nlohmann::json convertedFitnessFields(const UserInfo& profile, bool towardsMetric);

// The fitness fields of a profile expressed in the target unit: converted when the profile is kept in the other
// unit, its own values (with the height completed in both systems) when it is already kept in the target unit.
nlohmann::json fitnessFieldsIn(const UserInfo& profile, const QString& target);

// Each daily goal of the profile that is present and above 0, under its backend key.
nlohmann::json planGoals(const UserInfo& profile);

} // namespace UnitConversion
