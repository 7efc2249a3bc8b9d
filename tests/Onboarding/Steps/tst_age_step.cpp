/*
 * Turns the model's year, month and day wheels in a written order and compares the resulting date
 * text, age and wheel lengths with a table. The order matters, because each turn can shorten the
 * wheels that follow from it and pull their values back. Two further tests follow "Next" into the
 * rig's records and read the month names under another default locale.
 */
#include "AgeStepModel.h"
#include "StepRig.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The birth-date wheels: the text they compose, the age it gives, and the dates they refuse to offer.
class AgeStepTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wheelsComposeDateAndAge_data()
    {
        QTest::addColumn<QDate>("today");
        // Wheel turns in order: "y2000" sets the year, "m2" the month, "d29" the day.
        QTest::addColumn<QString>("turns");
        QTest::addColumn<QString>("bornDate");
        QTest::addColumn<int>("age");
        QTest::addColumn<int>("monthCount");
        QTest::addColumn<int>("dayCount");

        const QDate june2024(2024, 6, 1);
        QTest::newRow("untouched") << june2024 << u""_s << u"January 1, 2005"_s << 19 << 12 << 31;
        QTest::newRow("one-digit day") << june2024 << u"y1985 m5 d7"_s << u"May 7, 1985"_s << 39 << 12 << 31;
        // June 2 is one day ahead of today, so the age is 2024 - 1990 - 1 = 33; the next row, born
        // June 1, already counts 34.
        QTest::newRow("birthday later this year")
            << june2024 << u"y1990 m6 d2"_s << u"June 2, 1990"_s << 33 << 12 << 30;
        QTest::newRow("birthday today") << june2024 << u"y1990 m6 d1"_s << u"June 1, 1990"_s << 34 << 12 << 30;
        QTest::newRow("leap day") << june2024 << u"y2000 m2 d29"_s << u"February 29, 2000"_s << 24 << 12 << 29;
        // On February 28, 2023 the 29th has not been reached, so 23 - 1 = 22. One day later, in
        // the next row, the age is 23.
        QTest::newRow("leap day, the day before in a common year")
            << QDate(2023, 2, 28) << u"y2000 m2 d29"_s << u"February 29, 2000"_s << 22 << 12 << 29;
        QTest::newRow("leap day counts from March 1")
            << QDate(2023, 3, 1) << u"y2000 m2 d29"_s << u"February 29, 2000"_s << 23 << 12 << 29;
        // The 29th is valid when chosen; moving to 2001 leaves 28 days, so the day drops to 28
        // instead of rolling into March.
        QTest::newRow("leap day, then a common year")
            << june2024 << u"y2000 m2 d29 y2001"_s << u"February 28, 2001"_s << 23 << 12 << 28;
        QTest::newRow("31st, then a 30-day month")
            << june2024 << u"y1999 m1 d31 m4"_s << u"April 30, 1999"_s << 25 << 12 << 30;
        QTest::newRow("31st, then February")
            << june2024 << u"y1999 d31 m2"_s << u"February 28, 1999"_s << 25 << 12 << 28;
        // December is allowed while the year is still 2005. Turning to 2024 then cuts the months
        // to 6, and June to its first day.
        QTest::newRow("this year stops at today's month")
            << june2024 << u"m12 y2024"_s << u"June 1, 2024"_s << 0 << 6 << 1;
        QTest::newRow("this month stops at today")
            << QDate(2024, 6, 15) << u"y2024 m6 d31"_s << u"June 15, 2024"_s << 0 << 6 << 15;
        // 2030 is held at 2024. January is a past month, so it keeps all 31 days although the
        // month wheel ends at 6.
        QTest::newRow("no year after this one") << june2024 << u"y2030"_s << u"January 1, 2024"_s << 0 << 6 << 31;
        // Values under the lower ends are raised: 1800 becomes 1900 and day 0 becomes 1.
        QTest::newRow("no year before 1900") << june2024 << u"y1800 m3 d0"_s << u"March 1, 1900"_s << 124 << 12 << 31;
    }

    void wheelsComposeDateAndAge()
    {
        QFETCH(QDate, today);
        QFETCH(QString, turns);

        StepRig rig;
        rig.today = today;
        AgeStepModel model(rig.context(), 0.25);
        // Skipping empty parts matters for a row without turns: a plain split would yield one
        // empty part, and `at(0)` would read outside it.
        for (const QString& turn : turns.split(u' ', Qt::SkipEmptyParts)) {
            const int value = turn.mid(1).toInt();
            switch (turn.at(0).unicode()) {
            case 'y':
                model.setYear(value);
                break;
            case 'm':
                model.setMonth(value);
                break;
            default:
                model.setDay(value);
                break;
            }
        }
        QTEST(model.bornDate(), "bornDate");
        // QTEST needs the same type as the column, which is int, hence the cast.
        QTEST(int(model.age()), "age");
        QTEST(model.monthCount(), "monthCount");
        QTEST(model.dayCount(), "dayCount");
        // Holds for all rows, whatever the turns asked for: the wheels never end on a date after
        // today.
        QVERIFY(model.date() <= today);
    }

    void nextWritesReportsAndMoves()
    {
        StepRig rig;
        // An answer from another page, set to show that "Next" changes its own fields and keeps
        // the rest of the record.
        rig.answers.weight = 150;
        AgeStepModel model(rig.context(), 0.25);
        model.setYear(1985);
        model.setMonth(5);
        model.setDay(7);
        QVERIFY(model.next());
        QCOMPARE(rig.answers.bornDate, u"May 7, 1985"_s);
        QCOMPARE(rig.answers.age, 39);
        QCOMPARE(rig.answers.weight, 150);
        QCOMPARE(rig.events, QStringList{u"[Platewise] Onboarding Age: 39"_s});
        QCOMPARE(rig.console.lines(), QStringList{u"Selected Date: May 7, 1985"_s});
        QCOMPARE(rig.haptics.calls(), QStringList{u"impact:Medium"_s});
        QCOMPARE(rig.moves, QList<int>{1});
        QVERIFY(!model.next()); // the page has been left
        // The rig would record a late event, so a count of 1 shows that the model itself sends
        // nothing after the page is left.
        QCOMPARE(rig.events.size(), 1);
    }

    void monthWheelShowsTheLocaleNames()
    {
        StepRig rig;
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        AgeStepModel model(rig.context(), 0.25);
        const QStringList names = model.monthNames();
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave French as the default for later tests.
        QLocale::setDefault(before);
        QCOMPARE(names.size(), 12);
        // The list counts from 0 while `setMonth` counts from 1, so March is index 2 here and 3
        // below.
        QCOMPARE(names.at(2), u"Mars"_s);
        model.setMonth(3);
        QCOMPARE(model.bornDate(), u"March 1, 2005"_s);
    }
};

QTEST_GUILESS_MAIN(AgeStepTest)
#include "tst_age_step.moc"
