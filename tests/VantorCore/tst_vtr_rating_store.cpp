// The rating rules: which evaluation refuses with which text, over dates, counts and the session flag; what a shown
// prompt writes.

#include "MemoryKeyValueStore.h"
#include "VTRRatingStore.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks when the rating store allows a prompt and how it words a refusal. The table test puts raw
// values into an in-memory key-value store, sets the session flag and asks isEligible() about one
// fixed moment, so the dates in the expected texts never change. The second test writes through
// the store's own methods and then builds another store on the same values, which separates what
// is saved from what lasts only for a session.
const QDateTime kNow(QDate(2025, 3, 21), QTime(12, 0), Qt::UTC);

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

class VTRRatingStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rulesOverDates_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<bool>("shownThisSession");
        QTest::addColumn<QString>("reason"); // empty: eligible

        // Works in milliseconds back from kNow; a negative number gives a date in the future, so
        // daysAgo(-2) is March 23 at noon.
        const auto daysAgo = [](double days) {
            return QVariant(kNow.addMSecs(static_cast<qint64>(-days * 86400 * 1000)));
        };
        const QVariant t = true;
        // The two texts differ in the rule number: FR-03 is the 7-day wait and FR-04 the 30-day
        // wait after two dismissals. Rows append the moment at which the wait ends.
        const QString fr03 = u"FR-03: cooldown active \u2014 eligible after "_s;
        const QString fr04 = u"FR-04: cooldown active \u2014 eligible after "_s;

        QTest::newRow("fresh installation") << QVariantMap() << false << QString();
        QTest::newRow("converted") << QVariantMap{{key(VTRRatingStore::hasConvertedKey), t}} << false
                                   << u"FR-01: user already converted"_s;
        // The session flag, the count of 5 and a prompt one day ago would each refuse as well, so
        // the text shows that conversion is checked before them.
        QTest::newRow("converted wins over every other rule")
            << QVariantMap{{key(VTRRatingStore::hasConvertedKey), t},
                           {key(VTRRatingStore::promptCountKey), qint64(5)},
                           {key(VTRRatingStore::lastPromptDateKey), daysAgo(1)}}
            << true << u"FR-01: user already converted"_s;
        // The stored type matters: a text is not converted to a bool, so this value is ignored.
        QTest::newRow("converted stored as text is not converted")
            << QVariantMap{{key(VTRRatingStore::hasConvertedKey), u"true"_s}} << false << QString();
        QTest::newRow("shown this session, cap and cooldown would allow")
            << QVariantMap{{key(VTRRatingStore::lastPromptDateKey), daysAgo(40)}} << true
            << u"FR-02: already shown this session"_s;
        QTest::newRow("cap reached") << QVariantMap{{key(VTRRatingStore::promptCountKey), qint64(3)}} << false
                                     << u"FR-05: lifetime cap reached (3/3)"_s;
        // The text shows the stored count as it is, not cut down to the cap.
        QTest::newRow("cap passed") << QVariantMap{{key(VTRRatingStore::promptCountKey), qint64(5)}} << false
                                    << u"FR-05: lifetime cap reached (5/3)"_s;
        // Two is still below the cap of three, and without a date there is no cooldown to wait
        // for.
        QTest::newRow("two prompts, no date")
            << QVariantMap{{key(VTRRatingStore::promptCountKey), qint64(2)}} << false << QString();
        // The prompt was on March 15 at noon; seven days later is March 22, one day after kNow.
        QTest::newRow("6 days after a prompt, no dismissal")
            << QVariantMap{{key(VTRRatingStore::lastPromptDateKey), daysAgo(6)}} << false
            << fr03 + u"2025-03-22 12:00:00 +0000"_s;
        // A single dismissal does not lengthen the wait; it is still seven days.
        QTest::newRow("6 days after a prompt, one dismissal")
            << QVariantMap{{key(VTRRatingStore::lastPromptDateKey), daysAgo(6)},
                           {key(VTRRatingStore::dismissCountKey), qint64(1)}}
            << false << fr03 + u"2025-03-22 12:00:00 +0000"_s;
        QTest::newRow("8 days after a prompt")
            << QVariantMap{{key(VTRRatingStore::lastPromptDateKey), daysAgo(8)}} << false << QString();
        // The limit is inclusive: at the very moment the wait ends, a prompt is allowed.
        QTest::newRow("exactly 7 days after a prompt")
            << QVariantMap{{key(VTRRatingStore::lastPromptDateKey), daysAgo(7)}} << false << QString();
        // The prompt was on February 20; 30 days later is March 22. The 7-day wait is long over,
        // so the second dismissal alone causes this refusal.
        QTest::newRow("29 days after, two dismissals")
            << QVariantMap{{key(VTRRatingStore::lastPromptDateKey), daysAgo(29)},
                           {key(VTRRatingStore::dismissCountKey), qint64(2)}}
            << false << fr04 + u"2025-03-22 12:00:00 +0000"_s;
        QTest::newRow("30 days after, two dismissals")
            << QVariantMap{{key(VTRRatingStore::lastPromptDateKey), daysAgo(30)},
                           {key(VTRRatingStore::dismissCountKey), qint64(2)}}
            << false << QString();
        // The wait is counted from the stored date even when that lies ahead: March 23 plus seven
        // days is March 30.
        QTest::newRow("clock set back: a prompt in the future")
            << QVariantMap{{key(VTRRatingStore::lastPromptDateKey), daysAgo(-2)}} << false
            << fr03 + u"2025-03-30 12:00:00 +0000"_s;
        // A date stored as text counts as no date, so no cooldown applies, although March 20 would
        // be only a day ago.
        QTest::newRow("a last prompt date that is not a date")
            << QVariantMap{{key(VTRRatingStore::lastPromptDateKey), u"2025-03-20"_s},
                           {key(VTRRatingStore::promptCountKey), qint64(1)}}
            << false << QString();
    }

    void rulesOverDates()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(bool, shownThisSession);
        QFETCH(QString, reason);

        MemoryKeyValueStore defaults;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            defaults.setValue(it.key(), it.value());
        }
        VTRRatingStore store(defaults);
        store.setShownThisSession(shownThisSession);
        const QStringList keysBefore = defaults.keys();

        // Starts with a text so that the eligible rows prove isEligible() clears an old refusal
        // instead of leaving it in place.
        std::optional<QString> refusal = u"left over"_s;
        QCOMPARE(store.isEligible(kNow, &refusal), reason.isEmpty());
        QCOMPARE(refusal.value_or(QString()), reason);
        // An evaluation writes nothing.
        QCOMPARE(defaults.keys(), keysBefore);
        // Equal keys would not reveal a changed value, so the values are compared too.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            QCOMPARE(defaults.value(it.key()), it.value());
        }
    }

    void aShownPromptCountsDatesAndClosesTheSession()
    {
        MemoryKeyValueStore defaults;
        {
            // The inner scope ends this store as the end of a process would: its session flag goes
            // with it, while defaults keeps the saved values.
            VTRRatingStore store(defaults);
            store.recordPromptShown(kNow);
            QCOMPARE(defaults.value(key(VTRRatingStore::promptCountKey)), QVariant(qint64(1)));
            QCOMPARE(store.lastPromptDate(), std::optional<QDateTime>(kNow));
            std::optional<QString> refusal;
            // 40 days is past either cooldown, so only the session flag can refuse here.
            QVERIFY(!store.isEligible(kNow.addDays(40), &refusal));
            QCOMPARE(*refusal, u"FR-02: already shown this session"_s);
        }
        // A new process: the stored values decide.
        VTRRatingStore nextRun(defaults);
        QVERIFY(!nextRun.isEligible(kNow.addDays(6)));
        QVERIFY(nextRun.isEligible(kNow.addDays(7)));
        // Two dismissals raise the wait from 7 to 30 days, still counted from the same prompt: day
        // 7 was allowed above, while day 29 is now refused.
        nextRun.incrementDismissCount();
        nextRun.incrementDismissCount();
        QCOMPARE(nextRun.dismissCount(), 2);
        QVERIFY(!nextRun.isEligible(kNow.addDays(29)));
        QVERIFY(nextRun.isEligible(kNow.addDays(30)));
    }
};

// The store needs no windows, so an application object without a GUI is enough to run these tests.
QTEST_GUILESS_MAIN(VTRRatingStoreTest)
#include "tst_vtr_rating_store.moc"
