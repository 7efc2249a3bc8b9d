#pragma once

#include "UserOnboarding.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// How a goal weight compares with the healthy range for a height (body-mass index 18.5 to 24.9), and the words
// the goal's badge uses for it. Weights are whole pounds under "imperial", whole kilograms under any other unit.
namespace GoalWeight {
Q_NAMESPACE
QML_ELEMENT

enum class Status
{
    Healthy,
    Aggressive,
    Extreme,
};
Q_ENUM_NS(Status)

// Which side of the healthy range a weight lies on.
enum class Side
{
    Below,
    Within,
    Above,
};
Q_ENUM_NS(Side)

struct Range
{
    qint64 minimum = 0;
    qint64 maximum = 0;
    bool operator==(const Range&) const = default;
};

struct Assessment
{
    Status status = Status::Healthy;
    Side side = Side::Within;
    bool operator==(const Assessment&) const = default;
};

// Centimetres when present and at least 1, else feet and inches (absent inches count as 0), else 1.7 m.
double heightInMeters(const std::optional<OnboardingHeight>& height);
// 18.5 h² and 24.9 h², times 2.20462 under "imperial", truncated toward zero.
Range healthyRange(double heightMeters, const QString& unit);
// Within the range (its limits included) is healthy; up to 8 % beyond a limit is aggressive, further is extreme.
// A weight of 0 or less is never a healthy goal: it counts as extreme, below the range.
Assessment assess(qint64 weight, Range range);

// "lb" under "imperial", "kg" otherwise.
QString unitWord(const QString& unit);
// The badge's title and its limit note (empty for a healthy goal); the side named is where the weight lies.
QString badgeTitle(Assessment assessment);
QString badgeNote(Assessment assessment, Range range, const QString& unitWord);

} // namespace GoalWeight
