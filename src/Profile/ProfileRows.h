#pragma once

#include "Icons.h"
#include "UserRecords.h"

#include <QList>
#include <QString>

#include <optional>

// One row of a Plan-tab card as the screen draws it: a label (already localised), the value text and its icon.
// The macro tiles also carry the goal's key and the goal the editor opens with.
struct ProfileRow
{
    QString label;
    QString value;
    Icons::Shape icon = Icons::Shape::WeightProfileIcon;
    QString key;  // the macro key ("calorie", "protein", "carbs", "fats"); empty on health-profile rows
    int goal = 0; // the goal handed to the macro editor; 0 on health-profile rows
};

namespace ProfileRows {

// The seven rows of the health profile card, in order: weight, activity, goal, goal weight, weekly pace, height and
// gender. Weights carry "kgs" in metric profiles and "lbs" otherwise, and the height is the metric profile's
// centimetres or the other profiles' feet and inches, by the one unit rule of UnitConversion::isMetric. Absent
// numbers read 0, absent texts the empty text.
QList<ProfileRow> healthProfile(const std::optional<UserInfo>& profile);

// The four macro tiles: calories, protein, carbs, fats. An absent goal (or profile) reads "0" and opens at 0.
QList<ProfileRow> macroGoals(const std::optional<UserInfo>& profile);

} // namespace ProfileRows
