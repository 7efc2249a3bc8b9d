/*
 * Plays a timed sequence as a chain of scheduled calls: each tick applies its fraction of the
 * whole and then books the next, until the last one applies exactly 1. The stage, the check count
 * and the percentage all follow from that one fraction. At most one call is held at a time, so
 * cancelling it ends the chain.
 */
#include "PlanCalculatingModel.h"

#include "Haptics.h"

#include <algorithm>

PlanCalculatingModel::PlanCalculatingModel(Clock& clock, Haptics& haptics, QObject* parent)
    : QObject(parent), m_clock(clock), m_haptics(haptics)
{}

int PlanCalculatingModel::tickCount()
{
    // 11500 / 80 is 143.75, so the last tick is due at 143 * 80 = 11440 ms.
    return int(kTotalDuration * 1000.0 / double(kTickMs));
}

void PlanCalculatingModel::start()
{
    stop();
    m_startedAt = m_clock.now();
    // Back to the first frame without the haptic that a change of the check count otherwise plays.
    const bool progressMoved = m_progress != 0;
    const bool stepMoved = m_stepIndex != 0;
    const bool checksMoved = m_checkedCount != 0;
    // All three values are reset before the first signal, so a slot that reads any of them sees
    // the complete first frame.
    m_progress = 0;
    m_stepIndex = 0;
    m_checkedCount = 0;
    if (progressMoved) {
        Q_EMIT progressChanged();
    }
    if (stepMoved) {
        Q_EMIT stepIndexChanged();
    }
    if (checksMoved) {
        Q_EMIT checkedCountChanged();
    }
    scheduleTick(1);
}

void PlanCalculatingModel::stop()
{
    m_pending.cancel();
}

void PlanCalculatingModel::scheduleTick(int tick)
{
    // Each tick is due at its own offset from the start, so a late tick does not push the later ones back.
    const qint64 due = qint64(tick) * kTickMs - m_startedAt.msecsTo(m_clock.now());
    // An overdue tick runs without further delay: tick 10 is due at 800 ms, so booking it at 830
    // ms gives -30, raised to 0.
    m_pending = m_clock.schedule(std::chrono::milliseconds(std::max<qint64>(due, 0)), this, [this, tick] {
        applyProgress(std::min(double(tick) / double(tickCount()), 1.0));
        if (tick < tickCount()) {
            scheduleTick(tick + 1);
        }
    });
}

void PlanCalculatingModel::applyProgress(double p)
{
    if (p != m_progress) {
        m_progress = p;
        Q_EMIT progressChanged();
    }

    // The last threshold reached wins, which relies on the table ascending: 0.5 passes 0, 0.18 and
    // 0.42 and gives stage 2.
    int stage = 0;
    for (int i = 0; i < int(std::size(kStepThresholds)); ++i) {
        if (kStepThresholds[i] <= p) {
            stage = i;
        }
    }
    if (stage != m_stepIndex) {
        m_stepIndex = stage;
        Q_EMIT stepIndexChanged();
    }

    const int checks = int(std::count_if(std::begin(kCheckThresholds), std::end(kCheckThresholds),
                                         [p](double threshold) { return threshold <= p; }));
    // Several checks reached in one call still give a single haptic.
    if (checks != m_checkedCount) {
        m_checkedCount = checks;
        Q_EMIT checkedCountChanged();
        m_haptics.impact(HapticImpact::Light);
    }
}

int PlanCalculatingModel::percent() const
{
    // Truncated, so 142 of 143 ticks shows 99 and 100 appears only at the very end.
    return int(m_progress * 100.0);
}

QString PlanCalculatingModel::stageMessage() const
{
    switch (m_stepIndex) {
    case 0:
        return tr("Analyzing your information...");
    case 1:
        return tr("Calculating your BMR...");
    case 2:
        return tr("Applying the BMR formula...");
    case 3:
        return tr("Adjusting your macros...");
    default:
        return tr("Finalizing results...");
    }
}

QStringList PlanCalculatingModel::checkLabels() const
{
    // One label for each entry of kCheckThresholds, in the same order; the two must stay in step.
    return {tr("Calories"), tr("Carbohydrates"), tr("Protein"), tr("Fats"), tr("Health Score")};
}
