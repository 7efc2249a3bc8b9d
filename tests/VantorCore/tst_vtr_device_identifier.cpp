/*
 * Checks how a device identifier is found, made and kept, and how an App Store number or a sandbox
 * receipt is recognised in a URL. The identifier tests share one path: a scripted keychain and a
 * fake bundle go to a provider, the provider is asked for its identifier several times, and the
 * answers are compared with the stored item, the cached and pending values, the call counters and
 * the captured log. Store and provider are local to a test and the log sink is replaced before
 * each one, so no count carries over. The two URL checks are table-driven: a _data slot fills the
 * rows that the slot of the same name reads.
 */
#include "FakeAppBundle.h"
#include "MemorySecureStore.h"
#include "VTRDeviceIdProvider.h"
#include "VTRLog.h"

#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The item key is the bundle identifier from platewiseBundle() followed by ".deviceId". The two
// texts must change together, or the lookups below find no item and yield an empty string.
const QString account = QStringLiteral("Tessaro.platewise.deviceId");

// A keychain whose searches and adds a test can make fail, over a MemorySecureStore that keeps the items.
// Counts the calls so a test can tell whether the keychain was touched.
class ScriptedSecureStore final : public SecureStore
{
public:
    std::optional<QString> get(const QString& key, QString* error = nullptr) override
    {
        ++gets;
        // Fails before the items are consulted, so an item can exist and still not be found. The
        // counter is raised first, which makes a failed search count as well.
        if (failSearch) {
            if (error) {
                *error = QStringLiteral("search failed");
            }
            return std::nullopt;
        }
        return items.get(key, error);
    }
    bool set(const QString& key, const QString& value, QString* error = nullptr) override
    {
        return items.set(key, value, error);
    }
    bool addIfAbsent(const QString& key, const QString& value, QString* error = nullptr) override
    {
        // Counted before the failure check, so a refused add is included: two refused calls leave
        // adds at 2.
        ++adds;
        if (failAdd) {
            if (error) {
                *error = QStringLiteral("The keychain is locked");
            }
            return false;
        }
        return items.addIfAbsent(key, value, error);
    }
    bool remove(const QString& key, QString* error = nullptr) override { return items.remove(key, error); }
    bool removeAll(QString* error = nullptr) override { return items.removeAll(error); }

    // Public so that a test can seed or inspect the items directly, without raising gets or adds.
    MemorySecureStore items;
    // The counters and switches are atomic because concurrentFirstReadsShareOneIdentifier() uses
    // one store from eight threads.
    std::atomic<int> gets = 0;
    std::atomic<int> adds = 0;
    std::atomic<bool> failSearch = false;
    std::atomic<bool> failAdd = false;
};

FakeAppBundle platewiseBundle()
{
    return FakeAppBundle({{QStringLiteral("CFBundleIdentifier"), QStringLiteral("Tessaro.platewise")}});
}

// Accepts upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12. The default text of a
// QUuid, in braces and lower case, does not match.
bool isUpperCaseUuid(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return pattern.match(text).hasMatch();
}

} // namespace

class TestVTRDeviceIdentifier : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<VTRCapturingLogSink> m_log;
    std::optional<VTRScopedLogSink> m_scope;

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so the tests that count log
    // lines start from an empty sink. The sink is shared with the scope, and m_log lets the test
    // read it afterwards.
    void init()
    {
        m_log = std::make_shared<VTRCapturingLogSink>();
        m_scope.emplace(m_log);
    }

    // Qt Test also calls this after a failed QCOMPARE has left a test early, so the scope is
    // destroyed either way.
    void cleanup() { m_scope.reset(); }

    void firstLaunchMakesAndStoresOneIdentifier()
    {
        ScriptedSecureStore store;
        const FakeAppBundle bundle = platewiseBundle();
        VTRDeviceIdProvider provider(store, bundle);

        // With an empty keychain the first call costs one search, which finds nothing, and one
        // add.
        const QString identifier = provider.deviceId();
        QVERIFY2(isUpperCaseUuid(identifier), qPrintable(identifier));
        QCOMPARE(store.items.items().value(account), identifier);
        QCOMPARE(provider.cachedDeviceId(), std::optional<QString>(identifier));
        QCOMPARE(provider.pendingDeviceId(), std::nullopt);

        // The repeated calls must be answered from the cached value: after three calls in all,
        // both counters still read 1.
        QCOMPARE(provider.deviceId(), identifier);
        QCOMPARE(provider.deviceId(), identifier);
        QCOMPARE(store.gets.load(), 1);
        QCOMPARE(store.adds.load(), 1);
        QVERIFY(m_log->lines().isEmpty());

        // Another process (a later launch) finds the stored identifier and makes none.
        ScriptedSecureStore relaunch;
        // Seeded through items, so the relaunch counters start at 0 and the single search below is
        // the provider's own.
        relaunch.items.set(account, identifier);
        VTRDeviceIdProvider later(relaunch, bundle);
        QCOMPARE(later.deviceId(), identifier);
        QCOMPARE(later.deviceId(), identifier);
        QCOMPARE(relaunch.gets.load(), 1);
        QCOMPARE(relaunch.adds.load(), 0);
    }

    void refusedAddKeepsOneIdentifierAndRetries()
    {
        ScriptedSecureStore store;
        store.failAdd = true;
        const FakeAppBundle bundle = platewiseBundle();
        VTRDeviceIdProvider provider(store, bundle);

        // While the add fails the identifier is pending, not cached. Each call searches and tries
        // to add again, so the two calls in this block give 2 searches and 2 adds, yet both return
        // the same text.
        const QString identifier = provider.deviceId();
        QVERIFY(isUpperCaseUuid(identifier));
        QCOMPARE(provider.pendingDeviceId(), std::optional<QString>(identifier));
        QCOMPARE(provider.cachedDeviceId(), std::nullopt);
        QCOMPARE(provider.deviceId(), identifier);
        QCOMPARE(store.gets.load(), 2);
        QCOMPARE(store.adds.load(), 2);
        QVERIFY(store.items.items().isEmpty());

        // One warning for each failed attempt, hence two lines after two calls.
        const QList<VTRLogLine> lines = m_log->lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first().tier, VTRLogTier::Warning);
        QCOMPARE(lines.first().message, QStringLiteral("Device id could not be persisted"));
        QVERIFY(lines.first().prefix.endsWith(QStringLiteral("] VTRDeviceIdProvider")));
        QCOMPARE(lines.first().detail, std::optional<QString>(QStringLiteral("SecureStore add error: The keychain is "
                                                                             "locked")));

        // The first add that works settles the same identifier; the keychain is not touched after that.
        store.failAdd = false;
        // The third call searches, finds nothing and adds the pending identifier, which moves both
        // counters to 3. The fourth call is answered from the cache and leaves them there.
        QCOMPARE(provider.deviceId(), identifier);
        QCOMPARE(store.items.items().value(account), identifier);
        QCOMPARE(provider.cachedDeviceId(), std::optional<QString>(identifier));
        QCOMPARE(provider.pendingDeviceId(), std::nullopt);
        QCOMPARE(provider.deviceId(), identifier);
        QCOMPARE(store.gets.load(), 3);
        QCOMPARE(store.adds.load(), 3);
    }

    void storedIdentifierReplacesAnUnsavedOne()
    {
        // The item exists but the search fails; the add is refused because the item exists.
        ScriptedSecureStore store;
        store.items.set(account, QStringLiteral("11111111-2222-3333-4444-555555555555"));
        store.failSearch = true;
        const FakeAppBundle bundle = platewiseBundle();
        VTRDeviceIdProvider provider(store, bundle);

        // The failed search hides the stored item, so the provider makes an identifier of its own.
        // The refused add must leave the stored one untouched.
        const QString unsaved = provider.deviceId();
        QVERIFY(isUpperCaseUuid(unsaved));
        QVERIFY(unsaved != QStringLiteral("11111111-2222-3333-4444-555555555555"));
        QCOMPARE(provider.deviceId(), unsaved);
        QCOMPARE(store.items.items().value(account), QStringLiteral("11111111-2222-3333-4444-555555555555"));
        // value(0) gives a default line when the log is empty, so a missing warning fails the
        // comparison instead of reading out of range.
        QCOMPARE(m_log->lines().value(0).detail,
                 std::optional<QString>(QStringLiteral("SecureStore add refused: item exists")));

        // As soon as the search works, the stored identifier wins over the pending one. The answer
        // therefore changes between calls here, the one case in these tests where it does.
        store.failSearch = false;
        QCOMPARE(provider.deviceId(), QStringLiteral("11111111-2222-3333-4444-555555555555"));
        QCOMPARE(provider.pendingDeviceId(), std::nullopt);
        QCOMPARE(provider.cachedDeviceId(),
                 std::optional<QString>(QStringLiteral("11111111-2222-3333-4444-555555555555")));
    }

    void concurrentFirstReadsShareOneIdentifier()
    {
        ScriptedSecureStore store;
        const FakeAppBundle bundle = platewiseBundle();
        VTRDeviceIdProvider provider(store, bundle);

        // Sized before any thread starts, so each thread writes its own element and the vector
        // never reallocates under them.
        std::vector<QString> seen(8);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            // The index is captured by value because the loop changes it while the threads run.
            // The other captures are references and rely on the joins below.
            threads.emplace_back([&, i] { seen[i] = provider.deviceId(); });
        }
        // All joins come before the first QCOMPARE: a failed comparison returns at once, and
        // destroying a thread that is still joinable ends the process.
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (const QString& identifier : seen) {
            QCOMPARE(identifier, seen.front());
        }
        // The counters show that one search and one add served all eight callers.
        QCOMPARE(store.gets.load(), 1);
        QCOMPARE(store.adds.load(), 1);
    }

    void appStoreId_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("expected"); // empty: absent

        QTest::newRow("store page") << QStringLiteral("https://apps.apple.com/us/app/some-name/id1234567890")
                                    << QStringLiteral("1234567890");
        QTest::newRow("with a query") << QStringLiteral("itms-apps://itunes.apple.com/app/id42?action=write-review")
                                      << QStringLiteral("42");
        QTest::newRow("first of two") << QStringLiteral("https://x/app/id111/other/id222") << QStringLiteral("111");
        // This row and the next three must find nothing: "=" stands between id and the digits,
        // "bid" has a letter before id, "ID" is in the wrong case, and the last has no digits.
        QTest::newRow("query parameter only") << QStringLiteral("https://x/app?id=42") << QString();
        QTest::newRow("id inside a word") << QStringLiteral("https://x/app/bid123") << QString();
        QTest::newRow("upper case") << QStringLiteral("https://x/app/ID123") << QString();
        QTest::newRow("no digits") << QStringLiteral("https://x/app/id") << QString();
        QTest::newRow("bare") << QStringLiteral("id7") << QStringLiteral("7");
        QTest::newRow("empty") << QString() << QString();
    }

    void appStoreId()
    {
        QFETCH(QString, link);
        QFETCH(QString, expected);
        // The column is a plain QString, so an empty text stands for "no number". The leading ::
        // is needed because this slot hides the free function of the same name.
        QCOMPARE(::appStoreId(link), expected.isEmpty() ? std::nullopt : std::optional<QString>(expected));
    }

    void isSandboxReceipt_data()
    {
        QTest::addColumn<QString>("receipt"); // empty: no location
        QTest::addColumn<bool>("expected");

        QTest::newRow("no location") << QString() << false;
        QTest::newRow("test receipt, no file there")
            << QStringLiteral("file:///nowhere/StoreKit/sandboxReceipt") << true;
        // The last path component decides, and a trailing slash does not change it:
        // ".../sandboxReceipt/" counts, while "/sandboxReceipt/receipt" does not.
        QTest::newRow("trailing slash") << QStringLiteral("file:///nowhere/StoreKit/sandboxReceipt/") << true;
        QTest::newRow("store receipt") << QStringLiteral("file:///nowhere/StoreKit/receipt") << false;
        QTest::newRow("only in a folder name") << QStringLiteral("file:///sandboxReceipt/receipt") << false;
        QTest::newRow("other case") << QStringLiteral("file:///nowhere/SandboxReceipt") << false;
    }

    void isSandboxReceipt()
    {
        QFETCH(QString, receipt);
        QFETCH(bool, expected);

        const FakeAppBundle info = platewiseBundle();
        // An empty row becomes an absent location, not an empty URL. Strict mode makes a malformed
        // row an invalid URL instead of letting QUrl repair it.
        const std::optional<QUrl> location =
            receipt.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(receipt, QUrl::StrictMode));
        QCOMPARE(::isSandboxReceipt(VTRHostBundle(info, QString(), location)), expected);
    }
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestVTRDeviceIdentifier)
#include "tst_vtr_device_identifier.moc"
