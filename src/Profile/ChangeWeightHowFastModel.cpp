/*
 * Maps a slider offset, centred on 0, to a weekly weight change and back, in the profile's unit.
 * appeared() must run first, since it fixes the unit and the starting pace; each gesture then
 * calls beginDrag() once and drag() as it moves. save() sends the pace held at that moment.
 */
#include "ChangeWeightHowFastModel.h"

#include "Formatting.h"
#include "UnitConversion.h"

#include <algorithm>
#include <cmath>

ChangeWeightHowFastModel::Range ChangeWeightHowFastModel::range(bool metric)
{
    // The second number is the span, not the maximum: metric runs from 0.1 to 1.5, the other unit
    // from 0.2 to 3.0.
    return metric ? Range{0.1, 1.4} : Range{0.2, 2.8};
}

double ChangeWeightHowFastModel::offsetFor(double pace, bool metric)
{
    const Range r = range(metric);
    // Linear map of the range onto -kMaxOffset to kMaxOffset: a metric 0.8 lies (0.8 - 0.1) / 1.4
    // = 0.5 along, so its offset is 0.
    return std::clamp((pace - r.minimum) / r.span * (2 * kMaxOffset) - kMaxOffset, -kMaxOffset, kMaxOffset);
}

double ChangeWeightHowFastModel::paceAt(double offset, bool metric)
{
    const Range r = range(metric);
    const double inside = std::clamp(offset, -kMaxOffset, kMaxOffset);
    // Inverse of offsetFor(), rounded to one decimal so the pace moves in steps of 0.1.
    return std::round((r.minimum + (inside + kMaxOffset) / (2 * kMaxOffset) * r.span) * 10) / 10;
}

QString ChangeWeightHowFastModel::verdictFor(double pace, bool metric)
{
    // Both limits are inclusive: a metric pace of 0.4 is still "Slow" and 0.9 still "Recommended".
    const double slowUpTo = metric ? 0.4 : 0.8;
    const double recommendedUpTo = metric ? 0.9 : 2.0;
    if (pace <= slowUpTo) {
        return QStringLiteral("Slow");
    }
    return pace <= recommendedUpTo ? QStringLiteral("Recommended") : QStringLiteral("Fast");
}

double ChangeWeightHowFastModel::startingPace(std::optional<double> stored, bool metric)
{
    const Range r = range(metric);
    // A missing, zero or negative pace falls through to the middle of the slider, 0.8 metric or
    // 1.6 otherwise. A stored metric 2.0 is held to 1.5, while one in range is kept unrounded.
    if (stored && *stored > 0) {
        return std::min(std::max(*stored, r.minimum), r.minimum + r.span);
    }
    return paceAt(0, metric);
}

QString ChangeWeightHowFastModel::question() const
{
    const std::optional<UserInfo>& info = profile();
    const bool losing = info && info->goal && Formatting::goalOf(*info->goal) == Formatting::Goal::Lose;
    return losing ? QStringLiteral("How much weight would you like to lose each week?")
                  : QStringLiteral("How much weight would you like to gain each week?");
}

QString ChangeWeightHowFastModel::caption() const
{
    const std::optional<UserInfo>& info = profile();
    const bool gaining = info && info->goal && Formatting::goalOf(*info->goal) == Formatting::Goal::Gain;
    return gaining ? QStringLiteral("Weight Gained Per Week") : QStringLiteral("Weight Lost Per Week");
}

void ChangeWeightHowFastModel::appeared()
{
    HealthEditorModel::appeared();
    const std::optional<UserInfo>& info = profile();
    m_metric = info && UnitConversion::isMetric(info->unit);
    m_pace = startingPace(info ? info->weight_change_per_week : std::nullopt, m_metric);
    m_offset = offsetFor(m_pace, m_metric);
    m_dragStart = m_offset;
    Q_EMIT paceChanged();
}

void ChangeWeightHowFastModel::beginDrag()
{
    m_dragStart = m_offset;
}

// The translation counts from where the gesture began, not from the previous call, so it is added
// to m_dragStart and repeated calls do not accumulate.
void ChangeWeightHowFastModel::drag(double translation)
{
    if (!std::isfinite(translation)) {
        return;
    }
    const double offset = std::clamp(m_dragStart + translation, -kMaxOffset, kMaxOffset);
    const double pace = paceAt(offset, m_metric);
    // Small moves can shift the offset while the rounded pace stays put; the signal is still sent
    // so the slider follows, but the impact waits for a new pace.
    if (offset == m_offset && pace == m_pace) {
        return;
    }
    if (pace != m_pace) {
        impact(HapticImpact::Light);
    }
    m_offset = offset;
    m_pace = pace;
    Q_EMIT paceChanged();
}

void ChangeWeightHowFastModel::save()
{
    if (userInfo()) {
        userInfo()->updateWeightChangePerWeek(m_pace);
    }
    Q_EMIT closeRequested();
    impact(HapticImpact::Light);
}
