/*
 * Builds the inputs and the expected result for the configuration decoding tests. A document
 * starts as JSON read from disk, each string credential in it is sealed with AES-256-GCM under a
 * fixed key, and a test's own change is applied last. build() then takes the document the other
 * way, decoding and decrypting it into a configuration that is compared with a hand-written one.
 * The JSON file, the credential table, the service block table and the expected configuration
 * describe the same data and have to change together. Broken set-up throws, while a document that
 * fails to decode or build gives nullopt.
 */
#include "tst_vtr_server_configuration_fixture.h"

#include "VTRConfigurationDecoding.h"
#include "VTRLog.h"

#include <QFile>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace ConfigFixture {

QByteArray keySettingBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 36; ++i) {
        // The low byte of a linear sequence: i = 0 gives 11, i = 1 gives 48, and i = 7 gives 270,
        // which wraps to 14. The multiplier is odd, so no value repeats within the 36 bytes.
        bytes.append(char((i * 37 + 11) & 0xFF));
    }
    return bytes;
}

QString keySetting()
{
    // 36 is a multiple of three, so the base64 text carries no padding.
    return QString::fromLatin1(keySettingBytes().toBase64());
}

QByteArray aesKey()
{
    return keySettingBytes().left(32);
}

QByteArray otherKey()
{
    // It has the length AES-256 needs, so a box sealed with it is well formed and fails at the tag
    // check, not at a size check, when opened with aesKey().
    return QByteArray(32, '\x5a');
}

QByteArray sealBox(const QByteArray& plaintext, const QByteArray& key, const std::optional<QByteArray>& nonce)
{
    // OpenSSL receives the key and nonce as bare pointers without lengths, so a short array would
    // be read past its end. The sizes are checked here, before any pointer is handed over.
    if (key.size() != 32 || (nonce && nonce->size() != 12)) {
        throw std::invalid_argument("sealBox needs a 32-byte key and a 12-byte nonce");
    }
    // Without a given nonce the zeros only reserve 12 bytes for RAND_bytes to overwrite. If that
    // call fails the function throws, so the zeros are not used as a nonce by default.
    QByteArray iv = nonce.value_or(QByteArray(12, '\0'));
    if (!nonce && RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), 12) != 1) {
        throw std::runtime_error("no random nonce");
    }
    // The deleter frees the context on the throwing path too. A failed allocation leaves it null,
    // which the first operand of the chain below catches.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    // GCM adds no padding, so the ciphertext is exactly as long as the plaintext.
    QByteArray ciphertext(plaintext.size(), '\0');
    QByteArray tag(16, '\0');
    int written = 0;
    int finalWritten = 0;
    // The order is fixed: choose the cipher, set the nonce length, then supply key and nonce, and
    // read the tag only after the final step. An empty plaintext skips the update, leaving written
    // at 0, and still gets a tag, so its box is 28 bytes.
    const bool sealed =
        context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) == 1 &&
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(iv.constData())) == 1 &&
        (plaintext.isEmpty() ||
         EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(ciphertext.data()), &written,
                           reinterpret_cast<const unsigned char*>(plaintext.constData()),
                           int(plaintext.size())) == 1) &&
        EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(ciphertext.data()) + written,
                            &finalWritten) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, 16, tag.data()) == 1;
    if (!sealed) {
        throw std::runtime_error("AES-GCM sealing failed");
    }
    // For the two bytes of "EU" this gives 12 + 2 + 16 = 30 bytes, or 40 base64 characters.
    return iv + ciphertext + tag;
}

QString seal(const QString& plaintext, const QByteArray& key)
{
    // UTF-8 is what gets sealed, so the box length follows bytes and not characters:
    // "sng-secret-Ωé" has 13 characters but 15 bytes, which makes a 43-byte box.
    return QString::fromLatin1(sealBox(plaintext.toUtf8(), key).toBase64());
}

nlohmann::json plainDocument()
{
    QFile file(QStringLiteral(VANTOR_CONFIG_TEST_DATA_DIR "/config_document.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("config_document.json is missing");
    }
    const QByteArray bytes = file.readAll();
    // Malformed JSON makes parse throw, so a damaged fixture stops the test instead of yielding an
    // empty document.
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

const std::vector<std::pair<std::string, std::string>>& credentialFields()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // It includes app_invite_one_link_id, which serviceBlocks() does not list among the required
    // credentials.
    static const std::vector<std::pair<std::string, std::string>> fields{
        {"datadog", "applicationId"},   {"datadog", "clientToken"},
        {"amplitude", "region"},        {"amplitude", "applicationkey"},
        {"singular", "sdk_key"},        {"singular", "sdk_secret"},
        {"one_signal", "api_id"},       {"apps_flyer", "apps_flyer_key"},
        {"apps_flyer", "apple_app_id"}, {"apps_flyer", "app_invite_one_link_id"},
    };
    return fields;
}

nlohmann::json sealedDocument(nlohmann::json plain, const QByteArray& key)
{
    for (const auto& [block, field] : credentialFields()) {
        // These checks come before the field access because operator[] on a mutable JSON object
        // inserts a null for a missing key, which would change documents that leave a block or
        // field out on purpose.
        if (!plain.contains(block) || !plain[block].is_object() || !plain[block].contains(field)) {
            continue;
        }
        nlohmann::json& value = plain[block][field];
        // The reference writes straight into the document. A number or null stays as it is, so a
        // wrongly typed credential reaches the decoder with its wrong type.
        if (value.is_string()) {
            value = seal(QString::fromStdString(value.get<std::string>()), key).toStdString();
        }
    }
    return plain;
}

VTRServerConfiguration expectedConfiguration()
{
    VTRServerConfiguration configuration;
    configuration.bundleId = QStringLiteral("Tessaro.platewise");
    configuration.datadog = {true, 20.5f, QStringLiteral("dd-app-4f1c"), QStringLiteral("pub-dd-token-77")};
    configuration.amplitude = {true, QStringLiteral("EU"), QStringLiteral("amp-key-0042")};
    configuration.singular = {true, QStringLiteral("sng-key-18"), QString::fromUtf8("sng-secret-Ωé")};
    configuration.oneSignal = {true, QStringLiteral("os-app-0c3e")};
    configuration.appsFlyer = {true, QStringLiteral("af-dev-key-91"), QStringLiteral("6470000001"),
                               QStringLiteral("Xy7q")};
    // One entry for each kind of JSON value, with an array inside an object as the nested case.
    configuration.agConfig.values = {
        {QStringLiteral("paywall_variant"), VTRJSONValue::fromString(QStringLiteral("b"))},
        {QStringLiteral("max_free_scans"), VTRJSONValue::fromInt(3)},
        {QStringLiteral("discount"), VTRJSONValue::fromDouble(0.25)},
        {QStringLiteral("show_streak"), VTRJSONValue::fromBool(true)},
        {QStringLiteral("legacy"), VTRJSONValue::null()},
        {QStringLiteral("nested"),
         VTRJSONValue::fromObject({{QStringLiteral("list"), VTRJSONValue::fromArray({VTRJSONValue::fromBool(true)})}})},
    };
    configuration.minimumAppVersion = QStringLiteral("1.4.0");
    // The time is pinned to UTC so that the comparison does not depend on the machine's time zone.
    configuration.forceUpdateDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC);
    configuration.storePage = QStringLiteral("https://apps.apple.com/app/id6470000001");
    configuration.fromCache = false;
    configuration.cacheTTLSeconds = 300;
    configuration.cacheAvailable = true;
    return configuration;
}

nlohmann::json sealedFixture(const Mutation& mutate)
{
    // Sealing comes first, so a mutation sees sealed credentials, and a clear string it writes
    // stays clear unless it calls seal() itself.
    nlohmann::json document = sealedDocument(plainDocument());
    // The default argument is an empty function, and calling one would throw.
    if (mutate) {
        mutate(document);
    }
    return document;
}

std::optional<VTRServerConfiguration> build(const nlohmann::json& document, const Decrypting& decryptor)
{
    const auto response = ServerConfigResponse::fromJson(document);
    if (!response) {
        qWarning("decoding failed: %s", qPrintable(response.error().localizedDescription()));
        return std::nullopt;
    }
    auto built = response.value().makeConfiguration(decryptor);
    if (!built) {
        qWarning("building failed: %s", qPrintable(built.error().description()));
        return std::nullopt;
    }
    // Moves the configuration out of the result instead of copying it.
    return std::move(built).value();
}

const std::vector<ServiceBlock>& serviceBlocks()
{
    // Within an entry, required and fieldNames run in parallel: the same index means the same
    // credential. The AppsFlyer error names start with "AppsFlyer." although the block and log
    // keys are apps_flyer.
    static const std::vector<ServiceBlock> list{
        {"datadog",
         QStringLiteral("datadog"),
         {"applicationId", "clientToken"},
         {QStringLiteral("datadog.applicationId"), QStringLiteral("datadog.clientToken")},
         [](VTRServerConfiguration& c) { c.datadog = {}; }},
        {"amplitude",
         QStringLiteral("amplitude"),
         {"region", "applicationkey"},
         {QStringLiteral("amplitude.region"), QStringLiteral("amplitude.applicationkey")},
         [](VTRServerConfiguration& c) { c.amplitude = {}; }},
        {"singular",
         QStringLiteral("singular"),
         {"sdk_key", "sdk_secret"},
         {QStringLiteral("singular.sdk_key"), QStringLiteral("singular.sdk_secret")},
         [](VTRServerConfiguration& c) { c.singular = {}; }},
        {"one_signal",
         QStringLiteral("one_signal"),
         {"api_id"},
         {QStringLiteral("one_signal.api_id")},
         [](VTRServerConfiguration& c) { c.oneSignal = {}; }},
        {"apps_flyer",
         QStringLiteral("apps_flyer"),
         {"apps_flyer_key", "apple_app_id"},
         {QStringLiteral("AppsFlyer.apps_flyer_key"), QStringLiteral("AppsFlyer.apple_app_id")},
         [](VTRServerConfiguration& c) { c.appsFlyer = {}; }},
    };
    return list;
}

QStringList messages(const VTRCapturingLogSink& sink)
{
    QStringList list;
    for (const VTRLogLine& line : sink.lines()) {
        list << line.message;
    }
    return list;
}

QByteArray toBytes(const nlohmann::json& document)
{
    const std::string text = document.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString differences(const VTRServerConfiguration& actual, const VTRServerConfiguration& expected)
{
    QStringList names;
    const auto check = [&](bool equal, const char* name) {
        if (!equal) {
            names << QString::fromLatin1(name);
        }
    };
    // Each field is compared by hand, so a new configuration field needs a line here for a
    // mismatch in it to be named in the failure message.
    check(actual.bundleId == expected.bundleId, "bundleId");
    check(actual.datadog == expected.datadog, "datadog");
    check(actual.amplitude == expected.amplitude, "amplitude");
    check(actual.singular == expected.singular, "singular");
    check(actual.oneSignal == expected.oneSignal, "oneSignal");
    check(actual.appsFlyer == expected.appsFlyer, "appsFlyer");
    // Keys come from both sides so that an entry missing from either one is found. A key present
    // in both, such as discount, appears twice here, and the contains() test below keeps it from
    // being reported twice.
    const QStringList keys = actual.agConfig.values.keys() + expected.agConfig.values.keys();
    for (const QString& key : keys) {
        if (actual.agConfig.valueForKey(key) != expected.agConfig.valueForKey(key) &&
            !names.contains(QStringLiteral("agConfig.") + key)) {
            names << QStringLiteral("agConfig.") + key;
        }
    }
    check(actual.minimumAppVersion == expected.minimumAppVersion, "minimumAppVersion");
    check(actual.forceUpdateDate == expected.forceUpdateDate, "forceUpdateDate");
    check(actual.storePage == expected.storePage, "storePage");
    check(actual.fromCache == expected.fromCache, "fromCache");
    check(actual.cacheTTLSeconds == expected.cacheTTLSeconds, "cacheTTLSeconds");
    check(actual.cacheAvailable == expected.cacheAvailable, "cacheAvailable");
    return names.join(u", ");
}

} // namespace ConfigFixture
