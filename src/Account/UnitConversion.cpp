/*
 * Turns the height, weight and goals of a profile into the JSON fields of the unit system asked
 * for. fitnessFieldsIn() compares the profile's own system with the target, then either converts
 * through convertedFitnessFields() or passes the weights on as they are; both ways take the height
 * from convertedHeight(). Weights and goals that are absent or not above 0 are left out, so an
 * empty object means there is nothing to send. No state is kept between calls.
 */
#include "UnitConversion.h"

#include <cmath>

namespace UnitConversion {

qint64 roundToWhole(double value)
{
    return static_cast<qint64>(std::llround(value));
}

double roundToTenth(double value)
{
    return std::round(value * 10.0) / 10.0;
}

bool isMetric(const std::optional<QString>& unit)
{
    return unit && unit->compare(QLatin1String("metric"), Qt::CaseInsensitive) == 0;
}

bool isMetric(const std::optional<UserInfo>& profile)
{
    return profile && isMetric(profile->unit);
}

QString currentUnit(const std::optional<UserInfo>& profile)
{
    return isMetric(profile) ? QStringLiteral("metric") : QStringLiteral("imperial");
}

Height heightFromCentimeters(qint64 centimeters)
{
    // Rounding comes before the split so that inches stay below 12: 182 cm is 71.65 in, rounded to
    // 72, which gives 6 ft 0 in. Splitting first would leave 5 ft 11.65 in, which rounds to 5 ft
    // 12 in.
    const qint64 totalInches = roundToWhole(double(centimeters) / kCentimetersPerInch);
    return {totalInches / kInchesPerFoot, totalInches % kInchesPerFoot, centimeters};
}

Height heightFromFeetAndInches(qint64 feet, qint64 inches)
{
    // The sum is rounded once, not each part: 5 ft 11 in is 152.4 + 27.94 = 180.34, so 180 cm.
    return {feet, inches, roundToWhole(double(feet) * kCentimetersPerFoot + double(inches) * kCentimetersPerInch)};
}

double convertWeight(double value, bool towardsMetric)
{
    // The rounding makes a round trip inexact: 180 lb becomes 81.6 kg, and 81.6 kg becomes 179.9
    // lb. Repeated switches should therefore start from the original value.
    return roundToTenth(towardsMetric ? value / kPoundsPerKilogram : value * kPoundsPerKilogram);
}

nlohmann::json convertedHeight(const UserInfo& profile, bool towardsMetric)
{
    nlohmann::json height = nlohmann::json::object();
    if (towardsMetric) {
        // A profile kept in centimetres only has no feet and inches; sending 0, 0, 0 would wipe its height.
        if (!profile.height_feet && !profile.height_inches) {
            return height;
        }
        // One missing part counts as 0, so 6 ft without inches gives 183 cm.
        const Height converted =
            heightFromFeetAndInches(profile.height_feet.value_or(0), profile.height_inches.value_or(0));
        // Catches feet and inches that are present but both 0.
        if (converted.centimeters <= 0) {
            return height;
        }
        height["feet"] = converted.feet;
        height["inches"] = converted.inches;
        height["centimeters"] = converted.centimeters;
        return height;
    }
    const qint64 centimeters = profile.height_centimeters.value_or(0);
    if (centimeters <= 0) {
        return height;
    }
    const Height converted = heightFromCentimeters(centimeters);
    height["feet"] = converted.feet;
    height["inches"] = converted.inches;
    height["centimeters"] = converted.centimeters;
    return height;
}

nlohmann::json convertedFitnessFields(const UserInfo& profile, bool towardsMetric)
{
    nlohmann::json fields = convertedHeight(profile, towardsMetric);
    if (profile.goal_weight && *profile.goal_weight > 0) {
        fields["goal_weight"] = convertWeight(*profile.goal_weight, towardsMetric);
    }
    if (profile.weight_change_per_week && *profile.weight_change_per_week > 0) {
        fields["weight_change_per_week"] = convertWeight(*profile.weight_change_per_week, towardsMetric);
    }
    return fields;
}

nlohmann::json fitnessFieldsIn(const UserInfo& profile, const QString& target)
{
    const bool keptInMetric = currentUnit(profile) == QStringLiteral("metric");
    // The target is matched exactly, in lower case; any other text counts as imperial.
    if (keptInMetric != (target == QStringLiteral("metric"))) {
        return convertedFitnessFields(profile, !keptInMetric);
    }
    // The height of the system the profile is kept in stays as it is; only the other system's is worked out.
    nlohmann::json fields = convertedHeight(profile, !keptInMetric);
    // Already in the target unit, so the value goes out without rounding.
    if (profile.goal_weight && *profile.goal_weight > 0) {
        fields["goal_weight"] = *profile.goal_weight;
    }
    if (profile.weight_change_per_week && *profile.weight_change_per_week > 0) {
        fields["weight_change_per_week"] = *profile.weight_change_per_week;
    }
    return fields;
}

nlohmann::json planGoals(const UserInfo& profile)
{
    nlohmann::json goals = nlohmann::json::object();
    const auto add = [&goals](const char* key, const std::optional<qint64>& value) {
        if (value && *value > 0) {
            goals[key] = *value;
        }
    };
    add("calorie_goal", profile.calorie_goal);
    add("protein_goal", profile.protein_goal);
    add("carbs_goal", profile.carbs_goal);
    add("fats_goal", profile.fats_goal);
    return goals;
}

} // namespace UnitConversion
