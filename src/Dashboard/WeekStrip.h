#pragma once

#include <QDate>
#include <QList>

// The days of the dashboard's week strip: the current week and the three before it, oldest first, each week seven
// calendar days starting on the locale's first weekday. Whole calendar days, so a change of year, month or
// daylight-saving time inside a week changes nothing; no week after the current one is built.
namespace WeekStrip {

using Week = QList<QDate>;

constexpr int kWeekCount = 4;

// The four weeks up to the one holding `today`, oldest first.
QList<Week> makeWeeks(const QDate& today, Qt::DayOfWeek firstDayOfWeek);

// The first day of the week that holds `day`.
QDate startOfWeek(const QDate& day, Qt::DayOfWeek firstDayOfWeek);

// The index of the week holding `day`, or -1 when none does.
int weekIndexOf(const QList<Week>& weeks, const QDate& day);

} // namespace WeekStrip
