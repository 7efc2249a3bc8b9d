/*
 * Keeps a weekly pace in the unit on display and turns it into the answers' unit only when saving.
 * A drag goes through a clamped offset to a pace, while the unit switch rescales the pace and
 * leaves the offset alone. The goal and the answers' unit are read once, on construction, so later
 * edits to the answers don't reach this page.
 */
#include "WeeklyRateStepModel.h"

#include "WeeklyRate.h"

WeeklyRateStepModel::WeeklyRateStepModel(StepContext context, double progress, QObject* parent)
    : StepModel(std::move(context), progress, parent)
{
    const UserOnboarding answers = record();
    m_goal = answers.goal.value_or(QString());
    m_recordMetric = answers.unit == QStringLiteral("metric");
    if (m_recordMetric) {
        // The pace starts as 1.5 in pounds; going through the setter halves it to 0.75 for
        // kilograms.
        setMetric(true);
    }
}

QString WeeklyRateStepModel::title() const
{
    return m_goal.toLower() == QStringLiteral("lose")
               ? QStringLiteral("How much weight would you like to lose each week?")
               : QStringLiteral("How much weight would you like to gain each week?");
}

QString WeeklyRateStepModel::changeWord() const
{
    return m_goal == QStringLiteral("Gain") ? QStringLiteral("Weight Gained Per") : QStringLiteral("Weight Lost Per");
}

void WeeklyRateStepModel::setMetric(bool metric)
{
    if (metric == m_metric) {
        return;
    }
    m_metric = metric;
    m_pace *= metric ? 0.5 : 2.0;
    Q_EMIT paceChanged();
}

QString WeeklyRateStepModel::rateLabel() const
{
    return WeeklyRate::label(m_pace, m_metric);
}

double WeeklyRateStepModel::paceInRecordUnit() const
{
    return WeeklyRate::convert(m_pace, m_metric, m_recordMetric);
}

void WeeklyRateStepModel::updateRate(double translation)
{
    const double offset = WeeklyRate::clampOffset(translation);
    // Offset and pace are compared separately, so a drag that moves the knob without changing the
    // pace gives no haptic.
    if (offset != m_offset) {
        m_offset = offset;
        Q_EMIT yOffsetChanged();
    }
    const double pace = WeeklyRate::paceAt(offset, m_metric);
    if (pace != m_pace) {
        impact(HapticImpact::Light);
        m_pace = pace;
        Q_EMIT paceChanged();
    }
}

bool WeeklyRateStepModel::save()
{
    if (!isCurrent()) {
        return false;
    }
    impact(HapticImpact::Soft);
    const double pace = paceInRecordUnit();
    edit([pace](UserOnboarding& answers) { answers.weightChangePerWeek = pace; });
    return advance(1, 250);
}
