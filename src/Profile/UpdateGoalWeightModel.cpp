/*
 * Turns stored weights into ruler positions, and the ruler's position into a sentence and the goal
 * to send. takeStartValues() sets all three positions; the verb and amount are then worked out on
 * each read from the start and current ones.
 */
#include "UpdateGoalWeightModel.h"

#include "NewWeightPickerState.h"
#include "UnitConversion.h"

#include <algorithm>
#include <cmath>

UpdateGoalWeightModel::UpdateGoalWeightModel(QObject* parent) : HealthEditorModel(parent)
{
    // changeAmount() depends on both the profile's unit and the position, so either signal has to
    // refresh it.
    connect(this, &HealthEditorModel::profileChanged, this, &UpdateGoalWeightModel::textsChanged);
    connect(this, &UpdateGoalWeightModel::currentPositionChanged, this, &UpdateGoalWeightModel::textsChanged);
}

int UpdateGoalWeightModel::rulerPosition(std::optional<double> weight)
{
    // The finite test must precede the clamp, which would pass a NaN through to the integer cast.
    // A weight of 172.8 within the ruler becomes 172.
    const double value = weight && std::isfinite(*weight) ? *weight : kDefaultWeight;
    const double inside = std::clamp(value, double(NewWeightPickerState::kFrom), double(NewWeightPickerState::kTo));
    return int(std::trunc(inside));
}

void UpdateGoalWeightModel::takeStartValues()
{
    const std::optional<UserInfo>& info = profile();
    m_startingPosition = rulerPosition(info ? info->weight : std::nullopt);
    m_goalPosition = rulerPosition(info ? info->goal_weight : std::nullopt);
    // The value starts at the current weight, not the goal. The goal shows only in initialOffset:
    // -15 for a weight of 180 and a goal of 165.
    m_currentPosition = m_startingPosition;
    Q_EMIT startChanged();
    Q_EMIT currentPositionChanged();
}

void UpdateGoalWeightModel::setCurrentPosition(int position)
{
    if (position == m_currentPosition) {
        return;
    }
    m_currentPosition = position;
    Q_EMIT currentPositionChanged();
    impact(HapticImpact::Light);
}

QString UpdateGoalWeightModel::unitLabel() const
{
    const std::optional<UserInfo>& info = profile();
    return info && UnitConversion::isMetric(info->unit) ? QStringLiteral("kg") : QStringLiteral("lb");
}

QString UpdateGoalWeightModel::changeVerb() const
{
    if (m_currentPosition == m_startingPosition) {
        return QStringLiteral("You will maintain");
    }
    return m_currentPosition > m_startingPosition ? QStringLiteral("You will gain") : QStringLiteral("You will lose");
}

QString UpdateGoalWeightModel::changeAmount() const
{
    if (m_currentPosition == m_startingPosition) {
        return QStringLiteral(" ");
    }
    // The sign is left to changeVerb(): going from 180 to 168 gives "12lb" here and "You will
    // lose" there.
    return QString::number(std::abs(m_currentPosition - m_startingPosition)) + unitLabel();
}

void UpdateGoalWeightModel::save()
{
    Q_EMIT closeRequested();
    if (userInfo()) {
        userInfo()->updateGoalWeight(m_currentPosition);
    }
    impact(HapticImpact::Light);
}
