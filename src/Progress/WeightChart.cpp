/*
 * Computes the entries, windows, ranges and axis marks of the weight charts without keeping any
 * state. The history path sorts the entries, derives a time window from them and the period, then
 * places date marks inside that window. The recent path cuts the list to seven entries and builds
 * its window and marks from those. Both share the weight axis, where the step is chosen first and
 * the range is widened to multiples of it. Functions that take a sorted list read its first and
 * last entries as the earliest and latest, so the list must be sorted beforehand.
 */
#include "WeightChart.h"

#include <algorithm>
#include <cmath>

namespace WeightPeriod {

std::optional<Period> fromRaw(int raw)
{
    // Checked before the cast; the test works because the enumerators run without gaps from
    // OneWeek to AllTime.
    if (raw < OneWeek || raw > AllTime) {
        return std::nullopt;
    }
    return static_cast<Period>(raw);
}

} // namespace WeightPeriod

namespace WeightChart {

namespace {

constexpr qint64 kPointSpanSeconds = 7'776'000; // 90 days

// A computed date, or `fallback` when the calendar gave none.
QDateTime orElse(const QDateTime& date, const QDateTime& fallback)
{
    return date.isValid() ? date : fallback;
}

// Steps back by calendar units, not fixed lengths: a month before 31 March is the last day of
// February. AllTime takes the first entry, so it relies on the list being sorted.
QDateTime periodStart(WeightPeriod::Period period, const QList<WeightHistoricalData>& sorted, const QDateTime& now)
{
    switch (period) {
    case WeightPeriod::OneWeek:
        return orElse(now.addDays(-7), now);
    case WeightPeriod::OneMonth:
        return orElse(now.addMonths(-1), now);
    case WeightPeriod::SixMonths:
        return orElse(now.addMonths(-6), now);
    case WeightPeriod::OneYear:
        return orElse(now.addYears(-1), now);
    case WeightPeriod::AllTime:
        return sorted.isEmpty() ? now : sorted.first().date_recorded;
    }
    return now;
}

struct Spread
{
    double low = 0.0;
    double high = 0.0;
};

Spread spreadOf(const QList<WeightHistoricalData>& entries)
{
    // With no entries minmax_element returns the end iterator, which must not be dereferenced.
    if (entries.isEmpty()) {
        return {};
    }
    const auto [low, high] = std::minmax_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.recorded_weight < b.recorded_weight;
    });
    return {low->recorded_weight, high->recorded_weight};
}

// A weight truncated towards zero to a whole number. Weights come from the backend: one far outside any body weight
// is held within a range a whole number can hold, so that the conversion stays defined.
int truncated(double value)
{
    constexpr double kLimit = 100'000.0;
    // std::clamp lets NaN through, so it is tested first.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::trunc(std::clamp(value, -kLimit, kLimit)));
}

bool earlier(const WeightHistoricalData& a, const WeightHistoricalData& b)
{
    return a.date_recorded < b.date_recorded;
}

} // namespace

QList<WeightHistoricalData> sortedEntries(const std::optional<QList<WeightHistoricalData>>& weights)
{
    QList<WeightHistoricalData> sorted = weights.value_or(QList<WeightHistoricalData>{});
    std::stable_sort(sorted.begin(), sorted.end(), earlier);
    return sorted;
}

DateWindow timeWindow(WeightPeriod::Period period, const QList<WeightHistoricalData>& sorted, const QDateTime& now)
{
    const QDateTime start = periodStart(period, sorted, now);
    if (sorted.isEmpty()) {
        return {start, now};
    }
    const QDateTime first = sorted.first().date_recorded;
    const QDateTime dayBefore = orElse(first.addDays(-1), first);
    // With now at 20 June and OneWeek the start is 13 June: an earliest entry on 17 June gives 16
    // June, one on 1 May gives 13 June. For AllTime the start is the entry itself, so no extra day
    // is added.
    const QDateTime lower = std::max(dayBefore, start);
    if (lower > now) {
        return {now, lower};
    }
    return {lower, now};
}

bool showsDailyPoints(WeightPeriod::Period period, const QList<WeightHistoricalData>& sorted)
{
    if (period == WeightPeriod::OneWeek || period == WeightPeriod::OneMonth || sorted.isEmpty()) {
        return true;
    }
    return sorted.first().date_recorded.secsTo(sorted.last().date_recorded) <= kPointSpanSeconds;
}

int yAxisStep(const QList<WeightHistoricalData>& entries)
{
    const Spread spread = spreadOf(entries);
    // The fraction is dropped before the comparison, so a spread of 9.9 counts as 9 and gets the
    // step 2.
    const int difference = truncated(spread.high - spread.low);
    if (difference < 10) {
        return 2;
    }
    if (difference < 25) {
        return 5;
    }
    if (difference < 60) {
        return 10;
    }
    if (difference < 120) {
        return 20;
    }
    return 50;
}

// Weights of 70 and 82 have a spread of 12, so the margin is 5 and the step 5: the top is 87
// widened to 90, and the bottom is 65.
WeightRange yDomain(const QList<WeightHistoricalData>& entries)
{
    const Spread spread = spreadOf(entries);
    const double margin = std::max((spread.high - spread.low) * 0.25, 5.0);
    const int step = yAxisStep(entries);
    int top = truncated(spread.high + margin);
    if (top % step != 0) {
        top = top + step - (top % step);
    }
    // Held at zero before the division, because integer division rounds towards zero and would
    // move a negative bottom up instead of down.
    int bottom = std::max(truncated(spread.low - margin), 0);
    bottom = step * (bottom / step);
    return {bottom, top};
}

QList<int> yAxisMarks(const QList<WeightHistoricalData>& entries)
{
    const WeightRange range = yDomain(entries);
    const int step = yAxisStep(entries);
    QList<int> marks;
    // Both ends are multiples of the step, so the last mark falls exactly on the top: 65 to 90 in
    // steps of 5 gives six marks.
    for (int value = range.lower; value <= range.upper; value += step) {
        marks.append(value);
    }
    return marks;
}

double goalWeight(const std::optional<UserInfo>& info)
{
    return info ? info->goal_weight.value_or(0.0) : 0.0;
}

int xAxisMarkCount(qsizetype entries)
{
    return static_cast<int>(std::min<qsizetype>(entries, 7));
}

QList<QDateTime> xAxisMarks(const DateWindow& window, int count)
{
    QList<QDateTime> marks;
    // Also keeps a zero count away from the division below.
    if (count <= 0 || window.upper <= window.lower) {
        return marks;
    }
    const QDate firstDay = window.lower.toLocalTime().date();
    const qint64 spanDays = std::max<qint64>(firstDay.daysTo(window.upper.toLocalTime().date()), 1);
    // Rounded up so that `count` marks reach across the window: 30 days and 7 marks give (30 + 6)
    // / 7 = 5 days. At least 1, or the loop would stay on one day.
    const qint64 stride = std::max<qint64>((spanDays + count - 1) / count, 1);
    // The first whole day inside the window, then one every `stride` days.
    QDate day = firstDay;
    // A window that starts after midnight begins its marks on the next day; one that starts
    // exactly at midnight keeps its first day.
    if (day.startOfDay() < window.lower) {
        day = day.addDays(1);
    }
    for (; marks.size() < count; day = day.addDays(stride)) {
        const QDateTime start = day.startOfDay();
        // The window may end before `count` is reached, so fewer marks can come back.
        if (start > window.upper) {
            break;
        }
        marks.append(start);
    }
    return marks;
}

std::optional<qsizetype> nearestEntry(const QList<WeightHistoricalData>& sorted, const QDateTime& at)
{
    std::optional<qsizetype> best;
    qint64 bestDistance = 0;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const qint64 distance = std::abs(at.msecsTo(sorted[i].date_recorded));
        // The strict comparison leaves the earlier index in place on a tie. `bestDistance` means
        // nothing until `best` is set, so `best` is tested first.
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QList<WeightHistoricalData> lastSevenEntries(const std::optional<QList<WeightHistoricalData>>& weights)
{
    QList<WeightHistoricalData> newestFirst = weights.value_or(QList<WeightHistoricalData>{});
    // Sorting newest first lets the resize cut off the oldest entries. The swapped arguments keep
    // the sort stable, so entries of equal date at the cut are kept in their input order.
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const auto& a, const auto& b) { return earlier(b, a); });
    if (newestFirst.size() > 7) {
        newestFirst.resize(7);
    }
    // Back to oldest first, the order recentTimeWindow needs for its first and last entries.
    std::stable_sort(newestFirst.begin(), newestFirst.end(), earlier);
    return newestFirst;
}

DateWindow recentTimeWindow(const QList<WeightHistoricalData>& lastSeven, const QDateTime& now)
{
    if (lastSeven.isEmpty()) {
        return {orElse(now.addDays(-7), now), now};
    }
    const QDateTime first = lastSeven.first().date_recorded;
    const QDateTime last = lastSeven.last().date_recorded;
    return {orElse(first.addDays(-1), first), orElse(last.addDays(1), last)};
}

QList<QDateTime> recentAxisDates(const DateWindow& window)
{
    const qint64 third = window.lower.msecsTo(window.upper) / 3;
    // The upper end is taken as it is, since three truncated thirds may fall short: a span of 10
    // ms has marks at 0, 3, 6 and 10.
    return {window.lower, window.lower.addMSecs(third), window.lower.addMSecs(third * 2), window.upper};
}

} // namespace WeightChart
