/*
 * Rates a goal weight against the healthy range for a height and words the result. The height goes
 * through heightInMeters() to healthyRange(), whose range assess() compares with the weight; the
 * badge functions then turn the assessment into text. No state is kept, and the weight must be in
 * the unit the range was made for, since assess() cannot tell them apart.
 */
#include "GoalWeight.h"

namespace GoalWeight {

namespace {

constexpr double kPoundsPerKilogram = 2.20462;
constexpr double kDefaultHeight = 1.7;

} // namespace

double heightInMeters(const std::optional<OnboardingHeight>& height)
{
    if (!height) {
        return kDefaultHeight;
    }
    // Centimetres below 1 count as absent, so the feet are tried next.
    if (height->centimeters && *height->centimeters >= 1) {
        return double(*height->centimeters) / 100.0;
    }
    if (!height->feet) {
        return kDefaultHeight;
    }
    // 5 feet 6 inches is 66 inches, or 1.6764 m.
    return double(*height->feet * 12 + height->inches.value_or(0)) * 0.0254;
}

Range healthyRange(double heightMeters, const QString& unit)
{
    double minimum = 18.5 * heightMeters * heightMeters;
    double maximum = 24.9 * heightMeters * heightMeters;
    // Converting before truncating matters: 1.7 m gives 53.465 to 71.961 kg, so 53 to 71, and 117
    // to 158 in pounds; converting the truncated 53 would give 116.
    if (unit == QStringLiteral("imperial")) {
        minimum *= kPoundsPerKilogram;
        maximum *= kPoundsPerKilogram;
    }
    return Range{qint64(minimum), qint64(maximum)};
}

Assessment assess(qint64 weight, Range range)
{
    const double w = double(weight);
    // This comes first because a tiny height can truncate the minimum to 0, which would make a
    // weight of 0 healthy.
    if (weight <= 0) {
        return {Status::Extreme, Side::Below};
    }
    if (weight < range.minimum) {
        // For a minimum of 53 the line is 48.76: 49 is aggressive, 48 extreme.
        return {w < double(range.minimum) * 0.92 ? Status::Extreme : Status::Aggressive, Side::Below};
    }
    if (weight <= range.maximum) {
        return {Status::Healthy, Side::Within};
    }
    return {w > double(range.maximum) * 1.08 ? Status::Extreme : Status::Aggressive, Side::Above};
}

QString unitWord(const QString& unit)
{
    return unit == QStringLiteral("imperial") ? QStringLiteral("lb") : QStringLiteral("kg");
}

QString badgeTitle(Assessment assessment)
{
    const bool above = assessment.side == Side::Above;
    switch (assessment.status) {
    case Status::Healthy:
        return QStringLiteral("Healthy goal");
    case Status::Aggressive:
        return above ? QStringLiteral("Slightly above healthy range") : QStringLiteral("Slightly below healthy range");
    case Status::Extreme:
        return above ? QStringLiteral("Above healthy weight") : QStringLiteral("Below healthy weight");
    }
    return {};
}

QString badgeNote(Assessment assessment, Range range, const QString& unitWord)
{
    if (assessment.status == Status::Healthy) {
        return {};
    }
    if (assessment.side == Side::Above) {
        return QStringLiteral("For your height, a safe maximum is %1 %2.").arg(range.maximum).arg(unitWord);
    }
    return QStringLiteral("For your height, a safe minimum is %1 %2.").arg(range.minimum).arg(unitWord);
}

} // namespace GoalWeight
