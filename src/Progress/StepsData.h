#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <QtCore/qmetatype.h>

class QTimeZone;

// One local calendar day's step total, as the step reader makes it.
struct StepsData
{
    QUuid id;    // new for every record made, so two reads of the same day differ
    QString day; // the locale's full weekday name of `date`
    double value = 0.0;
    QDateTime date; // the start of that day (local midnight, or the first instant of the day where midnight is skipped)

    friend bool operator==(const StepsData&, const StepsData&) = default;

    static StepsData make(const QDateTime& dayStart, double value);
};

namespace StepCounts {

// Calories burned by walking: 0.04 per step, rounded to the nearest whole number with halves away from zero.
qint64 burnedCalories(double steps);
// A step total as a whole number, rounded with halves away from zero.
qint64 wholeSteps(double steps);
// The top of the week chart's scale: whole tens of thousands above the best day, at least 10000.
double yDomainUpperBound(const QList<StepsData>& data);
// The chart's scale marks from 0 to `upper`: a round step giving at most five intervals.
QList<double> yAxisValues(double upper);
// The x-axis label of a record: the first letter of the locale's name of its weekday, in capitals (by the record's
// date, so it reads right in every language); empty for a record without a date.
QString dayInitial(const StepsData& record);
// Whether the record falls on today's weekday (the chart marks it).
bool isTodaysWeekday(const StepsData& record, const QDate& today);

} // namespace StepCounts

Q_DECLARE_METATYPE(StepsData)
