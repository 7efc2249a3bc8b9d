/*
 * Holds the ruler's start index and unit, whose setters share one change signal, and limits and
 * captions its values.
 */
#include "HeightRulerState.h"

#include <algorithm>

void HeightRulerState::setStartIndex(int index)
{
    if (index == m_startIndex) {
        return;
    }
    m_startIndex = index;
    Q_EMIT changed();
}

void HeightRulerState::setMetric(bool metric)
{
    if (metric == m_metric) {
        return;
    }
    m_metric = metric;
    Q_EMIT changed();
}

int HeightRulerState::clamped(int value)
{
    return std::clamp(value, kFrom, kTo);
}

QString HeightRulerState::caption(int value) const
{
    if (m_metric) {
        return QString::number(value);
    }
    // 70 gives 5' 10": 70 / 12 is 5, remainder 10.
    return QStringLiteral("%1' %2\"").arg(value / 12).arg(value % 12);
}
