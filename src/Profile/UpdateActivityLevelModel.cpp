/*
 * Keeps the chosen card and sends its level; a repeated tap plays the impact without a signal, and
 * an index outside 0 to 2 is ignored.
 */
#include "UpdateActivityLevelModel.h"

void UpdateActivityLevelModel::selectCard(int index)
{
    if (index < 0 || index >= kCardCount) {
        return;
    }
    impact(HapticImpact::Light);
    if (index == m_selectedCard) {
        return;
    }
    m_selectedCard = index;
    Q_EMIT selectedCardChanged();
}

void UpdateActivityLevelModel::save()
{
    if (userInfo()) {
        userInfo()->updateActivityLevel(levelForCard(m_selectedCard));
    }
    Q_EMIT closeRequested();
    impact(HapticImpact::Light);
}
