#pragma once

#include "StepModel.h"

// The encouragement page after the weekly pace: restates the goal as "Losing" or "Gaining" an amount in the
// record's unit. It writes nothing; its texts follow the answers as they are when the page is shown.
class RealisticGoalModel : public StepModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString amount READ amount CONSTANT)
    Q_PROPERTY(QString unitWord READ unitWord CONSTANT)

public:
    RealisticGoalModel(StepContext context, double progress, QObject* parent = nullptr);

    QString heading() const { return m_heading; }
    // Not clamped: a goal on the other side of the current weight shows a minus sign.
    QString amount() const { return m_amount; }
    QString unitWord() const { return m_unitWord; }

    Q_INVOKABLE bool next();

private:
    QString m_heading;
    QString m_amount;
    QString m_unitWord;
};
