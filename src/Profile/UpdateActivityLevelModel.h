#pragma once

#include "HealthEditorModel.h"

// "Update Activity Level": the three activity cards, none chosen at first whatever the profile holds. "Update" is
// enabled once a card is chosen and sends the level as the card's index plus one (1 minimal, 2 moderate, 3 very
// active), then closes without waiting for the reply.
class UpdateActivityLevelModel : public HealthEditorModel
{
    Q_OBJECT
    QML_ELEMENT
    // -1 while no card is chosen.
    Q_PROPERTY(int selectedCard READ selectedCard NOTIFY selectedCardChanged)
    Q_PROPERTY(bool canUpdate READ canUpdate NOTIFY selectedCardChanged)

public:
    static constexpr int kCardCount = 3;

    using HealthEditorModel::HealthEditorModel;

    int selectedCard() const { return m_selectedCard; }
    bool canUpdate() const { return m_selectedCard >= 0; }

    // A tap on a card: chooses it (again, when it already is) with a light impact.
    Q_INVOKABLE void selectCard(int index);
    // "Update": sends the level, asks to close and plays a light impact.
    Q_INVOKABLE void save();

    // The level sent for a card; no card counts as the first.
    static int levelForCard(int card) { return (card < 0 ? 0 : card) + 1; }

Q_SIGNALS:
    void selectedCardChanged();

private:
    int m_selectedCard = -1;
};
