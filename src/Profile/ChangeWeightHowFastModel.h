#pragma once

#include "Formatting.h"
#include "HealthEditorModel.h"

#include <QString>

// The weekly-pace editor: the pace of the plan on the dial, in kilograms or pounds a week as the profile's unit
// says. The knob sits 150 points either side of the dial's centre; its offset maps linearly onto the unit's range
// (0.1 to 1.5 kg, 0.2 to 3.0 lb), in steps of 0.1. A drag moves the knob on from where the last one left it.
// "Update" sends the pace held and closes without waiting for the reply.
class ChangeWeightHowFastModel : public HealthEditorModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isMetric READ isMetric NOTIFY paceChanged)
    Q_PROPERTY(double yOffset READ yOffset NOTIFY paceChanged)
    Q_PROPERTY(double pace READ pace NOTIFY paceChanged)
    Q_PROPERTY(QString paceText READ paceText NOTIFY paceChanged)
    Q_PROPERTY(QString unitText READ unitText NOTIFY paceChanged)
    // "Slow", "Recommended" or "Fast" (translation keys).
    Q_PROPERTY(QString verdict READ verdict NOTIFY paceChanged)
    // The header's question and the readout's caption, chosen from the goal (translation keys).
    Q_PROPERTY(QString question READ question NOTIFY profileChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY profileChanged)

public:
    static constexpr double kMaxOffset = 150;

    // The pace at the top of the dial and the distance to the bottom, for a unit.
    struct Range
    {
        double minimum = 0;
        double span = 0;
    };
    static Range range(bool metric);
    // Where the knob stands for a pace; a pace outside the range puts it at the nearer end.
    static double offsetFor(double pace, bool metric);
    // The pace at an offset, to the nearest 0.1 (halves away from zero).
    static double paceAt(double offset, bool metric);
    static QString verdictFor(double pace, bool metric);
    // The pace the dial opens at for a stored pace: clamped into the range, or the centre's when none is stored
    // (zero and below count as none).
    static double startingPace(std::optional<double> stored, bool metric);

    using HealthEditorModel::HealthEditorModel;

    bool isMetric() const { return m_metric; }
    double yOffset() const { return m_offset; }
    double pace() const { return m_pace; }
    QString paceText() const { return Formatting::printfFixed(m_pace, 1); }
    QString unitText() const { return m_metric ? QStringLiteral("kgs") : QStringLiteral("lbs"); }
    QString verdict() const { return verdictFor(m_pace, m_metric); }
    QString question() const;
    QString caption() const;

    // Coming into view: the medium impact, then the unit, pace and knob from the profile.
    void appeared() override;
    // A drag of the knob begins: later translations count from where the knob stands now.
    Q_INVOKABLE void beginDrag();
    // The drag has moved `translation` points down (negative: up) from where it began. Crossing into another 0.1
    // step plays a light impact.
    Q_INVOKABLE void drag(double translation);
    // "Update": sends the pace, asks to close and plays a light impact.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void paceChanged();

private:
    bool m_metric = false;
    double m_offset = 0;
    double m_dragStart = 0;
    double m_pace = 1.5;
};
