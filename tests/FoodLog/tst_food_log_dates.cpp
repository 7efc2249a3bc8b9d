// The local calendar day that a day fetch asks for, across time zones and daylight-saving changes, and the UTC
// text forms of the food log's dates.

#include "FoodLogDates.h"

#include <QTest>
#include <QTimeZone>

// Checks the FoodLogDates functions on fixed instants, with the zone passed in, so the day-window
// results don't hang on the machine's own time zone. Each window row gives a zone, an instant, the
// expected UTC ends of its local day and that day's length. The text tests then cover both
// directions: an instant written as UTC text, and text read back, where the strict form matters as
// much as the value.
class FoodLogDatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayWindow_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("hours");

        const QTimeZone helsinki("Europe/Helsinki");
        const QTimeZone saoPaulo("America/Sao_Paulo");
        QTest::newRow("UTC+2, 15 March") << QByteArray("Europe/Helsinki")
                                         << QDateTime(QDate(2025, 3, 15), QTime(12, 0), helsinki)
                                         << "2025-03-14 22:00:00"
                                         << "2025-03-15 21:59:59" << 24;
        // Midnight itself belongs to the day it starts, so this row expects the same window as the
        // noon row.
        QTest::newRow("UTC+2, just after midnight")
            << QByteArray("Europe/Helsinki") << QDateTime(QDate(2025, 3, 15), QTime(0, 0), helsinki)
            << "2025-03-14 22:00:00"
            << "2025-03-15 21:59:59" << 24;
        // 23:30 UTC is 01:30 on 15 March in Helsinki. The day must be picked after converting to
        // the zone; taking the date of the UTC value would give the 14th.
        QTest::newRow("a UTC instant that is already the next local day")
            << QByteArray("Europe/Helsinki") << QDateTime(QDate(2025, 3, 14), QTime(23, 30), QTimeZone::utc())
            << "2025-03-14 22:00:00"
            << "2025-03-15 21:59:59" << 24;
        // The offset changes within the day: it starts at 00:00 UTC+2, which is 22:00 UTC, and
        // ends at 23:59:59 UTC+3, which is 20:59:59 UTC. Adding a fixed 24 hours to the start
        // would run into 31 March.
        QTest::newRow("spring forward: 23 hours")
            << QByteArray("Europe/Helsinki") << QDateTime(QDate(2025, 3, 30), QTime(12, 0), helsinki)
            << "2025-03-29 22:00:00"
            << "2025-03-30 20:59:59" << 23;
        // The reverse case: the start is at UTC+3 (21:00 UTC) and the end at UTC+2 (21:59:59 UTC).
        QTest::newRow("fall back: 25 hours")
            << QByteArray("Europe/Helsinki") << QDateTime(QDate(2025, 10, 26), QTime(12, 0), helsinki)
            << "2025-10-25 21:00:00"
            << "2025-10-26 21:59:59" << 25;
        // Clocks went from 00:00 straight to 01:00: the day starts at the first time that exists.
        QTest::newRow("midnight skipped")
            << QByteArray("America/Sao_Paulo") << QDateTime(QDate(2018, 11, 4), QTime(12, 0), saoPaulo)
            << "2018-11-04 03:00:00"
            << "2018-11-05 01:59:59" << 23;
        QTest::newRow("UTC") << QByteArray("UTC") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), QTimeZone::utc())
                             << "2024-02-29 00:00:00"
                             << "2024-02-29 23:59:59" << 24;
    }

    void dayWindow()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, date);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, hours);

        const QTimeZone timeZone(zone);
        // A zone id that the system doesn't know gives an invalid QTimeZone, so the row stops here
        // and not at a puzzling time mismatch.
        QVERIFY(timeZone.isValid());
        const std::optional<FoodLogDates::DayWindow> window = FoodLogDates::dayWindow(date, timeZone);
        QVERIFY(window);
        QCOMPARE(FoodLogDates::windowTimestamp(window->start), start);
        QCOMPARE(FoodLogDates::windowTimestamp(window->end), end);
        // The end is the last whole second of the day, not the next midnight, hence the minus one:
        // 24 hours give 86399 seconds, 23 hours give 82799.
        QCOMPARE(window->start.secsTo(window->end), qint64(hours) * 3600 - 1);
        QVERIFY(window->contains(date));
    }

    void logDateText()
    {
        // 20:30:05 at UTC+2 is 18:30:05 UTC. The text carries no zone mark, so its reader has to
        // know that it is UTC.
        const QDateTime instant(QDate(2025, 3, 14), QTime(20, 30, 5), QTimeZone("Europe/Helsinki"));
        QCOMPARE(FoodLogDates::logDateText(instant), QStringLiteral("2025-03-14T18:30:05"));
    }

    void parseLogDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: does not parse

        QTest::newRow("UTC wall-clock") << "2025-03-14T18:30:00"
                                        << QDateTime(QDate(2025, 3, 14), QTime(18, 30), QTimeZone::utc());
        // 03:30 on this day does not exist in Helsinki; as UTC it is an ordinary time.
        QTest::newRow("inside a local gap")
            << "2025-03-30T03:30:00" << QDateTime(QDate(2025, 3, 30), QTime(3, 30), QTimeZone::utc());
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("space instead of T") << "2025-03-14 18:30:00" << QDateTime();
        QTest::newRow("with a zone suffix") << "2025-03-14T18:30:00Z" << QDateTime();
        QTest::newRow("not a date") << "2025-02-30T18:30:00" << QDateTime();
    }

    void parseLogDate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> parsed = FoodLogDates::parseLogDate(text);
        // An invalid QDateTime in the table stands for an empty result, so this one line checks
        // both the rows that parse and those that must be refused.
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed) {
            QCOMPARE(*parsed, expected);
            // Text that parses must come back unchanged when written again.
            QCOMPARE(FoodLogDates::logDateText(*parsed), text);
        }
    }
};

QTEST_GUILESS_MAIN(FoodLogDatesTest)
#include "tst_food_log_dates.moc"
