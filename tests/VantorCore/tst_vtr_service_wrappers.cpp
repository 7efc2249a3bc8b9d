// The service wrappers: every operation reaches the adapter in the slot at the moment of the call, with the
// wrapper's own additions (device identifier, fire-and-forget start, wrapped link callbacks).

#include "RecordingAdapters.h"
#include "VTRLog.h"
#include "WaitCeiling.h"

#include <QtTest>

#include <QCoro/QCoroTask>

#include <atomic>
#include <thread>

// Lets the test-data table carry an optional string as a column, for addColumn and QFETCH in the
// link callback test.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestServiceWrappers : public QObject
{
    Q_OBJECT

private:
    // Shared with the adapters that init() installs, so one list holds the calls of all services
    // in the order they were made. A fresh journal for each run keeps one test's calls out of the
    // next.
    std::shared_ptr<CallJournal> m_journal;

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row. The fixed
    // identifier set here is what makes the expected "device-1" texts exact.
    void init()
    {
        m_journal = std::make_shared<CallJournal>();
        installRecordingAdapters(m_journal);
        VTRCorvex::setDeviceIdSource([] { return QStringLiteral("device-1"); });
    }

    // Runs after a failed check as well. The slots and the identifier source belong to the
    // wrappers and not to this object, so without the reset they would carry over into the next
    // test.
    void cleanup()
    {
        resetAdapterSlots();
        VTRCorvex::setDeviceIdSource({});
    }

    // Makes one call per operation and compares the whole journal with a list in the same order. A
    // call added here needs its entry at the same position below, and the indices used at the end
    // may shift with it.
    void everyOperationReachesItsRequirement()
    {
        const VTRDictionary params{{QStringLiteral("meal"), QStringLiteral("lunch")}};
        // waitFor blocks until the coroutine has finished, so sync is in the journal before pulse
        // starts. No identifier is passed in, yet the expected entry reads sync(device-1), which
        // shows that the wrapper added it.
        QCoro::waitFor(VTRCorvex::sync(std::nullopt));
        QCoro::waitFor(VTRCorvex::pulse(QStringLiteral("login"), params));
        VTRAmplitude::initialize();
        VTRAmplitude::setDeviceId(QStringLiteral("device-1"));
        VTRAmplitude::setUserId(std::nullopt);
        VTRAmplitude::track(QStringLiteral("login"), params);
        VTRAppsFlyer::checkAttributionToken();
        VTRAppsFlyer::initialize(nullptr);
        // The wrapper's logEvent arrives at the adapter as track, so the journal shows
        // "AppsFlyer.track(login)".
        VTRAppsFlyer::logEvent(QStringLiteral("login"), std::nullopt);
        VTRAppsFlyer::logAdRevenue(QStringLiteral("applovin"), VTRAdMediationNetwork::directMonetization, 0.5,
                                   QStringLiteral("USD"), std::nullopt);
        VTRAppsFlyer::handleOpenUrl(QUrl(QStringLiteral("https://example.com/open")), std::nullopt);
        VTRAppsFlyer::continueUserActivity({QStringLiteral("browsing-web"), {}, {}});
        VTRDatadog::start(50.0f);
        VTRDatadog::setUserId(QStringLiteral("device-1"));
        VTRFbAnalytics::log(QStringLiteral("login"), params);
        VTRFbAnalytics::setUserId(QStringLiteral("device-1"));
        VTRFbAnalytics::clearUser();
        VTRFbAnalytics::setCMPConsent(true, false);
        // The nullopt is the recording adapter's answer. The question itself is also journaled,
        // which shows that the getter asks the adapter.
        QCOMPARE(VTRFbAnalytics::appInstanceId(), std::nullopt);
        VTRCrashlytics::record({QStringLiteral("net"), 1, QStringLiteral("offline")});
        VTRCrashlytics::setUserId(QStringLiteral("device-1"));
        VTRFbPerformance::startTrace(VTRPerformanceTrace(QStringLiteral("setup")));
        VTRFbPerformance::stopTrace(VTRPerformanceTrace(QStringLiteral("setup")));
        VTRFbRemoteConfig::initialize({{QStringLiteral("flag"), true}});
        VTRFbRemoteConfig::fetch();
        QCOMPARE(VTRFbRemoteConfig::value(QStringLiteral("flag")), std::nullopt);
        VTROneSignal::initialize(std::nullopt);
        VTROneSignal::login(QStringLiteral("device-1"));
        VTROneSignal::requestPushNotificationsPermission();
        // The plain and the awaitable form are separate adapter operations, and each has its own
        // journal entry.
        VTRSingular::initializeServices(std::nullopt, nullptr);
        QCoro::waitFor(VTRSingular::initializeServicesAsync(std::nullopt, nullptr));
        VTRSingular::handleOpenUrl(QUrl(QStringLiteral("https://example.com/open")));
        VTRSingular::continueUserActivity({QStringLiteral("browsing-web"), {}, {}});

        // Comparing the complete list also catches a call made twice, out of order or not asked
        // for. Some summaries leave the arguments out, Datadog.start and setCMPConsent among them,
        // so those are checked separately below.
        const QStringList expected{
            QStringLiteral("Corvex.sync(device-1)"),
            QStringLiteral("Corvex.pulse(login)"),
            QStringLiteral("Amplitude.initialize"),
            QStringLiteral("Amplitude.setDeviceId(device-1)"),
            QStringLiteral("Amplitude.setUserId"),
            QStringLiteral("Amplitude.track(login)"),
            QStringLiteral("AppsFlyer.checkAttributionToken"),
            QStringLiteral("AppsFlyer.initialize"),
            QStringLiteral("AppsFlyer.track(login)"),
            QStringLiteral("AppsFlyer.logAdRevenue(applovin)"),
            QStringLiteral("AppsFlyer.handleOpenUrl(https://example.com/open)"),
            QStringLiteral("AppsFlyer.continueUserActivity(browsing-web)"),
            QStringLiteral("Datadog.start"),
            QStringLiteral("Datadog.setUserId(device-1)"),
            QStringLiteral("Firebase Analytics.log(login)"),
            QStringLiteral("Firebase Analytics.setUserId(device-1)"),
            QStringLiteral("Firebase Analytics.clearUser"),
            QStringLiteral("Firebase Analytics.setCMPConsent"),
            QStringLiteral("Firebase Analytics.appInstanceId"),
            QStringLiteral("Crashlytics.record(offline)"),
            QStringLiteral("Crashlytics.setUserId(device-1)"),
            QStringLiteral("Firebase Performance.startTrace(setup)"),
            QStringLiteral("Firebase Performance.stopTrace(setup)"),
            QStringLiteral("Firebase Remote Config.initialize"),
            QStringLiteral("Firebase Remote Config.fetch"),
            QStringLiteral("Firebase Remote Config.value(flag)"),
            QStringLiteral("OneSignal.initialize"),
            QStringLiteral("OneSignal.login(device-1)"),
            QStringLiteral("OneSignal.requestPushNotificationsPermission"),
            QStringLiteral("Singular.initializeServices"),
            QStringLiteral("Singular.initializeServicesAsync"),
            QStringLiteral("Singular.handleOpenUrl(https://example.com/open)"),
            QStringLiteral("Singular.continueUserActivity(browsing-web)"),
        };
        QCOMPARE(m_journal->summaries(), expected);

        const QList<RecordedCall> calls = m_journal->calls();
        // Index 1 is the pulse call. The wrapper appends the device identifier as a third argument
        // after the event name and the parameters.
        QCOMPARE(calls.at(1).arguments, (QVariantList{QStringLiteral("login"), params, QStringLiteral("device-1")}));
        // Index 9 is logAdRevenue. The network is recorded as the enum's integer, and the absent
        // dictionary as an invalid QVariant that still takes up its position.
        QCOMPARE(calls.at(9).arguments,
                 (QVariantList{QStringLiteral("applovin"), int(VTRAdMediationNetwork::directMonetization), 0.5,
                               QStringLiteral("USD"), QVariant()}));
        QCOMPARE(calls.at(12).arguments, QVariantList{50.0f});
        // Two different values, so swapped consent flags would fail here.
        QCOMPARE(calls.at(17).arguments, (QVariantList{true, false}));
    }

    // The device identifier is read at every Corvex call, never kept.
    void corvexReadsTheDeviceIdentifierOnEveryCall()
    {
        int reads = 0;
        // Replaces the source from init() with one that counts how often it is asked.
        VTRCorvex::setDeviceIdSource([&reads] {
            ++reads;
            return QStringLiteral("device-7");
        });
        QCoro::waitFor(VTRCorvex::pulse(QStringLiteral("a"), std::nullopt));
        QCoro::waitFor(VTRCorvex::pulse(QStringLiteral("b"), std::nullopt));
        // Two calls, two reads. An identifier remembered after the first pulse would leave the
        // count at 1.
        QCOMPARE(reads, 2);
        for (const RecordedCall& call : m_journal->calls()) {
            // Index 2 holds the identifier even though no parameters were passed, because the
            // absent dictionary keeps index 1.
            QCOMPARE(call.arguments.at(2).toString(), QStringLiteral("device-7"));
        }
    }

    // start() returns before the adapter's start runs; the adapter installed when it runs gets it.
    void appsFlyerStartIsFireAndForget()
    {
        VTRAppsFlyer::start(QStringLiteral("device-1"));
        // The event loop has not run since the call, so a start made directly inside the wrapper
        // would already show in the journal.
        QVERIFY(m_journal->calls().isEmpty());

        // Created without the shared journal, so its calls are kept apart from those of the
        // adapter it replaces.
        auto later = std::make_shared<RecordingAppsFlyerAdapter>();
        VTRAppsFlyer::setShared(later);
        // Spins the event loop until the deferred start arrives or the ceiling passes. The slot
        // was swapped before the loop could run, so the start has to land on the new adapter.
        QTRY_COMPARE_WITH_TIMEOUT(later->calls().size(), 1, WaitCeiling::kMs);
        QCOMPARE(later->calls().constFirst().summary(), QStringLiteral("AppsFlyer.start(device-1)"));
        // The adapter that was installed when start() was called received nothing.
        QVERIFY(m_journal->calls().isEmpty());
    }

    void linkCallbacksPassTheAdaptersAnswerOn_data()
    {
        QTest::addColumn<std::optional<QString>>("link");
        QTest::newRow("a link") << std::optional<QString>(QStringLiteral("https://go.example.com/x"));
        // An empty answer is still an answer: the callback has to run and receive nullopt.
        QTest::newRow("no link") << std::optional<QString>();
    }

    void linkCallbacksPassTheAdaptersAnswerOn()
    {
        QFETCH(std::optional<QString>, link);
        auto appsFlyer = std::make_shared<RecordingAppsFlyerAdapter>();
        appsFlyer->scriptedLink = link;
        VTRAppsFlyer::setShared(appsFlyer);
        auto singular = std::make_shared<RecordingSingularAdapter>();
        singular->scriptedLink = link;
        VTRSingular::setShared(singular);

        // Both callbacks append here, so the list shows how often they ran as well as what they
        // received.
        QList<std::optional<QString>> received;
        VTRAppsFlyer::generateDynamicLink(QStringLiteral("Ann"), QStringLiteral("42"), std::nullopt,
                                          [&](std::optional<QString> value) { received.append(value); });
        VTRSingular::generateDynamicLink(QStringLiteral("https://l.example.com"), QStringLiteral("Ann"),
                                         QStringLiteral("42"), std::nullopt,
                                         [&](std::optional<QString> value) { received.append(value); });
        // Compared with no waiting in between, so each callback must have run before its
        // generateDynamicLink returned.
        QCOMPARE(received, (QList<std::optional<QString>>{link, link}));

        appsFlyer->holdLinks = true; // an adapter that never answers: neither does the wrapper
        VTRAppsFlyer::generateDynamicLink(QStringLiteral("Ann"), QStringLiteral("42"), std::nullopt,
                                          [&](std::optional<QString> value) { received.append(value); });
        // Still the two earlier answers: the wrapper does not make up a nullopt when the adapter
        // stays silent.
        QCOMPARE(received.size(), 2);
    }

    void replacingTheSlotRedirectsTheNextCall()
    {
        auto first = std::make_shared<RecordingAmplitudeAdapter>();
        auto second = std::make_shared<RecordingAmplitudeAdapter>();
        VTRAmplitude::setShared(first);
        VTRAmplitude::track(QStringLiteral("one"), std::nullopt);
        VTRAmplitude::setShared(second);
        VTRAmplitude::track(QStringLiteral("two"), std::nullopt);
        // Each adapter keeps its own calls, so one entry on each side shows that "two" did not
        // also reach the replaced adapter.
        QCOMPARE(first->calls().size(), 1);
        QCOMPARE(second->calls().size(), 1);
        QCOMPARE(second->calls().constFirst().summary(), QStringLiteral("Amplitude.track(two)"));
    }

    // One thread calls through the slot while another keeps replacing it: every call lands on a live adapter.
    void replacingWhileAnotherThreadCallsIsSafe()
    {
        // Each adapter notes in its destructor whether a call was still running on it.
        static std::atomic<bool> destroyedWhileRunning{false};
        // A local class cannot use the function's automatic variables. That is why the flag above
        // is static and the counter comes in as a pointer.
        struct GuardedAdapter final : VTRAmplitudeProvider
        {
            std::atomic<int> running{0};
            std::atomic<int>* total;
            explicit GuardedAdapter(std::atomic<int>* counter) : total(counter) {}
            ~GuardedAdapter() override
            {
                // A non-zero count means that the last reference was dropped while track() was
                // still executing, so the caller did not hold the adapter for the length of its
                // call. Only the adapter's own member is read: the last adapter stays in the slot
                // after this function returns, when the counter is gone.
                if (running.load() != 0) {
                    destroyedWhileRunning = true;
                }
            }
            void initialize() override {}
            void setDeviceId(std::optional<QString>) override {}
            void setUserId(std::optional<QString>) override {}
            void track(const QString&, const VTROptionalDictionary&) override
            {
                ++running;
                // Gives the replacing thread a chance to swap the slot in the middle of a call,
                // which is the moment under test.
                std::this_thread::yield();
                ++*total;
                --running;
            }
        };

        std::atomic<int> tracked{0};
        std::atomic<bool> done{false};
        // Installed before either loop starts. Otherwise the first calls could reach the recording
        // adapter from init() and the total would fall short.
        VTRAmplitude::setShared(std::make_shared<GuardedAdapter>(&tracked));
        std::thread replacer([&] {
            while (!done) {
                VTRAmplitude::setShared(std::make_shared<GuardedAdapter>(&tracked));
            }
        });
        constexpr int calls = 20000;
        for (int i = 0; i < calls; ++i) {
            VTRAmplitude::track(QStringLiteral("e"), std::nullopt);
        }
        done = true;
        // Joined before the results are read, and before the variables that the thread uses by
        // reference go out of scope.
        replacer.join();
        // No call was lost or doubled while the adapters were being swapped.
        QCOMPARE(tracked.load(), calls);
        QVERIFY(!destroyedWhileRunning);
    }
};

// Runs under a QCoreApplication, which supplies the event loop for the waits without needing a
// display.
QTEST_GUILESS_MAIN(TestServiceWrappers)
#include "tst_vtr_service_wrappers.moc"
