/*
 * Reads the weight, goal, unit and height from the record once, then derives the texts, badge and
 * "Next" state from the ruler's position. next() writes a goal worked out from that position,
 * replacing the one chosen earlier.
 */
#include "NewWeightStepModel.h"

NewWeightStepModel::NewWeightStepModel(StepContext context, double progress, QObject* parent)
    : StepModel(std::move(context), progress, parent)
{
    const UserOnboarding answers = record();
    m_start = int(answers.weight.value_or(kDefaultWeight));
    // This is a distance, not a position: 150 with a "Lose" goal gives -7, an opening at 143.
    m_initialOffset = answers.goal == QStringLiteral("Gain") ? kOpeningDistance : -kOpeningDistance;
    m_unit = answers.unit;
    m_range = GoalWeight::healthyRange(GoalWeight::heightInMeters(answers.height), m_unit);
}

void NewWeightStepModel::setCurrentPosition(int position)
{
    // Without this check, a repeated position would play another haptic.
    if (position == m_position) {
        return;
    }
    m_position = position;
    impact(HapticImpact::Light);
    Q_EMIT currentPositionChanged();
}

QString NewWeightStepModel::differenceLead() const
{
    if (m_position == m_start) {
        return QStringLiteral("You will maintain");
    }
    return m_position > m_start ? QStringLiteral("You will gain") : QStringLiteral("You will lose");
}

QString NewWeightStepModel::differenceAmount() const
{
    if (m_position == m_start) {
        return {};
    }
    return QStringLiteral("%1 %2").arg(qAbs(m_position - m_start)).arg(unitWord());
}

bool NewWeightStepModel::next()
{
    if (!isCurrent() || !nextEnabled()) {
        return false;
    }
    impact(HapticImpact::Medium);
    const int weight = m_position;
    const bool same = weight == m_start;
    // From a start of 150, a position of 143 writes "Lose" and 143 and moves one page.
    const QString goal =
        same ? QStringLiteral("Maintain") : (weight > m_start ? QStringLiteral("Gain") : QStringLiteral("Lose"));
    edit([&goal, weight](UserOnboarding& answers) {
        answers.goal = goal;
        answers.goalWeight = weight;
    });
    // Keeping the weight skips the weekly pace.
    return advance(same ? 2 : 1, 250);
}
