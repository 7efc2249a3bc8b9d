/*
 * Checks the ready-made events one by one: their keys, their destinations in order, and the
 * properties they produce. Most events go through a single table, where the parameters for each
 * listed destination must equal the properties. The ad impression has its own tests because it
 * reshapes its data for Firebase, offers separate ad-revenue parameters and counts itself in a
 * shared ad session when it is created. The session summary is tested apart as well, since its
 * properties have a nested layout that differs from its encoded fields. The ad session lives in
 * the test object and is reset before each test, so impressions made by one test do not reach
 * another.
 */
#include "MemoryKeyValueStore.h"
#include "VTRCounters.h"
#include "VTREventCatalogue.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using enum VTREventDestination;

using EventPointer = std::shared_ptr<const VTREvent>;
using Destinations = QList<VTREventDestination>;
// Lets the pointer be used as a test data column. The macro has to stand at global scope, so it
// cannot move into the unnamed namespace below.
Q_DECLARE_METATYPE(EventPointer)

namespace {

// Dereferences the result without a check, so it may be called only with text that is a valid
// decimal.
VTRDecimal decimal(QStringView text)
{
    return *VTRDecimal::fromString(text);
}

// The order matters: destinations() is compared as a list, so the same entries in another order
// would fail.
const QList<VTREventDestination> kAll{corvex, amplitude, appsFlyer, firebase};

} // namespace

class TestVTREventCatalogue : public QObject
{
    Q_OBJECT

private:
    // Members are initialised in the order of declaration, and each of these is built from the one
    // before it. Reordering them would hand over an object that does not exist yet.
    MemoryKeyValueStore m_store;
    VTRCounterStore m_counters{m_store};
    AdSessionStore m_adSession{m_counters};

    // Supplies the shared ad session as the last argument, so every event made through this helper
    // is also counted in m_adSession.
    AdImpressionEvent adImpression(std::optional<QString> adUnit, std::optional<QString> adNetwork,
                                   std::optional<AdFormat> format, std::optional<VTRDecimal> revenue,
                                   std::optional<QString> placement, std::optional<QString> mediationSource)
    {
        return AdImpressionEvent(std::move(adUnit), std::move(adNetwork), format, std::move(revenue),
                                 std::move(placement), std::move(mediationSource), m_adSession);
    }

private Q_SLOTS:
    // Several tests create impressions only to look at their parameters. Without this reset those
    // would still be in the session when creatingAnAdImpressionCountsItOnce() takes it and expects
    // exactly one.
    void init() { m_adSession.reset(); }

    void keysDestinationsAndProperties_data()
    {
        // Events are held by shared pointer because the column has to carry many derived types; a
        // column of the base type could not keep their fields.
        QTest::addColumn<EventPointer>("event");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Destinations>("destinations");
        QTest::addColumn<QVariantMap>("properties");

        QTest::newRow("ad impression failed, every field")
            << EventPointer(std::make_shared<AdImpressionFailedEvent>(u"unit"_s, u"net"_s, AdFormat::rewarded, u"E42"_s,
                                                                      u"no fill"_s, u"home"_s, u"max"_s))
            << u"ad_impression_failed"_s << kAll
            << QVariantMap{{u"ad_unit"_s, u"unit"_s},          {u"ad_network"_s, u"net"_s},
                           {u"ad_format"_s, u"rewarded"_s},    {u"error_code"_s, u"E42"_s},
                           {u"error_message"_s, u"no fill"_s}, {u"placement"_s, u"home"_s},
                           {u"mediation_source"_s, u"max"_s}};
        // Absent fields are left out rather than written as null, so an event made with no
        // arguments has an empty map.
        QTest::newRow("ad impression failed, no field") << EventPointer(std::make_shared<AdImpressionFailedEvent>())
                                                        << u"ad_impression_failed"_s << kAll << QVariantMap();
        QTest::newRow("app update") << EventPointer(std::make_shared<AppUpdateEvent>(u"1.9"_s, u"2.0"_s))
                                    << u"app_update"_s << Destinations{corvex, amplitude}
                                    << QVariantMap{{u"previous_version"_s, u"1.9"_s}, {u"new_version"_s, u"2.0"_s}};
        QTest::newRow("consent response, no field")
            << EventPointer(std::make_shared<ConsentResponseEvent>()) << u"consent_response"_s
            << Destinations{corvex, amplitude, appsFlyer} << QVariantMap();
        // A false consent is a value and must be written. The row above, with no consent at all,
        // writes neither key.
        QTest::newRow("consent response")
            << EventPointer(std::make_shared<ConsentResponseEvent>(ConsentType::att, false)) << u"consent_response"_s
            << Destinations{corvex, amplitude, appsFlyer}
            << QVariantMap{{u"type"_s, u"att"_s}, {u"consent_granted"_s, false}};
        QTest::newRow("core feature used")
            << EventPointer(std::make_shared<CoreFeatureUsedEvent>(u"take_photo"_s)) << u"core_feature_used"_s << kAll
            << QVariantMap{{u"feature_name"_s, u"take_photo"_s}};
        // An empty name still counts as given: the key is present with an empty text, unlike an
        // absent optional, which drops the key.
        QTest::newRow("core feature used, empty name")
            << EventPointer(std::make_shared<CoreFeatureUsedEvent>(QString())) << u"core_feature_used"_s << kAll
            << QVariantMap{{u"feature_name"_s, QString()}};
        QTest::newRow("onboarding complete")
            << EventPointer(std::make_shared<OnboardingCompleteEvent>(22)) << u"onboarding_complete"_s << kAll
            << QVariantMap{{u"total_steps"_s, qint64(22)}};
        // Step 0 is written like any other number; zero is not taken as "no value".
        QTest::newRow("onboarding process")
            << EventPointer(std::make_shared<OnboardingProcessEvent>(0, u"B"_s)) << u"onboarding_process"_s << kAll
            << QVariantMap{{u"step_number"_s, qint64(0)}, {u"onboarding_variant_name"_s, u"B"_s}};
        // For this event, result names the outcome, and only the field that belongs to that
        // outcome joins it: nothing for a dismissal, rating_value for a rating, share_result for a
        // share.
        QTest::newRow("review gating dismissed")
            << EventPointer(std::make_shared<ReviewGatingEvent>(ReviewGatingEvent::dismissed())) << u"review_gating"_s
            << Destinations{corvex, amplitude} << QVariantMap{{u"result"_s, u"dismissed"_s}};
        QTest::newRow("review gating rating")
            << EventPointer(std::make_shared<ReviewGatingEvent>(ReviewGatingEvent::rating(4))) << u"review_gating"_s
            << Destinations{corvex, amplitude}
            << QVariantMap{{u"result"_s, u"rating"_s}, {u"rating_value"_s, qint64(4)}};
        QTest::newRow("review gating share")
            << EventPointer(std::make_shared<ReviewGatingEvent>(ReviewGatingEvent::share(ShareResult::declined)))
            << u"review_gating"_s << Destinations{corvex, amplitude}
            << QVariantMap{{u"result"_s, u"share"_s}, {u"share_result"_s, u"declined"_s}};
        // The session start follows the same pattern: source is always written, and a deep link or
        // a campaign is added only by the case that carries it.
        QTest::newRow("session start organic")
            << EventPointer(std::make_shared<SessionStartEvent>(SessionStartEvent::organic())) << u"session_start"_s
            << Destinations{corvex, amplitude, appsFlyer} << QVariantMap{{u"source"_s, u"organic"_s}};
        // The URL is kept whole, query included.
        QTest::newRow("session start deep link")
            << EventPointer(std::make_shared<SessionStartEvent>(
                   SessionStartEvent::deeplink(QUrl(u"https://example.com/open?x=1"_s))))
            << u"session_start"_s << Destinations{corvex, amplitude, appsFlyer}
            << QVariantMap{{u"source"_s, u"deeplink"_s}, {u"deep_link_url"_s, u"https://example.com/open?x=1"_s}};
        QTest::newRow("session start notification")
            << EventPointer(std::make_shared<SessionStartEvent>(SessionStartEvent::notification(u"c7"_s)))
            << u"session_start"_s << Destinations{corvex, amplitude, appsFlyer}
            << QVariantMap{{u"source"_s, u"notification"_s}, {u"campaign_id"_s, u"c7"_s}};
    }

    void keysDestinationsAndProperties()
    {
        QFETCH(EventPointer, event);
        QFETCH(QString, key);
        QFETCH(Destinations, destinations);
        QFETCH(QVariantMap, properties);

        QCOMPARE(event->key(), key);
        QCOMPARE(event->destinations(), destinations);
        QCOMPARE(event->properties(), properties);
        // None of the events in the table renames or reshapes itself, so each listed destination
        // must see the plain key and properties.
        for (const VTREventDestination destination : destinations) {
            QCOMPARE(event->name(destination), key);
            QCOMPARE(event->parameters(destination), properties);
        }
    }

    void coreFeatureUseIsTrackedByFeatureName()
    {
        const CoreFeatureUsedEvent event(u"voice"_s);
        // The token is the event key, a dot and the feature name, which gives each feature its own
        // token. An empty name leaves the key with a trailing dot.
        QCOMPARE(event.firstUseToken(), u"core_feature_used.voice"_s);
        QCOMPARE(CoreFeatureUsedEvent(QString()).firstUseToken(), u"core_feature_used."_s);
    }

    void adImpressionIsRenamedForTheBackendAnalytics()
    {
        const AdImpressionEvent event =
            adImpression(u"unit"_s, u"applovin"_s, AdFormat::appOpen, decimal(u"0.25"), u"home"_s, u"max"_s);
        const QVariantMap properties{{u"ad_unit"_s, u"unit"_s},       {u"ad_network"_s, u"applovin"_s},
                                     {u"ad_format"_s, u"app_open"_s}, {u"revenue"_s, 0.25},
                                     {u"placement"_s, u"home"_s},     {u"mediation_source"_s, u"max"_s}};

        QCOMPARE(event.key(), u"ad_impression"_s);
        QCOMPARE(event.destinations(), (Destinations{corvex, appsFlyer, firebase}));
        QCOMPARE(event.properties(), properties);
        // Amplitude is not among this event's destinations, yet it can be asked for and gets the
        // unchanged form. Of the four, only Firebase is treated differently.
        for (const VTREventDestination destination : {corvex, amplitude, appsFlyer}) {
            QCOMPARE(event.name(destination), u"ad_impression"_s);
            QCOMPARE(event.parameters(destination), properties);
        }

        // For Firebase the name gains "_trigger", revenue moves to the key value, and a currency
        // is added. The other five properties keep their keys, so the expected map starts as a
        // copy and only the revenue entry is replaced.
        QCOMPARE(event.name(firebase), u"ad_impression_trigger"_s);
        QVariantMap expected = properties;
        expected.remove(u"revenue"_s);
        expected.insert(u"value"_s, 0.25);
        expected.insert(u"currency"_s, u"USD"_s);
        QCOMPARE(event.parameters(firebase), expected);
    }

    void adImpressionWithoutRevenueHasNoValue()
    {
        const AdImpressionEvent event =
            adImpression(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        // Without revenue, Firebase gets no currency either, so an impression with no fields has
        // no parameters at all. The ad-revenue parameters differ: they carry the currency even
        // when there is no amount.
        QVERIFY(event.parameters(firebase).isEmpty());
        QCOMPARE(event.adRevenueParameters(), (QVariantMap{{u"currency"_s, u"USD"_s}}));
    }

    void adRevenueParameters_data()
    {
        QTest::addColumn<std::optional<QString>>("adUnit");
        QTest::addColumn<std::optional<QString>>("placement");
        QTest::addColumn<std::optional<QString>>("adUnitName");

        // A typed empty optional, because Qt Test checks the type of each value in a row against
        // its column and std::nullopt alone has another type.
        const std::optional<QString> none;
        QTest::newRow("ad unit wins over placement")
            << std::optional(u"unit"_s) << std::optional(u"home"_s) << std::optional(u"unit"_s);
        QTest::newRow("ad unit alone") << std::optional(u"unit"_s) << none << std::optional(u"unit"_s);
        // An empty ad unit is treated as missing, so the name falls back to the placement.
        QTest::newRow("empty ad unit gives placement")
            << std::optional(QString()) << std::optional(u"home"_s) << std::optional(u"home"_s);
        QTest::newRow("no ad unit gives placement") << none << std::optional(u"home"_s) << std::optional(u"home"_s);
        // The fallback itself is not checked for emptiness: an empty placement gives an
        // ad_unit_name with an empty text. Only when there is no placement either is the key left
        // out.
        QTest::newRow("empty placement is still taken") << none << std::optional(QString()) << std::optional(QString());
        QTest::newRow("neither") << none << none << none;
        QTest::newRow("empty ad unit and no placement") << std::optional(QString()) << none << none;
    }

    void adRevenueParameters()
    {
        QFETCH(std::optional<QString>, adUnit);
        QFETCH(std::optional<QString>, placement);
        QFETCH(std::optional<QString>, adUnitName);

        const AdImpressionEvent event =
            adImpression(adUnit, u"net"_s, AdFormat::appOpen, decimal(u"0.1"), placement, u"max"_s);
        // These parameters use other keys than properties(): the mediation source becomes
        // ad_platform, the ad network becomes ad_source and the revenue becomes value.
        QVariantMap expected{{u"currency"_s, u"USD"_s},
                             {u"ad_platform"_s, u"max"_s},
                             {u"ad_source"_s, u"net"_s},
                             {u"ad_format"_s, u"app_open"_s},
                             {u"value"_s, 0.1}};
        // No name means no key, so the entry is added to the expected map only for rows that have
        // one.
        if (adUnitName) {
            expected.insert(u"ad_unit_name"_s, *adUnitName);
        }
        const QVariantMap parameters = event.adRevenueParameters();
        QCOMPARE(parameters, expected);
        QCOMPARE(parameters[u"value"_s].metaType(), QMetaType::fromType<double>());
    }

    void wholeRevenueStaysTheEncodedNumber()
    {
        // The regular backend-analytics delivery hands on the number as encoding left it (an integer here); the
        // ad-revenue parameters always carry a double.
        const AdImpressionEvent event =
            adImpression(std::nullopt, std::nullopt, std::nullopt, decimal(u"2"), std::nullopt, std::nullopt);
        // The type is checked because comparing the values would not show the difference: QVariant
        // treats the integer 2 and the double 2.0 as equal.
        QCOMPARE(event.parameters(firebase)[u"value"_s].metaType(), QMetaType::fromType<qint64>());
        QCOMPARE(event.adRevenueParameters()[u"value"_s].metaType(), QMetaType::fromType<double>());
    }

    void creatingAnAdImpressionCountsItOnce()
    {
        const AdImpressionEvent event =
            adImpression(std::nullopt, std::nullopt, AdFormat::banner, decimal(u"0.5"), std::nullopt, std::nullopt);
        // Counting belongs to creation from field values. The copy here and the assignment below
        // produce two more objects, yet the session must still hold one impression and a revenue
        // of 0.5, not 1.0 or 1.5.
        const AdImpressionEvent copy = event; // NOLINT(performance-unnecessary-copy-initialization)
        AdImpressionEvent assigned = copy;
        assigned = event;
        Q_UNUSED(assigned)

        const std::optional<AdImpressionsSessionEvent> session = m_adSession.takeSession();
        QVERIFY(session);
        QCOMPARE(session->impressionsCount(), 1);
        QCOMPARE(session->bannerCount(), 1);
        // Compared as decimals, so the sum is checked exactly and without passing through a
        // double.
        QCOMPARE(session->adRevenueSession(), decimal(u"0.5"));
    }

    void adSessionSummaryHasFixedProperties_data()
    {
        QTest::addColumn<AdImpressionsSessionEvent>("event");
        QTest::addColumn<QString>("revenue");

        // The five counts at the end add up to the total at the start: 1 + 2 + 3 + 1 + 2 = 9.
        QTest::newRow("counts") << AdImpressionsSessionEvent(9, decimal(u"0.3"), 1, 2, 3, 1, 2) << u"0.3"_s;
        // A session of zeros must still produce the full layout: the counts are written as 0, and
        // the revenue reads "0".
        QTest::newRow("all zero") << AdImpressionsSessionEvent(0, VTRDecimal(), 0, 0, 0, 0, 0) << u"0"_s;
    }

    void adSessionSummaryHasFixedProperties()
    {
        QFETCH(AdImpressionsSessionEvent, event);
        QFETCH(QString, revenue);

        const QVariantMap properties = event.properties();
        // The top level holds just two entries, since the counts sit together in the nested map
        // under $add. A QVariantMap returns its keys sorted, and "$" comes before "a".
        QCOMPARE(properties.keys(), (QStringList{u"$add"_s, u"ad_revenue_session"_s}));
        // The revenue stays an exact decimal.
        const QVariant sessionRevenue = properties[u"ad_revenue_session"_s];
        // Other events turn a decimal into a number, as the ad impression does with 0.25. Here the
        // variant must hold the decimal type itself, or the exact value would be lost.
        QCOMPARE(sessionRevenue.metaType(), QMetaType::fromType<VTRDecimal>());
        QCOMPARE(sessionRevenue.value<VTRDecimal>().toString(), revenue);
        // Built from the event's own getters, so the one table row fits all counts and each getter
        // must agree with the key it is paired with.
        const QVariantMap counts{{u"impressions_count"_s, event.impressionsCount()},
                                 {u"banner_count"_s, event.bannerCount()},
                                 {u"interstitial_count"_s, event.interstitialCount()},
                                 {u"rewarded_count"_s, event.rewardedCount()},
                                 {u"native_count"_s, event.nativeCount()},
                                 {u"app_open_count"_s, event.appOpenCount()}};
        QCOMPARE(properties[u"$add"_s].toMap(), counts);

        QCOMPARE(event.key(), u"ad_impressions_session"_s);
        QCOMPARE(event.destinations(), (Destinations{corvex, amplitude}));
        // Both destinations receive the same nested form; nothing is flattened or renamed on the
        // way.
        QCOMPARE(event.parameters(corvex), properties);
        QCOMPARE(event.parameters(amplitude), properties);

        // Encoding still writes every field under its coding key.
        const std::optional<QVariantMap> encoded = event.encoded();
        QVERIFY(encoded);
        // Encoding gives seven flat fields where properties() gives two, so this event does not
        // derive its properties from the encoded map. A new field has to be considered in both
        // forms.
        QCOMPARE(encoded->keys(),
                 (QStringList{u"adRevenueSession"_s, u"appOpenCount"_s, u"bannerCount"_s, u"impressionsCount"_s,
                              u"interstitialCount"_s, u"nativeCount"_s, u"rewardedCount"_s}));
    }

    void enumerationsReadTheirRawTexts()
    {
        // Raw texts are matched exactly, including case: "gdpr" is known and "GDPR" is not.
        QCOMPARE(fromRawText<ConsentType>(u"gdpr"), std::optional(ConsentType::gdpr));
        QCOMPARE(fromRawText<ConsentType>(u"GDPR"), std::nullopt);
        QCOMPARE(fromRawText<ShareResult>(u"accepted"), std::optional(ShareResult::accepted));
        QCOMPARE(fromRawText<ReviewGatingEvent::Outcome>(u"share"), std::optional(ReviewGatingEvent::Outcome::share));
        QCOMPARE(fromRawText<SessionStartEvent::SessionStartSource>(u"notification"),
                 std::optional(SessionStartEvent::SessionStartSource::notification));
        // The raw text is "deeplink" in lower case throughout, as in the session start rows above,
        // so the camel-case spelling is rejected.
        QCOMPARE(fromRawText<SessionStartEvent::SessionStartSource>(u"deepLink"), std::nullopt);
    }
};

// Starts a QCoreApplication and no graphical one, which is enough for events and an in-memory
// store.
QTEST_GUILESS_MAIN(TestVTREventCatalogue)
#include "tst_vtr_event_catalogue.moc"
