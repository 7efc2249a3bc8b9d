#pragma once

#include "TimedPageModel.h"

// The encouragement page after the trackers question: a progress curve drawn in from the left over two seconds
// once the page is shown, a sentence about results that speed up after a week (worded for muscle gain when the goal
// is "Gain"), and a "Next" that unlocks after two seconds. It never writes the answers.
class CrushGoalModel : public TimedPageModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(int revealMs READ revealMs CONSTANT)

public:
    static constexpr std::chrono::milliseconds kUnlockAfter{2000};
    static constexpr int kRevealMs = 2000;

    CrushGoalModel(StepContext context, double progress, Clock& clock, QObject* parent = nullptr);

    // The sentence under the curve for a goal as the record holds it.
    static QString explanationFor(const std::optional<QString>& goal);

    QString explanation() const { return m_explanation; }
    int revealMs() const { return kRevealMs; }

private:
    QString m_explanation;
};
