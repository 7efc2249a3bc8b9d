/*
 * Works out calorie, macro and streak figures from a profile and a list of meals. totals() is the
 * single source: the number, label and ring getters call it on each read, so there is no cached
 * state to keep in step. The setters tie the `changed` signal to the current view models, and that
 * signal is what makes bindings read again.
 */
#include "WidgetPreviewModel.h"

#include "FoodLogsViewModel.h"
#include "Formatting.h"
#include "UserInfoViewModel.h"

#include <QtMath>

#include <cmath>

WidgetPreviewModel::WidgetPreviewModel(QObject* parent) : QObject(parent) {}

void WidgetPreviewModel::setUserInfo(UserInfoViewModel* userInfo)
{
    if (m_userInfo == userInfo) {
        return;
    }
    // Without this the previous view model would go on triggering refreshes. Disconnecting an
    // empty or already closed connection does nothing.
    disconnect(m_userInfoConnection);
    m_userInfo = userInfo;
    if (userInfo) {
        m_userInfoConnection =
            connect(userInfo, &UserInfoViewModel::userInfoChanged, this, &WidgetPreviewModel::changed);
    }
    Q_EMIT sourcesChanged();
    Q_EMIT changed();
}

void WidgetPreviewModel::setFoodLogs(FoodLogsViewModel* foodLogs)
{
    if (m_foodLogs == foodLogs) {
        return;
    }
    disconnect(m_mealsConnection);
    m_foodLogs = foodLogs;
    if (foodLogs) {
        m_mealsConnection = connect(foodLogs, &FoodLogsViewModel::mealsChanged, this, &WidgetPreviewModel::changed);
    }
    Q_EMIT sourcesChanged();
    Q_EMIT changed();
}

WidgetPreviewModel::Totals WidgetPreviewModel::totals() const
{
    Totals totals;
    double proteinGoal = 0.0;
    double carbsGoal = 0.0;
    double fatsGoal = 0.0;
    if (m_userInfo && m_userInfo->userInfo()) {
        const UserInfo& info = *m_userInfo->userInfo();
        totals.calorieGoal = info.calorie_goal.value_or(0);
        proteinGoal = static_cast<double>(info.protein_goal.value_or(0));
        carbsGoal = static_cast<double>(info.carbs_goal.value_or(0));
        fatsGoal = static_cast<double>(info.fats_goal.value_or(0));
        totals.streak = info.streak.value_or(0);
    }
    double protein = 0.0;
    double carbs = 0.0;
    double fats = 0.0;
    if (m_foodLogs) {
        // Placeholders of meals still being analysed carry zero totals, so they count as nothing.
        for (const Meal& meal : m_foodLogs->meals()) {
            totals.caloriesEaten += meal.totalCalories;
            protein += meal.totalProtein;
            carbs += meal.totalCarbs;
            fats += meal.totalFats;
        }
    }
    // A negative remainder means the goal is exceeded: a goal of 150 with 170 eaten leaves -20.
    // macroAmount() drops the sign and macroLabel() turns it into "Over".
    totals.proteinLeft = proteinGoal - protein;
    totals.carbsLeft = carbsGoal - carbs;
    totals.fatsLeft = fatsGoal - fats;
    return totals;
}

QString WidgetPreviewModel::caloriesNumber() const
{
    const Totals t = totals();
    // Only the distance from the goal is shown: 2000 against 2300 eaten gives "300", and
    // caloriesLabel() says "Calories Over". Meeting the goal exactly gives "0" with "Calories
    // Left".
    return QString::number(std::llabs(t.calorieGoal - t.caloriesEaten));
}

QString WidgetPreviewModel::caloriesLabel() const
{
    const Totals t = totals();
    return t.calorieGoal - t.caloriesEaten < 0 ? tr("Calories Over") : tr("Calories Left");
}

double WidgetPreviewModel::ringFraction(qint64 goal, qint64 eaten)
{
    // A goal of zero is settled here because the division below would give infinity or NaN.
    if (goal == 0) {
        return eaten == 0 ? 0.0 : 1.0;
    }
    const double fraction = static_cast<double>(eaten) / static_cast<double>(goal);
    return std::min(fraction, 1.0);
}

QPointF WidgetPreviewModel::knobCenter(double fraction, double width, double height, double lineWidth)
{
    // Half the line width is taken off so that the knob sits on the middle of the stroke: width
    // 100 and line width 10 give a radius of 45.
    const double radius = width / 2.0 - lineWidth / 2.0;
    // Angle 0 points right and y grows downward, hence the quarter turn back. In a 100 x 100 frame
    // with line width 10, a fraction of 0.25 gives 0 degrees and the point (95, 50).
    const double angle = qDegreesToRadians(fraction * 360.0 - 90.0);
    return {width / 2.0 + radius * std::cos(angle), height / 2.0 + radius * std::sin(angle)};
}

QString WidgetPreviewModel::macroAmount(double left)
{
    return Formatting::formatNumber(std::abs(left)) + QLatin1Char('g');
}

QString WidgetPreviewModel::macroLabel(double left, Macro macro)
{
    const bool over = left < 0;
    switch (macro) {
    case Macro::Protein:
        return over ? tr("Protein Over") : tr("Protein Left");
    case Macro::Carbs:
        return over ? tr("Carbs Over") : tr("Carbs Left");
    case Macro::Fats:
        return over ? tr("Fats Over") : tr("Fats Left");
    }
    return {};
}
