// Linking each service wrapper to an adapter found by class name, and the fallback adapters' behaviour.

#include "RecordingAdapters.h"
#include "VTRAdapterRegistration.h"
#include "VTRCollectionGate.h"
#include "VTRCore.h"
#include "VTRLog.h"
#include "VantorTestRig.h"

#include <QtTest>

#include <functional>

namespace {

// Marks which of several registered adapter classes ended up installed.
struct Tag
{
    virtual ~Tag() = default;
    virtual int tag() const = 0;
};

// Adds a number to a recording adapter without changing the recorder. The tag sits in a second
// base class, so Tagged<0, Recorder> and Tagged<2, Recorder> are separate classes that act alike
// as adapters and differ only in what tag() returns.
template <int N, typename Recorder> struct Tagged final : Recorder, Tag
{
    int tag() const override { return N; }
};

// Reads the tag through the provider pointer that a wrapper hands out. The cast goes sideways,
// from the provider base to the Tag base of the same object, which dynamic_cast can do because
// both are polymorphic. A fallback has no Tag base, so the cast gives null and the result is -1, a
// value that no candidate index can take.
template <typename Adapter> int installedTag(const std::shared_ptr<Adapter>& adapter)
{
    const auto* tagged = dynamic_cast<const Tag*>(adapter.get());
    return tagged ? tagged->tag() : -1;
}

// One wrapper as the linking table describes it.
struct ServiceCase
{
    // Candidate class names in the order the wrapper must try them. The position of a name is also
    // the tag its class is registered with.
    QStringList names;
    // Line logged when the name at the same index is linked, so both lists need the same length
    // and order.
    QStringList successLines;
    std::function<void(VTRAdapterRegistry&, const QString&, int)> registerTagged;
    // Runs the wrapper's own linking against the given registry. It is empty until set, and
    // calling an empty std::function throws std::bad_function_call.
    std::function<void(const VTRAdapterRegistry&)> link;
    // Tag of the adapter the wrapper holds at the moment of the call, or -1 for an untagged one.
    std::function<int()> installed;
};

// Turns a run-time index into a template argument. N must be known at compile time, so the switch
// spells out one instantiation per tag. Everything above 1 lands on Tagged<2>, which fits lists of
// up to three names; with a fourth name, index 3 would report tag 2 and needs a case of its own.
template <typename Recorder> void registerTagged(VTRAdapterRegistry& registry, const QString& name, int tag)
{
    const QByteArray utf8 = name.toUtf8();
    switch (tag) {
    case 0:
        VTRAdapterRegistration::add<Tagged<0, Recorder>>(registry, utf8.constData());
        break;
    case 1:
        VTRAdapterRegistration::add<Tagged<1, Recorder>>(registry, utf8.constData());
        break;
    default:
        VTRAdapterRegistration::add<Tagged<2, Recorder>>(registry, utf8.constData());
        break;
    }
}

// Builds the table row of one service: Wrapper supplies the linking and the current adapter,
// Recorder the class that gets tagged. The stored functions capture nothing and go through the
// wrapper's static members, so a row always sees the adapter installed at the time of the call.
template <typename Wrapper, typename Recorder> ServiceCase makeCase(QStringList names, QStringList lines)
{
    std::function<void(const VTRAdapterRegistry&)> link; // Firebase Analytics links with a gate: set by the caller
    // The requires expression asks at compile time whether linkToAdapter accepts a registry alone.
    // This has to be if constexpr: under a plain if the lambda would be compiled for every
    // wrapper, and one without such an overload would break the build.
    if constexpr (requires(const VTRAdapterRegistry& registry) { Wrapper::linkToAdapter(registry); }) {
        link = [](const VTRAdapterRegistry& registry) { Wrapper::linkToAdapter(registry); };
    }
    // The values follow the member order of ServiceCase. The first two have the same type, so
    // swapping them would still compile and only show up as failing rows.
    return {std::move(names), std::move(lines), registerTagged<Recorder>, std::move(link),
            [] { return installedTag(Wrapper::shared()); }};
}

// Table of the service wrappers, keyed by the name that also labels the data rows. QMap iterates
// in key order, so the rows come out sorted by service and not in the order of insertion. Both the
// data function and the test build it anew, which keeps names and expected lines in one place.
QMap<QString, ServiceCase> serviceCases(VTRCollectionGate* gate)
{
    QMap<QString, ServiceCase> cases;
    // With a single candidate, Corvex gets only the "none" and "first only" rows.
    cases.insert(QStringLiteral("Corvex"),
                 makeCase<VTRCorvex, RecordingCorvexAdapter>({QStringLiteral("VantorCorvexAdapter.VTRCorvexAdapter")},
                                                             {QStringLiteral("Corvex adapter auto-bootstrapped")}));
    // Two candidates, tags 0 and 1: the unversioned name comes first, so the versioned class
    // replaces it when both are registered.
    cases.insert(QStringLiteral("Amplitude"),
                 makeCase<VTRAmplitude, RecordingAmplitudeAdapter>(
                     {QStringLiteral("VantorAmplitudeAdapter.VTRAmplitudeAdapter"),
                      QStringLiteral("VantorAmplitudeAdapter_v1_16_6.VTRAmplitudeAdapter")},
                     {QStringLiteral("Amplitude adapter auto-bootstrapped"),
                      QStringLiteral("Amplitude v1_16_6 adapter auto-bootstrapped")}));
    cases.insert(QStringLiteral("AppsFlyer"),
                 makeCase<VTRAppsFlyer, RecordingAppsFlyerAdapter>(
                     {QStringLiteral("VantorAppsflyerAdapter.VTRAppsflyerAdapter"),
                      QStringLiteral("VantorAppsflyerAdapter_v6_18_0.VTRAppsflyerAdapter")},
                     {QStringLiteral("AppsFlyer adapter auto-bootstrapped"),
                      QStringLiteral("AppsFlyer v6_18_0 adapter auto-bootstrapped")}));
    cases.insert(QStringLiteral("Datadog"), makeCase<VTRDatadog, RecordingDatadogAdapter>(
                                                {QStringLiteral("VantorDatadogAdapter.VTRDatadogAdapter"),
                                                 QStringLiteral("VantorDatadogAdapter_v3_5_0.VTRDatadogAdapter")},
                                                {QStringLiteral("Datadog adapter auto-bootstrapped"),
                                                 QStringLiteral("Datadog v3_5_0 adapter auto-bootstrapped")}));
    // Held in a local variable because its link function is still empty and must be filled in
    // before the row is copied into the map.
    ServiceCase fbAnalytics = makeCase<VTRFbAnalytics, RecordingFbAnalyticsAdapter>(
        {QStringLiteral("VantorFbAnalyticsAdapter.VTRFbAnalyticsAdapter"),
         QStringLiteral("VantorFbAnalyticsAdapter_v10_0_0.VTRFbAnalyticsAdapter"),
         QStringLiteral("VantorFbAnalyticsAdapter_v12_0_0.VTRFbAnalyticsAdapter")},
        {QStringLiteral("Firebase Analytics adapter auto-bootstrapped"),
         QStringLiteral("Firebase Analytics v10_0_0 adapter auto-bootstrapped"),
         QStringLiteral("Firebase Analytics v12_0_0 adapter auto-bootstrapped")});
    // The pointer is captured by value and dereferenced only when the function is called. A table
    // built with a null gate is therefore usable as long as this link is not run, and a real gate
    // has to outlive the call.
    fbAnalytics.link = [gate](const VTRAdapterRegistry& registry) { VTRFbAnalytics::linkToAdapter(*gate, registry); };
    cases.insert(QStringLiteral("Firebase Analytics"), fbAnalytics);
    cases.insert(QStringLiteral("Crashlytics"),
                 makeCase<VTRCrashlytics, RecordingCrashlyticsAdapter>(
                     {QStringLiteral("VantorCrashlyticsAdapter.VTRCrashlyticsAdapter"),
                      QStringLiteral("VantorCrashlyticsAdapter_v10_0_0.VTRCrashlyticsAdapter"),
                      QStringLiteral("VantorCrashlyticsAdapter_v12_0_0.VTRCrashlyticsAdapter")},
                     {QStringLiteral("Crashlytics adapter auto-bootstrapped"),
                      QStringLiteral("Crashlytics v10_0_0 adapter auto-bootstrapped"),
                      QStringLiteral("Crashlytics v12_0_0 adapter auto-bootstrapped")}));
    cases.insert(QStringLiteral("Firebase Performance"),
                 makeCase<VTRFbPerformance, RecordingFbPerformanceAdapter>(
                     {QStringLiteral("VantorFbPerformanceAdapter.VTRFbPerformanceAdapter"),
                      QStringLiteral("VantorFbPerformanceAdapter_v10_0_0.VTRFbPerformanceAdapter"),
                      QStringLiteral("VantorFbPerformanceAdapter_v12_0_0.VTRFbPerformanceAdapter")},
                     {QStringLiteral("Firebase Performance adapter auto-bootstrapped"),
                      QStringLiteral("Firebase Performance v10_0_0 adapter auto-bootstrapped"),
                      QStringLiteral("Firebase Performance v12_0_0 adapter auto-bootstrapped")}));
    cases.insert(QStringLiteral("Firebase Remote Config"),
                 makeCase<VTRFbRemoteConfig, RecordingFbRemoteConfigAdapter>(
                     {QStringLiteral("VantorFbRemoteConfigAdapter.VTRFbRemoteConfigAdapter"),
                      QStringLiteral("VantorFbRemoteConfigAdapter_v10_0_0.VTRFbRemoteConfigAdapter"),
                      QStringLiteral("VantorFbRemoteConfigAdapter_v12_0_0.VTRFbRemoteConfigAdapter")},
                     {QStringLiteral("Firebase Remote Config adapter auto-bootstrapped"),
                      QStringLiteral("Firebase Remote Config v10_0_0 adapter auto-bootstrapped"),
                      QStringLiteral("Firebase Remote Config v12_0_0 adapter auto-bootstrapped")}));
    // The linking test compares the service name with this key to add its check of
    // isAdapterLinked(), so renaming the key would silently drop that check.
    cases.insert(
        QStringLiteral("CMP"),
        makeCase<VTRConsentService, RecordingCMPAdapter>(
            {QStringLiteral("VantorCMPAdapter.VTRCMPAdapter"), QStringLiteral("VantorCMPAdapter_v3_0_0.VTRCMPAdapter")},
            {QStringLiteral("CMP adapter auto-bootstrapped"), QStringLiteral("CMP v3_0_0 adapter auto-bootstrapped")}));
    cases.insert(QStringLiteral("OneSignal"),
                 makeCase<VTROneSignal, RecordingOneSignalAdapter>(
                     {QStringLiteral("VantorOneSignalAdapter.VTROneSignalAdapter"),
                      QStringLiteral("VantorOneSignalAdapter_v5_2_15.VTROneSignalAdapter")},
                     {QStringLiteral("OneSignal adapter auto-bootstrapped"),
                      QStringLiteral("OneSignal v5_2_15 adapter auto-bootstrapped")}));
    cases.insert(QStringLiteral("Singular"), makeCase<VTRSingular, RecordingSingularAdapter>(
                                                 {QStringLiteral("VantorSingularAdapter.VTRSingularAdapter"),
                                                  QStringLiteral("VantorSingularAdapter_v12_10_0.VTRSingularAdapter")},
                                                 {QStringLiteral("Singular adapter auto-bootstrapped"),
                                                  QStringLiteral("Singular v12_10_0 adapter auto-bootstrapped")}));
    return cases;
}

// An Amplitude adapter that counts how often it is created.
struct CountedAmplitudeAdapter final : RecordingAmplitudeAdapter
{
    // Counting in the constructor also catches an instance that is made just to be inspected and
    // thrown away.
    CountedAmplitudeAdapter() { ++created; }
    // Static, so the count survives from one test to the next and has to be zeroed before it is
    // used.
    static inline int created = 0;
};

// A Firebase Analytics adapter that keeps the protocol's default consent and collection bodies.
struct MinimalFbAnalyticsAdapter final : VTRFbAnalyticsProvider
{
    // These four overrides are enough to create the struct, so the provider's consent and
    // collection functions have bodies of their own, and calls to them on this adapter run those
    // bodies.
    std::optional<QString> appInstanceId() override { return std::nullopt; }
    void log(const QString&, const VTROptionalDictionary&) override {}
    void setUserId(std::optional<QString>) override {}
    void clearUser() override {}
};

// One log line that a fallback call must produce. An empty optional as detail means the line must
// carry no detail at all, which is not the same as a detail holding an empty string.
struct ExpectedLine
{
    VTRLogTier tier;
    QString message;
    std::optional<QString> detail;
};

} // namespace

// Test data columns pass their values through Qt's meta-type system, so both column types are
// declared to it. The macro belongs at global scope, after ExpectedLine is complete and before the
// first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(QList<ExpectedLine>)

class TestAdapterLinking : public QObject
{
    Q_OBJECT

private:
    // Qt Test calls init() and cleanup() around each test function and each data row, so every run
    // gets a new rig. The optional allows that while the test object itself lives on. The tests
    // count on starting with an empty log and with fallbacks in the wrappers.
    std::optional<VantorTestRig> m_rig;

private Q_SLOTS:
    void init() { m_rig.emplace(); }
    void cleanup() { m_rig.reset(); }

    // Nothing registered under any name in this program: linking the process registry changes nothing, says
    // nothing, and calls reach the fallbacks.
    void withoutAdapterModulesEverySlotKeepsItsFallback()
    {
        // Precondition for the rest of the test: with an adapter module linked into this program,
        // the process registry would list its class and the checks below could fail for that
        // reason alone.
        QVERIFY(VTRAdapterRegistry::process().classNames().isEmpty());
        VTRCollectionGate gate(m_rig->bundle, m_rig->defaults, m_rig->clock);
        VTRCore::linkEveryServiceToAdapter(gate);
        QVERIFY(m_rig->log->lines().isEmpty());
        QVERIFY(VTRFbAnalytics::holdsFallback());
        QVERIFY(!VTRConsentService::isAdapterLinked());
        // The cast gives null for any adapter that is not the named fallback class, so this checks
        // which class is installed and not merely that there is one.
        QVERIFY(dynamic_cast<EmptyVTRAmplitudeAdapter*>(VTRAmplitude::shared().get()));
        QVERIFY(dynamic_cast<EmptyVTRSingularAdapter*>(VTRSingular::shared().get()));

        // The event name must arrive as the detail while the message stays fixed. The parameters,
        // here kcal 420, do not appear in the line.
        VTRAmplitude::track(QStringLiteral("meal_logged"), VTRDictionary{{QStringLiteral("kcal"), 420}});
        QCOMPARE(m_rig->log->lines().size(), 1);
        const VTRLogLine line = m_rig->log->lines().constFirst();
        QCOMPARE(line.tier, VTRLogTier::Warning);
        QCOMPARE(line.message, QStringLiteral("Amplitude event dropped, adapter not linked"));
        QCOMPARE(line.detail, std::optional<QString>(QStringLiteral("meal_logged")));
    }

    // Makes two rows for a service with one candidate and four for one with more. For Firebase
    // Analytics, with three names, present is in turn [], [0], [2] and [0, 1, 2].
    void everyCandidateIsTriedAndTheLastOneFoundStays_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QList<int>>("present"); // indexes of the candidate names that have a class
        // A null gate is enough here, since only the keys and the number of names are read and no
        // link function runs.
        const auto cases = serviceCases(nullptr);
        for (auto it = cases.cbegin(); it != cases.cend(); ++it) {
            const int count = int(it->names.size());
            QList<int> all;
            for (int i = 0; i < count; ++i) {
                all.append(i);
            }
            // addRow takes a printf-style format and a C string, so the UTF-8 bytes are kept in a
            // variable that lasts for all the rows of this service.
            const QByteArray service = it.key().toUtf8();
            QTest::addRow("%s: none", service.constData()) << it.key() << QList<int>{};
            QTest::addRow("%s: first only", service.constData()) << it.key() << QList<int>{0};
            // With one candidate the last is also the first, and these two rows would repeat
            // "first only".
            if (count > 1) {
                QTest::addRow("%s: last only", service.constData()) << it.key() << QList<int>{count - 1};
                QTest::addRow("%s: all", service.constData()) << it.key() << all;
            }
        }
    }

    // Registers just the classes the row names, links, and compares both the log and the installed
    // adapter. In the "all" row of Firebase Analytics three lines are due in candidate order and
    // tag 2 stays; a link that stopped at its first hit would log one line and leave tag 0.
    void everyCandidateIsTriedAndTheLastOneFoundStays()
    {
        QFETCH(QString, service);
        QFETCH(QList<int>, present);
        // Declared ahead of the case, whose link function may hold its address, so it is still
        // alive when that function runs.
        VTRCollectionGate gate(m_rig->bundle, m_rig->defaults, m_rig->clock);
        // For an unknown key value() returns a default ServiceCase with empty lists and empty
        // functions; the rows avoid that by taking their keys from the same table.
        const ServiceCase serviceCase = serviceCases(&gate).value(service);

        // A registry of its own keeps the tagged classes out of the process registry, which
        // another test requires to be empty.
        VTRAdapterRegistry registry;
        QStringList expectedLines;
        for (int index : present) {
            // The index picks the name, becomes the tag and picks the expected line, so these
            // three cannot drift apart.
            serviceCase.registerTagged(registry, serviceCase.names.at(index), index);
            expectedLines.append(serviceCase.successLines.at(index));
        }
        QCOMPARE(serviceCase.installed(), -1); // read before linking: the fallback, created on that read
        // The wrapper already holds a fallback here, so linking has to replace an adapter and not
        // just fill an empty slot.
        serviceCase.link(registry);

        QCOMPARE(m_rig->messages(), expectedLines);
        for (const VTRLogLine& line : m_rig->log->lines()) {
            QCOMPARE(line.tier, VTRLogTier::Notice);
            QVERIFY(!line.detail);
        }
        // The indexes are ascending, so the last one is the highest candidate present: [0, 1]
        // expects 1, and an empty list expects the fallback's -1.
        QCOMPARE(serviceCase.installed(), present.isEmpty() ? -1 : present.constLast());
        // Checked both ways: the flag must stay false in the "none" row and turn true in the
        // others.
        if (service == QStringLiteral("CMP")) {
            QCOMPARE(VTRConsentService::isAdapterLinked(), !present.isEmpty());
        }
    }

    // A class under a candidate name that is not an adapter for the service: skipped silently, without being
    // created, and a later candidate still wins.
    void aClassWithoutTheProviderIsSkipped()
    {
        VTRAdapterRegistry registry;
        // A Datadog recorder takes the first Amplitude name. The name is then known to the
        // registry while the provider check fails, and the two checks that follow keep these
        // questions apart.
        VTRAdapterRegistration::add<RecordingDatadogAdapter>(registry, "VantorAmplitudeAdapter.VTRAmplitudeAdapter");
        QVERIFY(registry.contains(QStringLiteral("VantorAmplitudeAdapter.VTRAmplitudeAdapter")));
        QVERIFY(
            !registry.implements<VTRAmplitudeProvider>(QStringLiteral("VantorAmplitudeAdapter.VTRAmplitudeAdapter")));

        VTRAmplitude::linkToAdapter(registry);
        QVERIFY(m_rig->log->lines().isEmpty());
        QVERIFY(dynamic_cast<EmptyVTRAmplitudeAdapter*>(VTRAmplitude::shared().get()));

        CountedAmplitudeAdapter::created = 0;
        VTRAdapterRegistration::add<CountedAmplitudeAdapter>(registry,
                                                             "VantorAmplitudeAdapter_v1_16_6.VTRAmplitudeAdapter");
        // Links again with the same registry, which now holds the unsuitable class under the first
        // name and a suitable one under the second. A count of exactly 1 shows that checking the
        // type needs no instance: building one object to inspect and another to install would give
        // 2.
        VTRAmplitude::linkToAdapter(registry);
        QCOMPARE(CountedAmplitudeAdapter::created, 1);
        QCOMPARE(m_rig->messages(), QStringList{QStringLiteral("Amplitude v1_16_6 adapter auto-bootstrapped")});
        QVERIFY(dynamic_cast<CountedAmplitudeAdapter*>(VTRAmplitude::shared().get()));
    }

    // Linking Firebase Analytics arms the collection gate afterwards, whatever it found.
    void linkingFirebaseAnalyticsArmsTheGate_data()
    {
        QTest::addColumn<bool>("adapterPresent");
        QTest::newRow("no adapter") << false;
        QTest::newRow("adapter linked") << true;
    }

    // The test never calls armIfConfigured() itself, so a gate found in Holding was armed by the
    // link call.
    void linkingFirebaseAnalyticsArmsTheGate()
    {
        QFETCH(bool, adapterPresent);
        // Collection has to be deferred with a Boolean false, or the gate would stay open and
        // neither row could tell whether it was armed.
        m_rig->bundle.set(QString::fromLatin1(VTRCollectionGate::collectionEnabledInfoKey), false);
        VTRCollectionGate gate(m_rig->bundle, m_rig->defaults, m_rig->clock);
        VTRAdapterRegistry registry;
        if (adapterPresent) {
            VTRAdapterRegistration::add<RecordingFbAnalyticsAdapter>(
                registry, "VantorFbAnalyticsAdapter_v12_0_0.VTRFbAnalyticsAdapter");
        }
        VTRFbAnalytics::linkToAdapter(gate, registry);

        QCOMPARE(gate.state(), VTRCollectionGate::State::Holding);
        // Both rows expect two lines, but different pairs. With an adapter, its success line comes
        // before the "held" line, so the adapter is in place before the gate arms. Without one,
        // the "held" line comes first and an error follows it.
        QStringList expected;
        if (adapterPresent) {
            expected << QStringLiteral("Firebase Analytics v12_0_0 adapter auto-bootstrapped");
        }
        expected << QStringLiteral("Firebase Analytics collection held until ATT resolves");
        if (!adapterPresent) {
            expected << QStringLiteral("Collection deferred in Info.plist but no Firebase Analytics adapter is "
                                       "linked — nothing can release it, Firebase Analytics stays disabled");
        }
        QCOMPARE(m_rig->messages(), expected);
        if (!adapterPresent) {
            QCOMPARE(m_rig->log->lines().constLast().tier, VTRLogTier::Error);
        }
    }

    // Each fallback call: the exact line it writes (or none), and asynchronous ones complete without suspending.
    void fallbacksDropWithTheirOwnLines_data()
    {
        // The calls are stored, not made, while the table is filled. Each runs later in the test
        // function, after init() has created the rig for its row, so its log lines land in that
        // row's log.
        QTest::addColumn<std::function<void()>>("call");
        QTest::addColumn<QList<ExpectedLine>>("expected");

        // A task that is ready as soon as it is returned has run to its end without suspending, so
        // no event loop is needed. A failing QVERIFY is recorded but leaves only this lambda; the
        // rest of the row's call goes on.
        auto ready = [](QCoro::Task<> task) { QVERIFY(task.isReady()); };
        // Shorthand for a list with a single warning. If no detail is passed, the logged line must
        // have none either.
        auto warning = [](const char* message, std::optional<QString> detail = std::nullopt) {
            return QList<ExpectedLine>{{VTRLogTier::Warning, QString::fromUtf8(message), std::move(detail)}};
        };
        // The rows capture this by value, because their lambdas run after this function has
        // returned and a reference would dangle.
        const QString event = QStringLiteral("onboarding_step");

        // A skipped sync leaves no line, while the pulse in the next row loses an event and must
        // name it in a warning.
        QTest::newRow("Corvex sync") << std::function<void()>([=] { ready(VTRCorvex::sync(std::nullopt)); })
                                     << QList<ExpectedLine>{};
        QTest::newRow("Corvex pulse") << std::function<void()>([=] { ready(VTRCorvex::pulse(event, {})); })
                                      << warning("Corvex event dropped, adapter not linked", event);
        QTest::newRow("Amplitude init and ids") << std::function<void()>([] {
            VTRAmplitude::initialize();
            VTRAmplitude::setDeviceId(QStringLiteral("device"));
            VTRAmplitude::setUserId(std::nullopt);
        }) << QList<ExpectedLine>{};
        QTest::newRow("AppsFlyer event") << std::function<void()>([=] { VTRAppsFlyer::logEvent(event, {}); })
                                         << warning("AppsFlyer event dropped, adapter not linked", event);
        // The detail joins amount and currency. 0.25 has an exact binary form, so the expected
        // text does not depend on rounding.
        QTest::newRow("AppsFlyer ad revenue, fraction") << std::function<void()>([] {
            VTRAppsFlyer::logAdRevenue(QStringLiteral("admob"), VTRAdMediationNetwork::applovinMax, 0.25,
                                       QStringLiteral("USD"), {});
        }) << warning("AppsFlyer ad revenue dropped, adapter not linked", QStringLiteral("0.25 USD"));
        // The amount is passed as the whole number 3 and must still be written with a decimal
        // place, as 3.0 EUR and not 3 EUR.
        QTest::newRow("AppsFlyer ad revenue, whole amount") << std::function<void()>([] {
            VTRAppsFlyer::logAdRevenue(QStringLiteral("unity"), VTRAdMediationNetwork::unity, 3, QStringLiteral("EUR"),
                                       {});
        }) << warning("AppsFlyer ad revenue dropped, adapter not linked", QStringLiteral("3.0 EUR"));
        // The calls share one row: a line from any of them makes the log longer than the empty
        // expected list.
        QTest::newRow("AppsFlyer silent operations") << std::function<void()>([] {
            VTRAppsFlyer::checkAttributionToken();
            VTRAppsFlyer::initialize(nullptr);
            VTRAppsFlyer::handleOpenUrl(QUrl(QStringLiteral("https://example.com/a")), {});
            VTRAppsFlyer::continueUserActivity({});
            VTRAppsFlyer::shared()->start(QStringLiteral("device")); // the adapter's own start: done at once
            // The fallback does not run the callback at all, not even with an empty value, so code
            // that waits for a link gets no answer while no adapter is linked.
            bool called = false;
            VTRAppsFlyer::generateDynamicLink(QStringLiteral("a"), QStringLiteral("b"), {},
                                              [&](std::optional<QString>) { called = true; });
            QVERIFY(!called);
        }) << QList<ExpectedLine>{};
        QTest::newRow("Datadog") << std::function<void()>([] {
            VTRDatadog::start(std::nullopt);
            VTRDatadog::setUserId(QStringLiteral("device"));
        }) << QList<ExpectedLine>{};
        QTest::newRow("Firebase Analytics log")
            << std::function<void()>([=] { VTRFbAnalytics::log(event, VTRDictionary{}); })
            << warning("Firebase Analytics event dropped, adapter not linked", event);
        QTest::newRow("Firebase Analytics collection change")
            << std::function<void()>([] { VTRFbAnalytics::shared()->setCollectionEnabled(true); })
            << warning("Firebase Analytics collection change dropped, adapter not linked");
        // Callers get an empty instance id here. Consent is ignored without a line, unlike in the
        // provider's default body, which has its own row below and warns.
        QTest::newRow("Firebase Analytics silent operations") << std::function<void()>([] {
            QCOMPARE(VTRFbAnalytics::appInstanceId(), std::nullopt);
            VTRFbAnalytics::setUserId(QStringLiteral("device"));
            VTRFbAnalytics::clearUser();
            VTRFbAnalytics::setCMPConsent(true, false);
        }) << QList<ExpectedLine>{};
        // Two calls but one line: the warning carries only the error's text, without "net" or 7,
        // and setting the user id adds nothing.
        QTest::newRow("Crashlytics record") << std::function<void()>([] {
            VTRCrashlytics::record({QStringLiteral("net"), 7, QStringLiteral("The request timed out.")});
            VTRCrashlytics::setUserId(QStringLiteral("device"));
        }) << warning("Crashlytics error record dropped, adapter not linked", QStringLiteral("The request timed out."));
        QTest::newRow("Firebase Performance") << std::function<void()>([] {
            VTRFbPerformance::startTrace(VTRPerformanceTrace(QStringLiteral("setup")));
            VTRFbPerformance::stopTrace(VTRPerformanceTrace(QStringLiteral("setup")));
        }) << QList<ExpectedLine>{};
        // The fallback does not serve the defaults given to initialize(): the flag is passed as
        // true, yet value() returns an empty optional.
        QTest::newRow("Firebase Remote Config") << std::function<void()>([] {
            VTRFbRemoteConfig::initialize({{QStringLiteral("flag"), true}});
            VTRFbRemoteConfig::fetch();
            QCOMPARE(VTRFbRemoteConfig::value(QStringLiteral("flag")), std::nullopt);
        }) << QList<ExpectedLine>{};
        // isReady() is checked before waitFor, which would otherwise run an event loop until the
        // task ends and so hide a suspension. The request accounts for the only warning; restoring
        // consent gives a false result and no line.
        QTest::newRow("CMP request") << std::function<void()>([] {
            auto request = VTRConsentService::shared()->requestCMP(nullptr, false, std::nullopt);
            QVERIFY(request.isReady());
            QVERIFY(QCoro::waitFor(request) == VTRCMPResult::notLinked());
            auto restore = VTRConsentService::shared()->restorePersistedConsent();
            QVERIFY(restore.isReady());
            QVERIFY(!QCoro::waitFor(restore));
        }) << warning("CMP requested but no CMP adapter is linked");
        // Initialising and logging in are silent, so the one warning belongs to the permission
        // request.
        QTest::newRow("OneSignal permission") << std::function<void()>([] {
            VTROneSignal::initialize(std::nullopt);
            VTROneSignal::login(QStringLiteral("device"));
            VTROneSignal::requestPushNotificationsPermission();
        }) << warning("OneSignal push permission request dropped, adapter not linked");
        // Covers both forms of initialisation; the asynchronous one must hand back a finished
        // task. As with AppsFlyer, the link callback is never run.
        QTest::newRow("Singular") << std::function<void()>([=] {
            VTRSingular::initializeServices(std::nullopt, nullptr);
            ready(VTRSingular::initializeServicesAsync(std::nullopt, nullptr));
            VTRSingular::shared()->setUserId(QStringLiteral("device"));
            VTRSingular::handleOpenUrl(QUrl(QStringLiteral("https://example.com/b")));
            VTRSingular::continueUserActivity({});
            bool called = false;
            VTRSingular::generateDynamicLink(QStringLiteral("https://l.example.com"), QStringLiteral("a"),
                                             QStringLiteral("b"), {}, [&](std::optional<QString>) { called = true; });
            QVERIFY(!called);
        }) << QList<ExpectedLine>{};
        // Called on a temporary adapter that is not installed in the wrapper, so the line comes
        // from the body inherited from the provider and not from the fallback class.
        QTest::newRow("provider defaults: consent")
            << std::function<void()>([] { MinimalFbAnalyticsAdapter().setCMPConsent(true, true); })
            << warning("Firebase Analytics adapter without consent support, CMP consent not applied");
        // This one is an error and not a warning, unlike the fallback's dropped collection change
        // above.
        QTest::newRow("provider defaults: collection")
            << std::function<void()>([] { MinimalFbAnalyticsAdapter().setCollectionEnabled(true); })
            << QList<ExpectedLine>{{VTRLogTier::Error,
                                    QStringLiteral("Firebase Analytics adapter without collection support, collection "
                                                   "state not changed"),
                                    std::nullopt}};
    }

    // Runs the stored call and compares the complete log, line by line, with the expected list.
    void fallbacksDropWithTheirOwnLines()
    {
        QFETCH(std::function<void()>, call);
        QFETCH(QList<ExpectedLine>, expected);
        call();
        const QList<VTRLogLine> lines = m_rig->log->lines();
        // Comparing the sizes first catches missing and surplus lines and keeps expected.at(i) in
        // range in the loop below.
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines.at(i).tier, expected.at(i).tier);
            QCOMPARE(lines.at(i).message, expected.at(i).message);
            QCOMPARE(lines.at(i).detail, expected.at(i).detail);
        }
    }
};

QTEST_GUILESS_MAIN(TestAdapterLinking)
#include "tst_vtr_adapter_linking.moc"
