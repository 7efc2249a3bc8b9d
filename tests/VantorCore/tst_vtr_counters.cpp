/*
 * Checks the ad session, app version and first-use views that share one counter store over a
 * key-value store. A test creates the store, opens the views on it through Counters, calls a view,
 * then compares both the returned value and the raw entries left in the store. Memory stores serve
 * the tests that stay within one run, while the two tests about lasting data write a settings
 * file, drop the store and open the file again. That file has one fixed path in a shared temporary
 * directory, so init() deletes it before each run. Functions ending in _data supply rows to the
 * test of the same name.
 */
#include "FakeAppBundle.h"
#include "KeyValueStore.h"
#include "MemoryKeyValueStore.h"
#include "VTRCounters.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The result is dereferenced unchecked, so the text must be one that fromString accepts.
VTRDecimal decimal(QStringView text)
{
    return *VTRDecimal::fromString(text);
}

QString key(const char* text)
{
    return QString::fromLatin1(text);
}

const QString kImpressions = key(AdSessionStore::impressionsKey);
const QString kRevenue = key(AdSessionStore::revenueKey);

// The store, the counters and their views, opened together as set-up would open them.
struct Counters
{
    // The views write through to the given store, so it has to outlive this object. The tests
    // declare the store first, which makes it the last to be destroyed.
    explicit Counters(KeyValueStore& store) : counterStore(store) {}

    // Must stay the first member: members are initialised in declaration order and the three views
    // below are built from this one.
    VTRCounterStore counterStore;
    AdSessionStore adSession{counterStore};
    VTRAppVersionMarker versions{counterStore};
    VTRFirstUseRegistry firstUse{counterStore};
};

} // namespace

class TestVTRCounters : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Each call makes a new store object on the same file, so a second call sees what an earlier,
    // already destroyed store wrote to disk.
    std::unique_ptr<SettingsKeyValueStore> openStore() const
    {
        return std::make_unique<SettingsKeyValueStore>(m_dir.filePath(u"defaults.ini"_s));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The result is ignored because there is nothing to remove after a test that used a memory
        // store.
        QFile::remove(m_dir.filePath(u"defaults.ini"_s));
    }

    void recordingCountsTotalFormatAndRevenue_data()
    {
        QTest::addColumn<std::optional<AdFormat>>("format");
        QTest::addColumn<std::optional<VTRDecimal>>("revenue");
        // Expected keys are listed in sorted order, since the test sorts the stored ones before
        // comparing.
        QTest::addColumn<QStringList>("keys");

        QTest::newRow("neither format nor revenue")
            << std::optional<AdFormat>() << std::optional<VTRDecimal>() << QStringList{kImpressions};
        QTest::newRow("format only") << std::optional(AdFormat::native) << std::optional<VTRDecimal>()
                                     << QStringList{kImpressions, u"com.vantor.core.adSession.native"_s};
        QTest::newRow("revenue only") << std::optional<AdFormat>() << std::optional(decimal(u"0.5"))
                                      << QStringList{kImpressions, kRevenue};
    }

    void recordingCountsTotalFormatAndRevenue()
    {
        QFETCH(std::optional<AdFormat>, format);
        QFETCH(std::optional<VTRDecimal>, revenue);
        QFETCH(QStringList, keys);

        MemoryKeyValueStore store;
        Counters counters(store);
        counters.adSession.recordImpression(format, revenue);

        // Comparing the whole key list also proves that a missing format or revenue creates no
        // entry, not even one holding zero.
        QStringList stored = store.keys();
        stored.sort();
        QCOMPARE(stored, keys);
        QCOMPARE(store.value(kImpressions), QVariant::fromValue<qint64>(1));
    }

    void revenueIsSummedExactlyAndSurvivesAReopen()
    {
        {
            // The inner block destroys this store before the file is opened again, so the values
            // below come from the file.
            auto store = openStore();
            Counters counters(*store);
            counters.adSession.recordImpression(AdFormat::rewarded, decimal(u"0.1"));
            counters.adSession.recordImpression(AdFormat::appOpen, decimal(u"0.2"));
        }
        auto store = openStore();
        // Revenue is stored as decimal text. Adding 0.1 and 0.2 as doubles would give
        // 0.30000000000000004 instead.
        QCOMPARE(store->value(kRevenue), QVariant(u"0.3"_s));
        QCOMPARE(store->value(kImpressions), QVariant::fromValue<qint64>(2));
        QCOMPARE(store->value(u"com.vantor.core.adSession.rewarded"_s), QVariant::fromValue<qint64>(1));
        // The stored key ends in app_open although the enumerator is spelled appOpen.
        QCOMPARE(store->value(u"com.vantor.core.adSession.app_open"_s), QVariant::fromValue<qint64>(1));

        Counters counters(*store);
        const std::optional<AdImpressionsSessionEvent> session = counters.adSession.takeSession();
        QVERIFY(session);
        // After the total and the revenue come five counts by format; the two ones belong to the
        // rewarded and app-open impressions recorded before the reopen.
        QCOMPARE(*session, AdImpressionsSessionEvent(2, decimal(u"0.3"), 0, 0, 1, 0, 1));
    }

    void unreadableRevenueCountsAsZero_data()
    {
        QTest::addColumn<QVariant>("stored");

        QTest::newRow("not a number") << QVariant(u"lots"_s);
        QTest::newRow("comma decimal") << QVariant(u"0,5"_s);
        QTest::newRow("empty") << QVariant(QString());
        // QVariant turns a one-element string list into its text, here "1", so this row fails if
        // the value is converted without a look at its type.
        QTest::newRow("list") << QVariant(QStringList{u"1"_s});
    }

    void unreadableRevenueCountsAsZero()
    {
        QFETCH(QVariant, stored);

        MemoryKeyValueStore store;
        store.setValue(kRevenue, stored);
        Counters counters(store);
        QCOMPARE(counters.adSession.revenue(), VTRDecimal());

        // The next recorded revenue replaces it.
        counters.adSession.recordImpression(std::nullopt, decimal(u"0.25"));
        // Zero plus 0.25 gives 0.25, so the unreadable value is overwritten and does not block
        // later sums.
        QCOMPARE(store.value(kRevenue), QVariant(u"0.25"_s));
    }

    // The impression count decides whether there is a session to take; revenue alone does not make
    // one.
    void takingTheSessionClearsItOnlyWhenSomethingWasCounted()
    {
        MemoryKeyValueStore store;
        Counters counters(store);
        // A revenue without an impression count is left alone.
        store.setValue(kRevenue, u"1.5"_s);
        QCOMPARE(counters.adSession.takeSession(), std::nullopt);
        QCOMPARE(store.keys(), QStringList{kRevenue});

        // Recorded without revenue, so the 1.5 already in the store stays as it is and joins this
        // session.
        counters.adSession.recordImpression(AdFormat::banner, std::nullopt);
        const std::optional<AdImpressionsSessionEvent> session = counters.adSession.takeSession();
        QVERIFY(session);
        QCOMPARE(*session, AdImpressionsSessionEvent(1, decimal(u"1.5"), 1, 0, 0, 0, 0));
        // Taking the session removes the total, the revenue and the banner count together, which
        // is why the second take finds nothing.
        QVERIFY(store.keys().isEmpty());
        QCOMPARE(counters.adSession.takeSession(), std::nullopt);
    }

    void resetLeavesOtherKeys()
    {
        MemoryKeyValueStore store;
        Counters counters(store);
        // Going through the full list of formats creates every per-format key, so one that reset()
        // forgets would show up in the final comparison.
        for (const AdFormat format : VTRRawTextCases<AdFormat>::all) {
            counters.adSession.recordImpression(format, decimal(u"1"));
        }
        counters.firstUse.markFirstUse(u"t"_s);
        counters.adSession.reset();
        QCOMPARE(store.keys(), QStringList{key(VTRFirstUseRegistry::tokensKey)});
    }

    void detectsAppUpdates_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<QString>>("current");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<std::optional<QString>>("storedAfter");

        const std::optional<QString> none;
        QTest::newRow("first launch") << none << std::optional(u"1.9"_s) << false << std::optional(u"1.9"_s);
        QTest::newRow("same version") << std::optional(u"1.9"_s) << std::optional(u"1.9"_s) << false
                                      << std::optional(u"1.9"_s);
        QTest::newRow("update") << std::optional(u"1.9"_s) << std::optional(u"2.0"_s) << true
                                << std::optional(u"2.0"_s);
        // Versions are compared for difference, not for order.
        QTest::newRow("going back is a change too")
            << std::optional(u"2.0"_s) << std::optional(u"1.9"_s) << true << std::optional(u"1.9"_s);
        QTest::newRow("no current version leaves the stored one")
            << std::optional(u"1.9"_s) << none << false << std::optional(u"1.9"_s);
    }

    void detectsAppUpdates()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<QString>, current);
        QFETCH(bool, reported);
        QFETCH(std::optional<QString>, storedAfter);

        MemoryKeyValueStore store;
        const QString versionKey = key(VTRAppVersionMarker::lastSeenAppVersionKey);
        // Without a stored version the key stays absent, which is what a first launch looks like.
        if (stored) {
            store.setValue(versionKey, *stored);
        }
        Counters counters(store);
        const auto update = counters.versions.detectAppUpdate(current);
        if (reported) {
            QVERIFY(update);
            // The pair holds the old version first, then the new one: 1.9 and 2.0 in the "update"
            // row.
            QCOMPARE(update->first, *stored);
            QCOMPARE(update->second, *current);
        } else {
            QCOMPARE(update, std::nullopt);
        }
        QCOMPARE(store.value(versionKey), storedAfter ? QVariant(*storedAfter) : QVariant());
    }

    void readsTheCurrentVersionFromTheBundle()
    {
        FakeAppBundle bundle;
        QCOMPARE(VTRAppVersionMarker::currentAppVersion(bundle), std::nullopt);
        // A number under the version key is refused, not turned into the text "2".
        bundle.set(u"CFBundleShortVersionString"_s, 2);
        QCOMPARE(VTRAppVersionMarker::currentAppVersion(bundle), std::nullopt);
        bundle.set(u"CFBundleShortVersionString"_s, u"1.4"_s);
        QCOMPARE(VTRAppVersionMarker::currentAppVersion(bundle), std::optional(u"1.4"_s));
    }

    void firstUseIsReportedOncePerInstall()
    {
        {
            auto store = openStore();
            Counters counters(*store);
            QVERIFY(counters.firstUse.markFirstUse(u"core_feature_used.voice"_s));
            QVERIFY(!counters.firstUse.markFirstUse(u"core_feature_used.voice"_s));
            // Letter case counts.
            QVERIFY(counters.firstUse.markFirstUse(u"core_feature_used.Voice"_s));
        }
        auto store = openStore();
        Counters counters(*store);
        QVERIFY(!counters.firstUse.markFirstUse(u"core_feature_used.voice"_s));
        QVERIFY(counters.firstUse.markFirstUse(u"core_feature_used.write"_s));
        // Tokens are kept in order of first use and a repeated one is not appended. The
        // parentheses around the list stop the macro from splitting it at its commas.
        QCOMPARE(
            store->value(key(VTRFirstUseRegistry::tokensKey)).toStringList(),
            (QStringList{u"core_feature_used.voice"_s, u"core_feature_used.Voice"_s, u"core_feature_used.write"_s}));
    }

    void aTokenListOfTheWrongShapeStartsAfresh_data()
    {
        QTest::addColumn<QVariant>("stored");

        QTest::newRow("text") << QVariant(u"core_feature_used.voice"_s);
        // One wrong element discards the whole list. Converting it to strings would keep "a", and
        // the test's markFirstUse would then return false.
        QTest::newRow("list with a number") << QVariant(QVariantList{u"a"_s, 1});
    }

    void aTokenListOfTheWrongShapeStartsAfresh()
    {
        QFETCH(QVariant, stored);

        MemoryKeyValueStore store;
        store.setValue(key(VTRFirstUseRegistry::tokensKey), stored);
        Counters counters(store);
        QVERIFY(counters.firstUse.markFirstUse(u"a"_s));
        QCOMPARE(store.value(key(VTRFirstUseRegistry::tokensKey)), QVariant(QStringList{u"a"_s}));
    }

    void countersTouchedFromSeveralThreadsLoseNothing()
    {
        // The memory store has no lock of its own: only the counters' lock keeps these updates apart.
        MemoryKeyValueStore store;
        Counters counters(store);
        constexpr int threads = 4;
        constexpr int perThread = 250;
        // Atomic because several workers may increment it.
        std::atomic<int> firstUses = 0;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                for (int i = 0; i < perThread; ++i) {
                    counters.adSession.recordImpression(AdFormat::banner, decimal(u"0.01"));
                    // All threads compete for the same token, and exactly one call among the 1000
                    // may be told it was first.
                    if (counters.firstUse.markFirstUse(u"shared"_s)) {
                        ++firstUses;
                    }
                }
            });
        }
        // Joining first makes the reads below see finished work, and keeps the locals captured by
        // reference alive while workers use them.
        for (std::thread& worker : workers) {
            worker.join();
        }
        QCOMPARE(firstUses.load(), 1);
        const std::optional<AdImpressionsSessionEvent> session = counters.adSession.takeSession();
        QVERIFY(session);
        QCOMPARE(session->impressionsCount(), threads * perThread);
        QCOMPARE(session->bannerCount(), threads * perThread);
        // 4 × 250 impressions of 0.01 add up to exactly 10; a lost update would leave less.
        QCOMPARE(session->adRevenueSession().toString(), u"10"_s);
    }
};

// Needs no display, as a core application is enough here.
QTEST_GUILESS_MAIN(TestVTRCounters)
#include "tst_vtr_counters.moc"
