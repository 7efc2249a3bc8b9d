#pragma once

#include "HealthEditorModel.h"
#include "UnitConversion.h"

#include <QString>

// "What's Your Height?": the height on the vertical ruler in the profile's own unit, whole centimetres or whole
// inches in total (5 feet 6 inches is 66), read once when the screen is made. Every change of the value plays a soft
// impact. "Update" sends the height in both systems, worked out from the value shown, and closes without waiting.
class ChangeHeightModel : public HealthEditorModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isMetric READ isMetric NOTIFY startChanged)
    Q_PROPERTY(int startPosition READ startPosition NOTIFY startChanged)
    Q_PROPERTY(int currentPosition READ currentPosition WRITE setCurrentPosition NOTIFY currentPositionChanged)
    // "182" beside the unit "cm", or "5' 6\"" with no unit of its own.
    Q_PROPERTY(QString readout READ readout NOTIFY currentPositionChanged)
    Q_PROPERTY(QString readoutUnit READ readoutUnit NOTIFY startChanged)

public:
    static constexpr int kDefaultCentimeters = 170;
    static constexpr int kDefaultInches = 5 * 12 + 6;

    using HealthEditorModel::HealthEditorModel;

    bool isMetric() const { return m_metric; }
    int startPosition() const { return m_startPosition; }
    int currentPosition() const { return m_currentPosition; }
    void setCurrentPosition(int position);
    QString readout() const;
    QString readoutUnit() const { return m_metric ? QStringLiteral("cm") : QString(); }

    // "Update": sends the height, asks to close and plays a light impact.
    Q_INVOKABLE void save();

    // Where the ruler opens for a profile: its centimetres (170 when absent), or its feet and inches in total
    // inches (an absent part counts as 0; 5 feet 6 inches when both are absent), kept on the ruler.
    static int startingPosition(const std::optional<UserInfo>& profile, bool metric);
    // What "Update" sends for a ruler position.
    static UnitConversion::Height heightAt(int position, bool metric);

Q_SIGNALS:
    void startChanged();
    void currentPositionChanged();

protected:
    void takeStartValues() override;

private:
    bool m_metric = false;
    int m_startPosition = kDefaultInches;
    int m_currentPosition = kDefaultInches;
};
