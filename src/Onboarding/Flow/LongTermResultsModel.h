#pragma once

#include "TimedPageModel.h"

// The long-term results page: the app's weight curve against a "Traditional Diet" curve over six months, drawn in
// from the left over two seconds once the page is shown, in a gain variant (goal "gain" in any capitalisation) or a
// lose variant (every other goal, or none), and a "Next" that unlocks after one second. It never writes the answers.
class LongTermResultsModel : public TimedPageModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(bool gainVariant READ gainVariant CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    Q_PROPERTY(int revealMs READ revealMs CONSTANT)

public:
    static constexpr std::chrono::milliseconds kUnlockAfter{1000};
    static constexpr int kRevealMs = 2000;

    LongTermResultsModel(StepContext context, double progress, Clock& clock, QObject* parent = nullptr);

    static bool isGainVariant(const std::optional<QString>& goal);

    bool gainVariant() const { return m_gainVariant; }
    QString detail() const;
    int revealMs() const { return kRevealMs; }

private:
    bool m_gainVariant;
};
