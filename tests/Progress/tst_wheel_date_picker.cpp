// The date picker's wheels: where they start, how the day is kept within its month, which rows are greyed, the
// roll-back from a future day, and the date a confirmation gives.

#include "CapturingConsole.h"
#include "FakeClock.h"
#include "RecordingHaptics.h"
#include "WeightServices.h"
#include "WheelDatePickerModel.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Thursday 20 March 2025, 15:30.
const QDateTime kNow(QDate(2025, 3, 20), QTime(15, 30));

// Sets up a date picker on a fake clock, turns its wheels and reads back the day they show. Each
// test builds its own rig, places the wheels with start() and then picks rows, either directly or
// through turn(). Picks that land after today bring the wheels back to today and start a 500 ms
// roll-back, during which further picks are ignored. Time moves only when a test advances the
// clock, so that limit can be checked to the millisecond.
struct Rig
{
    FakeClock clock{kNow};
    RecordingHaptics haptics;
    CapturingConsole console;
    // Built from the three members above, so it has to be declared after them. The picker comes
    // last and is therefore destroyed before the services it was given.
    WeightServices services{{clock, haptics, console}};
    WheelDatePickerModel picker;

    Rig() { picker.setServices(&services); }

    // Month and day rows count from 0, so month 2 with day 19 is 20 March. The year is already a
    // calendar year.
    QDate shown() const { return QDate(picker.selectedYear(), picker.month() + 1, picker.day() + 1); }
    // Gives -1 for a year that is not on the wheel, so turn() should be given a year between the
    // first and the last one.
    int indexOfYear(int year) const { return int(picker.years().indexOf(QString::number(year))); }

    // A wheel comes to rest on a row; for the year wheel, `row` is the year.
    void turn(int wheel, int row)
    {
        switch (wheel) {
        case WheelDatePickerModel::MonthWheel:
            picker.pickMonth(row);
            break;
        case WheelDatePickerModel::DayWheel:
            picker.pickDay(row);
            break;
        default:
            // The year becomes a row first: with 1925 at row 0, 2023 is row 98 and 2025 is row
            // 100.
            picker.pickYear(indexOfYear(row));
            break;
        }
    }
};

} // namespace

class WheelDatePickerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void years()
    {
        Rig rig;
        const QStringList years = rig.picker.years();
        // Both ends count: from 1925, a hundred years back, up to the current year makes 101 rows.
        QCOMPARE(years.size(), 101);
        QCOMPARE(years.first(), QStringLiteral("1925"));
        QCOMPARE(years.last(), QStringLiteral("2025"));
        QCOMPARE(rig.picker.monthNames().first(), QStringLiteral("January"));
    }

    void start_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDate>("shown");
        // A null QDateTime means that no date was given.
        QTest::newRow("no date: today") << QDateTime() << kNow.date();
        QTest::newRow("a past day") << QDateTime(QDate(2024, 7, 31), QTime(12, 0)) << QDate(2024, 7, 31);
        QTest::newRow("29 February of a leap year stays")
            << QDateTime(QDate(2024, 2, 29), QTime(12, 0)) << QDate(2024, 2, 29);
        // Only the year is replaced; 3 May is kept. The result lies after today, yet start() does
        // not roll it back.
        QTest::newRow("a year before the wheel: the current year")
            << QDateTime(QDate(1900, 5, 3), QTime(12, 0)) << QDate(2025, 5, 3);
    }

    void start()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDate, shown);
        Rig rig;
        rig.picker.start(from);
        QCOMPARE(rig.shown(), shown);
    }

    // Each row: the day shown first, then a turn of one wheel, and the day it leaves.
    void clamping_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("wheel");
        QTest::addColumn<int>("row");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("31 January to February of a common year")
            << QDate(2023, 1, 31) << int(WheelDatePickerModel::MonthWheel) << 1 << QDate(2023, 2, 28);
        QTest::newRow("31 January to February of a leap year")
            << QDate(2024, 1, 31) << int(WheelDatePickerModel::MonthWheel) << 1 << QDate(2024, 2, 29);
        // For this wheel the row column holds the year itself, which turn() looks up.
        QTest::newRow("29 February to a common year")
            << QDate(2024, 2, 29) << int(WheelDatePickerModel::YearWheel) << 2023 << QDate(2023, 2, 28);
        QTest::newRow("31 May to June") << QDate(2024, 5, 31) << int(WheelDatePickerModel::MonthWheel) << 5
                                        << QDate(2024, 6, 30);
        QTest::newRow("a day within the month stays")
            << QDate(2024, 5, 15) << int(WheelDatePickerModel::MonthWheel) << 5 << QDate(2024, 6, 15);
        // Row 2 is the 3rd, as rows count from 0.
        QTest::newRow("day wheel") << QDate(2024, 5, 15) << int(WheelDatePickerModel::DayWheel) << 2
                                   << QDate(2024, 5, 3);
    }

    void clamping()
    {
        QFETCH(QDate, from);
        QFETCH(int, wheel);
        QFETCH(int, row);
        QFETCH(QDate, shown);
        Rig rig;
        rig.picker.start(QDateTime(from, QTime(12, 0)));
        rig.turn(wheel, row);
        QCOMPARE(rig.shown(), shown);
        // Shortening the day to fit its month happens at once and is not a roll-back. The
        // resulting days all lie before today, so nothing else may start one.
        QVERIFY(!rig.picker.isAnimating());
    }

    void futureRows()
    {
        Rig rig;
        rig.picker.start(QDateTime(QDate(2025, 3, 10), QTime(12, 0)));
        // In the current year the months after March are grey, March itself is not on the 10th.
        QVERIFY(!rig.picker.isFutureRow(WheelDatePickerModel::MonthWheel, 2));
        // Row 3 is April. A row is judged together with what the other two wheels show, so the
        // answer can change when they turn.
        QVERIFY(rig.picker.isFutureRow(WheelDatePickerModel::MonthWheel, 3));
        QVERIFY(rig.picker.isFutureRow(WheelDatePickerModel::DayWheel, 20)); // the 21st
        QVERIFY(!rig.picker.isFutureRow(WheelDatePickerModel::DayWheel, 19));
        // Row 99 is 2024, the year before the current one.
        QVERIFY(!rig.picker.isFutureRow(WheelDatePickerModel::YearWheel, 99));
        // With the 25th chosen, March counts as after today as well.
        rig.picker.start(QDateTime(QDate(2024, 3, 25), QTime(12, 0)));
        QVERIFY(!rig.picker.isFutureRow(WheelDatePickerModel::MonthWheel, 2)); // 2024
        // Row 100 is 2025. Joined with the chosen 25 March it falls five days after today, so even
        // the current year is grey.
        QVERIFY(rig.picker.isFutureRow(WheelDatePickerModel::YearWheel, 100)); // 25 March 2025
    }

    void rollsBackFromAFutureDay_data()
    {
        QTest::addColumn<int>("wheel");
        QTest::addColumn<int>("row");
        // Row 7 is August, which gives 1 August 2025 from a start on 1 March 2025.
        QTest::newRow("a later month") << int(WheelDatePickerModel::MonthWheel) << 7;
        QTest::newRow("a later day") << int(WheelDatePickerModel::DayWheel) << 27;
        QTest::newRow("the current year") << int(WheelDatePickerModel::YearWheel) << 2025;
    }

    void rollsBackFromAFutureDay()
    {
        QFETCH(int, wheel);
        QFETCH(int, row);
        Rig rig;
        // 28 August 2024: in the current year it lies after today in every row.
        rig.picker.start(QDateTime(QDate(wheel == WheelDatePickerModel::YearWheel ? 2024 : 2025,
                                         wheel == WheelDatePickerModel::YearWheel ? 8 : 3, 1),
                                   QTime(12, 0)));
        // The year case starts on 1 August 2024 and moves to the 28th. That day is still in the
        // past, so this first pick causes no roll-back.
        if (wheel == WheelDatePickerModel::YearWheel) {
            rig.picker.pickDay(27);
        }
        // Created after the setup, so the count of 2 below is one start and one end of the
        // roll-back.
        QSignalSpy animating(&rig.picker, &WheelDatePickerModel::isAnimatingChanged);
        rig.turn(wheel, row);
        // The picker holds today's date as soon as the pick returns; the animation that follows
        // does not delay the value.
        QCOMPARE(rig.shown(), kNow.date());
        QVERIFY(rig.picker.isAnimating());
        // Turns during the roll-back change nothing.
        rig.picker.pickMonth(0);
        QCOMPARE(rig.shown(), kNow.date());
        // One millisecond short of the limit: at 499 ms the roll-back still runs, at 500 ms it is
        // over.
        rig.clock.advance(499ms);
        QVERIFY(rig.picker.isAnimating());
        rig.clock.advance(1ms);
        QVERIFY(!rig.picker.isAnimating());
        QCOMPARE(animating.count(), 2);
        // The same pick that was ignored above now works, and the 20th is kept when the month
        // becomes January.
        rig.picker.pickMonth(0);
        QCOMPARE(rig.shown(), QDate(2025, 1, 20));
    }

    void confirmedDate_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDateTime>("confirmed");
        const QDate today = kNow.date();
        QTest::newRow("a past day at noon")
            << kNow << QDate(2024, 2, 29) << QDateTime(QDate(2024, 2, 29), QTime(12, 0));
        QTest::newRow("today in the afternoon: noon") << kNow << today << QDateTime(today, QTime(12, 0));
        // Noon would still lie ahead at 09:15, so the current time is given instead. In the
        // afternoon noon has passed and is used as for other days.
        QTest::newRow("today in the morning: now")
            << QDateTime(today, QTime(9, 15)) << today << QDateTime(today, QTime(9, 15));
    }

    void confirmedDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDate, day);
        QFETCH(QDateTime, confirmed);
        Rig rig;
        // The rig starts at kNow, so the clock is set before start() and before the confirmation
        // reads the time.
        rig.clock.setNow(now);
        rig.picker.start(QDateTime(day, QTime(12, 0)));
        QCOMPARE(rig.picker.confirmedDate(), confirmed);
    }
};

QTEST_GUILESS_MAIN(WheelDatePickerTest)
#include "tst_wheel_date_picker.moc"
