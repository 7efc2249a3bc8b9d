// Reading the configuration document: the strict rules for the document as a whole, the lenient "ag_config" and the
// force-update day.

#include "FakeAppBundle.h"
#include "VTRConfigurationDecoding.h"
#include "VTRLog.h"
#include "tst_vtr_server_configuration_fixture.h"

#include <QTest>

#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;
using ConfigFixture::Mutation;
using nlohmann::json;

// The type of the "expected" column in forceUpdateDate_data(), where an empty optional stands for
// a text that gives no day.
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// QByteArray takes the text up to its first zero byte, so a body with a zero byte inside cannot be
// written this way.
QByteArray toBytes(const char* text)
{
    return QByteArray(text);
}

// The fixture document with `depth` arrays nested in its "ag_config" member "a": the document's own object and
// "ag_config" count too.
QByteArray documentWithNestedAgConfig(const json& document, int depth)
{
    json withPlaceholder = document;
    // The placeholder is a plain string that is swapped in the serialised text, so no deeply
    // nested json value has to be built. replace() changes all occurrences, so the quoted word
    // "nested" must not appear elsewhere in the fixture document.
    withPlaceholder["ag_config"] = "nested";
    // A depth of 2 gives {"a":[[]]}. With the document and "ag_config" objects around it, the
    // total nesting is depth + 2.
    return ConfigFixture::toBytes(withPlaceholder)
        .replace(R"("nested")", R"({"a":)" + QByteArray(depth, '[') + QByteArray(depth, ']') + '}');
}

} // namespace

// The tests enter at three points: decode() takes raw bytes, fromJson() takes a document already
// parsed and altered by a Mutation, and configuration() goes on to the finished value. Errors are
// checked by their path, accepted input by comparing the whole configuration and the log.
class TestVTRServerConfigurationDecoding : public QObject, private ConfigFixture::DecodingTest
{
    Q_OBJECT

private Q_SLOTS:
    // A new rig per row gives an empty log, which the tests that compare the complete list of
    // messages depend on. Rows may call document() in the _data functions although no rig exists
    // yet.
    void init() { m_rig.emplace(); }
    void cleanup() { m_rig.reset(); }

    void fixtureDocument()
    {
        // The baseline for the other tests: the unaltered document gives the expected
        // configuration and logs nothing, so a line seen after a mutation comes from that
        // mutation.
        const auto built = configuration(document());
        QVERIFY(built);
        VERIFY_CONFIGURATION(*built, ConfigFixture::expectedConfiguration());
        QVERIFY2(m_rig->sink->lines().isEmpty(), qPrintable(m_rig->sink->renderedLines().join(u'\n')));
    }

    void documentFails_data()
    {
        QTest::addColumn<Mutation>("mutate");
        // The path names the place of the error: a key for a top-level member, "block.key" inside
        // a block, and an empty string when the document itself has the wrong type.
        QTest::addColumn<QString>("path");

        // These nine keys are required, and null counts as missing. "ag_config" and the three
        // optional texts are left out because acceptedVariations() and agConfig() expect documents
        // without them to be read.
        for (const char* key : {"bundle_id", "datadog", "amplitude", "singular", "one_signal", "apps_flyer",
                                "from_cache", "cache_ttl_seconds", "cache_available"}) {
            const std::string name(key);
            QTest::addRow("%s missing", key)
                << Mutation([name](json& d) { d.erase(name); }) << QString::fromLatin1(key);
            QTest::addRow("%s null", key)
                << Mutation([name](json& d) { d[name] = nullptr; }) << QString::fromLatin1(key);
        }
        // The switch of a block must be a real boolean; neither "true" nor 1 is converted. A bad
        // switch fails the whole document, unlike a bad credential, which turns off only its own
        // block.
        for (const ConfigFixture::ServiceBlock& block : ConfigFixture::serviceBlocks()) {
            const std::string name = block.key;
            const QString path = QString::fromStdString(name) + u".implementation"_s;
            QTest::addRow("%s.implementation missing", name.c_str())
                << Mutation([name](json& d) { d[name].erase("implementation"); }) << path;
            QTest::addRow("%s.implementation null", name.c_str())
                << Mutation([name](json& d) { d[name]["implementation"] = nullptr; }) << path;
            QTest::addRow("%s.implementation as text", name.c_str())
                << Mutation([name](json& d) { d[name]["implementation"] = "true"; }) << path;
            QTest::addRow("%s.implementation as number", name.c_str())
                << Mutation([name](json& d) { d[name]["implementation"] = 1; }) << path;
            QTest::addRow("%s as an array", name.c_str())
                << Mutation([name](json& d) { d[name] = json::array(); }) << QString::fromStdString(name);
        }
        // Both helpers capture key and value by copy, since the returned Mutation runs later, in
        // documentFails(), after this function has returned.
        const auto set = [](std::string key, json value) {
            return Mutation([key, value](json& d) { d[key] = value; });
        };
        const auto setIn = [](std::string block, std::string key, json value) {
            return Mutation([block, key, value](json& d) { d[block][key] = value; });
        };
        QTest::newRow("bundle_id as number") << set("bundle_id", 5) << u"bundle_id"_s;
        QTest::newRow("from_cache as text") << set("from_cache", "false") << u"from_cache"_s;
        QTest::newRow("cache_available as number") << set("cache_available", 1) << u"cache_available"_s;
        QTest::newRow("cache_ttl_seconds as text") << set("cache_ttl_seconds", "300") << u"cache_ttl_seconds"_s;
        // It is the fraction that is refused, not the double: 300.0 is accepted in
        // acceptedVariations_data().
        QTest::newRow("cache_ttl_seconds with a fraction") << set("cache_ttl_seconds", 1.5) << u"cache_ttl_seconds"_s;
        // This is 2^63, one more than the largest qint64, 9223372036854775807. The ULL suffix
        // keeps it an unsigned number in the JSON value.
        QTest::newRow("cache_ttl_seconds beyond 64 bits")
            << set("cache_ttl_seconds", 9223372036854775808ULL) << u"cache_ttl_seconds"_s;
        // These three may be missing or null, but a value of the wrong type still fails the
        // document instead of being dropped.
        QTest::newRow("store_page as number") << set("store_page", 5) << u"store_page"_s;
        QTest::newRow("minimum_app_version as number") << set("minimum_app_version", 140) << u"minimum_app_version"_s;
        QTest::newRow("force_update_date as number") << set("force_update_date", 20250301) << u"force_update_date"_s;
        QTest::newRow("percentage as text") << setIn("datadog", "percentage", "20") << u"datadog.percentage"_s;
        QTest::newRow("percentage as boolean") << setIn("datadog", "percentage", true) << u"datadog.percentage"_s;
        // 1e39 is a finite double but exceeds the largest float, about 3.4e38, and the sample rate
        // is stored as a float. It has to fail rather than become infinity.
        QTest::newRow("percentage beyond a float") << setIn("datadog", "percentage", 1e39) << u"datadog.percentage"_s;
        // The type of env and site is checked even though leaving them out changes nothing in the
        // configuration, as a row of acceptedVariations_data() shows.
        QTest::newRow("env as number") << setIn("datadog", "env", 1) << u"datadog.env"_s;
        QTest::newRow("site as object") << setIn("datadog", "site", json::object()) << u"datadog.site"_s;
        QTest::newRow("applicationId as number") << setIn("datadog", "applicationId", 7) << u"datadog.applicationId"_s;
        QTest::newRow("region as boolean") << setIn("amplitude", "region", false) << u"amplitude.region"_s;
        // For credentials the type is a matter of the document and the content a matter of the
        // block: an array here fails the reading, while a string that cannot be deciphered only
        // switches the block off later.
        QTest::newRow("sdk_secret as array")
            << setIn("singular", "sdk_secret", json::array({"x"})) << u"singular.sdk_secret"_s;
        QTest::newRow("api_id as object") << setIn("one_signal", "api_id", json::object()) << u"one_signal.api_id"_s;
        QTest::newRow("invite link id as array")
            << setIn("apps_flyer", "app_invite_one_link_id", json::array()) << u"apps_flyer.app_invite_one_link_id"_s;
        // With an array or a string at the top there is no key to blame, so the path is empty.
        QTest::newRow("document is an array") << Mutation([](json& d) { d = json::array({d}); }) << QString();
        QTest::newRow("document is a string") << Mutation([](json& d) { d = "config"; }) << QString();
    }

    void documentFails()
    {
        QFETCH(Mutation, mutate);
        QFETCH(QString, path);
        const auto response = ServerConfigResponse::fromJson(document(mutate));
        QVERIFY(!response.ok());
        QCOMPARE(response.error().path, path);
        // Only the presence of a description is checked, so its wording may change without
        // touching the rows.
        QVERIFY(!response.error().description.isEmpty());
        // A failed reading is reported through the result alone and writes nothing to the log.
        QVERIFY(m_rig->sink->lines().isEmpty());
    }

    void bodyIsNotADocument_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain text") << toBytes("Service temporarily unavailable");
        // Keeps the first 100 bytes, so the fixture document must be longer than that; otherwise
        // left() would return it whole and the row would be valid JSON.
        QTest::newRow("cut short") << ConfigFixture::toBytes(document()).left(100);
        // The byte FF cannot occur in UTF-8, so the body is refused as a whole instead of having
        // the character replaced.
        QTest::newRow("invalid UTF-8 in a string") << toBytes("{\"bundle_id\": \"a\xff\"}");
        // Content after the first complete value is an error, even when it is valid JSON itself.
        QTest::newRow("two documents") << toBytes("{} {}");
        // 255 arrays plus the two objects around them make 257 levels, one more than
        // agConfigNestedToTheLimitIsRead() accepts. The row with 20000 checks that far deeper
        // input also ends in an ordinary error.
        QTest::newRow("257 deep") << documentWithNestedAgConfig(document(), 255);
        QTest::newRow("20000 deep") << documentWithNestedAgConfig(document(), 20000);
    }

    void bodyIsNotADocument()
    {
        QFETCH(QByteArray, body);
        const auto response = ServerConfigResponse::decode(body);
        QVERIFY(!response.ok());
        // The body could not be read as a document, so no member can be named and the path stays
        // empty.
        QCOMPARE(response.error().path, QString());
    }

    void acceptedVariations_data()
    {
        QTest::addColumn<Mutation>("mutate");
        QTest::addColumn<VTRServerConfiguration>("expected");

        const VTRServerConfiguration base = ConfigFixture::expectedConfiguration();
        // Returns a changed copy and leaves base as it is, so a row lists only what differs from
        // the fixture. Capturing by reference works because the lambda is called only while this
        // function runs.
        const auto expect = [&](const std::function<void(VTRServerConfiguration&)>& change) {
            VTRServerConfiguration c = base;
            change(c);
            return c;
        };
        // Null here and missing in the next row must lead to the same result: an empty optional
        // and no warning.
        QTest::newRow("optional texts null") << Mutation([](json& d) {
            d["minimum_app_version"] = nullptr;
            d["force_update_date"] = nullptr;
            d["store_page"] = nullptr;
        }) << expect([](VTRServerConfiguration& c) {
            c.minimumAppVersion.reset();
            c.forceUpdateDate.reset();
            c.storePage.reset();
        });
        QTest::newRow("optional texts missing") << Mutation([](json& d) {
            d.erase("minimum_app_version");
            d.erase("force_update_date");
            d.erase("store_page");
        }) << expect([](VTRServerConfiguration& c) {
            c.minimumAppVersion.reset();
            c.forceUpdateDate.reset();
            c.storePage.reset();
        });
        QTest::newRow("store page kept as sent, whatever it holds")
            << Mutation([](json& d) { d["store_page"] = "javascript:alert(1)"; })
            << expect([](VTRServerConfiguration& c) { c.storePage = u"javascript:alert(1)"_s; });
        QTest::newRow("ttl written as a whole double")
            << Mutation([](json& d) { d["cache_ttl_seconds"] = 300.0; }) << base;
        // A negative TTL passes through unchanged; it is neither refused nor raised to 0.
        QTest::newRow("ttl negative") << Mutation([](json& d) { d["cache_ttl_seconds"] = -1; })
                                      << expect([](VTRServerConfiguration& c) { c.cacheTTLSeconds = -1; });
        QTest::newRow("cache statements carried") << Mutation([](json& d) {
            d["from_cache"] = true;
            d["cache_available"] = false;
        }) << expect([](VTRServerConfiguration& c) {
            c.fromCache = true;
            c.cacheAvailable = false;
        });
        // The percentage may be written as an integer as well as a fraction, so 20 becomes 20.0f.
        // Text and booleans are refused in documentFails_data().
        QTest::newRow("percentage as integer")
            << Mutation([](json& d) { d["datadog"]["percentage"] = 20; })
            << expect([](VTRServerConfiguration& c) { c.datadog.sessionSampleRate = 20.0f; });
        // Four keys go but only the sample rate changes, so env, service and site have no
        // influence on the configuration.
        QTest::newRow("datadog without percentage nor env, service, site") << Mutation([](json& d) {
            for (const char* key : {"percentage", "env", "service", "site"}) {
                d["datadog"].erase(key);
            }
        }) << expect([](VTRServerConfiguration& c) { c.datadog.sessionSampleRate.reset(); });
        QTest::newRow("datadog percentage null")
            << Mutation([](json& d) { d["datadog"]["percentage"] = nullptr; })
            << expect([](VTRServerConfiguration& c) { c.datadog.sessionSampleRate.reset(); });
        QTest::newRow("invite link id missing, block still on")
            << Mutation([](json& d) { d["apps_flyer"].erase("app_invite_one_link_id"); })
            << expect([](VTRServerConfiguration& c) { c.appsFlyer.appInviteOneLinkID.reset(); });
        // An empty invite link id counts as absent, without a warning. For a required credential
        // the same empty text switches the block off.
        QTest::newRow("invite link id empty, block still on")
            << Mutation([](json& d) { d["apps_flyer"]["app_invite_one_link_id"] = ""; })
            << expect([](VTRServerConfiguration& c) { c.appsFlyer.appInviteOneLinkID.reset(); });
        // Extra keys are ignored both at the top and inside a block, so a server can add members
        // without breaking the reading.
        QTest::newRow("unknown keys everywhere") << Mutation([](json& d) {
            d["extra"] = json::array({1, 2});
            d["one_signal"]["extra"] = json::object();
        }) << base;
    }

    void acceptedVariations()
    {
        QFETCH(Mutation, mutate);
        QFETCH(VTRServerConfiguration, expected);
        const auto built = configuration(document(mutate));
        QVERIFY(built);
        VERIFY_CONFIGURATION(*built, expected);
        QVERIFY2(m_rig->sink->lines().isEmpty(), qPrintable(m_rig->sink->renderedLines().join(u'\n')));
    }

    void agConfig_data()
    {
        QTest::addColumn<Mutation>("mutate");
        QTest::addColumn<VTRJSONValue::Object>("expected");
        QTest::addColumn<QStringList>("warnings");

        const auto agConfig = [](json value) { return Mutation([value](json& d) { d["ag_config"] = value; }); };
        // The one warning for a present value that is neither an object nor null. Null and missing
        // mean that there are no remote values and stay silent.
        const QStringList notObject{u"ag_config is not a JSON object, ignoring it"_s};
        QTest::newRow("array") << agConfig(json::array({1, 2})) << VTRJSONValue::Object() << notObject;
        QTest::newRow("text") << agConfig("on") << VTRJSONValue::Object() << notObject;
        QTest::newRow("number") << agConfig(5) << VTRJSONValue::Object() << notObject;
        QTest::newRow("boolean") << agConfig(true) << VTRJSONValue::Object() << notObject;
        QTest::newRow("null") << agConfig(nullptr) << VTRJSONValue::Object() << QStringList();
        QTest::newRow("missing") << Mutation([](json& d) { d.erase("ag_config"); }) << VTRJSONValue::Object()
                                 << QStringList();
        QTest::newRow("empty object") << agConfig(json::object()) << VTRJSONValue::Object() << QStringList();
        // Null is treated differently one level down: the member "gone" is kept as a JSON null,
        // while a null "ag_config" gives an empty set.
        QTest::newRow("mixed members")
            << agConfig(json::parse(R"({"count": 2, "label": "x", "gone": null, "deep": {"list": [false]}})"))
            << VTRJSONValue::Object{
                   {u"count"_s, VTRJSONValue::fromInt(2)},
                   {u"label"_s, VTRJSONValue::fromString(u"x"_s)},
                   {u"gone"_s, VTRJSONValue::null()},
                   {u"deep"_s, VTRJSONValue::fromObject(
                                   {{u"list"_s, VTRJSONValue::fromArray({VTRJSONValue::fromBool(false)})}})},
               }
            << QStringList();
        // Parsed JSON always reads; values that are not JSON at all stand in for what a reader cannot take.
        QTest::newRow("members that are not JSON values are left out")
            << agConfig(json{{"kept", 1}, {"blob", json::binary({1, 2})}, {"nested", {{"blob", json::binary({3})}}}})
            << VTRJSONValue::Object{{u"kept"_s, VTRJSONValue::fromInt(1)}}
            << QStringList{u"Unsupported ag_config values ignored"_s};
    }

    void agConfig()
    {
        QFETCH(Mutation, mutate);
        QFETCH(VTRJSONValue::Object, expected);
        QFETCH(QStringList, warnings);
        const auto built = configuration(document(mutate));
        QVERIFY(built);
        VTRServerConfiguration whole = ConfigFixture::expectedConfiguration();
        // Only the remote values are exchanged in the expectation, so an unusable "ag_config" must
        // leave the service blocks and the other fields untouched.
        whole.agConfig.values = expected;
        VERIFY_CONFIGURATION(*built, whole);
        QCOMPARE(messages(), warnings);
        for (const VTRLogLine& line : m_rig->sink->lines()) {
            QCOMPARE(line.tier, VTRLogTier::Warning);
        }
        // A single warning lists the dropped top-level keys. "nested" is among them although only
        // a value inside it is unusable: the member is left out whole, not trimmed.
        if (warnings.contains(u"Unsupported ag_config values ignored"_s)) {
            QCOMPARE(m_rig->sink->lines().first().detail, std::optional(u"blob, nested"_s));
        }
    }

    void agConfigNestedToTheLimitIsRead()
    {
        // 254 arrays plus the two objects make 256 levels, the deepest nesting that is still read.
        const auto response = ServerConfigResponse::decode(documentWithNestedAgConfig(document(), 254));
        QVERIFY(response.ok());
        QVERIFY(response.value().agConfig.wrappedValue.contains(u"a"_s));
    }

    // "ag_config" is read in its place among the keys: a document that fails before it writes no warning for it.
    void agConfigWarningsFollowTheReadingOrder()
    {
        // Reading stops at the missing "datadog", which comes before "ag_config", so the bad
        // "ag_config" is not reached and logs nothing.
        const auto early = ServerConfigResponse::fromJson(document([](json& d) {
            d.erase("datadog");
            d["ag_config"] = json::array();
        }));
        QVERIFY(!early.ok());
        QVERIFY(m_rig->sink->lines().isEmpty());

        // "cache_available" is read after "ag_config", so the warning is already written when the
        // document fails. Moving either key in the reading order would change what this test sees.
        const auto late = ServerConfigResponse::fromJson(document([](json& d) {
            d.erase("cache_available");
            d["ag_config"] = json::array();
        }));
        QVERIFY(!late.ok());
        QCOMPARE(messages(), QStringList{u"ag_config is not a JSON object, ignoring it"_s});
    }

    void forceUpdateDate_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<QDateTime>>("expected");

        // A valid text stands for midnight UTC at the start of that day.
        const auto day = [](int y, int m, int d) {
            return std::optional(QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC));
        };
        const std::optional<QDateTime> none;
        QTest::newRow("a day") << std::optional(u"2025-03-01"_s) << day(2025, 3, 1);
        // 2024 is a leap year and 2025 is not, so February 29 is a day here and gives no value in
        // the "no such day" row.
        QTest::newRow("leap day") << std::optional(u"2024-02-29"_s) << day(2024, 2, 29);
        QTest::newRow("no text") << std::optional<QString>() << none;
        QTest::newRow("empty") << std::optional(QString()) << none;
        QTest::newRow("another format") << std::optional(u"01.03.2025"_s) << none;
        QTest::newRow("no such day") << std::optional(u"2025-02-29"_s) << none;
        QTest::newRow("month 13") << std::optional(u"2025-13-01"_s) << none;
        // The form is exactly four, two and two digits: missing leading zeros, a time or a
        // trailing blank give no value instead of a best guess.
        QTest::newRow("single digits") << std::optional(u"2025-3-1"_s) << none;
        QTest::newRow("with a time") << std::optional(u"2025-03-01T00:00:00Z"_s) << none;
        QTest::newRow("trailing blank") << std::optional(u"2025-03-01 "_s) << none;
        // These are the Arabic-Indic digits for 2025. Unicode counts them as decimal digits, so a
        // check that asks only for a digit would let them through; the text must use ASCII digits.
        QTest::newRow("non-ASCII digits") << std::optional(u"\u0662\u0660\u0662\u0665-03-01"_s) << none;
    }

    void forceUpdateDate()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<QDateTime>, expected);
        const auto parsed = ServerConfigResponse::parseForceUpdateDate(text);
        QCOMPARE(parsed, expected);
        // A text that is not a day is dropped silently, unlike an unusable "ag_config", which
        // leaves a warning.
        QVERIFY(m_rig->sink->lines().isEmpty());
    }

    void forceUpdateDateIgnoresTheLocalTimeZone()
    {
        // A null result means that TZ was not set, and then it is removed again below instead of
        // being set to an empty text.
        const QByteArray previous = qgetenv("TZ");
        qputenv("TZ", "Pacific/Kiritimati"); // 14 hours ahead of UTC
        // Makes the C library take over the changed TZ; it is called again after the old value is
        // back.
        tzset();
        const auto built = configuration(document());
        // The zone is restored before the checks, because a failing QVERIFY returns at once and
        // would leave the changed zone to the tests that follow.
        if (previous.isNull()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", previous);
        }
        tzset();
        QVERIFY(built && built->forceUpdateDate);
        // If midnight were taken as local time, the result would be 14 hours (50400 seconds)
        // earlier: 1740736800, which is 10:00 UTC on February 28.
        QCOMPARE(built->forceUpdateDate->toSecsSinceEpoch(), qint64(1740787200)); // 2025-03-01T00:00:00Z
    }
};

QTEST_GUILESS_MAIN(TestVTRServerConfigurationDecoding)
#include "tst_vtr_server_configuration_decoding.moc"
