#include "TapAndHoldModel.h"

TapAndHoldModel::TapAndHoldModel(StepContext context, Clock& clock, QObject* parent)
    : TimedPageModel(std::move(context), 0, clock, std::nullopt, parent)
{
    later(kBreath, [this] { breathe(); });
}

void TapAndHoldModel::breathe()
{
    // During a hold the rings settle at their large size.
    if (!m_holding) {
        setIsSmall(!m_isSmall);
    } else if (m_isSmall) {
        setIsSmall(false);
    }
    later(kBreath, [this] { breathe(); });
}

void TapAndHoldModel::press()
{
    if (!isCurrent() || m_isGrowing) {
        return;
    }
    setHolding(true);
    m_isGrowing = true;
    // The hold schedules its steps twice (once for the touch, once for the start of the commitment), so each step
    // plays two haptics at the same moment.
    scheduleGrowth();
    scheduleGrowth();
}

void TapAndHoldModel::release()
{
    if (!isCurrent()) {
        return;
    }
    setHolding(false);
    m_isGrowing = false;
    setSize(kRestSize, kShrinkMs);
}

void TapAndHoldModel::scheduleGrowth()
{
    // Steps are not cancelled by a lift: they find m_isGrowing false and do nothing, unless a new hold has begun.
    for (const GrowthStep& step : kGrowth) {
        later(step.delay, [this, step] {
            if (!m_isGrowing) {
                return;
            }
            impact(HapticImpact::Soft);
            setSize(step.size, step.animationMs);
        });
    }
}

void TapAndHoldModel::setSize(double size, int animationMs)
{
    if (size == m_size && animationMs == m_sizeAnimationMs) {
        return;
    }
    m_size = size;
    m_sizeAnimationMs = animationMs;
    Q_EMIT sizeChanged();
}

void TapAndHoldModel::setIsSmall(bool small)
{
    if (small == m_isSmall) {
        return;
    }
    m_isSmall = small;
    Q_EMIT isSmallChanged();
}

void TapAndHoldModel::setHolding(bool holding)
{
    if (holding == m_holding) {
        return;
    }
    m_holding = holding;
    Q_EMIT holdingChanged();
}
