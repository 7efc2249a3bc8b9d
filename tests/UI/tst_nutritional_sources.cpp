// The sources the sources sheet cites, and the link action that opens them.
#include "LinkActions.h"
#include "NutritionalSources.h"
#include "RecordingHaptics.h"
#include "RecordingUrlOpener.h"

#include <QSet>
#include <QTest>

// The opener and the haptics are recorders, so the tests read back what LinkActions passed on
// instead of opening a page.
class TestNutritionalSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Thirteen cards, each with its own https address and the address's host as its label.
    void everySourceIsAnHttpsPageLabelledByItsHost()
    {
        // A set, so two sources sharing an id count once and the total below falls short.
        QSet<QString> ids;
        for (const NutritionalSources::Source& source : NutritionalSources::all()) {
            // openPage() refuses everything but https, so a source with another scheme would give
            // a card whose link does nothing.
            QVERIFY2(source.url.isValid() && source.url.scheme() == QLatin1String("https"), qPrintable(source.id));
            ids.insert(source.id);
            // The card is looked up by id and compared with the source it came from, which catches
            // an id that leads to another source's card.
            const QVariantMap card = NutritionalSources::card(source.id);
            QCOMPARE(card.value(QStringLiteral("title")).toString(), source.title);
            QCOMPARE(card.value(QStringLiteral("linkLabel")).toString(), NutritionalSources::linkLabel(source.url));
            QVERIFY(!card.value(QStringLiteral("detail")).toString().isEmpty());
        }
        QCOMPARE(ids.size(), 13);
        // An unknown id gives an empty map, not a card with blank fields.
        QVERIFY(NutritionalSources::card(QStringLiteral("unknown")).isEmpty());
    }

    void linkLabel_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("label");
        QTest::newRow("leading www. dropped")
            << QUrl(QStringLiteral("https://www.cdc.gov/a/b.html")) << QStringLiteral("cdc.gov");
        QTest::newRow("other prefixes kept")
            << QUrl(QStringLiteral("https://fdc.nal.usda.gov/")) << QStringLiteral("fdc.nal.usda.gov");
        QTest::newRow("www only at the start")
            << QUrl(QStringLiteral("https://a.www.example.org")) << QStringLiteral("a.www.example.org");
    }

    void linkLabel()
    {
        QFETCH(QUrl, url);
        // QTEST compares with the row's "label" column directly, so that column needs no QFETCH.
        QTEST(NutritionalSources::linkLabel(url), "label");
    }

    // Only https pages open; without an opener nothing does.
    void openPage()
    {
        RecordingUrlOpener opener;
        RecordingHaptics haptics;
        LinkActions actions(&opener, &haptics);
        QVERIFY(actions.openPage(QUrl(QStringLiteral("https://www.cdc.gov/"))));
        QVERIFY(!actions.openPage(QUrl(QStringLiteral("http://www.cdc.gov/"))));
        QVERIFY(!actions.openPage(QUrl(QStringLiteral("file:///etc/passwd"))));
        // Three calls but one recorded address: a refused page never reaches the opener.
        QCOMPARE(opener.opened(), QList<QUrl>{QUrl(QStringLiteral("https://www.cdc.gov/"))});
        actions.lightImpact();
        actions.mediumImpact();
        // The list holds these two entries alone, so opening a page must not trigger haptics by
        // itself.
        QCOMPARE(haptics.calls(), (QStringList{QStringLiteral("impact:Light"), QStringLiteral("impact:Medium")}));

        LinkActions unattached(nullptr, nullptr);
        QVERIFY(!unattached.openPage(QUrl(QStringLiteral("https://www.cdc.gov/"))));
        // There is nothing to compare here; the call only has to return when no haptics object was
        // given.
        unattached.lightImpact();
    }
};

QTEST_GUILESS_MAIN(TestNutritionalSources)
#include "tst_nutritional_sources.moc"
