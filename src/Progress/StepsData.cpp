/*
 * Builds the day records and does the arithmetic behind the steps card. Totals pass through one
 * shared rounding helper, and the chart's scale is chosen first so that its marks can be derived
 * from it. Values that are not finite count as zero or are skipped, which keeps the results
 * defined.
 */
#include "StepsData.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

StepsData StepsData::make(const QDateTime& dayStart, double value)
{
    return StepsData{QUuid::createUuid(), QLocale().dayName(dayStart.date().dayOfWeek()), value, dayStart};
}

namespace StepCounts {

namespace {

// Far beyond any day's walking; kept inside the integer range rather than converted out of it.
qint64 roundedWhole(double value)
{
    // Half a step rounds away from zero, so 12.5 gives 13. NaN and infinity survive the rounding
    // and are caught next, before the conversion to an integer.
    const double rounded = std::round(value);
    if (!std::isfinite(rounded)) {
        return 0;
    }
    constexpr double limit = 1e15;
    return qint64(std::clamp(rounded, -limit, limit));
}

} // namespace

qint64 burnedCalories(double steps)
{
    return roundedWhole(steps * 0.04);
}

qint64 wholeSteps(double steps)
{
    return roundedWhole(steps);
}

double yDomainUpperBound(const QList<StepsData>& data)
{
    double most = 0.0;
    for (const StepsData& record : data) {
        if (std::isfinite(record.value)) {
            most = std::max(most, record.value);
        }
    }
    constexpr double tenThousand = 10000.0;
    // Kept within what a chart can draw; no day's walking comes near it.
    return std::clamp(std::ceil(most / tenThousand) * tenThousand, tenThousand, 1e12);
}

QList<double> yAxisValues(double upper)
{
    // Written as a negation so that NaN is caught as well; log10 below needs a positive number.
    if (!(upper > 0) || !std::isfinite(upper)) {
        return {0.0};
    }
    const double rough = upper / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    // Used when no factor is large enough: 30000 gives rough 6000 and magnitude 1000, so the step
    // is 10000. For 20000 rough is 4000 and the factor 5 gives 5000.
    double step = 10 * magnitude;
    for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
        if (factor * magnitude >= rough) {
            step = factor * magnitude;
            break;
        }
    }
    QList<double> values;
    // The small allowance keeps the top mark when repeated addition lands slightly above `upper`.
    for (double value = 0; value <= upper + step / 1000; value += step) {
        values.append(value);
    }
    return values;
}

QString dayInitial(const StepsData& record)
{
    if (!record.date.isValid()) {
        return {};
    }
    const QLocale locale;
    return locale.toUpper(locale.standaloneDayName(record.date.date().dayOfWeek()).left(1));
}

bool isTodaysWeekday(const StepsData& record, const QDate& today)
{
    // Only weekdays are compared, so a record from exactly a week earlier matches too.
    return record.date.isValid() && record.date.date().dayOfWeek() == today.dayOfWeek();
}

} // namespace StepCounts
