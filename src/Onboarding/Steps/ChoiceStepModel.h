#pragma once

#include "StepModel.h"

// The single-choice questions: gender, activity level, other trackers tried, weight goal and diet. The page shows
// `optionCount` cards; a tap selects one (a selection moves but is never cleared) and "Next" is enabled from then
// on. What a tap and "Next" write, which haptic they play, which event they send and how far "Next" moves depend
// on the question.
class ChoiceStepModel : public StepModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(Question question READ question CONSTANT)
    Q_PROPERTY(int optionCount READ optionCount CONSTANT)
    Q_PROPERTY(int selectedCard READ selectedCard NOTIFY selectedCardChanged)
    Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY selectedCardChanged)

public:
    enum class Question
    {
        Gender,
        ActivityLevel,
        OtherTrackers,
        WeightGoal,
        Diet,
    };
    Q_ENUM(Question)

    ChoiceStepModel(Question question, StepContext context, double progress, QObject* parent = nullptr);

    Question question() const { return m_question; }
    int optionCount() const;
    // -1 while nothing is selected.
    int selectedCard() const { return m_selected; }
    bool nextEnabled() const { return m_selected >= 0; }

    // A tap on card `index`.
    Q_INVOKABLE void select(int index);
    // "Next": does nothing while no card is selected.
    Q_INVOKABLE bool next();

    // The answer a question writes for a card ("male", "3-5", "Lose"), empty when it writes none.
    static QString answerFor(Question question, int index);

Q_SIGNALS:
    void selectedCardChanged();

private:
    Question m_question;
    int m_selected = -1;
};
