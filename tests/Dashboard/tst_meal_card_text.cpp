// The texts of the meal cards: the title, the local time from the UTC log date in both forms the backend uses (and
// any other text unchanged), capitalised food names and the newest-first photo order.

#include "MealCardText.h"
#include "TimeZoneScope.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestMealCardText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleCountsFromOne();
    void timeText_data();
    void timeText();
    void timeTextAroundBerlinClockChanges_data();
    void timeTextAroundBerlinClockChanges();
    void capitalizedWords_data();
    void capitalizedWords();
    void photosAreNewestFirstAndSkipTextsThatAreNoUrl();
};

void TestMealCardText::titleCountsFromOne()
{
    // The argument is a position counted from 0, so position 4 is the fifth meal.
    QCOMPARE(MealCardText::mealTitle(0), QStringLiteral("Meal 1"));
    QCOMPARE(MealCardText::mealTitle(4), QStringLiteral("Meal 5"));
}

void TestMealCardText::timeText_data()
{
    QTest::addColumn<QString>("logDate");
    // The zone is an IANA id held as bytes, the form the QTimeZone constructor takes.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");

    // New York is still on winter time on 1 March, five hours behind UTC: 18:30 becomes 13:30,
    // shown as 1:30 PM.
    QTest::newRow("T form, New York, US English") << "2025-03-01T18:30:00" << QByteArray("America/New_York") << "en_US"
                                                  << "1:30\u202fPM";
    QTest::newRow("space form, New York, US English")
        << "2025-03-01 18:30:00" << QByteArray("America/New_York") << "en_US"
        << "1:30\u202fPM";
    QTest::newRow("T form, Berlin, German") << "2025-03-01T18:30:00" << QByteArray("Europe/Berlin") << "de_DE"
                                            << "19:30";
    // Tokyo is nine hours ahead, so 23:05 becomes 08:05 on 2 March. The text holds no date, so the
    // change of day does not show.
    QTest::newRow("crosses midnight into the next local day")
        << "2025-03-01T23:05:00" << QByteArray("Asia/Tokyo") << "de_DE"
        << "08:05";
    QTest::newRow("empty (the loading placeholder)") << "" << QByteArray("UTC") << "en_US"
                                                     << "";
    // Text that cannot be read as a log date is handed back as it came, so a card shows the raw
    // value rather than an empty or invalid time.
    QTest::newRow("anything else unchanged") << "yesterday" << QByteArray("UTC") << "en_US"
                                             << "yesterday";
    // The zone is UTC, yet the text is not shortened to a time: the parse accepts whole seconds
    // only, and the fraction makes the entire text fall through unchanged.
    QTest::newRow("fractional seconds are not one of the forms")
        << "2025-03-01T18:30:00.5" << QByteArray("UTC") << "en_US"
        << "2025-03-01T18:30:00.5";
}

void TestMealCardText::timeText()
{
    QFETCH(QString, logDate);
    QFETCH(QByteArray, zone);
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    // Zone and locale are arguments, so these rows give the same result whatever the machine's own
    // settings are.
    const QString text = MealCardText::timeText(logDate, QTimeZone(zone), QLocale(locale));
    // Locale data may put a narrow or a plain space before AM/PM.
    QCOMPARE(QString(text).replace(QChar(0x202f), QLatin1Char(' ')),
             QString(shown).replace(QChar(0x202f), QLatin1Char(' ')));
}

void TestMealCardText::timeTextAroundBerlinClockChanges_data()
{
    QTest::addColumn<QString>("logDate");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");

    // 2025-03-30: Berlin's clocks go from 02:00 to 03:00 local (01:00 UTC); 2025-10-26: from 03:00 back to 02:00
    // local (01:00 UTC). The log dates are UTC; 02:30 does not exist as a Berlin time on the first night.
    struct Row
    {
        const char* name;
        const char* logDate;
        // Expected by both the de_DE and the C rows, with a leading zero on the hour.
        const char* twentyFour;
        // Expected by the en_US rows, written with a plain space before AM or PM.
        const char* twelve;
    };
    // Berlin is one hour ahead of UTC in winter and two in summer. In spring 00:30 UTC gives
    // 01:30, but 01:30 UTC gives 03:30. In autumn 00:30 + 2 and 01:30 + 1 both give 02:30, so two
    // different moments share one text. Reading the log date as local time first would break the
    // 02:30 spring entries, since that local time does not exist.
    const Row rows[] = {
        {"spring, before the change", "2025-03-30T00:30:00", "01:30", "1:30 AM"},
        {"spring, first hour after", "2025-03-30T01:30:00", "03:30", "3:30 AM"},
        {"spring, a UTC time inside the skipped local hour", "2025-03-30T02:30:00", "04:30", "4:30 AM"},
        {"spring, space form", "2025-03-30 02:30:00", "04:30", "4:30 AM"},
        {"autumn, first 02:30", "2025-10-26T00:30:00", "02:30", "2:30 AM"},
        {"autumn, repeated 02:30", "2025-10-26T01:30:00", "02:30", "2:30 AM"},
        {"autumn, after", "2025-10-26T02:30:00", "03:30", "3:30 AM"},
    };
    // Each entry becomes three data rows, one per locale, so seven entries make 21 rows; the
    // locale in the row name keeps the names distinct.
    for (const Row& row : rows) {
        QTest::addRow("%s, de_DE", row.name)
            << QString::fromLatin1(row.logDate) << u"de_DE"_s << QString::fromLatin1(row.twentyFour);
        QTest::addRow("%s, C.UTF-8", row.name)
            << QString::fromLatin1(row.logDate) << u"C"_s << QString::fromLatin1(row.twentyFour);
        QTest::addRow("%s, en_US", row.name)
            << QString::fromLatin1(row.logDate) << u"en_US"_s << QString::fromLatin1(row.twelve);
    }
}

void TestMealCardText::timeTextAroundBerlinClockChanges()
{
    QFETCH(QString, logDate);
    QFETCH(QString, locale);
    QFETCH(QString, shown);

    // The machine itself is in Berlin, and the card shows the machine's time.
    const TimeZoneScope berlin("Europe/Berlin");
    // The "C" rows take the C locale from QLocale::c() directly; the other names go through the
    // QLocale constructor.
    const QLocale chosen = locale == u"C"_s ? QLocale::c() : QLocale(locale);
    // The system zone is read here, while the scope object above is still alive; asking for it
    // before that object exists would give the machine's real zone.
    const QString text = MealCardText::timeText(logDate, QTimeZone::systemTimeZone(), chosen);
    // Only the result needs its narrow space replaced, as the expected texts in this table already
    // use plain ones.
    QCOMPARE(QString(text).replace(QChar(0x202f), QLatin1Char(' ')), shown);
}

void TestMealCardText::capitalizedWords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    // The letters after the first are lowered as well, so "CHICKEN" becomes "Chicken" and does not
    // stay in capitals.
    QTest::newRow("mixed case") << "grilled CHICKEN breast"
                                << "Grilled Chicken Breast";
    QTest::newRow("hyphen starts a word") << "stir-fried rice"
                                          << "Stir-Fried Rice";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMealCardText::capitalizedWords()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(MealCardText::capitalizedWords(name), shown);
}

void TestMealCardText::photosAreNewestFirstAndSkipTextsThatAreNoUrl()
{
    // An absent photo list and an empty one both give an empty list, so a caller need not tell
    // them apart.
    QCOMPARE(MealCardText::photosNewestFirst(std::nullopt), QStringList());
    QCOMPARE(MealCardText::photosNewestFirst(QStringList()), QStringList());
    // The input runs from oldest to newest, with the bad text in the middle, so that dropping it
    // must not disturb the order of its neighbours.
    const QStringList urls{QStringLiteral("https://cdn.example/a.jpg"), QStringLiteral("not a url"),
                           QStringLiteral("https://cdn.example/b.jpg"), QStringLiteral("https://cdn.example/c.jpg")};
    // The expected list has parentheses around it because the preprocessor would otherwise split
    // the braces at their commas into extra macro arguments.
    QCOMPARE(MealCardText::photosNewestFirst(urls),
             (QStringList{QStringLiteral("https://cdn.example/c.jpg"), QStringLiteral("https://cdn.example/b.jpg"),
                          QStringLiteral("https://cdn.example/a.jpg")}));
}

QTEST_GUILESS_MAIN(TestMealCardText)
#include "tst_meal_card_text.moc"
