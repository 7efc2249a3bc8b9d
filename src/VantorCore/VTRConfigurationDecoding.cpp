/*
 * Turns the body of a configuration answer into a VTRServerConfiguration in two passes. The first
 * parses the JSON and reads it through a Reader into plain response structs, where credentials are
 * still enciphered; a missing required key or a wrong type rejects the whole document. The second,
 * makeConfiguration(), deciphers one service block at a time and replaces a block that fails with
 * a default one, so one bad credential costs one service. Two fields are more lenient: unsupported
 * members of ag_config are dropped one by one, and an unusable date text in force_update_date
 * becomes no date.
 */
#include "VTRConfigurationDecoding.h"

#include "JsonDepth.h"
#include "VTRLog.h"

#include <QDate>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

using nlohmann::json;

namespace {

// Names only the kind of the value, so the content of a field does not get into the error text.
QString describeType(const json& value)
{
    switch (value.type()) {
    case json::value_t::null:
        return QStringLiteral("null");
    case json::value_t::boolean:
        return QStringLiteral("a boolean");
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return QStringLiteral("a number");
    case json::value_t::string:
        return QStringLiteral("a string");
    case json::value_t::object:
        return QStringLiteral("an object");
    case json::value_t::array:
        return QStringLiteral("an array");
    case json::value_t::binary:
    case json::value_t::discarded:
        break;
    }
    return QStringLiteral("an unsupported value");
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Reads the keys of one JSON object the way plain JSON decoding does: a required key must be present, not null and
// of its type; an optional key may be missing or null but, when present, must be of its type. The first failure is
// kept and every later read does nothing.
class Reader
{
public:
    // Keeps a reference to the object, which has to outlive the Reader; an empty path marks the
    // top of the document.
    Reader(const json& object, QString path) : m_object(object), m_path(std::move(path)) {}

    bool failed() const { return m_error.has_value(); }
    const std::optional<ConfigDecodingError>& error() const { return m_error; }

    void fail(ConfigDecodingError error)
    {
        // Later failures are dropped, so the reported one is the first in reading order, not in
        // the order of the keys in the text.
        if (!m_error) {
            m_error = std::move(error);
        }
    }

    // The value under the key as it is, null included; nullptr when missing or after a failure.
    const json* any(std::string_view key) const
    {
        if (failed()) {
            return nullptr;
        }
        const auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }

    void required(std::string_view key, QString& out)
    {
        if (const json* value = present(key, true, QStringLiteral("a string"), &json::is_string)) {
            out = toQString(value->get_ref<const std::string&>());
        }
    }

    void optional(std::string_view key, std::optional<QString>& out)
    {
        out.reset();
        if (const json* value = present(key, false, QStringLiteral("a string"), &json::is_string)) {
            out = toQString(value->get_ref<const std::string&>());
        }
    }

    void required(std::string_view key, bool& out)
    {
        if (const json* value = present(key, true, QStringLiteral("a boolean"), &json::is_boolean)) {
            out = value->get<bool>();
        }
    }

    // A signed 64-bit integer; a number written with a fraction or an exponent counts when it is a whole number
    // in range.
    void required(std::string_view key, qint64& out)
    {
        const json* value = present(key, true, QStringLiteral("an integer"), &json::is_number);
        if (!value) {
            return;
        }
        // The library counts unsigned numbers as integers too, so they are excluded here; what
        // remains is signed and fits as it is.
        if (value->is_number_integer() && !value->is_number_unsigned()) {
            out = value->get<std::int64_t>();
            return;
        }
        if (value->is_number_unsigned()) {
            const auto number = value->get<std::uint64_t>();
            // 9223372036854775807 passes; one more would wrap to a negative number and is refused.
            if (number <= std::uint64_t(std::numeric_limits<qint64>::max())) {
                out = qint64(number);
                return;
            }
        } else {
            const double number = value->get<double>();
            // Both bounds are powers of two and exact as doubles. The upper one is excluded
            // because 2^63 is one past the largest qint64, which a double cannot represent. So
            // 3.6e3 gives 3600, while 1.5 and 1e19 are refused.
            if (std::trunc(number) == number && number >= -9223372036854775808.0 && number < 9223372036854775808.0) {
                out = qint64(number);
                return;
            }
        }
        fail({keyPath(key), QStringLiteral("the number does not fit a signed 64-bit integer")});
    }

    // Any number that a 32-bit float can hold (rounded to the nearest float).
    void optional(std::string_view key, std::optional<float>& out)
    {
        out.reset();
        const json* value = present(key, false, QStringLiteral("a number"), &json::is_number);
        if (!value) {
            return;
        }
        const double number = value->get<double>();
        // Checked before narrowing, since converting a double beyond the float range is undefined:
        // 0.1 is rounded to the nearest float, 1e39 is refused.
        if (!std::isfinite(number) || std::fabs(number) > double(FLT_MAX)) {
            fail({keyPath(key), QStringLiteral("the number does not fit a 32-bit float")});
            return;
        }
        out = float(number);
    }

    const json* requiredObject(std::string_view key)
    {
        return present(key, true, QStringLiteral("an object"), &json::is_object);
    }

    QString keyPath(std::string_view key) const
    {
        // The key "percentage" in the block "datadog" gives "datadog.percentage"; at the top level
        // the key stands alone.
        return m_path.isEmpty() ? toQString(key) : m_path + u'.' + toQString(key);
    }

private:
    // The one check behind the typed reads. The type test comes in as a pointer to a json member
    // function, and the result is non-null only for a value that passed it. A nullptr means that
    // there is nothing to read; where that is an error it is already recorded, so the callers just
    // leave their target alone.
    const json* present(std::string_view key, bool isRequired, const QString& expected,
                        bool (json::*hasType)() const noexcept)
    {
        if (failed()) {
            return nullptr;
        }
        const json* value = any(key);
        if (!value || value->is_null()) {
            if (isRequired) {
                fail({keyPath(key), value ? QStringLiteral("expected %1, found null").arg(expected)
                                          : QStringLiteral("the required key is missing")});
            }
            return nullptr;
        }
        if (!(value->*hasType)()) {
            fail({keyPath(key), QStringLiteral("expected %1, found %2").arg(expected, describeType(*value))});
            return nullptr;
        }
        return value;
    }

    const json& m_object;
    QString m_path;
    std::optional<ConfigDecodingError> m_error;
};

// Reads one service block under `key` with `readFields`, reporting its failures under the block's key.
template <typename Response, typename ReadFields>
void readBlock(Reader& document, std::string_view key, Response& out, ReadFields readFields)
{
    const json* object = document.requiredObject(key);
    if (!object) {
        return;
    }
    // The block gets a Reader of its own, whose error already carries the full path, such as
    // "singular.sdk_key: expected a string, found a number"; it is handed up unchanged and stops
    // the document's later reads.
    Reader block(*object, document.keyPath(key));
    readFields(block, out);
    if (block.failed()) {
        document.fail(*block.error());
    }
}

// A block that failed to decipher is switched off with a warning; the other blocks do not notice.
template <typename Block>
Block normalizedService(std::string_view key,
                        const VTRExpected<std::optional<Block>, ServerConfigServiceError>& configuration)
{
    if (!configuration) {
        VTRLog::logDetails(
            VTRLogTier::Warning, "Service config block invalid",
            [&] { return toQString(key) + QStringLiteral(": ") + configuration.error().description(); },
            VTRLogSite::named("normalizedService"));
        return Block{};
    }
    // A service that the server switched off arrives as a success without a value and becomes the
    // same default block, but without a warning.
    return configuration.value().value_or(Block{});
}

} // namespace

QString ConfigDecodingError::localizedDescription() const
{
    return path.isEmpty() ? description : path + QStringLiteral(": ") + description;
}

// Gives one of three results: no value for a service that is switched off, an error for the first
// credential that cannot be deciphered, or a complete block. The other services' configuration()
// methods follow the same pattern.
VTRExpected<std::optional<DatadogConfiguration>, ServerConfigServiceError>
DatadogResponse::configuration(const Decrypting& decryptor) const
{
    // Returns before any deciphering, so missing or damaged credentials of a switched-off service
    // cause no warning.
    if (!implementation) {
        return std::optional<DatadogConfiguration>();
    }
    auto applicationIdText = decryptor.decryptRequired(applicationId, QStringLiteral("datadog.applicationId"));
    if (!applicationIdText) {
        return applicationIdText.error();
    }
    auto clientTokenText = decryptor.decryptRequired(clientToken, QStringLiteral("datadog.clientToken"));
    if (!clientTokenText) {
        return clientTokenText.error();
    }
    return std::optional(DatadogConfiguration{true, percentage, std::move(applicationIdText).value(),
                                              std::move(clientTokenText).value()});
}

VTRExpected<std::optional<AmplitudeConfiguration>, ServerConfigServiceError>
AmplitudeResponse::configuration(const Decrypting& decryptor) const
{
    if (!implementation) {
        return std::optional<AmplitudeConfiguration>();
    }
    // The region is enciphered like the key, so a region that cannot be deciphered also costs the
    // whole block.
    auto regionText = decryptor.decryptRequired(region, QStringLiteral("amplitude.region"));
    if (!regionText) {
        return regionText.error();
    }
    auto keyText = decryptor.decryptRequired(applicationKey, QStringLiteral("amplitude.applicationkey"));
    if (!keyText) {
        return keyText.error();
    }
    return std::optional(AmplitudeConfiguration{true, std::move(regionText).value(), std::move(keyText).value()});
}

VTRExpected<std::optional<SingularConfiguration>, ServerConfigServiceError>
SingularResponse::configuration(const Decrypting& decryptor) const
{
    if (!implementation) {
        return std::optional<SingularConfiguration>();
    }
    auto keyText = decryptor.decryptRequired(sdkKey, QStringLiteral("singular.sdk_key"));
    if (!keyText) {
        return keyText.error();
    }
    auto secretText = decryptor.decryptRequired(sdkSecret, QStringLiteral("singular.sdk_secret"));
    if (!secretText) {
        return secretText.error();
    }
    return std::optional(SingularConfiguration{true, std::move(keyText).value(), std::move(secretText).value()});
}

VTRExpected<std::optional<OneSignalConfiguration>, ServerConfigServiceError>
OneSignalResponse::configuration(const Decrypting& decryptor) const
{
    if (!implementation) {
        return std::optional<OneSignalConfiguration>();
    }
    auto appIdText = decryptor.decryptRequired(apiId, QStringLiteral("one_signal.api_id"));
    if (!appIdText) {
        return appIdText.error();
    }
    return std::optional(OneSignalConfiguration{true, std::move(appIdText).value()});
}

VTRExpected<std::optional<AppsFlyerConfiguration>, ServerConfigServiceError>
AppsFlyerResponse::configuration(const Decrypting& decryptor) const
{
    if (!implementation) {
        return std::optional<AppsFlyerConfiguration>();
    }
    auto keyText = decryptor.decryptRequired(sdkKey, QStringLiteral("AppsFlyer.apps_flyer_key"));
    if (!keyText) {
        return keyText.error();
    }
    auto appIdText = decryptor.decryptRequired(appID, QStringLiteral("AppsFlyer.apple_app_id"));
    if (!appIdText) {
        return appIdText.error();
    }
    // This call gives no error, only a value or nothing, so the invite identifier cannot switch
    // the block off.
    std::optional<QString> inviteText =
        decryptor.decryptOptional(appInviteOneLinkID, QStringLiteral("AppsFlyer.app_invite_one_link_id"));
    return std::optional(
        AppsFlyerConfiguration{true, std::move(keyText).value(), std::move(appIdText).value(), std::move(inviteText)});
}

// Accepts what the Reader would refuse: missing, null or not an object all give an empty result,
// and only the last of these is logged.
LossyJSONObject LossyJSONObject::decode(const json* value)
{
    LossyJSONObject result;
    if (!value || value->is_null()) {
        return result;
    }
    if (!value->is_object()) {
        VTRLog::log(VTRLogTier::Warning, "ag_config is not a JSON object, ignoring it");
        return result;
    }
    QStringList skipped;
    for (const auto& [key, member] : value->items()) {
        const QString name = toQString(key);
        // A member that cannot be represented is left out and its neighbours are kept; its name
        // alone is remembered for the log.
        if (std::optional<VTRJSONValue> decoded = VTRJSONValue::decode(member)) {
            result.wrappedValue.insert(name, std::move(*decoded));
        } else {
            skipped.append(name);
        }
    }
    if (!skipped.isEmpty()) {
        VTRLog::logDetails(VTRLogTier::Warning, "Unsupported ag_config values ignored",
                           [&] { return VTRLogText::list(skipped); });
    }
    return result;
}

VTRExpected<ServerConfigResponse, ConfigDecodingError> ServerConfigResponse::decode(const QByteArray& body)
{
    const std::optional<json> document = parseJsonWithinDepth(body);
    if (!document) {
        return ConfigDecodingError{QString(), QStringLiteral("the body is not valid JSON")};
    }
    return fromJson(*document);
}

VTRExpected<ServerConfigResponse, ConfigDecodingError> ServerConfigResponse::fromJson(const json& document)
{
    // Tested here because find() on an array or a number simply finds nothing, and the Reader
    // would then blame a missing bundle_id.
    if (!document.is_object()) {
        return ConfigDecodingError{QString(),
                                   QStringLiteral("expected an object, found %1").arg(describeType(document))};
    }
    ServerConfigResponse response;
    Reader reader(document, QString());
    reader.required("bundle_id", response.bundleId);
    // Each of the five blocks has to be present, even for a service that is off;
    // {"implementation": false} is the least that passes.
    readBlock(reader, "datadog", response.datadog, [](Reader& block, DatadogResponse& out) {
        block.required("implementation", out.implementation);
        block.optional("percentage", out.percentage);
        block.optional("applicationId", out.applicationId);
        block.optional("clientToken", out.clientToken);
        block.optional("env", out.env);
        block.optional("service", out.service);
        block.optional("site", out.site);
    });
    readBlock(reader, "amplitude", response.amplitude, [](Reader& block, AmplitudeResponse& out) {
        block.required("implementation", out.implementation);
        block.optional("region", out.region);
        block.optional("applicationkey", out.applicationKey);
    });
    readBlock(reader, "singular", response.singular, [](Reader& block, SingularResponse& out) {
        block.required("implementation", out.implementation);
        block.optional("sdk_key", out.sdkKey);
        block.optional("sdk_secret", out.sdkSecret);
    });
    readBlock(reader, "one_signal", response.oneSignal, [](Reader& block, OneSignalResponse& out) {
        block.required("implementation", out.implementation);
        block.optional("api_id", out.apiId);
    });
    readBlock(reader, "apps_flyer", response.appsFlyer, [](Reader& block, AppsFlyerResponse& out) {
        block.required("implementation", out.implementation);
        block.optional("apps_flyer_key", out.sdkKey);
        block.optional("apple_app_id", out.appID);
        block.optional("app_invite_one_link_id", out.appInviteOneLinkID);
    });
    // ag_config cannot reject the document. After an earlier failure it is left alone, so a
    // document about to be refused does not also log warnings about it.
    if (!reader.failed()) {
        response.agConfig = LossyJSONObject::decode(reader.any("ag_config"));
    }
    reader.optional("minimum_app_version", response.minimumAppVersion);
    reader.optional("force_update_date", response.forceUpdateDateString);
    reader.optional("store_page", response.storePage);
    reader.required("from_cache", response.fromCache);
    reader.required("cache_ttl_seconds", response.cacheTTLSeconds);
    reader.required("cache_available", response.cacheAvailable);
    // One check covers all the reads above; a partly filled response is thrown away.
    if (reader.failed()) {
        return *reader.error();
    }
    return response;
}

VTRExpected<VTRServerConfiguration, ServerConfigServiceError>
ServerConfigResponse::makeConfiguration(const Decrypting& decryptor) const
{
    // Decoding accepts an empty string as a present bundle_id, so emptiness is tested here; it is
    // the only failure that this method returns.
    if (bundleId.isEmpty()) {
        return ServerConfigServiceError::missingRequiredField(QStringLiteral("bundle_id"));
    }
    VTRServerConfiguration configuration;
    configuration.bundleId = bundleId;
    // Each block is deciphered independently: if singular.sdk_secret is damaged, a warning names
    // singular and the other four keep their credentials.
    configuration.datadog = normalizedService("datadog", datadog.configuration(decryptor));
    configuration.amplitude = normalizedService("amplitude", amplitude.configuration(decryptor));
    configuration.singular = normalizedService("singular", singular.configuration(decryptor));
    configuration.oneSignal = normalizedService("one_signal", oneSignal.configuration(decryptor));
    configuration.appsFlyer = normalizedService("apps_flyer", appsFlyer.configuration(decryptor));
    configuration.agConfig = AgConfiguration{agConfig.wrappedValue};
    configuration.minimumAppVersion = minimumAppVersion;
    // A date text that cannot be read becomes no date, without a log line, whereas a value of
    // another JSON type was already refused in decoding.
    configuration.forceUpdateDate = parseForceUpdateDate(forceUpdateDateString);
    configuration.storePage = storePage;
    configuration.fromCache = fromCache;
    configuration.cacheTTLSeconds = cacheTTLSeconds;
    configuration.cacheAvailable = cacheAvailable;
    return configuration;
}

std::optional<QDateTime> ServerConfigResponse::parseForceUpdateDate(const std::optional<QString>& text)
{
    // The length is tested first, because at() needs an index inside the text. "2031-4-05" has
    // nine characters and is refused.
    if (!text || text->size() != 10 || text->at(4) != u'-' || text->at(7) != u'-') {
        return std::nullopt;
    }
    // Read digit by digit, because toInt() would also take a sign or blanks, as in "+203". At most
    // four digits are read, so the value stays below 10000, and -1 is free to mean a non-digit.
    const auto number = [&](qsizetype from, qsizetype length) -> int {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            const char16_t c = text->at(i).unicode();
            if (c < u'0' || c > u'9') {
                return -1;
            }
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 0 || month < 0 || day < 0) {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    // QDate refuses what the digits alone allow, such as 2031-02-30, month 13 or year 0.
    if (!date.isValid()) {
        return std::nullopt;
    }
    // Midnight UTC at the start of that day, so the moment does not depend on the device's time
    // zone.
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}
