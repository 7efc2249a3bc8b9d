// The week strip's days: four weeks of seven consecutive days, oldest first, each starting on the locale's first
// weekday, the last holding today; across month and year turns and the daylight-saving changes of the test's zone.

#include "WeekStrip.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>

class TestWeekStrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void weeksStartOnTheLocalesFirstWeekday_data();
    void weeksStartOnTheLocalesFirstWeekday();
    void daylightSavingWeeksStillHaveSevenDaysEachStartingAtItsOwnMidnight();
    void weekIndexOfFindsTheWeekOrNone();
};

void TestWeekStrip::weeksStartOnTheLocalesFirstWeekday_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("today");
    // In each row this lies 21 days before currentWeekStart, three whole weeks earlier.
    QTest::addColumn<QDate>("firstDay"); // the first day of the oldest week
    QTest::addColumn<QDate>("currentWeekStart");

    // 2025-03-14 is a Friday.
    QTest::newRow("Sunday-first, mid-week") << "en_US" << QDate(2025, 3, 14) << QDate(2025, 2, 16) << QDate(2025, 3, 9);
    QTest::newRow("Monday-first, mid-week")
        << "de_DE" << QDate(2025, 3, 14) << QDate(2025, 2, 17) << QDate(2025, 3, 10);
    // When today is itself the first weekday, the week starts today and not seven days earlier.
    QTest::newRow("Sunday-first, today is the first weekday")
        << "en_US" << QDate(2025, 3, 9) << QDate(2025, 2, 16) << QDate(2025, 3, 9);
    // Sunday is the last day of a Monday-first week, so the start lies six days back, on 10 March,
    // and not on the next day.
    QTest::newRow("Monday-first, today is Sunday")
        << "de_DE" << QDate(2025, 3, 16) << QDate(2025, 2, 17) << QDate(2025, 3, 10);
    QTest::newRow("month turn inside the current week")
        << "de_DE" << QDate(2025, 4, 2) << QDate(2025, 3, 10) << QDate(2025, 3, 31);
    // 1 January 2025 is a Wednesday, so its week starts on Monday 30 December, and 21 days before
    // that is 9 December.
    QTest::newRow("year turn inside the current week, Monday-first")
        << "de_DE" << QDate(2025, 1, 1) << QDate(2024, 12, 9) << QDate(2024, 12, 30);
    QTest::newRow("year turn inside the current week, Sunday-first")
        << "en_US" << QDate(2026, 1, 2) << QDate(2025, 12, 7) << QDate(2025, 12, 28);
    QTest::newRow("leap day") << "en_US" << QDate(2024, 2, 29) << QDate(2024, 2, 4) << QDate(2024, 2, 25);
}

void TestWeekStrip::weeksStartOnTheLocalesFirstWeekday()
{
    QFETCH(QString, locale);
    QFETCH(QDate, today);
    QFETCH(QDate, firstDay);
    QFETCH(QDate, currentWeekStart);

    // makeWeeks takes a weekday, not a locale; the locale's choice is looked up here, Sunday for
    // en_US and Monday for de_DE.
    const Qt::DayOfWeek first = QLocale(locale).firstDayOfWeek();
    const QList<WeekStrip::Week> weeks = WeekStrip::makeWeeks(today, first);
    // The size comes first because a failed QCOMPARE leaves the function, which keeps first() and
    // last() below from running on an empty list.
    QCOMPARE(weeks.size(), WeekStrip::kWeekCount);
    QCOMPARE(weeks.first().first(), firstDay);
    QCOMPARE(weeks.last().first(), currentWeekStart);
    QVERIFY(weeks.last().contains(today));
    // This date runs on through all weeks without being reset, so a gap or a repeated day between
    // two weeks fails as surely as one inside a week.
    QDate expected = firstDay;
    for (const WeekStrip::Week& week : weeks) {
        QCOMPARE(week.size(), 7);
        QCOMPARE(Qt::DayOfWeek(week.first().dayOfWeek()), first);
        for (const QDate& day : week) {
            QCOMPARE(day, expected);
            expected = expected.addDays(1);
        }
    }
}

// The zone is the test's own (Europe/Berlin, and Santiago, where a change happens at midnight).
void TestWeekStrip::daylightSavingWeeksStillHaveSevenDaysEachStartingAtItsOwnMidnight()
{
    // 30 March 2025 is the Sunday of the change and closes the week. Its day has 23 hours, so a
    // list built by adding 24 hours at a time could drift off midnight here.
    const QList<WeekStrip::Week> spring = WeekStrip::makeWeeks(QDate(2025, 3, 30), Qt::Monday);
    QCOMPARE(spring.last().first(), QDate(2025, 3, 24));
    QCOMPARE(spring.last().last(), QDate(2025, 3, 30));
    const QList<WeekStrip::Week> autumn = WeekStrip::makeWeeks(QDate(2025, 10, 28), Qt::Monday);
    QCOMPARE(autumn.last().first(), QDate(2025, 10, 27));
    // 26 October has 25 hours and ends the week before the current one, hence index 2. Adding 24
    // hours to its midnight would land on 23:00 of the same date.
    QCOMPARE(autumn[2].last(), QDate(2025, 10, 26));

    // In Santiago the clocks jump from 00:00 to 01:00 on 2024-09-08: that day still has its cell, starting at 01:00.
    const QTimeZone santiago("America/Santiago");
    // Without this check, a system that lacks the zone's data would fail further down with a
    // misleading date or time.
    QVERIFY(santiago.isValid());
    const QList<WeekStrip::Week> chile = WeekStrip::makeWeeks(QDate(2024, 9, 10), Qt::Sunday);
    QCOMPARE(chile.last().first(), QDate(2024, 9, 8));
    // startOfDay gives the first moment that exists on that date. Midnight does not exist here, so
    // code that needs a day's start must not assume 00:00.
    const QDateTime start = chile.last().first().startOfDay(santiago);
    QVERIFY(start.isValid());
    QCOMPARE(start.date(), QDate(2024, 9, 8));
    QCOMPARE(start.time(), QTime(1, 0));
}

void TestWeekStrip::weekIndexOfFindsTheWeekOrNone()
{
    const QList<WeekStrip::Week> weeks = WeekStrip::makeWeeks(QDate(2025, 3, 14), Qt::Sunday);
    // Indexes count from the oldest week, so today's week is 3, the last of four.
    QCOMPARE(WeekStrip::weekIndexOf(weeks, QDate(2025, 3, 14)), 3);
    QCOMPARE(WeekStrip::weekIndexOf(weeks, QDate(2025, 2, 16)), 0);
    // This and the next check are the days just outside the strip: the day before its first cell,
    // and the Sunday after its last one, 15 March. Callers must handle -1 before using the result
    // as an index.
    QCOMPARE(WeekStrip::weekIndexOf(weeks, QDate(2025, 2, 15)), -1);
    QCOMPARE(WeekStrip::weekIndexOf(weeks, QDate(2025, 3, 16)), -1);
}

QTEST_GUILESS_MAIN(TestWeekStrip)
#include "tst_week_strip.moc"
