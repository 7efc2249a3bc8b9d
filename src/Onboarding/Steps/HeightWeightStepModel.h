#pragma once

#include "StepModel.h"

// "Height & weight": feet and inches with pounds, or centimetres with kilograms, chosen with a unit switch. Each
// system keeps its own wheel selections (switching converts nothing); the switch writes the answers' unit at once,
// and "Continue" writes the height and weight of the system shown, with the other system's height fields absent.
class HeightWeightStepModel : public StepModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(bool isMetric READ isMetric WRITE setMetric NOTIFY isMetricChanged)
    Q_PROPERTY(int feet READ feet WRITE setFeet NOTIFY selectionChanged)
    Q_PROPERTY(int inches READ inches WRITE setInches NOTIFY selectionChanged)
    Q_PROPERTY(int centimeters READ centimeters WRITE setCentimeters NOTIFY selectionChanged)
    Q_PROPERTY(int pounds READ pounds WRITE setPounds NOTIFY selectionChanged)
    Q_PROPERTY(int kilograms READ kilograms WRITE setKilograms NOTIFY selectionChanged)

public:
    // The wheels' ranges, both ends included.
    struct Range
    {
        int from;
        int to;
    };
    static constexpr Range kFeet{1, 8};
    static constexpr Range kInches{0, 11};
    static constexpr Range kCentimeters{20, 199};
    static constexpr Range kPounds{50, 999};
    static constexpr Range kKilograms{20, 349};

    // Opens in metric units only when the answers' unit is exactly "metric".
    HeightWeightStepModel(StepContext context, double progress, QObject* parent = nullptr);

    bool isMetric() const { return m_metric; }
    void setMetric(bool metric);
    int feet() const { return m_feet; }
    void setFeet(int feet);
    int inches() const { return m_inches; }
    void setInches(int inches);
    int centimeters() const { return m_centimeters; }
    void setCentimeters(int centimeters);
    int pounds() const { return m_pounds; }
    void setPounds(int pounds);
    int kilograms() const { return m_kilograms; }
    void setKilograms(int kilograms);

    // "Continue".
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void isMetricChanged();
    void selectionChanged();

private:
    void setWheel(int& wheel, int value, Range range);

    bool m_metric = false;
    int m_feet = 5;
    int m_inches = 6;
    int m_centimeters = 170;
    int m_pounds = 150;
    int m_kilograms = 68;
};
