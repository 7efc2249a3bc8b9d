/*
 * Builds the week strip from plain date arithmetic and finds days in it again. An invalid `today`
 * gives an empty list, in which every search returns -1.
 */
#include "WeekStrip.h"

namespace WeekStrip {

QDate startOfWeek(const QDate& day, Qt::DayOfWeek firstDayOfWeek)
{
    // Adding 7 keeps the remainder from going negative. For a Wednesday (3) and weeks starting on
    // Sunday (7), (3 - 7 + 7) % 7 steps back 3 days.
    const int back = (day.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
    return day.addDays(-back);
}

QList<Week> makeWeeks(const QDate& today, Qt::DayOfWeek firstDayOfWeek)
{
    QList<Week> weeks;
    if (!today.isValid()) {
        return weeks;
    }
    const QDate thisWeek = startOfWeek(today, firstDayOfWeek);
    for (int offset = -(kWeekCount - 1); offset <= 0; ++offset) {
        const QDate first = thisWeek.addDays(7 * offset);
        Week week;
        for (int day = 0; day < 7; ++day) {
            week.append(first.addDays(day));
        }
        weeks.append(week);
    }
    return weeks;
}

int weekIndexOf(const QList<Week>& weeks, const QDate& day)
{
    for (int i = 0; i < weeks.size(); ++i) {
        if (weeks[i].contains(day)) {
            return i;
        }
    }
    return -1;
}

} // namespace WeekStrip
