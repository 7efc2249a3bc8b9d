#pragma once

#include "TimedPageModel.h"

// The comparison page after the weekly pace: "Lose (or Gain) twice as much weight", a short "Without" bar and a tall
// "With" bar that grow together from nothing once the page is shown, each with a medium haptic, and a "Next" that
// unlocks after two seconds. It never writes the answers and sends no event of its own.
class ResultsComparisonModel : public TimedPageModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(QString headline READ headline CONSTANT)
    Q_PROPERTY(double withoutBarHeight READ withoutBarHeight NOTIFY shownChanged)
    Q_PROPERTY(double withBarHeight READ withBarHeight NOTIFY shownChanged)
    Q_PROPERTY(int growMs READ growMs CONSTANT)

public:
    static constexpr std::chrono::milliseconds kUnlockAfter{2000};
    static constexpr int kGrowMs = 750;
    static constexpr double kWithoutTarget = 115;
    static constexpr double kWithTarget = 216;

    ResultsComparisonModel(StepContext context, double progress, Clock& clock, QObject* parent = nullptr);

    static QString headlineFor(const std::optional<QString>& goal);

    QString headline() const { return m_headline; }
    // The bars' heights in points: 0 until the page is shown, then their targets (animated over growMs).
    double withoutBarHeight() const { return shown() ? kWithoutTarget : 0; }
    double withBarHeight() const { return shown() ? kWithTarget : 0; }
    int growMs() const { return kGrowMs; }

protected:
    void appeared() override;

private:
    QString m_headline;
};
