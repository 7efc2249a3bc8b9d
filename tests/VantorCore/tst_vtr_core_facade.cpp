// VTRCore's operations for the host: what happens before install(), where each tracking form and each forwarding
// operation arrives, and the consent operations over the fake tracking authorisation and the consent adapter.

#include "VTRCoreTestHost.h"
#include "WaitCeiling.h"

#include "VTRCounters.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

using Operation = std::function<void()>;
// QTest::addColumn and QFETCH pass values through Qt's meta-type system, so the callable type is
// registered here. The data functions can then put the operation itself in a row, and one test
// body runs them all.
Q_DECLARE_METATYPE(Operation)

namespace {

// The service is held by a base type, so the recorded calls are reached through a cast. The result
// is null when no adapter is shared or when it is of another type; callers must have shared a
// RecordingCMPAdapter first.
std::shared_ptr<RecordingCMPAdapter> recordingCMP()
{
    return std::dynamic_pointer_cast<RecordingCMPAdapter>(VTRConsentService::shared());
}

} // namespace

// Each test function builds its own VTRCoreTestHost, calls VTRCore's static functions and compares
// what the host's journal and log recorded. Whether a function calls host.install() is part of
// what it tests, so adding or moving that call changes its meaning.
class TestVTRCoreFacade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The host is built but install() is deliberately not called, so each operation has to fall
    // back to a harmless answer: events are dropped, set-up does not start and the getters return
    // their empty values.
    void beforeInstallNothingIsDeliveredOrStarted()
    {
        VTRCoreTestHost host;

        VTRCore::track(CoreFeatureUsedEvent(u"scan"_s));
        VTRCore::trackRawEvent(u"custom"_s, std::nullopt, {TargetService::amplitude});
        VTRCore::setup(VTRCoreConfiguration());
        QVERIFY(!VTRCore::isSetupRunning());
        QCOMPARE(VTRCore::attStatus(), VTRATTStatus::notDetermined);
        // waitFor runs an event loop until the task ends, so this also shows that the request
        // completes without an installed core instead of hanging. The answer is the same notLinked
        // result that an installed core gives when it has no adapter.
        QCOMPARE(QCoro::waitFor(VTRCore::requestCMP(nullptr, false)), VTRCMPResult::notLinked());
        QVERIFY(!VTRCore::cmpResult());
        QVERIFY(!VTRCore::adSessionStore());

        QCoreApplication::processEvents(); // runs anything that was wrongly posted to the event loop
        QVERIFY2(host.allCalls().isEmpty(), qPrintable(host.allCalls().join(u", "_s)));
        // The list is exact: one line for each of the two dropped events, one for setup() and one
        // for requestCMP(). The status, result and store getters therefore answered without
        // logging anything.
        QCOMPARE(host.messages(), (QStringList{u"Event dropped, Vantor Core not installed"_s,
                                               u"Event dropped, Vantor Core not installed"_s,
                                               u"Vantor Core setup called before install, ignored"_s,
                                               u"Vantor Core not installed, consent not requested"_s}));
        // The dropped event's name travels as the line's detail, not in its message, which is why
        // two different events give the same message above.
        QCOMPARE(host.log->lines().first().detail, std::optional<QString>(u"core_feature_used"_s));
        QCOMPARE(host.log->lines().first().tier, VTRLogTier::Warning);
    }

    void secondInstallIsIgnored()
    {
        VTRCoreTestHost host;
        host.install();
        // The pointer is kept so that the comparison after the second install is one of identity:
        // the same store object must survive, along with whatever it has counted.
        const std::shared_ptr<AdSessionStore> first = VTRCore::adSessionStore();
        host.install();
        QCOMPARE(VTRCore::adSessionStore(), first);
        QCOMPARE(host.messages(), QStringList{u"Vantor Core already installed, ignored"_s});
    }

    // Each row holds the tracking call, the complete list of direct calls in their order, and the
    // event name expected in the Corvex pulse. Corvex has a column of its own because its pulse
    // starts from the event loop, after the direct calls have been compared.
    void trackingFormsDeliverAtOnceBeforeSetup_data()
    {
        QTest::addColumn<Operation>("track");
        QTest::addColumn<QStringList>("direct");
        QTest::addColumn<QString>("corvexPulse");

        const Operation typed = [] { VTRCore::track(OnboardingCompleteEvent(5)); };
        // The store is dereferenced inside the lambda, so this happens when the test body runs it
        // after install(). Evaluated while the rows are being built, it would have no installed
        // core to ask.
        const Operation adImpression = [] {
            VTRCore::track(AdImpressionEvent(u"unit-1"_s, u"network"_s, AdFormat::rewarded,
                                             VTRDecimal::fromString(u"0.5"), std::nullopt, u"max"_s,
                                             *VTRCore::adSessionStore()));
        };
        const Operation keyWithProperties = [] {
            VTRCore::track(VTREventKey::userLogin, QVariantMap{{u"method"_s, u"email"_s}});
        };
        const Operation keyWithParameters = [] {
            VTRCore::track(VTREventKey::onboardingStep,
                           std::optional<VTREventParams>(VTREventParams{{VTREventParamKey::attStep, 2}}));
        };
        // The targets are listed with AppsFlyer first, while the row expects Amplitude first: the
        // delivery order does not follow the order of the caller's list.
        const Operation raw = [] {
            VTRCore::trackRawEvent(u"custom"_s, QVariantMap{{u"k"_s, 1}},
                                   {TargetService::appsFlyer, TargetService::amplitude});
        };

        QTest::newRow("typed event") << typed
                                     << QStringList{u"Amplitude.track(onboarding_complete)"_s,
                                                    u"AppsFlyer.track(onboarding_complete)"_s,
                                                    u"Firebase Analytics.log(onboarding_complete)"_s}
                                     << u"onboarding_complete"_s;
        // One ad impression gives two Firebase Analytics entries, the trigger before the
        // impression itself, and none for Amplitude.
        QTest::newRow("ad impression") << adImpression
                                       << QStringList{u"AppsFlyer.track(ad_impression)"_s,
                                                      u"Firebase Analytics.log(ad_impression_trigger)"_s,
                                                      u"Firebase Analytics.log(ad_impression)"_s}
                                       << u"ad_impression"_s;
        QTest::newRow("key with properties")
            << keyWithProperties << QStringList{u"Firebase Analytics.log(user_login)"_s} << u"user_login"_s;
        QTest::newRow("key with parameters")
            << keyWithParameters
            << QStringList{u"Amplitude.track(onboarding_step)"_s, u"Firebase Analytics.log(onboarding_step)"_s}
            << u"onboarding_step"_s;
        // The empty name tells the test body not to wait for a Corvex pulse.
        QTest::newRow("raw event") << raw << QStringList{u"Amplitude.track(custom)"_s, u"AppsFlyer.track(custom)"_s}
                                   << QString();
    }

    void trackingFormsDeliverAtOnceBeforeSetup()
    {
        QFETCH(Operation, track);
        QFETCH(QStringList, direct);
        QFETCH(QString, corvexPulse);

        VTRCoreTestHost host;
        host.install();
        track();
        // No event loop has run since track(), so a match proves that delivery happened inside the
        // call. A form that posted its work would leave this list empty.
        QCOMPARE(host.allCalls(), direct);
        if (!corvexPulse.isEmpty()) {
            // callsOf() leaves out the service name, so the entry reads "pulse(user_login)" where
            // allCalls() would put "Corvex." in front. The wait lets the event loop start the
            // pulse.
            QTRY_COMPARE_WITH_TIMEOUT(host.callsOf(u"Corvex"_s), QStringList{u"pulse("_s + corvexPulse + u")"_s},
                                      WaitCeiling::kMs);
        }
    }

    // Counting belongs to the moment of tracking. If the queued copy or its replay counted again,
    // the session report would show 2 or more instead of 1.
    void adImpressionIsCountedOnceEvenWhenHeld()
    {
        VTRCoreTestHost host;
        host.install();
        VTRCore::setup(VTRCoreConfiguration());
        // Held in the queue as a copy, replayed later: still one impression.
        VTRCore::track(AdImpressionEvent(u"unit-1"_s, std::nullopt, AdFormat::banner, VTRDecimal::fromString(u"0.1"),
                                         std::nullopt, std::nullopt, *VTRCore::adSessionStore()));
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
        // Counted before set-up took the summary, so it was reported there.
        const auto session = host.findCall(u"Amplitude"_s, u"track"_s, u"ad_impressions_session"_s);
        QVERIFY(session);
        // Argument 1 of the recorded call holds the event's properties, and the counters sit one
        // level deeper, under "$add". A missing key turns into an empty map and a count of 0, so
        // the comparison below fails cleanly.
        const QVariantMap add = session->arguments.value(1).toMap().value(u"$add"_s).toMap();
        QCOMPARE(add.value(u"impressions_count"_s).toLongLong(), qint64(1));
        // The impression itself must still arrive once the queue is replayed; counting it early
        // does not replace sending it.
        QVERIFY(host.findCall(u"AppsFlyer"_s, u"track"_s, u"ad_impression"_s));
    }

    // Revenue goes straight to AppsFlyer even while set-up is running, unlike a tracked event,
    // which would wait in the queue.
    void adRevenueIsNeverHeld()
    {
        VTRCoreTestHost host;
        host.install();
        VTRCore::setup(VTRCoreConfiguration());
        VTRCore::logAdRevenue(u"applovin"_s, VTRAdMediationNetwork::applovinMax, 0.02, u"USD"_s, std::nullopt);
        // This is compared before the event loop runs again, so set-up has made no calls yet and
        // the revenue entry must stand alone.
        QCOMPARE(host.allCalls(), QStringList{u"AppsFlyer.logAdRevenue(applovin)"_s});
        // The set-up started above is allowed to end before the host it works on goes out of
        // scope.
        QTRY_VERIFY_WITH_TIMEOUT(!VTRCore::isSetupRunning(), WaitCeiling::kMs);
    }

    void attStatusReadsThePlatform_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<VTRATTStatus>("expected");
        QTest::newRow("0") << 0 << VTRATTStatus::notDetermined;
        QTest::newRow("1") << 1 << VTRATTStatus::restricted;
        QTest::newRow("2") << 2 << VTRATTStatus::denied;
        QTest::newRow("3") << 3 << VTRATTStatus::authorized;
        // Numbers outside 0 to 3 fall back to notDetermined, on either side of the range, so an
        // unexpected platform value is never taken for a permission or a refusal.
        QTest::newRow("4, unknown") << 4 << VTRATTStatus::notDetermined;
        QTest::newRow("-1, unknown") << -1 << VTRATTStatus::notDetermined;
    }

    void attStatusReadsThePlatform()
    {
        QFETCH(int, platform);
        QFETCH(VTRATTStatus, expected);

        VTRCoreTestHost host;
        host.install();
        // The status is changed after install(), so the core has to ask the platform on each call;
        // a value remembered from install() would fail the rows for 1, 2 and 3.
        host.authorization.setStatus(platform);
        QCOMPARE(VTRCore::attStatus(), expected);
    }

    void requestATT_data()
    {
        QTest::addColumn<bool>("withCompletion");
        QTest::newRow("awaited") << false;
        QTest::newRow("with a completion") << true;
    }

    // Both forms must give the same result: the prompt is shown once, its answer is handed back,
    // and attStatus() agrees with it afterwards.
    void requestATT()
    {
        QFETCH(bool, withCompletion);

        VTRCoreTestHost host;
        host.install();
        // 2 is the platform's number for denied, as the rows of attStatusReadsThePlatform show.
        host.authorization.scriptAnswer(2);

        // Empty means not answered yet, which is what the wait below tests. The completion writes
        // to this local by reference, so the function must not leave before the answer has
        // arrived.
        std::optional<VTRATTStatus> status;
        if (withCompletion) {
            VTRCore::requestATT([&status](VTRATTStatus answered) { status = answered; });
            QTRY_VERIFY_WITH_TIMEOUT(status.has_value(), WaitCeiling::kMs);
        } else {
            status = QCoro::waitFor(VTRCore::requestATT());
        }
        QCOMPARE(status, std::optional<VTRATTStatus>(VTRATTStatus::denied));
        QCOMPARE(host.authorization.promptCount(), 1);
        QCOMPARE(VTRCore::attStatus(), VTRATTStatus::denied);
        // The answer is reported; the queue is ready, so it goes out at once.
        QVERIFY(host.findCall(u"Amplitude"_s, u"track"_s, u"consent_response"_s));
    }

    // Without an adapter the request still completes, with notLinked. The other two rows check
    // that the adapter's own result comes back through the awaited form and through the
    // completion.
    void requestCMP_data()
    {
        QTest::addColumn<bool>("adapterLinked");
        QTest::addColumn<bool>("withCompletion");
        QTest::newRow("no adapter, awaited") << false << false;
        QTest::newRow("adapter, awaited") << true << false;
        QTest::newRow("adapter, with a completion") << true << true;
    }

    void requestCMP()
    {
        QFETCH(bool, adapterLinked);
        QFETCH(bool, withCompletion);

        VTRCoreTestHost host;
        VTRCMPResult expected = VTRCMPResult::notLinked();
        if (adapterLinked) {
            auto cmp = std::make_shared<RecordingCMPAdapter>(host.journal);
            cmp->requestResult = VTRCMPResult{VTRCMPConsentStatus::notRequired, true, false, false, std::nullopt};
            expected = cmp->requestResult;
            // The adapter is shared before install(), so it is already in place when the core is
            // installed.
            VTRConsentService::setShared(cmp);
        }
        host.install();
        QVERIFY(!VTRCore::cmpResult());

        QObject presenter;
        std::optional<VTRCMPResult> result;
        if (withCompletion) {
            VTRCore::requestCMP(&presenter, true, std::nullopt,
                                [&result](VTRCMPResult answered) { result = answered; });
            QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), WaitCeiling::kMs);
        } else {
            result = QCoro::waitFor(VTRCore::requestCMP(&presenter, true));
        }
        QCOMPARE(result, std::optional<VTRCMPResult>(expected));
        // The answer is also kept for later readers, and this holds for notLinked too: after a
        // request without an adapter, cmpResult() is no longer empty. Before install() the same
        // request leaves it empty.
        QCOMPARE(VTRCore::cmpResult(), std::optional<VTRCMPResult>(expected));
        if (adapterLinked) {
            // value(0) gives a default entry when nothing was recorded, so a missing call fails
            // the comparison below instead of reading past the end of the list.
            const RecordedCall call = recordingCMP()->calls().value(0);
            QCOMPARE(call.operation, u"requestCMP"_s);
            QCOMPARE(call.arguments.value(0).value<QObject*>(), &presenter);
            QCOMPARE(call.arguments.value(1).toBool(), true);
        }
    }

    // Each row gives the complete adapter calls and the complete log lines of one operation. An
    // empty message list is a check as well: the operation must log nothing.
    void forwardsToTheServices_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("messages");

        const QUrl url(u"https://platewise.example/open?code=1"_s);
        const Operation push = [] { VTRCore::requestPushNotificationsPermission(); };
        // The URL is captured by value because the lambda runs later, in the test body, when this
        // function's locals are gone.
        const Operation openUrl = [url] { VTRCore::handleOpenUrl(url); };
        const Operation activity = [url] { VTRCore::continueUserActivity(VTRUserActivity{u"browsing"_s, url, {}}); };
        const Operation remoteConfig = [] { VTRCore::initializeRemoteConfig({{u"paywall"_s, u"a"_s}}); };
        // Start and stop get two separate trace objects that share a name, and the recorded calls
        // show the name.
        const Operation traces = [] {
            VTRCore::performanceStartTrace(VTRPerformanceTrace(u"meal_log"_s));
            VTRCore::performanceStopTrace(VTRPerformanceTrace(u"meal_log"_s));
        };

        QTest::newRow("push permission") << push << QStringList{u"OneSignal.requestPushNotificationsPermission"_s}
                                         << QStringList();
        // For links and user activities the order is part of the expectation: Singular is called
        // before AppsFlyer.
        QTest::newRow("open URL, Singular first") << openUrl
                                                  << QStringList{u"Singular.handleOpenUrl("_s + url.toString() + u')',
                                                                 u"AppsFlyer.handleOpenUrl("_s + url.toString() + u')'}
                                                  << QStringList();
        QTest::newRow("user activity, Singular first")
            << activity
            << QStringList{u"Singular.continueUserActivity(browsing)"_s, u"AppsFlyer.continueUserActivity(browsing)"_s}
            << QStringList();
        QTest::newRow("remote config defaults") << remoteConfig << QStringList{u"Firebase Remote Config.initialize"_s}
                                                << QStringList{u"Initialize Remote Config"_s};
        QTest::newRow("traces") << traces
                                << QStringList{u"Firebase Performance.startTrace(meal_log)"_s,
                                               u"Firebase Performance.stopTrace(meal_log)"_s}
                                << QStringList();
    }

    void forwardsToTheServices()
    {
        QFETCH(Operation, operation);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, messages);

        VTRCoreTestHost host;
        // install() is not called here on purpose. These operations go to the shared service
        // adapters, so they work before the core is installed, unlike tracking and set-up.
        operation();
        QCOMPARE(host.allCalls(), calls);
        QCOMPARE(host.messages(), messages);
    }

    void remoteConfigValue()
    {
        VTRCoreTestHost host;
        std::dynamic_pointer_cast<RecordingFbRemoteConfigAdapter>(VTRFbRemoteConfig::shared())
            ->values.insert(u"paywall"_s, u"b"_s);
        QCOMPARE(VTRCore::remoteConfigValue(u"paywall"_s), std::optional<QString>(u"b"_s));
        QVERIFY(!VTRCore::remoteConfigValue(u"other"_s));
        // With no adapter shared, even a name that had a value a moment ago must give an empty
        // optional, not a failure.
        VTRFbRemoteConfig::setShared(nullptr);
        QVERIFY(!VTRCore::remoteConfigValue(u"paywall"_s));
    }

    void generatesDynamicLinks_data()
    {
        QTest::addColumn<bool>("singular");
        QTest::addColumn<std::optional<QString>>("link");
        QTest::newRow("Singular, a link") << true << std::optional<QString>(u"https://sng.example/x"_s);
        QTest::newRow("Singular, none") << true << std::optional<QString>();
        QTest::newRow("AppsFlyer, a link") << false << std::optional<QString>(u"https://af.example/y"_s);
        QTest::newRow("AppsFlyer, none") << false << std::optional<QString>();
    }

    // The link travels from the fake adapter through the core to the callback, and the rows
    // without a link must reach the callback too.
    void generatesDynamicLinks()
    {
        QFETCH(bool, singular);
        QFETCH(std::optional<QString>, link);

        VTRCoreTestHost host;
        // The outer optional tells whether the callback ran, the inner one whether it brought a
        // link. In a "none" row the expected value is an engaged outer optional around an empty
        // inner one, so a callback that never ran still fails.
        std::optional<std::optional<QString>> received;
        const auto callback = [&received](std::optional<QString> generated) { received = std::move(generated); };
        const VTRDictionary params{{u"campaign"_s, u"spring"_s}};
        if (singular) {
            std::dynamic_pointer_cast<RecordingSingularAdapter>(VTRSingular::shared())->scriptedLink = link;
            VTRCore::generateSingularDynamicLink(u"https://base.example"_s, u"Ana"_s, u"42"_s, params, callback);
            QCOMPARE(host.allCalls(), QStringList{u"Singular.generateDynamicLink(https://base.example)"_s});
        } else {
            std::dynamic_pointer_cast<RecordingAppsFlyerAdapter>(VTRAppsFlyer::shared())->scriptedLink = link;
            VTRCore::generateAppsflyerDynamicLink(u"Ana"_s, u"42"_s, params, callback);
            QCOMPARE(host.allCalls(), QStringList{u"AppsFlyer.generateDynamicLink(Ana)"_s});
        }
        // There is no wait before this line: with these adapters the callback has to run before
        // the generating call returns.
        QCOMPARE(received, std::optional<std::optional<QString>>(link));
    }
};

// This main creates a QCoreApplication without a GUI, which supplies the event loop that the
// awaited tasks and timed waits depend on.
QTEST_GUILESS_MAIN(TestVTRCoreFacade)
#include "tst_vtr_core_facade.moc"
