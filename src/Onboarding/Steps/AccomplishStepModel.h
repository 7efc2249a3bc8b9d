#pragma once

#include "StepModel.h"

#include <QSet>

// "What Would You Like To Accomplish?": any of four aims can be selected together; "Next" is enabled while at
// least one is. The choice only steers the page: nothing of it is written or reported.
class AccomplishStepModel : public StepModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(QList<int> selectedCards READ selectedCards NOTIFY selectionChanged)
    Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY selectionChanged)

public:
    static constexpr int kOptionCount = 4;

    AccomplishStepModel(StepContext context, double progress, QObject* parent = nullptr);

    // Ascending.
    QList<int> selectedCards() const;
    bool nextEnabled() const { return !m_selected.isEmpty(); }

    // A tap on card `index`: selects it, or deselects it when it was selected.
    Q_INVOKABLE void toggle(int index);
    Q_INVOKABLE bool next();

Q_SIGNALS:
    void selectionChanged();

private:
    QSet<int> m_selected;
};
