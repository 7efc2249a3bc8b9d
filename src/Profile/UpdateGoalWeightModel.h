#pragma once

#include "HealthEditorModel.h"

#include <QString>

#include <optional>

// "What Is Your Desired Weight?": the goal on the weight ruler, in whole units of the profile's own unit. The ruler's
// start marker sits at the current weight and it opens at the stored goal; both are read once, when the screen is
// made. Below the number a sentence tells whether the goal keeps, gains or loses weight and by how much. Every change
// of the value plays a light impact; "Update" closes the screen and sends the value shown.
class UpdateGoalWeightModel : public HealthEditorModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int startingPosition READ startingPosition NOTIFY startChanged)
    Q_PROPERTY(int initialOffset READ initialOffset NOTIFY startChanged)
    Q_PROPERTY(int currentPosition READ currentPosition WRITE setCurrentPosition NOTIFY currentPositionChanged)
    Q_PROPERTY(QString unitLabel READ unitLabel NOTIFY profileChanged)
    // "You will maintain", "You will gain" or "You will lose" (translation keys).
    Q_PROPERTY(QString changeVerb READ changeVerb NOTIFY currentPositionChanged)
    // The amount with the unit label ("12lb"), or a single space while the goal keeps the weight.
    Q_PROPERTY(QString changeAmount READ changeAmount NOTIFY textsChanged)

public:
    static constexpr double kDefaultWeight = 150;

    explicit UpdateGoalWeightModel(QObject* parent = nullptr);

    int startingPosition() const { return m_startingPosition; }
    int initialOffset() const { return m_goalPosition - m_startingPosition; }
    int currentPosition() const { return m_currentPosition; }
    void setCurrentPosition(int position);
    QString unitLabel() const;
    QString changeVerb() const;
    QString changeAmount() const;

    // "Update": asks to close, sends the goal shown and plays a light impact.
    Q_INVOKABLE void save();

    // A stored weight as a ruler position: 150 when absent or not finite, clamped to the ruler (in floating point,
    // so that any finite value is safe) and cut toward zero.
    static int rulerPosition(std::optional<double> weight);

Q_SIGNALS:
    void startChanged();
    void currentPositionChanged();
    void textsChanged();

protected:
    void takeStartValues() override;

private:
    int m_startingPosition = int(kDefaultWeight);
    int m_goalPosition = int(kDefaultWeight);
    int m_currentPosition = int(kDefaultWeight);
};
