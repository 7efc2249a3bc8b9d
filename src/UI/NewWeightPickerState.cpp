/*
 * Stores both inputs as given and limits them only when read.
 */
#include "NewWeightPickerState.h"

#include <algorithm>

void NewWeightPickerState::setStartIndex(int index)
{
    if (index == m_startIndex) {
        return;
    }
    m_startIndex = index;
    Q_EMIT changed();
}

void NewWeightPickerState::setInitialOffset(int offset)
{
    if (offset == m_initialOffset) {
        return;
    }
    m_initialOffset = offset;
    Q_EMIT changed();
}

int NewWeightPickerState::startValue() const
{
    return std::clamp(m_startIndex, kFrom, kTo);
}

int NewWeightPickerState::openingValue() const
{
    // Starts from the raw index, not startValue(): 800 with offset -150 gives 650. The 64-bit sum
    // cannot overflow.
    return int(std::clamp<qint64>(qint64(m_startIndex) + m_initialOffset, kFrom, kTo));
}
