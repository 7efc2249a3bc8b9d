/*
 * Builds its three texts once, in the constructor, from the recorded goal, weights and unit;
 * next() only moves on.
 */
#include "RealisticGoalModel.h"

RealisticGoalModel::RealisticGoalModel(StepContext context, double progress, QObject* parent)
    : StepModel(std::move(context), progress, parent)
{
    const UserOnboarding answers = record();
    const bool losing = answers.goal == QStringLiteral("Lose");
    const qint64 weight = answers.weight.value_or(0);
    const qint64 goalWeight = answers.goalWeight.value_or(0);
    m_heading = losing ? QStringLiteral("Losing") : QStringLiteral("Gaining");
    // Subtracting in the heading's direction keeps the expected amount positive: losing from 150
    // to 143 and gaining from 143 to 150 both show 7.
    m_amount = QString::number(losing ? weight - goalWeight : goalWeight - weight);
    m_unitWord = answers.unit == QStringLiteral("imperial") ? QStringLiteral("lbs") : QStringLiteral("kgs");
}

bool RealisticGoalModel::next()
{
    if (!isCurrent()) {
        return false;
    }
    impact(HapticImpact::Medium);
    return advance(1, 200);
}
