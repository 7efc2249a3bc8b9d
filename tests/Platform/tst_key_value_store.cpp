/*
 * Puts the file-backed key-value store through typed round trips, change signals, delayed writes,
 * threads and failed openings; the threading test also runs on the in-memory store. Most tests
 * share one file path, which is removed after each run, and open a second store on it to see what
 * was kept. Where timing matters, they read the file's bytes directly, because a write becomes
 * visible to readers at once but reaches the disk later, through the event loop, a flush,
 * destruction or the application's quit signal.
 */
#include "KeyValueStore.h"
#include "MemoryKeyValueStore.h"
#include "WaitCeiling.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

class TestKeyValueStore : public QObject
{
    Q_OBJECT

private:
    QString storePath() const { return m_dir.filePath(u"defaults.ini"_s); }
    // The keys the file itself holds now. Another store on the same file in this process would share what the
    // first holds in memory, so only the file's bytes tell what was written.
    QStringList keysInFile() const
    {
        QFile file(storePath());
        // A file that does not exist yet counts as holding no keys, which is what the tests of
        // delayed writes expect before the first write.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList keys;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            // Requiring text before the equals sign drops blank lines and section headers such as
            // [General]. The key is the raw text, with no unescaping, so callers use plain names.
            if (equals > 0)
                keys.append(QString::fromUtf8(line.first(equals)));
        }
        // Sorted so that comparisons do not depend on the order of entries in the file.
        keys.sort();
        return keys;
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_home; // the standard locations, in test mode, live under HOME: keep them private to this run

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // HOME and test mode must both be set before any test asks for a standard location, or the
        // stores opened there would touch the user's real data.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
        // The application name is part of the path that AppDataLocation returns, so it has to be
        // fixed before the standard store is opened.
        QCoreApplication::setApplicationName(u"platewise-kvs-test"_s);
        QVERIFY(m_dir.isValid());
    }

    // Runs after each data row too, when the row's local stores are already destroyed, so no late
    // write can bring the file back.
    void cleanup() { QFile::remove(storePath()); }

    void typesSurviveReopen_data()
    {
        QTest::addColumn<QVariant>("value");

        QTest::newRow("bool true") << QVariant(true);
        QTest::newRow("bool false") << QVariant(false);
        QTest::newRow("int") << QVariant(int(-42));
        // This is 2^53 + 1, which a double cannot represent: a round trip through one would give
        // 9007199254740992.
        QTest::newRow("qint64") << QVariant(qint64(9007199254740993));
        QTest::newRow("double") << QVariant(0.1);
        // Written as plain text, 3.0 could come back as an integer; the type has to stay double.
        QTest::newRow("whole double") << QVariant(3.0);
        QTest::newRow("string") << QVariant(u"Café, crème; 食べ物 = \"quoted\""_s);
        // Text that looks like a Boolean or a number must stay text, unlike the real Boolean and
        // int rows above.
        QTest::newRow("string true") << QVariant(u"true"_s);
        QTest::newRow("string number") << QVariant(u"42"_s);
        // Imitates a QSettings type marker, a section header and a second entry; all of it must
        // come back as one string.
        QTest::newRow("string with INI syntax") << QVariant(u"@Variant(x)\n[group]\nkey=value"_s);
        QTest::newRow("empty string") << QVariant(u""_s);
        QTest::newRow("string list") << QVariant(QStringList{u"a"_s, u"b,c"_s});
        // A list of one has no separator in an INI file and looks just like a plain string, so the
        // text alone cannot tell the two apart.
        QTest::newRow("one-element string list") << QVariant(QStringList{u"only"_s});
        QTest::newRow("empty string list") << QVariant(QStringList{});
        // The explicit length is needed because the first byte is zero, which would otherwise end
        // the array at once.
        QTest::newRow("byte array") << QVariant(QByteArray("\x00\xff\n=", 4));
        QTest::newRow("date-time UTC") << QVariant(
            QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 123), QTimeZone::utc()));
        QTest::newRow("date-time with offset")
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 20), Qt::OffsetFromUTC, 3600));
        QTest::newRow("map") << QVariant(QVariantMap{{u"flag"_s, true}, {u"count"_s, qint64(3)}, {u"name"_s, u"x"_s}});
        QTest::newRow("list") << QVariant(QVariantList{1.5, u"two"_s, false, QVariantList{qint64(4)}});
    }

    void typesSurviveReopen()
    {
        QFETCH(QVariant, value);

        {
            SettingsKeyValueStore store(storePath());
            store.setValue(u"key"_s, value);
            QCOMPARE(store.value(u"key"_s).metaType(), value.metaType());
            QCOMPARE(store.value(u"key"_s), value);
        }
        // The first store was destroyed at the end of its block, so this value has been through
        // the file.
        SettingsKeyValueStore reopened(storePath());
        const QVariant read = reopened.value(u"key"_s);
        // QVariant equality can convert between numeric types, so an int 3 equals a double 3.0;
        // the type therefore needs a check of its own.
        QCOMPARE(read.metaType(), value.metaType());
        QCOMPARE(read, value);
        // QDateTime equality compares moments: 10:20 at +01:00 equals 09:20 UTC. Only this check
        // notices a lost offset.
        if (value.metaType().id() == QMetaType::QDateTime)
            QCOMPARE(read.toDateTime().offsetFromUtc(), value.toDateTime().offsetFromUtc());
        QVERIFY(reopened.contains(u"key"_s));
        // However the store remembers the type, that must not show up as an extra key.
        QCOMPARE(reopened.keys(), QStringList{u"key"_s});
    }

    void changedFiresOncePerRealChange()
    {
        SettingsKeyValueStore store(storePath());
        QSignalSpy spy(&store, &KeyValueStore::changed);

        store.setValue(u"flag"_s, true);
        store.setValue(u"flag"_s, true); // equal: no signal
        QCOMPARE(spy.count(), 1);
        store.setValue(u"flag"_s, false);
        QCOMPARE(spy.count(), 2);
        store.setValue(u"flag"_s, u"false"_s); // same text, another type: a change
        QCOMPARE(spy.count(), 3);
        store.setValue(u"count"_s, 1);
        store.setValue(u"count"_s, 1.0); // int to double is a change of type
        // The first write of count adds the key and the second changes its type, so the total goes
        // from 3 to 5.
        QCOMPARE(spy.count(), 5);
        QCOMPARE(store.value(u"count"_s).metaType(), QMetaType::fromType<double>());
        for (const QList<QVariant>& arguments : std::as_const(spy))
            QVERIFY(arguments.at(0) == u"flag"_s || arguments.at(0) == u"count"_s);
        spy.clear();

        // After a reopen, writing the value already on disk is no change either.
        store.flush();
        SettingsKeyValueStore reopened(storePath());
        QSignalSpy reopenedSpy(&reopened, &KeyValueStore::changed);
        // The first store is still open, but its flush has put the text "false" on disk. The new
        // store must compare type and value with that, not treat its own first write as a change.
        reopened.setValue(u"flag"_s, u"false"_s);
        QCOMPARE(reopenedSpy.count(), 0);
    }

    // Many writes in a row cost one write of the file, a little later; until then every read sees them already.
    void writesAreCoalesced()
    {
        SettingsKeyValueStore store(storePath());
        constexpr int kKeys = 30;
        QStringList written;
        for (int i = 0; i < kKeys; ++i) {
            // Padding to two digits makes text order equal number order, key03 before key10, so
            // written already matches the sorted list from keysInFile().
            store.setValue(u"key%1"_s.arg(i, 2, 10, QChar(u'0')), i);
            QCOMPARE(store.value(u"key%1"_s.arg(i, 2, 10, QChar(u'0'))), QVariant(i));
            written.append(u"key%1"_s.arg(i, 2, 10, QChar(u'0')));
        }
        // Removed while its write is still pending, so key00 must not appear in the file later.
        store.remove(u"key00"_s);
        written.removeFirst();
        QVERIFY(!store.contains(u"key00"_s));
        QCOMPARE(store.keys().size(), kKeys - 1);
        // No event loop has run since the first setValue(), so the delayed write cannot have
        // happened yet.
        QVERIFY(keysInFile().isEmpty());

        // The retry loop processes events, which lets the delayed write run.
        QTRY_COMPARE_WITH_TIMEOUT(keysInFile(), written, WaitCeiling::kMs);
    }

    void pendingWritesReachTheFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("flush") << u"flush"_s;
        QTest::newRow("store destroyed") << u"destroyed"_s;
        QTest::newRow("application about to quit") << u"quit"_s;
    }

    // What a normal exit or a move to the background goes through: nothing written before is lost.
    void pendingWritesReachTheFile()
    {
        QFETCH(QString, how);
        auto store = std::make_unique<SettingsKeyValueStore>(storePath());
        store->setValue(u"flag"_s, true);
        store->setValue(u"name"_s, u"Ann"_s);
        // The removal comes while the addition is still pending and has to win, so only count and
        // flag are expected in the file.
        store->remove(u"name"_s);
        store->setValue(u"count"_s, 3);
        if (how == u"flush") {
            store->flush();
        } else if (how == u"destroyed") {
            store.reset();
        } else {
            // Emits the quit signal by hand, since really quitting would end the test run. The
            // direct connection makes the handlers finish before the file is read.
            QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        }
        // After a flush or the quit signal the store is still alive, so the file must be complete
        // without help from its destructor.
        QCOMPARE(keysInFile(), (QStringList{u"count"_s, u"flag"_s}));
        // Does nothing if the store is already destroyed; otherwise it ensures the reopened store
        // shares no memory with it.
        store.reset();
        SettingsKeyValueStore reopened(storePath());
        QCOMPARE(reopened.value(u"flag"_s), QVariant(true));
        QCOMPARE(reopened.value(u"count"_s), QVariant(3));
    }

    // A change made on another thread is written by the creating thread's delayed write.
    void writeFromAnotherThreadReachesTheFile()
    {
        SettingsKeyValueStore store(storePath());
        // The thread has no event loop and ends right after the write, so a timer started on it
        // would never fire.
        std::thread writer([&store] { store.setValue(u"fromThread"_s, 7); });
        writer.join();
        QCOMPARE(store.value(u"fromThread"_s), QVariant(7));
        QTRY_COMPARE_WITH_TIMEOUT(keysInFile(), QStringList{u"fromThread"_s}, WaitCeiling::kMs);
    }

    void safeFromManyThreads_data()
    {
        QTest::addColumn<bool>("fileBacked");
        QTest::newRow("settings file") << true;
        QTest::newRow("memory") << false;
    }

    // As Vantor's counters and first-use marks are written when events are tracked from several threads at once.
    void safeFromManyThreads()
    {
        QFETCH(bool, fileBacked);
        std::unique_ptr<KeyValueStore> store;
        if (fileBacked)
            store = std::make_unique<SettingsKeyValueStore>(storePath());
        else
            store = std::make_unique<MemoryKeyValueStore>();
        // Atomic because the handler below runs on whichever thread made the change.
        std::atomic<int> changes{0};
        std::atomic<int> unreadable{0};
        // Called on the writing thread; it reads the store, which would dead-lock if the signal came under the lock.
        connect(
            store.get(), &KeyValueStore::changed, store.get(),
            [&](const QString& key) {
                ++changes;
                if (key.startsWith(u"thread") && !store->value(key).isValid())
                    ++unreadable;
            },
            Qt::DirectConnection);

        constexpr int kThreads = 4;
        constexpr int kRounds = 40;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&store, t] {
                const QString own = u"thread%1/count"_s.arg(t);
                for (int round = 0; round < kRounds; ++round) {
                    // Each thread has its own counter, and each round writes a value different
                    // from the one before, so all 40 writes are changes, including the first 0 on
                    // an absent key.
                    store->setValue(own, round);
                    // A first-use mark that every thread writes: the first write is the only change.
                    store->setValue(u"firstUse/scan"_s, true);
                    // The results are not used; these reads run against the other threads' writes
                    // to exercise the locking.
                    store->contains(own);
                    store->keys();
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        for (int t = 0; t < kThreads; ++t) {
            const QVariant count = store->value(u"thread%1/count"_s.arg(t));
            QCOMPARE(count.metaType(), QMetaType::fromType<int>());
            // The last round writes 39, so any other value means a write was lost or applied out
            // of order.
            QCOMPARE(count.toInt(), kRounds - 1);
        }
        QCOMPARE(store->value(u"firstUse/scan"_s), QVariant(true));
        // 4 threads times 40 rounds, plus one for the shared mark, makes 161 signals.
        QCOMPARE(changes.load(), kThreads * kRounds + 1);
        QCOMPARE(unreadable.load(), 0);
        if (fileBacked) {
            store->flush();
            SettingsKeyValueStore reopened(storePath());
            // One counter for each of the four threads and the shared mark: 5 keys.
            QCOMPARE(reopened.keys().size(), kThreads + 1);
        }
    }

    void removeSignalsOnlyWhenPresent()
    {
        SettingsKeyValueStore store(storePath());
        store.setValue(u"a"_s, u"x"_s);
        store.setValue(u"b"_s, 2);
        QSignalSpy spy(&store, &KeyValueStore::changed);

        store.remove(u"missing"_s);
        QCOMPARE(spy.count(), 0);
        store.remove(u"a"_s);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0), u"a"_s);
        QVERIFY(!store.contains(u"a"_s));
        QCOMPARE(store.value(u"a"_s, u"default"_s), u"default"_s);

        // An invalid value is a removal.
        store.setValue(u"b"_s, QVariant());
        QCOMPARE(spy.count(), 2);
        QVERIFY(store.keys().isEmpty());

        SettingsKeyValueStore reopened(storePath());
        QVERIFY(reopened.keys().isEmpty());
    }

    void defaultValueOnlyWhenAbsent()
    {
        SettingsKeyValueStore store(storePath());
        store.setValue(u"flag"_s, false);
        // A stored false is still a value, so the default true must not replace it.
        QCOMPARE(store.value(u"flag"_s, true), QVariant(false));
        QCOMPARE(store.value(u"other"_s, true), QVariant(true));
        QVERIFY(!store.value(u"other"_s).isValid());
    }

    // An entry without the store's own type information reads as a string: flag=true gives the
    // text "true", not a Boolean.
    void handWrittenValuesReadAsText()
    {
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nflag=true\nname=Someone\n");
        file.close();

        SettingsKeyValueStore store(storePath());
        QCOMPARE(store.value(u"flag"_s), QVariant(u"true"_s));
        QCOMPARE(store.value(u"name"_s), QVariant(u"Someone"_s));
    }

    void standardAndAppGroupStoresAreSeparateFiles()
    {
        QString error;
        auto standard = openStandardStore(&error);
        QVERIFY2(standard, qPrintable(error));
        auto group = openAppGroupStore(kWidgetSuiteName, &error);
        QVERIFY2(group, qPrintable(error));

        // The same key goes into both stores with different values, so a shared file or shared
        // memory would show up in the reads below.
        standard->setValue(u"shared"_s, u"standard"_s);
        group->setValue(u"shared"_s, u"group"_s);
        QCOMPARE(standard->value(u"shared"_s), QVariant(u"standard"_s));
        QCOMPARE(group->value(u"shared"_s), QVariant(u"group"_s));

        const QString groupFile = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                      .filePath(u"group.Tessaro.platewise.widget/defaults.ini"_s);
        const QString standardFile =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(u"defaults.ini"_s);
        // Nothing has been flushed and no event loop has run, so the files must exist without
        // waiting for a delayed write.
        QVERIFY(QFile::exists(groupFile));
        // Fails if the private HOME did not take effect and the store landed elsewhere.
        QVERIFY(standardFile.startsWith(m_home.path()));
        QVERIFY(QFile::exists(standardFile));
        // The group store stays open, so its value has to be flushed before the file is read
        // through another store.
        group->flush();
        QCOMPARE(SettingsKeyValueStore(groupFile).value(u"shared"_s), QVariant(u"group"_s));
    }

    void appGroupStoreFailures_data()
    {
        QTest::addColumn<QString>("suiteName");
        QTest::addColumn<QString>("obstacle"); // a path (relative to the suite's location) made into a blocker

        QTest::newRow("suite directory is a file") << u"group.test.file-in-the-way"_s << u"."_s;
        QTest::newRow("defaults.ini is a directory") << u"group.test.directory-in-the-way"_s << u"defaults.ini"_s;
        // This row and the next need no obstacle, because the name itself must be refused:
        // ../outside would lead out of the base directory.
        QTest::newRow("empty suite name") << u""_s << QString();
        QTest::newRow("suite name with a slash") << u"../outside"_s << QString();
    }

    void appGroupStoreFailures()
    {
        QFETCH(QString, suiteName);
        QFETCH(QString, obstacle);

        const QDir base(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        // The base directory has to exist, or creating the blocking file inside it would fail.
        QVERIFY(base.mkpath(u"."_s));
        if (obstacle == u"."_s) {
            QFile blocker(base.filePath(suiteName));
            // Opening for writing creates an empty file where the suite's directory should go, and
            // it remains after the handle closes.
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else if (!obstacle.isEmpty()) {
            // Creates defaults.ini as a directory, so the suite's directory is usable but the
            // settings file cannot be opened.
            QVERIFY(base.mkpath(suiteName + u'/' + obstacle));
        }

        QString error;
        const auto store = openAppGroupStore(suiteName, &error);
        // A failed opening has to show in both ways: no store is returned and the error text is
        // filled in.
        QVERIFY(!store);
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKeyValueStore)
#include "tst_key_value_store.moc"
