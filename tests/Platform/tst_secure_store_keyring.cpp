/*
 * Checks LibsecretSecureStore against a live keyring, using two stores with different service
 * names to show that one does not reach into the other. A first read decides whether a keyring
 * answers at all; if not, the tests are skipped. Both services are then emptied before every test,
 * so no test depends on what another left behind. Results are read as a pair: an empty optional or
 * false with an empty error text is a normal answer, and only a filled error text means that the
 * call failed.
 */
#include "SecureStore.h"

#include <QTest>
#include <QUuid>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Runs against a real Secret Service (scripts/with-keyring provides a private one). Each run uses its own service
// names, so it never touches the items of an installed app or of another run.
class TestSecureStoreKeyring : public QObject
{
    Q_OBJECT

private:
    // The limit of 10 seconds applies to each store made here, so a keyring that stops answering
    // ends in an error, not in a test that hangs.
    std::unique_ptr<LibsecretSecureStore> makeStore(const QString& service)
    {
        auto store = std::make_unique<LibsecretSecureStore>(service);
        store->setTimeout(10s);
        return store;
    }

    QString m_service;
    std::unique_ptr<LibsecretSecureStore> m_store;
    std::unique_ptr<LibsecretSecureStore> m_neighbour; // another service on the same keyring

private Q_SLOTS:
    void initTestCase()
    {
        m_service = u"Tessaro.platewise.test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_store = makeStore(m_service);
        // This name begins with the whole of m_service, so a store that matched services by prefix
        // would touch the neighbour's items and fail the tests on separation.
        m_neighbour = makeStore(m_service + u".neighbour"_s);

        // A probe that needed the store's whole timeout reports an error too.
        QString error;
        const auto probe = m_store->get(u"probe"_s, &error);
        // An absent key is no error, so a text here can only mean that the service itself failed.
        // Skipping in initTestCase() skips all the tests.
        if (!error.isEmpty()) {
            QSKIP(qPrintable(u"No Secret Service can be reached (run the test through scripts/with-keyring): "_s +
                             error));
        }
        // The service name is new for this run, so the key cannot exist yet.
        QVERIFY(!probe);
    }

    void init()
    {
        QString error;
        QVERIFY2(m_store->removeAll(&error), qPrintable(error));
        QVERIFY2(m_neighbour->removeAll(&error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        // Both stores are made one after the other in initTestCase(), so one check covers the two.
        if (m_store) {
            m_store->removeAll();
            m_neighbour->removeAll();
        }
    }

    void absentKey()
    {
        QString error;
        QCOMPARE(m_store->get(u"userEmail"_s, &error), std::nullopt);
        QVERIFY(error.isEmpty());
    }

    void setGetAndOverwrite_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        QTest::newRow("plain") << u"userEmail"_s << u"someone@example.com"_s;
        // An empty value has to come back as an optional that holds an empty string, not as
        // nullopt, which means that the key is absent.
        QTest::newRow("empty value is present") << u"profileURL"_s << u""_s;
        QTest::newRow("unicode value") << u"name"_s << u"Zoë — 食べ物 🍎"_s;
        QTest::newRow("unicode key") << u"clé 鍵"_s << u"value"_s;
        // The spaces at both ends, the line break and the tab must survive unchanged, so the value
        // may not be trimmed on its way.
        QTest::newRow("lines and spaces") << u"note"_s << u"  first line\nsecond\tline  "_s;
        QTest::newRow("long token") << u"accessToken"_s << QString(8192, u'x');
    }

    void setGetAndOverwrite()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);

        QString error;
        QVERIFY2(m_store->set(key, value, &error), qPrintable(error));
        QCOMPARE(m_store->get(key, &error), std::optional<QString>(value));

        // A second instance of the same service sees the item: it lives in the keyring, not in the object.
        QCOMPARE(makeStore(m_service)->get(key), std::optional<QString>(value));

        // Writing to an existing key must replace its item. The suffix makes the new value differ
        // from the old one in every row, even the empty one, where it becomes "-2".
        QVERIFY2(m_store->set(key, value + u"-2"_s, &error), qPrintable(error));
        QCOMPARE(m_store->get(key), std::optional<QString>(value + u"-2"_s));
        QVERIFY(error.isEmpty());
    }

    void keysAndServicesAreSeparate()
    {
        QVERIFY(m_store->set(u"userId"_s, u"ours"_s));
        QVERIFY(m_store->set(u"userEmail"_s, u"mail"_s));
        QVERIFY(m_neighbour->set(u"userId"_s, u"theirs"_s));

        QCOMPARE(m_store->get(u"userId"_s), std::optional<QString>(u"ours"_s));
        QCOMPARE(m_store->get(u"userEmail"_s), std::optional<QString>(u"mail"_s));
        QCOMPARE(m_neighbour->get(u"userId"_s), std::optional<QString>(u"theirs"_s));
        // The neighbour was not given this key, so finding a value would mean that it sees the
        // other service's item.
        QCOMPARE(m_neighbour->get(u"userEmail"_s), std::nullopt);
    }

    void addIfAbsent()
    {
        QString error;
        QVERIFY2(m_store->addIfAbsent(u"deviceId"_s, u"first"_s, &error), qPrintable(error));
        // False has two meanings, told apart by the error text: with an empty text the key was
        // already there, otherwise the call failed. The first value must stay.
        QVERIFY(!m_store->addIfAbsent(u"deviceId"_s, u"second"_s, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(m_store->get(u"deviceId"_s), std::optional<QString>(u"first"_s));

        QVERIFY(m_store->remove(u"deviceId"_s));
        // Once the key is removed it counts as absent again, so the add succeeds and stores the
        // third value.
        QVERIFY(m_store->addIfAbsent(u"deviceId"_s, u"third"_s));
        QCOMPARE(m_store->get(u"deviceId"_s), std::optional<QString>(u"third"_s));
    }

    void remove()
    {
        QVERIFY(m_store->set(u"userStoredInDB"_s, u"true"_s));
        QVERIFY(m_store->set(u"userId"_s, u"subject"_s));
        // The same key under the neighbour shows that remove() is limited to its own service, just
        // as userId shows that it is limited to one key.
        QVERIFY(m_neighbour->set(u"userStoredInDB"_s, u"true"_s));

        QString error;
        QVERIFY2(m_store->remove(u"userStoredInDB"_s, &error), qPrintable(error));
        QCOMPARE(m_store->get(u"userStoredInDB"_s), std::nullopt);
        QCOMPARE(m_store->get(u"userId"_s), std::optional<QString>(u"subject"_s));
        QCOMPARE(m_neighbour->get(u"userStoredInDB"_s), std::optional<QString>(u"true"_s));

        QVERIFY2(m_store->remove(u"userStoredInDB"_s, &error), "removing an absent key succeeds");
        QVERIFY(error.isEmpty());
    }

    void removeAllLeavesOtherServicesAlone()
    {
        const QStringList keys{u"userEmail"_s, u"userId"_s, u"profileURL"_s, u"accessToken"_s};
        for (const QString& key : keys)
            QVERIFY(m_store->set(key, u"value of "_s + key));
        // One of the neighbour's keys is also used by the main store and one is not, so both kinds
        // have to survive the removal.
        QVERIFY(m_neighbour->set(u"userEmail"_s, u"kept"_s));
        QVERIFY(m_neighbour->set(u"deviceId"_s, u"kept too"_s));

        QString error;
        QVERIFY2(m_store->removeAll(&error), qPrintable(error));
        for (const QString& key : keys)
            QCOMPARE(m_store->get(key), std::nullopt);
        QCOMPARE(m_neighbour->get(u"userEmail"_s), std::optional<QString>(u"kept"_s));
        QCOMPARE(m_neighbour->get(u"deviceId"_s), std::optional<QString>(u"kept too"_s));

        QVERIFY2(m_store->removeAll(&error), "removing from an empty service succeeds");
    }
};

QTEST_GUILESS_MAIN(TestSecureStoreKeyring)
#include "tst_secure_store_keyring.moc"
