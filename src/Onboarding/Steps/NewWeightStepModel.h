#pragma once

#include "GoalWeight.h"
#include "StepModel.h"

// "What Is Your Desired Weight?": a goal weight picked on a ruler that opens 7 units beside the current weight
// (above it for a "Gain" goal, below it otherwise), the difference from the current weight, and a badge that
// compares the goal with the healthy range for the person's height. "Next" derives the goal from the weight.
class NewWeightStepModel : public StepModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(int startingPosition READ startingPosition CONSTANT)
    Q_PROPERTY(int initialOffset READ initialOffset CONSTANT)
    Q_PROPERTY(QString unitWord READ unitWord CONSTANT)
    Q_PROPERTY(int currentPosition READ currentPosition WRITE setCurrentPosition NOTIFY currentPositionChanged)
    Q_PROPERTY(QString differenceLead READ differenceLead NOTIFY currentPositionChanged)
    Q_PROPERTY(QString differenceAmount READ differenceAmount NOTIFY currentPositionChanged)
    Q_PROPERTY(bool badgeVisible READ badgeVisible NOTIFY currentPositionChanged)
    Q_PROPERTY(GoalWeight::Status status READ status NOTIFY currentPositionChanged)
    Q_PROPERTY(QString badgeTitle READ badgeTitle NOTIFY currentPositionChanged)
    Q_PROPERTY(QString badgeNote READ badgeNote NOTIFY currentPositionChanged)
    Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY currentPositionChanged)

public:
    static constexpr qint64 kDefaultWeight = 150;
    static constexpr int kOpeningDistance = 7;

    NewWeightStepModel(StepContext context, double progress, QObject* parent = nullptr);

    int startingPosition() const { return m_start; }
    int initialOffset() const { return m_initialOffset; }
    QString unitWord() const { return GoalWeight::unitWord(m_unit); }
    GoalWeight::Range healthyRange() const { return m_range; }

    // 0 until the ruler comes on screen and writes its opening value.
    int currentPosition() const { return m_position; }
    // Every change plays a light haptic.
    void setCurrentPosition(int position);

    QString differenceLead() const;
    // "12 lb", or empty when the weight stays.
    QString differenceAmount() const;
    bool badgeVisible() const { return m_position >= 1 && m_position != m_start; }
    GoalWeight::Assessment assessment() const { return GoalWeight::assess(m_position, m_range); }
    GoalWeight::Status status() const { return assessment().status; }
    QString badgeTitle() const { return GoalWeight::badgeTitle(assessment()); }
    QString badgeNote() const { return GoalWeight::badgeNote(assessment(), m_range, unitWord()); }
    // No goal weight below 1 can be saved.
    bool nextEnabled() const { return m_position >= 1; }

    Q_INVOKABLE bool next();

Q_SIGNALS:
    void currentPositionChanged();

private:
    int m_start;
    int m_initialOffset;
    QString m_unit;
    GoalWeight::Range m_range;
    int m_position = 0;
};
