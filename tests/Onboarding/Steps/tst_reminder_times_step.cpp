/*
 * Checks two readers of stored times that differ in strictness, and the page built on such times.
 * One gives a short localised text and wants two digits in each of hour, minute and second; the
 * other gives hour, minute and AM or PM for the wheels and takes looser forms. A third function
 * turns wheels back into stored text. The page test opens one sheet at a time, saves or dismisses
 * it, and checks that the answers change only on next().
 */
#include "MealTimeText.h"
#include "ReminderTimesStepModel.h"
#include "StepRig.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Meal reminder times: the stored text as shown and as wheels, the wheels back to the stored text, and the page
// that collects the three times.
class ReminderTimesStepTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatTimeString_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown"); // "" for nothing

        QTest::newRow("morning") << u"08:00:00"_s << u"en_US"_s << u"8:00 AM"_s;
        QTest::newRow("midnight") << u"00:00:00"_s << u"en_US"_s << u"12:00 AM"_s;
        QTest::newRow("24-hour locale") << u"13:00:00"_s << u"de_DE"_s << u"13:00"_s;
        // The C locale's own short format has seconds; a short time never shows them.
        QTest::newRow("C locale") << u"08:00:00"_s << u"C"_s << u"08:00"_s;
        QTest::newRow("empty") << u""_s << u"en_US"_s << u""_s;
        // Refused here for its missing seconds, though the wheel reader below takes short forms
        // such as "8:5".
        QTest::newRow("no seconds") << u"7:05"_s << u"en_US"_s << u""_s;
        QTest::newRow("one-digit hour") << u"7:05:00"_s << u"en_US"_s << u""_s;
        QTest::newRow("word") << u"noon"_s << u"en_US"_s << u""_s;
        QTest::newRow("hour 24") << u"24:00:00"_s << u"en_US"_s << u""_s;
    }

    void formatTimeString()
    {
        QFETCH(QString, stored);
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        const std::optional<QString> text =
            MealTimeText::formatTimeString(stored, locale == u"C"_s ? QLocale::c() : QLocale(locale));
        // Newer locale data puts a narrow no-break space before AM and PM.
        QCOMPARE(text.value_or(QString()).replace(QChar(0x202F), u' '), shown);
        // Tells a refusal apart from an empty text, which the comparison above treats alike.
        QCOMPARE(text.has_value(), !shown.isEmpty());
    }

    // Hour 0 can mark a refused text because a twelve-hour clock runs from 1 to 12. Accepted rows
    // save back with seconds of 00, whatever the stored text had.
    void twelveHourRoundTrip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("hour"); // 0: no wheels
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("back"); // the wheels saved again

        QTest::newRow("breakfast") << u"08:00:00"_s << 8 << 0 << u"AM"_s << u"08:00:00"_s;
        QTest::newRow("lunch") << u"13:00:00"_s << 1 << 0 << u"PM"_s << u"13:00:00"_s;
        QTest::newRow("dinner") << u"20:00:00"_s << 8 << 0 << u"PM"_s << u"20:00:00"_s;
        // Hour 0 shows as 12 AM and hour 12 stays 12 PM; later hours lose 12, so 23 becomes 11 PM.
        QTest::newRow("half past midnight") << u"00:30:00"_s << 12 << 30 << u"AM"_s << u"00:30:00"_s;
        QTest::newRow("quarter past noon") << u"12:15:00"_s << 12 << 15 << u"PM"_s << u"12:15:00"_s;
        QTest::newRow("minute kept as it is") << u"09:07"_s << 9 << 7 << u"AM"_s << u"09:07:00"_s;
        QTest::newRow("one piece") << u"0800"_s << 0 << 0 << QString() << QString();
        QTest::newRow("not a number") << u"ab:00:00"_s << 0 << 0 << QString() << QString();
        QTest::newRow("midnight") << u"00:00:00"_s << 12 << 0 << u"AM"_s << u"00:00:00"_s;
        QTest::newRow("noon") << u"12:00:00"_s << 12 << 0 << u"PM"_s << u"12:00:00"_s;
        QTest::newRow("half past noon") << u"12:30:00"_s << 12 << 30 << u"PM"_s << u"12:30:00"_s;
        QTest::newRow("last minute") << u"23:59:59"_s << 11 << 59 << u"PM"_s << u"23:59:00"_s;
        QTest::newRow("no seconds") << u"23:15"_s << 11 << 15 << u"PM"_s << u"23:15:00"_s;
        QTest::newRow("one-digit pieces") << u"8:5"_s << 8 << 5 << u"AM"_s << u"08:05:00"_s;
        // The empty piece between the colons does not count, so 30 moves up to be the minute.
        QTest::newRow("empty piece dropped") << u"08::30"_s << 8 << 30 << u"AM"_s << u"08:30:00"_s;
        QTest::newRow("seconds kept out") << u"07:15:30"_s << 7 << 15 << u"AM"_s << u"07:15:00"_s;
        // A sign is read as part of the number: "+08" is 8 and "-0" is 0, which is midnight, while
        // "-1" falls below the range.
        QTest::newRow("plus sign") << u"+08:+05:00"_s << 8 << 5 << u"AM"_s << u"08:05:00"_s;
        QTest::newRow("minus zero") << u"-0:00:00"_s << 12 << 0 << u"AM"_s << u"00:00:00"_s;
        QTest::newRow("negative hour") << u"-1:00:00"_s << 0 << 0 << QString() << QString();
        QTest::newRow("hour 24") << u"24:00:00"_s << 0 << 0 << QString() << QString();
        QTest::newRow("hour 25") << u"25:00:00"_s << 0 << 0 << QString() << QString();
        QTest::newRow("minute 60") << u"08:60:00"_s << 0 << 0 << QString() << QString();
        QTest::newRow("negative minute") << u"08:-5:00"_s << 0 << 0 << QString() << QString();
        QTest::newRow("sign alone") << u"+:00:00"_s << 0 << 0 << QString() << QString();
        QTest::newRow("blank inside") << u"08: 30"_s << 0 << 0 << QString() << QString();
        QTest::newRow("letters in minute") << u"08:xx:00"_s << 0 << 0 << QString() << QString();
        // 99999999999 does not fit a 32-bit int, so it is refused like text that is no number.
        QTest::newRow("huge hour") << u"99999999999:00"_s << 0 << 0 << QString() << QString();
        // U+0668 is the Arabic-Indic digit eight, a digit in Unicode but not taken as one here.
        QTest::newRow("other digits") << u"\u0668:00"_s << 0 << 0 << QString() << QString();
        QTest::newRow("lone colon") << u":"_s << 0 << 0 << QString() << QString();
        QTest::newRow("empty") << QString() << 0 << 0 << QString() << QString();
    }

    // AM turns 12 into 0, and PM adds 12 to hours other than 12, so 1:05 PM is 13:05 while 12:30
    // PM stays 12:30.
    void twentyFourHour_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("stored");
        QTest::newRow("12 AM is midnight") << 12 << 0 << u"AM"_s << u"00:00:00"_s;
        QTest::newRow("12:30 AM") << 12 << 30 << u"AM"_s << u"00:30:00"_s;
        QTest::newRow("12 PM is noon") << 12 << 0 << u"PM"_s << u"12:00:00"_s;
        QTest::newRow("12:30 PM") << 12 << 30 << u"PM"_s << u"12:30:00"_s;
        QTest::newRow("1:05 PM") << 1 << 5 << u"PM"_s << u"13:05:00"_s;
        QTest::newRow("8:45 AM") << 8 << 45 << u"AM"_s << u"08:45:00"_s;
        QTest::newRow("11:15 PM") << 11 << 15 << u"PM"_s << u"23:15:00"_s;
        QTest::newRow("lower-case period left alone") << 7 << 0 << u"am"_s << u"07:00:00"_s;
    }

    void twentyFourHour()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, period);
        QTEST(MealTimeText::twentyFourHourTimeString(hour, minute, period), "stored");
    }

    // QTest finds the rows by name, in the slot with _data added, so it does not matter that
    // another test stands between them.
    void twelveHourRoundTrip()
    {
        QFETCH(QString, stored);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, period);
        const std::optional<MealTimeText::TwelveHour> time = MealTimeText::twelveHourTime(stored);
        QCOMPARE(time.has_value(), hour != 0);
        // A refused text has no wheels to save again, so "back" is not compared for it.
        if (time) {
            QVERIFY(*time == (MealTimeText::TwelveHour{hour, minute, period}));
            QTEST(MealTimeText::twentyFourHourTimeString(time->hour, time->minute, time->period), "back");
        }
    }

    void pageSavesSheetTimesAndWritesOnNext()
    {
        StepRig rig;
        // The locale is passed in so the shown times do not depend on the machine's settings.
        ReminderTimesStepModel model(rig.context(), 0.85, nullptr, QLocale(u"en_US"_s));
        QCOMPARE(model.shownTimes().join(u'|').replace(QChar(0x202F), u' '), u"8:00 AM|1:00 PM|8:00 PM"_s);

        // Breakfast at midnight.
        model.openSheet(1);
        // Sheets are numbered from 1 in meal order, and changingTime() is 0 once the sheet is
        // closed.
        QVERIFY(model.sheetOpen());
        QVERIFY(model.sheetHasWheels());
        QCOMPARE(model.sheetTitle(), u"Morning"_s);
        QCOMPARE(model.sheetHour(), 8);
        // Only the hour changes, so the AM of 08:00 stays and 12 is saved as 00:00:00.
        model.setSheetHour(12);
        model.saveSheet();
        QCOMPARE(model.changingTime(), 0);

        // Lunch at 12:30 PM, dinner at 1:45 PM.
        model.openSheet(2);
        QCOMPARE(model.sheetPeriod(), u"PM"_s);
        model.setSheetHour(12);
        model.setSheetMinute(30);
        model.saveSheet();
        model.openSheet(3);
        QCOMPARE(model.sheetTitle(), u"Dinner"_s);
        // The dinner sheet opens at 8 PM, so 1 and 45 keep the PM and are saved as 13:45:00.
        model.setSheetHour(1);
        model.setSheetMinute(45);
        model.saveSheet();

        // Closing without saving changes nothing.
        model.openSheet(1);
        // The 5 lives only in the open sheet; breakfast below is still the 00:00:00 of the first
        // save.
        model.setSheetHour(5);
        model.dismissSheet();
        QCOMPARE(model.changingTime(), 0);

        QCOMPARE(model.times(), (QStringList{u"00:00:00"_s, u"12:30:00"_s, u"13:45:00"_s}));
        // Saved sheets change the page's own times; the answers get all three together in next().
        QVERIFY(!rig.answers.notifications);
        QVERIFY(model.next());
        QVERIFY(rig.answers.notifications == (NotificationTimes{u"00:00:00"_s, u"12:30:00"_s, u"13:45:00"_s}));
        // One move and one haptic in all: opening, saving and dismissing sheets added none.
        QCOMPARE(rig.moves, QList<int>{1});
        QCOMPARE(rig.haptics.calls(), QStringList{u"impact:Medium"_s});
        QVERIFY(rig.events.isEmpty());
    }
};

QTEST_GUILESS_MAIN(ReminderTimesStepTest)
#include "tst_reminder_times_step.moc"
