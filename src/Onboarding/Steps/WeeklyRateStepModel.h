#pragma once

#include "Formatting.h"
#include "StepModel.h"

// "How much weight would you like to lose (gain) each week?": the pace is set by dragging the dial's knob and shown
// in pounds or kilograms as the switch says. "Next" writes the pace in the answers' own unit, converted when the
// dial shows the other one.
class WeeklyRateStepModel : public StepModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString changeWord READ changeWord CONSTANT)
    Q_PROPERTY(double yOffset READ yOffset NOTIFY yOffsetChanged)
    Q_PROPERTY(bool isMetric READ isMetric WRITE setMetric NOTIFY paceChanged)
    Q_PROPERTY(double pace READ pace NOTIFY paceChanged)
    Q_PROPERTY(QString paceText READ paceText NOTIFY paceChanged)
    Q_PROPERTY(QString unitText READ unitText NOTIFY paceChanged)
    Q_PROPERTY(QString rateLabel READ rateLabel NOTIFY paceChanged)

public:
    static constexpr double kStartingPace = 1.5;

    // Shows kilograms from the start when the answers' unit is "metric".
    WeeklyRateStepModel(StepContext context, double progress, QObject* parent = nullptr);

    QString title() const;
    // "Weight Gained Per" or "Weight Lost Per".
    QString changeWord() const;
    double yOffset() const { return m_offset; }
    bool isMetric() const { return m_metric; }
    // The switch: halves or doubles the pace, so the knob keeps its place on the dial.
    void setMetric(bool metric);
    double pace() const { return m_pace; }
    QString paceText() const { return Formatting::printfFixed(m_pace, 1); }
    QString unitText() const { return m_metric ? QStringLiteral("kgs") : QStringLiteral("lbs"); }
    QString rateLabel() const;
    // What "Next" writes: the pace in the answers' unit.
    double paceInRecordUnit() const;

    // A drag of the knob, `translation` points down from where the drag began (each drag starts from the centre).
    Q_INVOKABLE void updateRate(double translation);
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void yOffsetChanged();
    void paceChanged();

private:
    QString m_goal;
    bool m_recordMetric;
    double m_offset = 0;
    bool m_metric = false;
    double m_pace = kStartingPace;
};
