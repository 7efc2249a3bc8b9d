/*
 * Turns an optional profile into the display rows of two cards: the health profile and the macro
 * goals. Both builders first replace a missing profile with an empty UserInfo, so one path serves
 * both cases and the number of rows stays the same. Small local lambdas then fill in each
 * ProfileRow, translating its label on the way. Nothing is kept between calls, so a changed
 * profile needs a new call.
 */
#include "ProfileRows.h"

#include "Formatting.h"
#include "UnitConversion.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace ProfileRows {

namespace {

// Looks the text up in the "ProfileRows" context, the same one the QT_TRANSLATE_NOOP labels below
// name; if the two differed, those labels would stay untranslated.
QString tr(const char* text)
{
    return QCoreApplication::translate("ProfileRows", text);
}

// "%.1f": one decimal, with a point whatever the locale.
QString oneDecimal(std::optional<double> value)
{
    return Formatting::printfFixed(value.value_or(0.0), 1);
}

// The metric flag alone picks the field read: 180 centimetres gives "180 cm", while 5 feet and 11
// inches give 5' 11". There is no conversion between them, so a metric profile without centimetres
// reads "0 cm" even if feet are stored.
QString heightText(const UserInfo& info, bool metric)
{
    if (metric) {
        return QString::number(info.height_centimeters.value_or(0)) + QStringLiteral(" cm");
    }
    return QString::number(info.height_feet.value_or(0)) + QStringLiteral("' ") +
           QString::number(info.height_inches.value_or(0)) + QLatin1Char('"');
}

// Narrows the 64-bit goal by clamping, since a plain cast could wrap to an unrelated number:
// 3000000000 becomes 2147483647.
int goalValue(const std::optional<qint64>& goal)
{
    return int(std::clamp<qint64>(goal.value_or(0), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QList<ProfileRow> healthProfile(const std::optional<UserInfo>& profile)
{
    const UserInfo info = profile.value_or(UserInfo{});
    // Decides both the weight suffix and the height format, so the rows of one card can't mix unit
    // systems. The numbers are shown as stored.
    const bool metric = UnitConversion::isMetric(profile);
    const QString unitWord = metric ? QStringLiteral(" kgs") : QStringLiteral(" lbs");
    const auto row = [](const char* label, QString value, Icons::Shape icon) {
        return ProfileRow{tr(label), std::move(value), icon, QString(), 0};
    };
    return {
        row(QT_TRANSLATE_NOOP("ProfileRows", "Weight"), oneDecimal(info.weight) + unitWord,
            Icons::Shape::WeightProfileIcon),
        row(QT_TRANSLATE_NOOP("ProfileRows", "Activity"),
            tr("%1 Days a Week").arg(info.fitness_level.value_or(QString())), Icons::Shape::ActivityProfileIcon),
        row(QT_TRANSLATE_NOOP("ProfileRows", "Goal"), info.goal ? Formatting::goalDisplayName(*info.goal) : QString(),
            Icons::Shape::GoalProfileIcon),
        row(QT_TRANSLATE_NOOP("ProfileRows", "Goal Weight"), oneDecimal(info.goal_weight) + unitWord,
            Icons::Shape::GoalWeightProfileIcon),
        row(QT_TRANSLATE_NOOP("ProfileRows", "Weight Change Per Week"),
            oneDecimal(info.weight_change_per_week) + unitWord, Icons::Shape::WeightChangePerWeekIcon),
        row(QT_TRANSLATE_NOOP("ProfileRows", "Height"), heightText(info, metric), Icons::Shape::HeightProfileIcon),
        row(QT_TRANSLATE_NOOP("ProfileRows", "Gender"), info.sex ? Formatting::genderDisplayName(*info.sex) : QString(),
            Icons::Shape::GenderIcon),
    };
}

QList<ProfileRow> macroGoals(const std::optional<UserInfo>& profile)
{
    const UserInfo info = profile.value_or(UserInfo{});
    const auto tile = [](const char* label, const std::optional<qint64>& goal, Icons::Shape icon, const char* key) {
        // The text is made from the full 64-bit goal and the editor's number from the clamped one,
        // so they differ only for goals outside the int range.
        return ProfileRow{tr(label), QString::number(goal.value_or(0)), icon, QString::fromLatin1(key),
                          goalValue(goal)};
    };
    return {
        tile(QT_TRANSLATE_NOOP("ProfileRows", "Calories"), info.calorie_goal, Icons::Shape::ScaleIcon, "calorie"),
        tile(QT_TRANSLATE_NOOP("ProfileRows", "Protein"), info.protein_goal, Icons::Shape::ChickenIcon, "protein"),
        tile(QT_TRANSLATE_NOOP("ProfileRows", "Carbs"), info.carbs_goal, Icons::Shape::BreadIcon, "carbs"),
        tile(QT_TRANSLATE_NOOP("ProfileRows", "Fats"), info.fats_goal, Icons::Shape::FatsIcon, "fats"),
    };
}

} // namespace ProfileRows
