/*
 * Starts the monitoring adapter under different server configurations, plists and handed-in sample
 * rates, and checks the configuration that reaches a recording client. Data flows from VTRCore or
 * the plist through start() into the client's initialized and rum lists, while the host's console
 * shows which source was chosen. A test must set its configuration and plist before it calls
 * start(). The client is shared with the fixture, so its records can be read after a temporary
 * adapter is gone.
 */
#include "PListReader.h"
#include "RecordingClients.h"
#include "VTRDatadogAdapter.h"
#include "VTRDatadogConfigKey.h"

#include <QTest>

namespace {

const QString kServerLine = QStringLiteral("\"[VTRDatadogAdapter]: Datadog enabled from server config.\"");
const QString kPlistLine = QStringLiteral("\"[VTRDatadogAdapter]: Datadog enabled from plist.\"");

// The block is switched on and complete except for the rate, which may be left out so that a test
// can see what replaces it.
VTRServerConfiguration withDatadog(std::optional<float> rate)
{
    VTRServerConfiguration configuration;
    configuration.bundleId = QStringLiteral("Tessaro.platewise");
    configuration.datadog =
        DatadogConfiguration{true, rate, QStringLiteral("server-app"), QStringLiteral("server-token")};
    return configuration;
}

} // namespace

// The real-user-monitoring adapter over a recording client.
class DatadogAdapterTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AdapterHostRig> m_host;
    std::shared_ptr<RecordingMonitoringClient> m_client;

    // Two parts must agree: the bundle entry holds the name of the plist, and the plist is written
    // under that same name.
    void givePlist()
    {
        m_host->bundle.set(QStringLiteral("DATADOG_PLIST_NAME"), QStringLiteral("Monitoring"));
        m_host->writePlist(QStringLiteral("Monitoring"),
                           {{QStringLiteral("DATADOG_APP_ID"), QStringLiteral("plist-app")},
                            {QStringLiteral("DATADOG_CLIENT_TOKEN"), QStringLiteral("plist-token")}});
    }

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<AdapterHostRig>();
        m_client = std::make_shared<RecordingMonitoringClient>();
        VTRDatadogAdapter::setClient(m_client);
    }
    void cleanup()
    {
        // The client slot is static, so it is emptied before the host goes and the next test
        // begins with its own client.
        VTRDatadogAdapter::setClient(nullptr);
        m_host.reset();
    }

    // The rate is the server's, else the handed one, else 5, and is then held between 0 and 25.
    // For example 40 becomes 25 from either source, and -3 becomes 0.
    void sampleRate_data()
    {
        QTest::addColumn<std::optional<float>>("server");
        QTest::addColumn<std::optional<float>>("handed");
        QTest::addColumn<float>("expected");
        QTest::newRow("none: default") << std::optional<float>() << std::optional<float>() << 5.0F;
        QTest::newRow("server 40 capped") << std::optional(40.0F) << std::optional<float>() << 25.0F;
        QTest::newRow("handed 40 capped") << std::optional<float>() << std::optional(40.0F) << 25.0F;
        QTest::newRow("server -3 raised") << std::optional(-3.0F) << std::optional<float>() << 0.0F;
        // The numbers tell the two orders apart: if the handed 50 won, the cap would turn it into
        // 25 and not 10.
        QTest::newRow("server wins over handed") << std::optional(10.0F) << std::optional(50.0F) << 10.0F;
        QTest::newRow("handed used") << std::optional<float>() << std::optional(12.5F) << 12.5F;
    }
    void sampleRate()
    {
        QFETCH(std::optional<float>, server);
        QFETCH(std::optional<float>, handed);
        QFETCH(float, expected);
        VTRCore::setServerConfig(withDatadog(server));
        VTRDatadogAdapter().start(handed);
        QCOMPARE(m_client->rum.size(), 1);
        QCOMPARE(m_client->rum[0].sessionSampleRate, expected);
    }

    void sourceChoice_data()
    {
        QTest::addColumn<bool>("serverOn");
        QTest::addColumn<bool>("plist");
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("line");
        QTest::newRow("server block wins over a readable plist")
            << true << true << QStringLiteral("server-app") << kServerLine;
        QTest::newRow("server block off, plist") << false << true << QStringLiteral("plist-app") << kPlistLine;
        // The expected line is built from the plist reader's own error, so a change in its wording
        // does not break this row. The empty app id marks that nothing may start.
        QTest::newRow("server block off, no plist entry in Info.plist")
            << false << false << QString()
            << PListReadResult(PListReaderError::missingKey(QStringLiteral("DATADOG_PLIST_NAME")))
                   .localizedDescription();
    }
    void sourceChoice()
    {
        QFETCH(bool, serverOn);
        QFETCH(bool, plist);
        QFETCH(QString, appId);
        QFETCH(QString, line);
        // The rate is left unset so that the handed 8 applies with either source. The ids stay
        // filled in even when the block is switched off, which shows that a disabled block's ids
        // are ignored.
        VTRServerConfiguration configuration = withDatadog(std::nullopt);
        configuration.datadog.implementation = serverOn;
        VTRCore::setServerConfig(configuration);
        if (plist) {
            givePlist();
        }
        VTRDatadogAdapter().start(std::optional(8.0F));

        // Compares the whole list, so a second line, such as one for a source that was passed
        // over, would fail too.
        QCOMPARE(m_host->console.lines(), QStringList{line});
        if (appId.isEmpty()) {
            QVERIFY(m_client->initialized.isEmpty());
            QVERIFY(m_client->rum.isEmpty());
            return;
        }
        const QString token = serverOn ? QStringLiteral("server-token") : QStringLiteral("plist-token");
        // Only the token depends on the source. The remaining values are the same in both cases,
        // although the plist written here has no entries for them.
        const MonitoringConfiguration expected{token, QStringLiteral("prod"), QStringLiteral("eu1"), true};
        QCOMPARE(m_client->initialized, QList<MonitoringConfiguration>{expected});
        QCOMPARE(m_client->rum.size(), 1);
        QCOMPARE(m_client->rum[0].applicationId, appId);
        QCOMPARE(m_client->rum[0].sessionSampleRate, 8.0F);
        QVERIFY(m_client->rum[0].trackUIKitViews && m_client->rum[0].trackUIKitActions);
        QVERIFY(!m_client->rum[0].trackSwiftUIViews && !m_client->rum[0].trackSwiftUIActions);
    }

    // With no server configuration set and no rate handed in, the default of 5 applies to the
    // plist source as well.
    void noDocumentReadsThePlistWithTheDefaultRate()
    {
        givePlist();
        VTRDatadogAdapter().start(std::nullopt);
        QCOMPARE(m_client->rum.size(), 1);
        QCOMPARE(m_client->rum[0].sessionSampleRate, 5.0F);
    }

    // An app id alone is not enough: neither of the client's two set-up steps may run, and one
    // line is printed. Its text is not checked here.
    void plistWithoutTokenStartsNothing()
    {
        m_host->bundle.set(QStringLiteral("DATADOG_PLIST_NAME"), QStringLiteral("Monitoring"));
        m_host->writePlist(QStringLiteral("Monitoring"), {{QStringLiteral("DATADOG_APP_ID"), QStringLiteral("a")}});
        VTRDatadogAdapter().start(std::nullopt);
        QVERIFY(m_client->initialized.isEmpty() && m_client->rum.isEmpty());
        QCOMPARE(m_host->console.lines().size(), 1);
    }

    // start() is not called at all, so the id must be forwarded without waiting for a set-up.
    void userIdReachesTheClientWhetherOrNotStarted()
    {
        VTRDatadogAdapter adapter;
        adapter.setUserId(QStringLiteral("device-1"));
        QCOMPARE(m_client->users, QStringList{QStringLiteral("device-1")});
    }

    void configKeysReadBackFromTheirText()
    {
        // The keys are listed by hand, so a new enumerator is covered only once it is added here.
        // Text that matches no key gives an empty optional.
        for (const VTRDatadogConfigKey key :
             {VTRDatadogConfigKey::plistName, VTRDatadogConfigKey::appId, VTRDatadogConfigKey::clientToken,
              VTRDatadogConfigKey::environment, VTRDatadogConfigKey::service, VTRDatadogConfigKey::site}) {
            QCOMPARE(vtrDatadogConfigKeyFromText(vtrDatadogConfigKeyText(key)), std::optional(key));
        }
        QCOMPARE(vtrDatadogConfigKeyFromText(QStringLiteral("DATADOG_OTHER")), std::optional<VTRDatadogConfigKey>());
        QCOMPARE(VTRDatadogConfigKeysObjc::site(), QStringLiteral("DATADOG_SITE"));
    }
};

QTEST_GUILESS_MAIN(DatadogAdapterTest)
#include "tst_vtr_datadog_adapter.moc"
