#pragma once

#include "FakeAppBundle.h"
#include "VTRFieldDecryption.h"
#include "VTRLog.h"
#include "VTRServerConfiguration.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Builds what the configuration service would send, for the configuration tests: the key setting, boxes sealed with
// AES-256-GCM the way the service seals them (12-byte nonce | ciphertext | 16-byte tag, standard base64), and the
// fixture document with every credential sealed.
namespace ConfigFixture {

// 36 fixed bytes; the key setting is their base64 (48 characters) and the AES key their first 32.
QByteArray keySettingBytes();
QString keySetting();
QByteArray aesKey();
// Another 32-byte key, for boxes that must not open.
QByteArray otherKey();

// The combined box of `plaintext` under `key` (32 bytes) with a fresh random nonce, or the given 12-byte nonce.
QByteArray sealBox(const QByteArray& plaintext, const QByteArray& key, const std::optional<QByteArray>& nonce = {});
// The same box in standard base64, as a document field carries it.
QString seal(const QString& plaintext, const QByteArray& key = aesKey());

// The document of tests/data/VantorCore/config_document.json, credentials in clear.
nlohmann::json plainDocument();
// Every credential of a plain document that is a string, sealed under `key`; everything else unchanged.
nlohmann::json sealedDocument(nlohmann::json plain, const QByteArray& key = aesKey());
// The credential keys of each block, as (block key, field key) pairs.
const std::vector<std::pair<std::string, std::string>>& credentialFields();

// The configuration the fixture document stands for.
VTRServerConfiguration expectedConfiguration();

// A change to a document, for tables of documents that differ from the fixture in one place.
using Mutation = std::function<void(nlohmann::json&)>;
// The fixture document sealed under aesKey(), with `mutate` applied.
nlohmann::json sealedFixture(const Mutation& mutate = {});

// Decodes and builds a document; nullopt (with a warning naming the failure) when either step fails.
std::optional<VTRServerConfiguration> build(const nlohmann::json& document, const Decrypting& decryptor);

// One service block of the document: its key, the key its warnings name, its required credentials with the names
// errors give them, and how the fixture configuration looks with the block switched off.
struct ServiceBlock
{
    std::string key;
    QString logKey;
    std::vector<std::string> required;
    std::vector<QString> fieldNames;
    std::function<void(VTRServerConfiguration&)> switchOff;
};
const std::vector<ServiceBlock>& serviceBlocks();

// The messages of the captured lines, in order.
QStringList messages(const VTRCapturingLogSink& sink);

QByteArray toBytes(const nlohmann::json& document);

// The names of the fields in which two configurations differ ("amplitude", "agConfig.discount"), for failure
// messages; empty when they are equal.
QString differences(const VTRServerConfiguration& actual, const VTRServerConfiguration& expected);

// What a decoding test runs against: Vantor's log captured for the test's lifetime and a bundle whose key setting
// opens the fixture's boxes. Make one per test function.
struct DecodingRig
{
    std::shared_ptr<VTRCapturingLogSink> sink = std::make_shared<VTRCapturingLogSink>();
    VTRScopedLogSink scope{sink};
    FakeAppBundle bundle;
    Decryptor decryptor{bundle};

    DecodingRig() { bundle.set(Decryptor::keySettingName(), keySetting()); }
};

// The rig and the helpers every decoding test class shares. The class makes the rig in init() and drops it in
// cleanup().
class DecodingTest
{
protected:
    std::optional<DecodingRig> m_rig;

    static nlohmann::json document(const Mutation& mutate = {}) { return sealedFixture(mutate); }
    std::optional<VTRServerConfiguration> configuration(const nlohmann::json& doc) const
    {
        return build(doc, m_rig->decryptor);
    }
    QStringList messages() const { return ConfigFixture::messages(*m_rig->sink); }
};

} // namespace ConfigFixture

Q_DECLARE_METATYPE(ConfigFixture::Mutation)
Q_DECLARE_METATYPE(VTRServerConfiguration)

// QVERIFY for two configurations that names the differing fields on failure; each argument is evaluated once.
#define VERIFY_CONFIGURATION(actual, expected)                                                                         \
    do {                                                                                                               \
        const VTRServerConfiguration actualConfiguration_ = (actual);                                                  \
        const VTRServerConfiguration expectedConfiguration_ = (expected);                                              \
        QVERIFY2(actualConfiguration_ == expectedConfiguration_,                                                       \
                 qPrintable(QStringLiteral("differs in: ") +                                                           \
                            ConfigFixture::differences(actualConfiguration_, expectedConfiguration_)));                \
    } while (false)
