#pragma once

#include "VTRRatingCards.h"

#include <QList>
#include <QPointer>
#include <QStringList>

// A card host for the rating tests: it records the kind of every card presented and finishes each dismissal at once
// (the card is deleted later, as the app's host does).
class FakeCardHost final : public VTRCardHost
{
public:
    void presentCard(VTRCard* card) override
    {
        card->setParent(this);
        card->attach(this);
        m_shown.append(card);
        m_kinds.append(card->kind());
    }

    void dismissCard(VTRCard* card, std::function<void()> dismissed) override
    {
        m_shown.removeAll(card);
        if (dismissed) {
            dismissed();
        }
        card->deleteLater();
    }

    // The card on top, when it is of type T.
    template <typename T> T* top() const { return m_shown.isEmpty() ? nullptr : qobject_cast<T*>(m_shown.last()); }
    QStringList kinds() const { return m_kinds; }
    qsizetype shownCount() const { return m_shown.size(); }

private:
    QList<QPointer<VTRCard>> m_shown;
    QStringList m_kinds;
};
