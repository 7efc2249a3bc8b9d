/*
 * Checks where the push adapter takes its application id from, what it prints and what it passes
 * to a recording client. initialize() looks at the server configuration first and at the bundle's
 * OneSignalAppId entry only when there is no enabled server block. Each test gets a new host and
 * client, and must fill in configuration, bundle and the client's prepared answer before it calls
 * the adapter. Permission requests and logins are exercised without a preceding initialize().
 */
#include "RecordingClients.h"
#include "VTROneSignalAdapter.h"

#include <QTest>

// Lets the permission table below have a column of this type, since test data is stored and
// fetched by meta type.
Q_DECLARE_METATYPE(std::optional<bool>)

// The push-notification adapter over a recording client.
class OneSignalAdapterTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AdapterHostRig> m_host;
    std::shared_ptr<RecordingPushClient> m_client;

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<AdapterHostRig>();
        m_client = std::make_shared<RecordingPushClient>();
        VTROneSignalAdapter::setClient(m_client);
    }
    void cleanup()
    {
        // Empties the static slot; m_client still holds the old client until the next init()
        // replaces it.
        VTROneSignalAdapter::setClient(nullptr);
        m_host.reset();
    }

    void applicationIdSource_data()
    {
        QTest::addColumn<int>("document"); // 0 none, 1 block off, 2 block on
        QTest::addColumn<std::optional<QString>>("serverAppId");
        QTest::addColumn<QVariant>("plistAppId");
        QTest::addColumn<QString>("started"); // empty: not started
        QTest::addColumn<QStringList>("lines");

        const QVariant plistText(QStringLiteral("plist-app"));
        QTest::newRow("server block with id") << 2 << std::optional(QStringLiteral("server-app")) << plistText
                                              << QStringLiteral("server-app") << QStringList();
        // An enabled server block is final: without an id the adapter prints an error and does not
        // fall back, although the plist has a usable one.
        QTest::newRow("server block without id ignores the plist")
            << 2 << std::optional<QString>() << plistText << QString()
            << QStringList{QStringLiteral("\"[VTROneSignalAdapter] App ID is missing in server config.\"")};
        QTest::newRow("no document, plist text")
            << 0 << std::optional<QString>() << plistText << QStringLiteral("plist-app") << QStringList();
        // The disabled block carries an id as well, so starting with plist-app shows that the
        // switch decides and not the presence of an id.
        QTest::newRow("block off, plist text") << 1 << std::optional(QStringLiteral("server-app")) << plistText
                                               << QStringLiteral("plist-app") << QStringList();
        // A value of the wrong type is not converted to "42"; it is treated like a missing key and
        // gives the same line.
        QTest::newRow("no document, plist number")
            << 0 << std::optional<QString>() << QVariant(qint64(42)) << QString()
            << QStringList{QStringLiteral("\"[VTROneSignalAdapter] App ID not found in Info.plist\"")};
        QTest::newRow("no document, no plist key")
            << 0 << std::optional<QString>() << QVariant() << QString()
            << QStringList{QStringLiteral("\"[VTROneSignalAdapter] App ID not found in Info.plist\"")};
        // Only a missing or non-text entry counts as not found. An empty text is accepted and
        // starts the client with an empty id, without any message.
        QTest::newRow("empty id passed on")
            << 0 << std::optional<QString>() << QVariant(QString()) << QString() << QStringList();
    }
    void applicationIdSource()
    {
        QFETCH(int, document);
        QFETCH(std::optional<QString>, serverAppId);
        QFETCH(QVariant, plistAppId);
        QFETCH(QString, started);
        QFETCH(QStringList, lines);
        // Document 0 sets no configuration at all, while 1 and 2 set one whose block differs only
        // in its switch.
        if (document > 0) {
            VTRServerConfiguration configuration;
            configuration.bundleId = QStringLiteral("Tessaro.platewise");
            configuration.oneSignal = OneSignalConfiguration{document == 2, serverAppId};
            VTRCore::setServerConfig(configuration);
        }
        // An invalid variant stands for a missing key, so nothing is written to the bundle in that
        // row.
        if (plistAppId.isValid()) {
            m_host->bundle.set(QStringLiteral("OneSignalAppId"), plistAppId);
        }
        // The content is arbitrary; it only has to arrive at the client unchanged.
        const VTROptionalDictionary launchOptions = QVariantMap{{QStringLiteral("url"), QStringLiteral("x")}};
        VTROneSignalAdapter().initialize(launchOptions);

        QCOMPARE(m_host->console.lines(), lines);
        // An empty started text is ambiguous: it means no start in most rows, but a start with an
        // empty id in the last one. The plist value tells the two apart.
        const bool expectStart = !started.isEmpty() || (plistAppId == QVariant(QString()));
        QCOMPARE(m_client->started.size(), expectStart ? 1 : 0);
        if (expectStart) {
            QCOMPARE(m_client->started[0].first, started);
            QCOMPARE(m_client->started[0].second, launchOptions);
        }
    }

    // The request line is printed in each case, and the second line only once an answer arrives. A
    // request that is never answered therefore leaves one line.
    void permissionAnswerIsPrinted_data()
    {
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::addColumn<QStringList>("lines");
        const QString asked = QStringLiteral("\"[VTROneSignalAdapter] OneSignal permission requested\"");
        QTest::newRow("yes") << std::optional(true)
                             << QStringList{
                                    asked,
                                    QStringLiteral("\"[VTROneSignalAdapter] OneSignal permission accepted: true\"")};
        QTest::newRow("no") << std::optional(false)
                            << QStringList{
                                   asked,
                                   QStringLiteral("\"[VTROneSignalAdapter] OneSignal permission accepted: false\"")};
        QTest::newRow("never answered") << std::optional<bool>() << QStringList{asked};
    }
    void permissionAnswerIsPrinted()
    {
        QFETCH(std::optional<bool>, answer);
        QFETCH(QStringList, lines);
        // Set before the request, since the lines are compared right after the call without
        // waiting for events.
        m_client->permissionAnswer = answer;
        VTROneSignalAdapter().requestPushNotificationsPermission();
        QCOMPARE(m_client->permissionRequests, 1);
        QCOMPARE(m_host->console.lines(), lines);
    }

    // initialize() is not called, so the login must not depend on a started client.
    void loginReachesTheClientEvenWhenNotStarted()
    {
        VTROneSignalAdapter().login(QStringLiteral("device-1"));
        QCOMPARE(m_client->logins, QStringList{QStringLiteral("device-1")});
    }
};

QTEST_GUILESS_MAIN(OneSignalAdapterTest)
#include "tst_vtr_onesignal_adapter.moc"
