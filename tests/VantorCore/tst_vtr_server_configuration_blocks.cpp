// Building the configuration from a decoded document: each service block deciphered on its own, so that one bad
// block is switched off with its warning and the rest of the document stays usable.

#include "FakeAppBundle.h"
#include "VTRConfigurationDecoding.h"
#include "VTRLog.h"
#include "tst_vtr_server_configuration_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using ConfigFixture::Mutation;
using nlohmann::json;

// The tests alter the fixture document through a Mutation, build a configuration from it, compare
// that with an adjusted expectation and then look at the log lines caught by the rig's sink. The
// rig, document() and configuration() are inherited from the fixture base.
class TestVTRServerConfigurationBlocks : public QObject, private ConfigFixture::DecodingTest
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before each data row, so the log starts empty and line counts concern
    // that row alone. The _data functions run earlier, without a rig, and must not use m_rig.
    void init() { m_rig.emplace(); }
    void cleanup() { m_rig.reset(); }

    // Each required credential of each block, missing or unusable, switches off that block alone.
    void oneBadBlock_data()
    {
        QTest::addColumn<Mutation>("mutate");
        QTest::addColumn<VTRServerConfiguration>("expected");
        QTest::addColumn<QString>("detail");

        for (const ConfigFixture::ServiceBlock& block : ConfigFixture::serviceBlocks()) {
            // The expectation is the full fixture configuration with this one block off, so a row
            // also fails if its bad field disturbs another block.
            VTRServerConfiguration expected = ConfigFixture::expectedConfiguration();
            block.switchOff(expected);
            // The lists required and fieldNames run in parallel: index i pairs the JSON key with
            // the name used in the warning, so they must have the same length and order.
            for (std::size_t i = 0; i < block.required.size(); ++i) {
                const std::string blockKey = block.key;
                const std::string field = block.required[i];
                const QString name = block.fieldNames[i];
                const QString lead = block.logKey + u": "_s;
                const QString missing = lead + u"missingRequiredField(\""_s + name + u"\")"_s;
                const auto failed = [&](const char* underlying) {
                    return lead + u"decryptionFailed(field: \""_s + name + u"\", underlying: "_s +
                           QString::fromLatin1(underlying) + u')';
                };
                const char* row = field.c_str();
                // The mutations capture by value because they run later, in oneBadBlock(), when
                // the loop's strings are gone. Missing, null and empty all count as a missing
                // field, and deciphering is not what fails.
                QTest::addRow("%s.%s missing", blockKey.c_str(), row)
                    << Mutation([=](json& d) { d[blockKey].erase(field); }) << expected << missing;
                QTest::addRow("%s.%s null", blockKey.c_str(), row)
                    << Mutation([=](json& d) { d[blockKey][field] = nullptr; }) << expected << missing;
                QTest::addRow("%s.%s empty", blockKey.c_str(), row)
                    << Mutation([=](json& d) { d[blockKey][field] = ""; }) << expected << missing;
                // The hyphens are outside the standard base64 alphabet, so this fails before a key
                // matters. The next row is well formed and fails only when the box is
                // authenticated.
                QTest::addRow("%s.%s not base64", blockKey.c_str(), row)
                    << Mutation([=](json& d) { d[blockKey][field] = "plain-text-key"; }) << expected
                    << failed("invalidCiphertext");
                QTest::addRow("%s.%s sealed with another key", blockKey.c_str(), row) << Mutation([=](json& d) {
                    d[blockKey][field] = ConfigFixture::seal(u"x"_s, ConfigFixture::otherKey()).toStdString();
                }) << expected << failed("authenticationFailure");
                // The bytes C0 AF are an overlong form that UTF-8 forbids. They are sealed with
                // the right key, so deciphering succeeds and only the conversion to text fails.
                QTest::addRow("%s.%s not UTF-8", blockKey.c_str(), row) << Mutation([=](json& d) {
                    d[blockKey][field] =
                        QString::fromLatin1(ConfigFixture::sealBox("\xc0\xaf", ConfigFixture::aesKey()).toBase64())
                            .toStdString();
                }) << expected << failed("invalidUTF8");
            }
        }
    }

    void oneBadBlock()
    {
        QFETCH(Mutation, mutate);
        QFETCH(VTRServerConfiguration, expected);
        QFETCH(QString, detail);
        const auto built = configuration(document(mutate));
        QVERIFY(built);
        VERIFY_CONFIGURATION(*built, expected);
        const QList<VTRLogLine> lines = m_rig->sink->lines();
        // QCOMPARE leaves the function on failure, so this check also guards the lines[0] accesses
        // below.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].tier, VTRLogTier::Warning);
        QCOMPARE(lines[0].message, u"Service config block invalid"_s);
        QCOMPARE(lines[0].detail, std::optional(detail));
        QVERIFY2(lines[0].prefix.contains(u"normalizedService"_s), qPrintable(lines[0].prefix));
    }

    void everyBlockBadKeepsTheRest()
    {
        // The document stays intact and the app's key changes instead, before the configuration is
        // built, so the sealed credentials of all blocks fail together.
        m_rig->bundle.set(Decryptor::keySettingName(), QString::fromLatin1(ConfigFixture::otherKey().toBase64()));
        const auto built = configuration(document());
        QVERIFY(built);
        VTRServerConfiguration expected = ConfigFixture::expectedConfiguration();
        for (const ConfigFixture::ServiceBlock& block : ConfigFixture::serviceBlocks()) {
            block.switchOff(expected);
        }
        VERIFY_CONFIGURATION(*built, expected);
        QStringList details;
        for (const VTRLogLine& line : m_rig->sink->lines()) {
            QCOMPARE(line.message, u"Service config block invalid"_s);
            // Keeps the part before the first colon, so "datadog: decryptionFailed(...)" gives
            // "datadog". A line without detail would add an empty entry and fail the comparison
            // below.
            details << line.detail.value_or(QString()).section(u':', 0, 0);
        }
        // The list fixes both the order of the blocks and one warning per block, however many
        // credentials a block has. A separate warning for the invite link id would break it too.
        QCOMPARE(details, (QStringList{u"datadog"_s, u"amplitude"_s, u"singular"_s, u"one_signal"_s, u"apps_flyer"_s}));
    }

    // A switched-off block is never deciphered, whatever it holds.
    void switchedOffBlocksAreNotRead()
    {
        const auto built = configuration(document([](json& d) {
            for (const ConfigFixture::ServiceBlock& block : ConfigFixture::serviceBlocks()) {
                d[block.key]["implementation"] = false;
                for (const std::string& field : block.required) {
                    d[block.key][field] = "not a sealed value";
                }
            }
            // The expectation is not adjusted for this rate, so a block that is off must not carry
            // the 50 into the configuration.
            d["datadog"]["percentage"] = 50;
        }));
        QVERIFY(built);
        VTRServerConfiguration expected = ConfigFixture::expectedConfiguration();
        for (const ConfigFixture::ServiceBlock& block : ConfigFixture::serviceBlocks()) {
            block.switchOff(expected);
        }
        VERIFY_CONFIGURATION(*built, expected);
        QVERIFY(m_rig->sink->lines().isEmpty());
    }

    void undecipherableInviteLinkId()
    {
        const auto built = configuration(document([](json& d) {
            d["apps_flyer"]["app_invite_one_link_id"] =
                ConfigFixture::seal(u"Xy7q"_s, ConfigFixture::otherKey()).toStdString();
        }));
        QVERIFY(built);
        VTRServerConfiguration expected = ConfigFixture::expectedConfiguration();
        // The invite link id is optional: when it cannot be deciphered only the id is dropped,
        // AppsFlyer stays on, and the warning differs from the one for a bad block.
        expected.appsFlyer.appInviteOneLinkID.reset();
        VERIFY_CONFIGURATION(*built, expected);
        QCOMPARE(messages(), QStringList{u"Optional config field could not be decrypted"_s});
        QCOMPARE(m_rig->sink->lines().first().detail,
                 std::optional(u"AppsFlyer.app_invite_one_link_id: authenticationFailure"_s));
    }

    void emptyBundleIdFailsTheConfiguration()
    {
        // Runs the two steps apart to show which one fails. An empty bundle_id is still a string,
        // so reading accepts it and makeConfiguration() refuses it.
        const auto response = ServerConfigResponse::fromJson(document([](json& d) { d["bundle_id"] = ""; }));
        QVERIFY(response.ok());
        const auto built = response.value().makeConfiguration(m_rig->decryptor);
        QVERIFY(!built.ok());
        QVERIFY(built.error() == ServerConfigServiceError::missingRequiredField(u"bundle_id"_s));
    }
};

QTEST_GUILESS_MAIN(TestVTRServerConfigurationBlocks)
#include "tst_vtr_server_configuration_blocks.moc"
