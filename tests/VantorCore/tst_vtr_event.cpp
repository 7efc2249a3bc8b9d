/*
 * Checks how an event's fields become the property map that is handed to the destinations. Each
 * sample event writes its fields into an encoder under their coding keys; properties() then
 * returns them with snake_case keys, while encoded() tells a failed encoding apart from an empty
 * one. With no overrides, the name and parameters for a destination are simply the key and the
 * properties. Further tables cover the key conversion on its own and the raw texts of the ad
 * formats.
 */
#include "VTREvent.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A host event type that uses every default.
class LoginEvent final : public VTREvent
{
public:
    explicit LoginEvent(QString method) : m_method(std::move(method)) {}

    void encode(VTREventEncoder& encoder) const override { encoder.encode(u"method", m_method); }
    QString key() const override { return u"user_login"_s; }
    QList<VTREventDestination> destinations() const override
    {
        // Lists every known destination, although the tests ask for names and parameters directly
        // and send nothing.
        return {kVTREventDestinations.begin(), kVTREventDestinations.end()};
    }

private:
    QString m_method;
};

class EmptyEvent final : public VTREvent
{
public:
    // Writing no field is a success, not a failure: encoded() must give an empty map here, not an
    // absent one.
    void encode(VTREventEncoder&) const override {}
    QString key() const override { return u"empty"_s; }
    QList<VTREventDestination> destinations() const override { return {VTREventDestination::amplitude}; }
};

// A nested value that is not an event itself. Its encode() has the same form as an event's, which
// lets the encoder take it as a field and write it as a map within the map.
struct Placement
{
    QString screenName;
    std::optional<qint64> slotIndex;

    void encode(VTREventEncoder& encoder) const
    {
        encoder.encode(u"screenName", screenName);
        // With no value the key is left out, so the default placement of EveryKindEvent holds a
        // screen name and nothing else.
        encoder.encode(u"slotIndex", slotIndex);
    }
};

// One field of every kind the encoder knows.
class EveryKindEvent final : public VTREvent
{
public:
    QString mediationSource = u"max"_s;
    std::optional<QString> deepLinkUrl;
    qint64 stepNumber = 3;
    bool consentGranted = true;
    double ratio = 0.5;
    // The two decimals cover both outcomes: 0.25 arrives as a double, while the whole number 2
    // arrives as a qint64.
    VTRDecimal revenue = *VTRDecimal::fromString(u"0.25");
    VTRDecimal wholeRevenue = VTRDecimal::fromInt(2);
    AdFormat adFormat = AdFormat::appOpen;
    QStringList tags{u"a"_s, u"b"_s};
    Placement placement{u"home"_s, std::nullopt};
    QList<double> samples{1.0};

    void encode(VTREventEncoder& encoder) const override
    {
        encoder.encode(u"mediationSource", mediationSource);
        encoder.encode(u"deepLinkUrl", deepLinkUrl);
        encoder.encode(u"stepNumber", stepNumber);
        encoder.encode(u"consentGranted", consentGranted);
        encoder.encode(u"ratio", ratio);
        encoder.encode(u"revenue", revenue);
        encoder.encode(u"wholeRevenue", wholeRevenue);
        encoder.encode(u"adFormat", adFormat);
        encoder.encode(u"tags", tags);
        encoder.encode(u"placement", placement);
        encoder.encode(u"samples", samples);
    }
    QString key() const override { return u"every_kind"_s; }
    QList<VTREventDestination> destinations() const override { return {VTREventDestination::corvex}; }
};

} // namespace

class TestVTREvent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsComeFromTheFields()
    {
        const LoginEvent event(u"Apple"_s);
        const QVariantMap expected{{u"method"_s, u"Apple"_s}};

        QCOMPARE(event.properties(), expected);
        // Neither name() nor parameters() is overridden in LoginEvent, so each destination must
        // get the plain key and the unchanged properties.
        for (const VTREventDestination destination : kVTREventDestinations) {
            QCOMPARE(event.name(destination), u"user_login"_s);
            QCOMPARE(event.parameters(destination), expected);
        }
    }

    void anEventWithoutFieldsHasNoProperties()
    {
        const EmptyEvent event;
        QVERIFY(event.properties().isEmpty());
        QVERIFY(event.parameters(VTREventDestination::amplitude).isEmpty());
        // properties() is empty both for no fields and for a failure; only encoded() separates the
        // two, with an empty map here and std::nullopt on failure.
        QCOMPARE(event.encoded(), std::optional<QVariantMap>(QVariantMap()));
    }

    void fieldsArriveAsAJsonParserLeavesThem()
    {
        EveryKindEvent event;
        const QVariantMap properties = event.properties();

        // Field names change to snake_case at both levels, as in screenName to screen_name. The
        // deep link and the slot index have no value and so are missing from the expected map.
        const QVariantMap expected{
            {u"mediation_source"_s, u"max"_s},
            {u"step_number"_s, qint64(3)},
            {u"consent_granted"_s, true},
            {u"ratio"_s, 0.5},
            {u"revenue"_s, 0.25},
            {u"whole_revenue"_s, qint64(2)},
            {u"ad_format"_s, u"app_open"_s},
            {u"tags"_s, QVariantList{u"a"_s, u"b"_s}},
            {u"placement"_s, QVariantMap{{u"screen_name"_s, u"home"_s}}},
            {u"samples"_s, QVariantList{1.0}},
        };
        QCOMPARE(properties, expected);
        // Types matter to the services: a count is an integer, a fraction a double.
        QCOMPARE(properties[u"step_number"_s].metaType(), QMetaType::fromType<qint64>());
        QCOMPARE(properties[u"whole_revenue"_s].metaType(), QMetaType::fromType<qint64>());
        QCOMPARE(properties[u"revenue"_s].metaType(), QMetaType::fromType<double>());
        QCOMPARE(properties[u"consent_granted"_s].metaType(), QMetaType::fromType<bool>());

        // An optional field appears only with a value, never as null.
        QVERIFY(!properties.contains(u"deep_link_url"_s));
        // Set after properties() has already been called once, so this also shows that the map is
        // built from the current fields on each call.
        event.deepLinkUrl = u"https://example.com/x"_s;
        QCOMPARE(event.properties().value(u"deep_link_url"_s), QVariant(u"https://example.com/x"_s));
    }

    void encodingKeepsCodingKeys()
    {
        const EveryKindEvent event;
        // This style leaves the field names as encode() wrote them, and it reaches into nested
        // values too: the placement keeps screenName.
        const std::optional<QVariantMap> encoded = event.encoded(VTREventEncoder::KeyStyle::CodingKeys);
        QVERIFY(encoded);
        QVERIFY(encoded->contains(u"mediationSource"_s));
        QCOMPARE(encoded->value(u"placement"_s).toMap().keys(), QStringList{u"screenName"_s});
    }

    void aFieldThatCannotBeEncodedGivesAnEmptyMap_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<double>("value");

        // JSON has no form for these values, so one of them must fail the whole event, not just
        // its own field.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("NaN in a field") << u"ratio"_s << nan;
        QTest::newRow("infinity in a field") << u"ratio"_s << infinity;
        QTest::newRow("minus infinity in a field") << u"ratio"_s << -infinity;
        QTest::newRow("NaN in a list") << u"samples"_s << nan;
    }

    void aFieldThatCannotBeEncodedGivesAnEmptyMap()
    {
        QFETCH(QString, where);
        QFETCH(double, value);

        EveryKindEvent event;
        if (where == u"ratio"_s) {
            event.ratio = value;
        } else {
            // Appended behind a valid 1.0 and in the last field that is encoded, so everything
            // before it has already succeeded. The result must still be empty, with no partial map
            // left over.
            event.samples.append(value);
        }
        QVERIFY(event.properties().isEmpty());
        QVERIFY(event.parameters(VTREventDestination::corvex).isEmpty());
        QCOMPARE(event.encoded(), std::nullopt);
    }

    void equalFieldsGiveEqualMaps()
    {
        QCOMPARE(LoginEvent(u"email"_s).properties(), LoginEvent(u"email"_s).properties());
        QVERIFY(LoginEvent(u"email"_s).properties() != LoginEvent(u"Google"_s).properties());
    }

    void convertsKeysToSnakeCase_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // Each capital starts a new word: deepLinkUrl has two and becomes deep_link_url.
        QTest::newRow("one capital") << u"mediationSource"_s << u"mediation_source"_s;
        QTest::newRow("two capitals") << u"deepLinkUrl"_s << u"deep_link_url"_s;
        QTest::newRow("three words") << u"onboardingVariantName"_s << u"onboarding_variant_name"_s;
        QTest::newRow("already lower case") << u"method"_s << u"method"_s;
        // A run of capitals stays one word, and its last capital opens the next word when a
        // lower-case letter follows: ad, URL, Text gives ad_url_text.
        QTest::newRow("run of capitals") << u"adURLText"_s << u"ad_url_text"_s;
        // A digit stays with the word before it, and the capital after it still starts a new one:
        // step2_name, not step_2_name.
        QTest::newRow("after a digit") << u"step2Name"_s << u"step2_name"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void convertsKeysToSnakeCase()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(VTREventEncoder::snakeCase(key), expected);
    }

    void adFormatFromRawText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<AdFormat>>("format");

        QTest::newRow("banner") << u"banner"_s << std::optional(AdFormat::banner);
        QTest::newRow("interstitial") << u"interstitial"_s << std::optional(AdFormat::interstitial);
        // The raw text differs from the enumerator name here, which is why the row with appOpen
        // further down must give no format. Matching is also case-sensitive, so "Banner" gives
        // none either.
        QTest::newRow("app_open") << u"app_open"_s << std::optional(AdFormat::appOpen);
        QTest::newRow("rewarded") << u"rewarded"_s << std::optional(AdFormat::rewarded);
        QTest::newRow("native") << u"native"_s << std::optional(AdFormat::native);
        QTest::newRow("case name") << u"appOpen"_s << std::optional<AdFormat>();
        QTest::newRow("capital") << u"Banner"_s << std::optional<AdFormat>();
        QTest::newRow("empty") << QString() << std::optional<AdFormat>();
    }

    void adFormatFromRawText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<AdFormat>, format);
        QCOMPARE(fromRawText<AdFormat>(text), format);
        // The way back is checked only for texts that were recognised, since an empty optional
        // must not be dereferenced.
        if (format) {
            QCOMPARE(rawText(*format), text);
        }
    }
};

// Needs only a QCoreApplication, as nothing here uses a window.
QTEST_GUILESS_MAIN(TestVTREvent)
#include "tst_vtr_event.moc"
