#pragma once

#include "Clock.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class Haptics;

// The calculating-plan page's staged sequence: a percentage that runs from 0 to 100 in 143 steps of 80 ms, five
// status messages and five checklist rows that are checked one after another, each check with a light haptic.
// It reads nothing of the plan; the router starts one sequence each time the page comes on screen.
class PlanCalculatingModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates it")

    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(int percent READ percent NOTIFY progressChanged)
    Q_PROPERTY(int stepIndex READ stepIndex NOTIFY stepIndexChanged)
    Q_PROPERTY(QString stageMessage READ stageMessage NOTIFY stepIndexChanged)
    Q_PROPERTY(int checkedCount READ checkedCount NOTIFY checkedCountChanged)
    Q_PROPERTY(QStringList checkLabels READ checkLabels CONSTANT)

public:
    static constexpr int kTickMs = 80;
    static constexpr double kTotalDuration = 11.5;
    static constexpr double kStepThresholds[] = {0, 0.18, 0.42, 0.68, 0.86};
    static constexpr double kCheckThresholds[] = {0.2, 0.42, 0.62, 0.78, 0.92};

    PlanCalculatingModel(Clock& clock, Haptics& haptics, QObject* parent = nullptr);

    // The number of ticks in one sequence: 11.5 s of 80-ms ticks, truncated (143).
    static int tickCount();

    // Starts the sequence from 0; a running one is dropped first.
    void start();
    // Drops the pending ticks; the state stays as it is.
    void stop();
    bool isRunning() const { return m_pending.isPending(); }

    // Shows progress p (0 to 1): the stage and check count that p has reached, with a light haptic when the check
    // count changes.
    void applyProgress(double p);

    double progress() const { return m_progress; }
    int percent() const;
    int stepIndex() const { return m_stepIndex; }
    QString stageMessage() const;
    int checkedCount() const { return m_checkedCount; }
    QStringList checkLabels() const;

Q_SIGNALS:
    void progressChanged();
    void stepIndexChanged();
    void checkedCountChanged();

private:
    void scheduleTick(int tick);

    Clock& m_clock;
    Haptics& m_haptics;
    QDateTime m_startedAt;
    ScheduledCall m_pending;
    double m_progress = 0;
    int m_stepIndex = 0;
    int m_checkedCount = 0;
};
