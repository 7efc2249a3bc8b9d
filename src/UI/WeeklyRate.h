#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The weekly-pace dial: a knob dragged up to 150 points either side of the centre, the pace each offset stands
// for in pounds or kilograms, the scale's labels and ticks, and the words for a pace. Shared by every screen that
// draws the dial; the screen keeps the offset.
namespace WeeklyRate {

inline constexpr double kMaxOffset = 150;
inline constexpr double kPoundsPerKilogram = 2.20462;

// Clamped to ±150.
double clampOffset(double offset);
// The pace at an offset: 0.2 to 3.0 lb or 0.1 to 1.5 kg a week from the top to the bottom, to one decimal.
double paceAt(double offset, bool metric);
// One decimal, as the dial shows it.
double roundToTenth(double value);
// A pace shown in one unit, in the other, to one decimal.
double convert(double pace, bool fromMetric, bool toMetric);
// "Slow" up to 0.8 lb a week, "Recommended" up to 2.0 lb, "Fast" above; a pace in kilograms is judged by its
// weight in pounds, so the same pace has the same word in both units.
QString label(double pace, bool metric);

// The scale: 21 rows from -10 (top) to 10, 15 points apart. The knob stands on row offset / 15.
inline constexpr int kRowCount = 21;
double knobRow(double offset);
// A tick's offset to the left: -50 on the knob's row, easing back to -25 four rows away and beyond.
double tickX(int row, double offset);
double rowY(int row);
// The labels of the top, middle and bottom rows: the paces the knob gives there. Empty for other rows.
QString rowLabel(int row, bool metric);

} // namespace WeeklyRate

// The dial's scale for QML: each row's tick position and label at the owner's offset.
class WeeklyRateScale : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE double tickX(int row, double offset) const { return WeeklyRate::tickX(row, offset); }
    Q_INVOKABLE double rowY(int row) const { return WeeklyRate::rowY(row); }
    Q_INVOKABLE QString rowLabel(int row, bool metric) const { return WeeklyRate::rowLabel(row, metric); }
};
