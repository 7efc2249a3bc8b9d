#pragma once

#include "UserRecords.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The period a weight chart shows, in the order of the history screen's period control.
namespace WeightPeriod {
Q_NAMESPACE
QML_ELEMENT

enum Period
{
    OneWeek = 0,
    OneMonth = 1,
    SixMonths = 2,
    OneYear = 3,
    AllTime = 4,
};
Q_ENUM_NS(Period)

// The period of a raw value 0 to 4; nullopt for anything else.
std::optional<Period> fromRaw(int raw);

} // namespace WeightPeriod

// The numbers both weight charts are drawn from: which entries, the time window, the weight range and its step,
// the goal line and the axis marks. Plain functions of the history, the profile and "now", so that they are tested
// as numbers; WeightChartModel turns them into positions.
namespace WeightChart {

struct DateWindow
{
    QDateTime lower;
    QDateTime upper;
};

struct WeightRange
{
    int lower = 0;
    int upper = 0;
};

// The history oldest first; entries of the same date keep their order. An absent history is empty.
QList<WeightHistoricalData> sortedEntries(const std::optional<QList<WeightHistoricalData>>& weights);

// The window of the history chart: from the later of the period's start and one day before the earliest entry, to
// now. A window that would end before it starts (an earliest entry after now) runs from now to that start instead.
DateWindow timeWindow(WeightPeriod::Period period, const QList<WeightHistoricalData>& sorted, const QDateTime& now);

// Whether the history chart marks each entry with a dot: always for a week or a month and for no entries, else
// while the entries span at most 90 days.
bool showsDailyPoints(WeightPeriod::Period period, const QList<WeightHistoricalData>& sorted);

// The spacing of the weight marks, from the spread of the weights: 2, 5, 10, 20 or 50.
int yAxisStep(const QList<WeightHistoricalData>& entries);
// The weights with a margin of a quarter of their spread (at least 5) on both sides, widened to multiples of the
// step; never below 0. An empty list gives 0 to 6.
WeightRange yDomain(const QList<WeightHistoricalData>& entries);
// The weight marks from the bottom of the range through its top, one step apart.
QList<int> yAxisMarks(const QList<WeightHistoricalData>& entries);

// The goal weight of the profile, 0 when it is not known.
double goalWeight(const std::optional<UserInfo>& info);

// How many date marks the history chart asks for: one per entry, at most 7.
int xAxisMarkCount(qsizetype entries);
// Up to `count` date marks inside the window, at the starts of local days spread evenly across it.
QList<QDateTime> xAxisMarks(const DateWindow& window, int count);

// The index of the entry nearest to `at`; on a tie the earlier one. nullopt without entries.
std::optional<qsizetype> nearestEntry(const QList<WeightHistoricalData>& sorted, const QDateTime& at);

// The recent chart's entries: the seven newest, oldest first.
QList<WeightHistoricalData> lastSevenEntries(const std::optional<QList<WeightHistoricalData>>& weights);
// The recent chart's window: a day before the first entry to a day after the last; the last 7 days without any.
DateWindow recentTimeWindow(const QList<WeightHistoricalData>& lastSeven, const QDateTime& now);
// The recent chart's four date marks: both ends of the window and the two points that divide it in three.
QList<QDateTime> recentAxisDates(const DateWindow& window);

} // namespace WeightChart
