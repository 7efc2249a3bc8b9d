// Vantor's set-up over the real adapter modules (linked whole-archive, as in the app) and recording clients: which
// adapters linking installs, what set-up hands each client from the fixture configuration, and that nothing reaches
// any client while the host's age verdict is pending or under age.

#include "RecordingClients.h"
#include "VTRCoreTestHost.h"
#include "WaitCeiling.h"

#include "NetworkIdle.h"
#include "VTRAmplitudeAdapter.h"
#include "VTRAppsflyerAdapter.h"
#include "VTRCrashlyticsAdapter.h"
#include "VTRDatadogAdapter.h"
#include "VTRFbAnalyticsAdapter.h"
#include "VTRFbPerformanceAdapter.h"
#include "VTRFbRemoteConfigAdapter.h"
#include "VTROneSignalAdapter.h"

#include <QTest>

// Lets the optional verdict be a test data column, where an empty value means that no verdict has
// been reported.
Q_DECLARE_METATYPE(std::optional<bool>)

class AdaptersSetupTest : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<RecordingAttributionClient> m_attribution;
    std::shared_ptr<RecordingMonitoringClient> m_monitoring;
    std::shared_ptr<RecordingPushClient> m_push;
    // Filled by the factory set in init(), in order of creation. The other clients are handed to
    // their adapters ready-made, so here the list being empty shows that no client was ever asked
    // for.
    QList<std::shared_ptr<RecordingAmplitudeClient>> m_amplitude;
    // Not cleared between tests, so checks should search it for text and not compare the complete
    // list.
    CapturingConsole m_console;

    bool anyClientCalled() const
    {
        // Creating an Amplitude client already counts as reaching it, even if no event follows,
        // because the factory receives the configuration.
        return !m_attribution->calls.isEmpty() || !m_attribution->events.isEmpty() ||
               !m_monitoring->initialized.isEmpty() || !m_monitoring->rum.isEmpty() || !m_monitoring->users.isEmpty() ||
               !m_push->started.isEmpty() || !m_push->logins.isEmpty() || !m_amplitude.isEmpty();
    }

private Q_SLOTS:
    void init()
    {
        m_attribution = std::make_shared<RecordingAttributionClient>();
        m_monitoring = std::make_shared<RecordingMonitoringClient>();
        m_push = std::make_shared<RecordingPushClient>();
        m_amplitude.clear();
        VTRAppsflyerAdapter::resetForTesting();
        VTRAppsflyerAdapter::setClient(m_attribution);
        VTRDatadogAdapter::setClient(m_monitoring);
        VTROneSignalAdapter::setClient(m_push);
        // The recording client is kept in the list as well as returned, so the test can still read
        // it after the adapter has let go. The lambda captures this object, which is why cleanup()
        // replaces it.
        VTRAmplitudeAdapter::setClientFactory([this](const AmplitudeClientConfiguration& configuration) {
            auto client = std::make_shared<RecordingAmplitudeClient>(configuration);
            m_amplitude.append(client);
            return client;
        });
    }
    void cleanup()
    {
        VTRAppsflyerAdapter::setClient(nullptr);
        VTRAppsflyerAdapter::resetForTesting();
        VTRDatadogAdapter::setClient(nullptr);
        VTROneSignalAdapter::setClient(nullptr);
        VTRAmplitudeAdapter::setClientFactory({});
        VTRAdapterHost::reset();
    }

    void linkingInstallsEveryRealAdapter()
    {
        VTRCoreTestHost host;
        VTRAdapterHost::install(host.bundle, QString(), &host.network, m_console);
        host.install();
        // Reported before set-up starts, so the services are not held back and set-up can run to
        // its end.
        VTRCore::reportAdultVerdict(true);
        VTRCore::setup(VTRCoreConfiguration());
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);

        // Nothing in the test creates an adapter. The cast gives null for a missing or different
        // implementation, so each check passes only if linking put the real class in place.
        QVERIFY(dynamic_cast<VTRAppsflyerAdapter*>(VTRAppsFlyer::shared().get()));
        QVERIFY(dynamic_cast<VTRDatadogAdapter*>(VTRDatadog::shared().get()));
        QVERIFY(dynamic_cast<VTRAmplitudeAdapter*>(VTRAmplitude::shared().get()));
        QVERIFY(dynamic_cast<VTROneSignalAdapter*>(VTROneSignal::shared().get()));
        QVERIFY(dynamic_cast<VTRCrashlyticsAdapter*>(VTRCrashlytics::shared().get()));
        QVERIFY(dynamic_cast<VTRFbRemoteConfigAdapter*>(VTRFbRemoteConfig::shared().get()));
        QVERIFY(dynamic_cast<VTRFbPerformanceAdapter*>(VTRFbPerformance::shared().get()));
        QVERIFY(dynamic_cast<VTRFbAnalyticsAdapter*>(VTRFbAnalytics::shared().get()));
        for (const char* line :
             {"AppsFlyer adapter auto-bootstrapped", "Datadog adapter auto-bootstrapped",
              "Amplitude adapter auto-bootstrapped", "OneSignal adapter auto-bootstrapped",
              "Crashlytics adapter auto-bootstrapped", "Firebase Remote Config adapter auto-bootstrapped",
              "Firebase Performance adapter auto-bootstrapped", "Firebase Analytics adapter auto-bootstrapped"}) {
            // The line is also the failure message, so a failed run names the adapter that did not
            // announce itself.
            QVERIFY2(host.messages().contains(QString::fromLatin1(line)), line);
        }
    }

    void setupHandsEachClientTheServerConfiguration()
    {
        VTRCoreTestHost host;
        VTRAdapterHost::install(host.bundle, QString(), &host.network, m_console);
        host.install();
        VTRCore::reportAdultVerdict(true);
        VTRCore::setup(VTRCoreConfiguration());
        // Tracked right after setup() is called, before the test lets the event loop run, so the
        // event has to be kept until there is a client to take it.
        VTRCore::track(OnboardingProcessEvent(1));
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
        // Polled separately, because the end of set-up does not promise that the attribution
        // client has been started.
        QTRY_VERIFY_WITH_TIMEOUT(m_attribution->calls.contains(QStringLiteral("start")), WaitCeiling::kMs);

        // value(0) gives an empty string for an empty list, so a missing user fails the next check
        // instead of crashing. The id is then expected unchanged at the attribution, Amplitude and
        // push clients.
        const QString deviceId = m_monitoring->users.value(0);
        QVERIFY(!deviceId.isEmpty());
        // Order matters for these five: the client must have its keys, delegate and waiting time
        // before it starts. The customer id is only searched for below, since its position is not
        // fixed.
        QCOMPARE(m_attribution->calls.mid(0, 5),
                 (QStringList{QStringLiteral("devKey af-dev-key-91"), QStringLiteral("appID 6470000001"),
                              QStringLiteral("oneLinkID Xy7q"), QStringLiteral("delegate"),
                              QStringLiteral("waitForATT 60")}));
        QVERIFY(m_attribution->calls.contains(QStringLiteral("customerUserID ") + deviceId));

        QCOMPARE(m_amplitude.size(), 1);
        QCOMPARE(m_amplitude[0]->configuration.apiKey, QStringLiteral("amp-key-0042"));
        QCOMPARE(m_amplitude[0]->configuration.serverZone, AmplitudeServerZone::EU);
        QCOMPARE(m_amplitude[0]->deviceIds, QList<std::optional<QString>>{deviceId});
        QCOMPARE(m_amplitude[0]->userIds, QList<std::optional<QString>>{deviceId});
        // The event tracked during set-up went out after the client was created.
        QVERIFY(!m_amplitude[0]->events.isEmpty());

        QCOMPARE(m_monitoring->initialized.size(), 1);
        QCOMPARE(m_monitoring->initialized[0].clientToken, QStringLiteral("pub-dd-token-77"));
        QCOMPARE(m_monitoring->rum.size(), 1);
        QCOMPARE(m_monitoring->rum[0].applicationId, QStringLiteral("dd-app-4f1c"));
        QCOMPARE(m_monitoring->rum[0].sessionSampleRate, 20.5F);

        QCOMPARE(m_push->started.size(), 1);
        QCOMPARE(m_push->started[0].first, QStringLiteral("os-app-0c3e"));
        QCOMPARE(m_push->logins, QStringList{deviceId});

        // No key or token of the configuration is printed.
        const QString printed = m_console.lines().join(u'\n');
        // Looks at the console handed to the adapters; the failure message names the value that
        // was found.
        for (const char* secret : {"af-dev-key-91", "amp-key-0042", "pub-dd-token-77", "os-app-0c3e"}) {
            QVERIFY2(!printed.contains(QString::fromLatin1(secret)), secret);
        }
    }

    void nothingReachesAnyClientBeforeAnAdultVerdict_data()
    {
        QTest::addColumn<std::optional<bool>>("verdict");
        // An empty optional skips the report below altogether, which differs from reporting false.
        QTest::newRow("pending") << std::optional<bool>();
        QTest::newRow("under age") << std::optional(false);
    }
    void nothingReachesAnyClientBeforeAnAdultVerdict()
    {
        QFETCH(std::optional<bool>, verdict);
        VTRCoreTestHost host;
        VTRAdapterHost::install(host.bundle, QString(), &host.network, m_console);
        host.install();
        if (verdict) {
            VTRCore::reportAdultVerdict(*verdict);
        }
        VTRCoreConfiguration configuration;
        configuration.holdsTrackersUntilAdult = true;
        VTRCore::setup(configuration);
        VTRCore::track(OnboardingProcessEvent(1));
        // Waits until set-up has reached the point where it holds the services. Without this, the
        // check that no client was called could pass simply because nothing had run yet.
        QTRY_VERIFY_WITH_TIMEOUT(
            host.messages().contains(QStringLiteral("Services held until the host reports an adult")),
            WaitCeiling::kMs);
        host.lifecycle.setState(AppLifecycle::State::Inactive);
        host.lifecycle.setState(AppLifecycle::State::Active); // an activation asks for an attribution start
        // Work set off by the activation may be queued or on the network, so both are drained
        // before the clients are checked.
        QVERIFY(waitForQueuedCalls());
        QVERIFY(waitForNetworkIdle(host.network));
        QVERIFY(!anyClientCalled());

        // The same set-up then continues without a second setup() call, also in the row where
        // false was reported first: a later verdict replaces an earlier one.
        VTRCore::reportAdultVerdict(true);
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
        // Exactly one client and one push start, so neither the activation during the hold nor the
        // late verdict sets anything up twice.
        QCOMPARE(m_amplitude.size(), 1);
        QVERIFY(!m_amplitude[0]->events.isEmpty());
        QCOMPARE(m_push->started.size(), 1);
    }
};

QTEST_GUILESS_MAIN(AdaptersSetupTest)
#include "tst_vtr_adapters_setup.moc"
