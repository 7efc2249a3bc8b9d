/*
 * Maps a knob offset to a pace and to the positions and labels of the scale, and a pace to its
 * word. The functions keep no state, and those given an offset clamp it first, so an overshooting
 * drag acts like the nearest end.
 */
#include "WeeklyRate.h"

#include "Formatting.h"

#include <algorithm>
#include <cmath>

namespace WeeklyRate {

double clampOffset(double offset)
{
    return std::clamp(offset, -kMaxOffset, kMaxOffset);
}

double roundToTenth(double value)
{
    // Through the "%.1f" text, as the readout shows it.
    bool ok = false;
    const double rounded = Formatting::printfFixed(value, 1).toDouble(&ok);
    return ok ? rounded : value;
}

double paceAt(double offset, bool metric)
{
    // t runs from 0 at -150 to 1 at 150; offset 0 gives 0.5, which is 0.8 kg or 1.6 lb.
    const double t = (clampOffset(offset) + kMaxOffset) / (2 * kMaxOffset);
    return roundToTenth(metric ? t * 1.4 + 0.1 : t * 2.8 + 0.2);
}

double convert(double pace, bool fromMetric, bool toMetric)
{
    if (fromMetric == toMetric) {
        return pace;
    }
    return roundToTenth(toMetric ? pace / kPoundsPerKilogram : pace * kPoundsPerKilogram);
}

QString label(double pace, bool metric)
{
    const double pounds = metric ? pace * kPoundsPerKilogram : pace;
    if (pounds <= 0.8) {
        return QStringLiteral("Slow");
    }
    return pounds <= 2.0 ? QStringLiteral("Recommended") : QStringLiteral("Fast");
}

double knobRow(double offset)
{
    return clampOffset(offset) / kMaxOffset * 10;
}

double tickX(int row, double offset)
{
    const double distance = std::abs(row - knobRow(offset));
    // The branches meet at distance 4: 4 * 6.25 - 50 = -25.
    return distance > 4 ? -25 : distance * 0.25 * 25 - 50;
}

double rowY(int row)
{
    return 15.0 * row + 18;
}

QString rowLabel(int row, bool metric)
{
    if (row != -10 && row != 0 && row != 10) {
        return {};
    }
    return Formatting::printfFixed(paceAt(row * 15.0, metric), 1);
}

} // namespace WeeklyRate
