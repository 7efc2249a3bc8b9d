/*
 * Runs an analytics adapter against recording clients and checks which configuration it passes on,
 * which calls it forwards and which debug lines it prints. A client factory, installed before a
 * test, hands the adapter a client and keeps a second reference to it, so assertions can look at
 * what arrived. Server configuration, factory and console rig live outside the adapter, so a test
 * sets them up first, then constructs the adapter and calls initialize(). Two further tests need
 * no adapter: they check the quoting helper and the parsing of configuration key names.
 */
#include "PListReader.h"
#include "RecordingClients.h"
#include "VTRAdapterPrint.h"
#include "VTRAmplitudeAdapter.h"

#include <QTest>

namespace {

// The inner quotation marks belong to the expected text, because the adapter prints its debug
// lines in quoted form and they are compared whole.
const QString kNotInitialized = QStringLiteral("\"[VTRAmplitudeAdapter] Amplitude not initialized\"");

} // namespace

// The product-analytics adapter over a factory of recording clients.
class AmplitudeAdapterTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AdapterHostRig> m_host;
    // Ownership is shared with the adapter, so a client can still be inspected here after the
    // adapter has used it. An empty list proves that the factory was not called.
    QList<std::shared_ptr<RecordingAmplitudeClient>> m_created;

    // Region and key stay optional all the way into the configuration, so a row can tell an absent
    // value from an empty one.
    void setBlock(bool implementation, std::optional<QString> region, std::optional<QString> key)
    {
        VTRServerConfiguration configuration;
        configuration.bundleId = QStringLiteral("Tessaro.platewise");
        configuration.amplitude = AmplitudeConfiguration{implementation, std::move(region), std::move(key)};
        VTRCore::setServerConfig(configuration);
    }

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<AdapterHostRig>();
        m_created.clear();
        // The factory is static state and captures this, so it would outlive the test object's use
        // of it if cleanup() did not replace it.
        VTRAmplitudeAdapter::setClientFactory([this](const AmplitudeClientConfiguration& configuration) {
            auto client = std::make_shared<RecordingAmplitudeClient>(configuration);
            m_created.append(client);
            return client;
        });
    }
    void cleanup()
    {
        // An empty factory releases the lambda that refers to this object, before the rig goes
        // away.
        VTRAmplitudeAdapter::setClientFactory({});
        m_host.reset();
    }

    // Region and key vary separately. The region is matched without regard to case, and whatever
    // is not EU ends in the US zone.
    void clientFromTheServerBlock_data()
    {
        QTest::addColumn<std::optional<QString>>("region");
        QTest::addColumn<std::optional<QString>>("key");
        QTest::addColumn<AmplitudeServerZone>("zone");
        QTest::addColumn<QString>("apiKey");
        QTest::newRow("eu lower case") << std::optional(QStringLiteral("eu")) << std::optional(QStringLiteral("k1"))
                                       << AmplitudeServerZone::EU << QStringLiteral("k1");
        QTest::newRow("EU") << std::optional(QStringLiteral("EU")) << std::optional(QStringLiteral("k1"))
                            << AmplitudeServerZone::EU << QStringLiteral("k1");
        QTest::newRow("us") << std::optional(QStringLiteral("us")) << std::optional(QStringLiteral("k1"))
                            << AmplitudeServerZone::US << QStringLiteral("k1");
        // The region is compared as a whole: "eu-west" begins with "eu" and still gives US.
        QTest::newRow("other region") << std::optional(QStringLiteral("eu-west")) << std::optional(QStringLiteral("k1"))
                                      << AmplitudeServerZone::US << QStringLiteral("k1");
        QTest::newRow("no region") << std::optional<QString>() << std::optional(QStringLiteral("k1"))
                                   << AmplitudeServerZone::US << QStringLiteral("k1");
        // A missing key does not stop the client from being made. It gets an empty key, and the
        // zone is still taken from the region.
        QTest::newRow("no key") << std::optional(QStringLiteral("EU")) << std::optional<QString>()
                                << AmplitudeServerZone::EU << QString();
    }
    void clientFromTheServerBlock()
    {
        QFETCH(std::optional<QString>, region);
        QFETCH(std::optional<QString>, key);
        QFETCH(AmplitudeServerZone, zone);
        QFETCH(QString, apiKey);
        setBlock(true, region, key);
        VTRAmplitudeAdapter adapter;
        adapter.initialize();
        // The size is checked first, since a failed QCOMPARE leaves the function before the index
        // below could go out of range.
        QCOMPARE(m_created.size(), 1);
        // The last three values are the same for all rows, so they do not depend on the server
        // block.
        QCOMPARE(m_created[0]->configuration, (AmplitudeClientConfiguration{apiKey, zone, 30, 30000, true}));
        QVERIFY(m_host->console.lines().isEmpty());
    }

    void trackForwardsAndNeverPrintsValues()
    {
        setBlock(true, QStringLiteral("EU"), QStringLiteral("k1"));
        VTRAmplitudeAdapter adapter;
        adapter.initialize();
        adapter.setDeviceId(QStringLiteral("device-1"));
        // Clearing the user is a call of its own: the client must record one entry without a
        // value, not an empty list.
        adapter.setUserId(std::nullopt);
        // One event with properties and one without are needed to reach both forms of the printed
        // line.
        adapter.track(QStringLiteral("meal_logged"), QVariantMap{{QStringLiteral("food"), QStringLiteral("oats")}});
        adapter.track(QStringLiteral("session_start"), std::nullopt);

        RecordingAmplitudeClient& client = *m_created[0];
        QCOMPARE(client.deviceIds, QList<std::optional<QString>>{QStringLiteral("device-1")});
        QCOMPARE(client.userIds, QList<std::optional<QString>>{std::nullopt});
        QCOMPARE(client.events.size(), 2);
        QCOMPARE(client.events[0].second,
                 VTROptionalDictionary(QVariantMap{{QStringLiteral("food"), QStringLiteral("oats")}}));
        QCOMPARE(client.events[1].second, VTROptionalDictionary());
        // Comparing the full list also shows that setting the device and user ids prints nothing.
        // Given properties become <redacted>, so "oats" cannot appear, while absent ones print as
        // [:].
        QCOMPARE(m_host->console.lines(),
                 (QStringList{
                     QStringLiteral("\"[VTRAmplitudeAdapter] Event sent: meal_logged, with properties: <redacted>\""),
                     QStringLiteral("\"[VTRAmplitudeAdapter] Event sent: session_start, with properties: [:]\"")}));
    }

    // The quoted form of the adapters' debug lines: escapes wherever they fall, the rest copied as it is.
    void quotedEscapesControlCharactersQuotesAndBackslashes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QStringLiteral("\"\"");
        QTest::newRow("plain, not ASCII")
            << QStringLiteral("caf\u00e9 \U0001F600") << QStringLiteral("\"caf\u00e9 \U0001F600\"");
        // Without the C++ escaping, the input "a becomes "\"a": the outer pair is added and the
        // inner mark gets a backslash.
        QTest::newRow("quote first") << QStringLiteral("\"a") << QStringLiteral("\"\\\"a\"");
        QTest::newRow("backslash last") << QStringLiteral("a\\") << QStringLiteral("\"a\\\\\"");
        QTest::newRow("two in a row") << QStringLiteral("\n\r") << QStringLiteral("\"\\n\\r\"");
        QTest::newRow("tab between runs") << QStringLiteral("ab\tcd") << QStringLiteral("\"ab\\tcd\"");
        QTest::newRow("NUL") << QString(QChar(0)) << QStringLiteral("\"\\0\"");
        QTest::newRow("other control") << (QStringLiteral("x") + QChar(0x1f) + QChar(0x01))
                                       << QStringLiteral("\"x\\u{1f}\\u{1}\"");
    }

    void quotedEscapesControlCharactersQuotesAndBackslashes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(VTRAdapterPrint::quoted(text), expected);
    }

    // initialize() is left out on purpose of the sequence. Two calls are dropped but one line is
    // expected, because setDeviceId() is silent and track() reports.
    void withoutClientEverythingIsDropped()
    {
        VTRAmplitudeAdapter adapter;
        adapter.setDeviceId(QStringLiteral("d"));
        adapter.track(QStringLiteral("before"), std::nullopt);
        QCOMPARE(m_host->console.lines(), QStringList{kNotInitialized});
        QVERIFY(m_created.isEmpty());
    }

    void propertyListIsOnlyChecked_data()
    {
        QTest::addColumn<QVariantMap>("entries");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("both keys: silent") << QVariantMap{{QStringLiteral("API_KEY"), QStringLiteral("k")},
                                                          {QStringLiteral("REGION"), QStringLiteral("EU")}}
                                           << true << QStringList();
        // The region is absent here too, yet one line is expected: the key is reported and the
        // region is not.
        QTest::newRow("empty key") << QVariantMap{{QStringLiteral("API_KEY"), QString()}} << true
                                   << QStringList{QStringLiteral("\"[VTRAmplitudeAdapter] Missing API Key\"")};
        QTest::newRow("empty region") << QVariantMap{{QStringLiteral("API_KEY"), QStringLiteral("k")},
                                                     {QStringLiteral("REGION"), QString()}}
                                      << true
                                      << QStringList{QStringLiteral("\"[VTRAmplitudeAdapter] Missing Region Key\"")};
        // The expected line takes its reason from the error's own description, so a new wording
        // there does not break this row.
        QTest::newRow("no file named")
            << QVariantMap() << false
            << QStringList{QStringLiteral("\"[VTRAmplitudeAdapter] Failed to load config from file: ") +
                           PListReadResult(PListReaderError::missingKey(QStringLiteral("AMPLITUDE_PLIST_NAME")))
                               .localizedDescription() +
                           u'"'};
    }
    void propertyListIsOnlyChecked()
    {
        QFETCH(QVariantMap, entries);
        QFETCH(bool, named);
        QFETCH(QStringList, lines);
        // With the block switched off, initialize() turns to the property list instead.
        setBlock(false, std::nullopt, std::nullopt);
        // The bundle entry gives the file's name and writePlist() its content; a named row needs
        // both.
        if (named) {
            m_host->bundle.set(QStringLiteral("AMPLITUDE_PLIST_NAME"), QStringLiteral("Product"));
            m_host->writePlist(QStringLiteral("Product"), entries);
        }
        VTRAmplitudeAdapter adapter;
        adapter.initialize();
        QCOMPARE(m_host->console.lines(), lines);
        // Even a complete property list creates no client; its content affects the printed lines
        // alone.
        QVERIFY(m_created.isEmpty());
        // Clearing here leaves the next comparison with nothing but the line from track().
        m_host->console.clear();
        adapter.track(QStringLiteral("x"), std::nullopt);
        QCOMPARE(m_host->console.lines(), QStringList{kNotInitialized});
    }

    void configKeysReadBackFromTheirText()
    {
        // Key names are matched with their exact case, unlike the region values of the server
        // block, so "region" gives no key.
        QCOMPARE(amplitudeConfigKeyFromText(QStringLiteral("REGION")), std::optional(AmplitudeConfigKeys::regionKey));
        QCOMPARE(amplitudeConfigKeyFromText(QStringLiteral("API_KEY")), std::optional(AmplitudeConfigKeys::apiKey));
        QCOMPARE(amplitudeConfigKeyFromText(QStringLiteral("region")), std::optional<AmplitudeConfigKeys>());
    }
};

QTEST_GUILESS_MAIN(AmplitudeAdapterTest)
#include "tst_vtr_amplitude_adapter.moc"
