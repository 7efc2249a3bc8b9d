#pragma once

#include "VTRFieldDecryption.h"
#include "VTRJSONValue.h"
#include "VTRServerConfiguration.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Why a configuration document could not be read: the path of the offending key ("datadog.implementation"; empty
// for the document itself) and what was wrong with it.
struct ConfigDecodingError
{
    QString path;
    QString description;

    // "datadog.implementation: expected a boolean, found a string", for log details.
    QString localizedDescription() const;
    bool operator==(const ConfigDecodingError&) const = default;
};

// The raw service blocks of a configuration document, credentials still enciphered. configuration() deciphers a
// switched-on block into its VTRServerConfiguration block, gives nullopt for a switched-off one (without touching
// the other fields), and fails with the first credential that is missing or does not decipher.

struct DatadogResponse
{
    bool implementation = false;
    std::optional<float> percentage;
    std::optional<QString> applicationId; // enciphered
    std::optional<QString> clientToken;   // enciphered
    // Read for completeness; the configuration has no place for them.
    std::optional<QString> env;
    std::optional<QString> service;
    std::optional<QString> site;

    VTRExpected<std::optional<DatadogConfiguration>, ServerConfigServiceError>
    configuration(const Decrypting& decryptor) const;
};

struct AmplitudeResponse
{
    bool implementation = false;
    std::optional<QString> region;         // enciphered
    std::optional<QString> applicationKey; // enciphered

    VTRExpected<std::optional<AmplitudeConfiguration>, ServerConfigServiceError>
    configuration(const Decrypting& decryptor) const;
};

struct SingularResponse
{
    bool implementation = false;
    std::optional<QString> sdkKey;    // enciphered
    std::optional<QString> sdkSecret; // enciphered

    VTRExpected<std::optional<SingularConfiguration>, ServerConfigServiceError>
    configuration(const Decrypting& decryptor) const;
};

struct OneSignalResponse
{
    bool implementation = false;
    std::optional<QString> apiId; // enciphered

    VTRExpected<std::optional<OneSignalConfiguration>, ServerConfigServiceError>
    configuration(const Decrypting& decryptor) const;
};

struct AppsFlyerResponse
{
    bool implementation = false;
    std::optional<QString> sdkKey;             // enciphered
    std::optional<QString> appID;              // enciphered
    std::optional<QString> appInviteOneLinkID; // enciphered; an undecipherable one is left out, with a warning

    VTRExpected<std::optional<AppsFlyerConfiguration>, ServerConfigServiceError>
    configuration(const Decrypting& decryptor) const;
};

// The free-form "ag_config" object, read leniently: a value that is not an object is ignored as a whole, and a
// member that cannot be read is left out; each case writes one warning. Reading it never fails.
struct LossyJSONObject
{
    VTRJSONValue::Object wrappedValue;

    // json == nullptr stands for a missing key; it and null give the empty object without a warning.
    static LossyJSONObject decode(const nlohmann::json* json);
};

// The configuration document as the service sends it, read strictly: a required key that is missing, null or of
// another type, and an optional key of another type, fail the whole document ("ag_config" excepted).
struct ServerConfigResponse
{
    QString bundleId;
    DatadogResponse datadog;
    AmplitudeResponse amplitude;
    SingularResponse singular;
    OneSignalResponse oneSignal;
    AppsFlyerResponse appsFlyer;
    LossyJSONObject agConfig;
    std::optional<QString> minimumAppVersion;
    std::optional<QString> forceUpdateDateString; // "yyyy-MM-dd"
    std::optional<QString> storePage;
    bool fromCache = false;
    qint64 cacheTTLSeconds = 0;
    bool cacheAvailable = false;

    // Parses and reads a response body. Keys are read in the order of the fields above and the first failure ends
    // the read, so the "ag_config" warnings appear only when every key before it was read. A body nested more than
    // 256 arrays or objects deep is not valid JSON here.
    static VTRExpected<ServerConfigResponse, ConfigDecodingError> decode(const QByteArray& body);
    static VTRExpected<ServerConfigResponse, ConfigDecodingError> fromJson(const nlohmann::json& json);

    // The configuration: each service block deciphered on its own, so that a block whose credentials are missing
    // or do not decipher is switched off with a warning "Service config block invalid" and the others are kept.
    // Fails only for an empty bundleId, with missingRequiredField("bundle_id").
    VTRExpected<VTRServerConfiguration, ServerConfigServiceError> makeConfiguration(const Decrypting& decryptor) const;

    // 00:00:00 UTC of the day written exactly as "yyyy-MM-dd" (four, two and two digits, a real calendar day);
    // nullopt for anything else, and for no text.
    static std::optional<QDateTime> parseForceUpdateDate(const std::optional<QString>& text);
};
