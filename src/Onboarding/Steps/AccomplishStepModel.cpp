/*
 * Tracks the tapped cards as a set of indexes; a tap or "Next" does nothing unless the page is
 * current.
 */
#include "AccomplishStepModel.h"

#include <algorithm>

AccomplishStepModel::AccomplishStepModel(StepContext context, double progress, QObject* parent)
    : StepModel(std::move(context), progress, parent)
{}

QList<int> AccomplishStepModel::selectedCards() const
{
    QList<int> cards(m_selected.begin(), m_selected.end());
    // QSet has no defined iteration order, so the sort is what makes the list ascending.
    std::sort(cards.begin(), cards.end());
    return cards;
}

void AccomplishStepModel::toggle(int index)
{
    if (!isCurrent() || index < 0 || index >= kOptionCount) {
        return;
    }
    impact(HapticImpact::Medium);
    // remove() returns false when the index was absent, which makes this tap a selection.
    if (!m_selected.remove(index)) {
        m_selected.insert(index);
    }
    Q_EMIT selectionChanged();
}

bool AccomplishStepModel::next()
{
    if (!isCurrent() || !nextEnabled()) {
        return false;
    }
    impact(HapticImpact::Medium);
    return advance(1, 200);
}
