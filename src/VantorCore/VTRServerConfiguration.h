#pragma once

#include "VTRJSONValue.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// The configuration service's blocks, one per outside service it can switch on and give credentials to. A block
// with `implementation` false is switched off and holds nothing else; a switched-on block that came from a document
// holds every credential its service needs, already deciphered.

// Real-user monitoring. Switched on, it has applicationId and clientToken.
struct DatadogConfiguration
{
    bool implementation = false;
    std::optional<float> sessionSampleRate; // the sampling percentage
    std::optional<QString> applicationId;
    std::optional<QString> clientToken;

    bool operator==(const DatadogConfiguration&) const = default;
};

// The second product-analytics service. Switched on, it has both fields.
struct AmplitudeConfiguration
{
    bool implementation = false;
    std::optional<QString> region;
    std::optional<QString> applicationKey;

    bool operator==(const AmplitudeConfiguration&) const = default;
};

// The second install-attribution service. Switched on, it has both fields.
struct SingularConfiguration
{
    bool implementation = false;
    std::optional<QString> sdkKey;
    std::optional<QString> sdkSecret;

    bool operator==(const SingularConfiguration&) const = default;
};

// Push notifications. Switched on, it has appID.
struct OneSignalConfiguration
{
    bool implementation = false;
    std::optional<QString> appID;

    bool operator==(const OneSignalConfiguration&) const = default;
};

// Install attribution. Switched on, it has sdkKey and appID; the invite link id may be absent.
struct AppsFlyerConfiguration
{
    bool implementation = false;
    std::optional<QString> sdkKey;
    std::optional<QString> appID;
    std::optional<QString> appInviteOneLinkID;

    bool operator==(const AppsFlyerConfiguration&) const = default;
};

// The free-form remote values of the configuration ("ag_config"), with typed lookups. A key that is not there
// gives nullopt (false for isNullForKey); a value of another kind gives nullopt too, never a conversion between
// texts, truth values and numbers.
struct AgConfiguration
{
    VTRJSONValue::Object values;

    std::optional<VTRJSONValue> valueForKey(const QString& key) const;
    std::optional<QString> stringForKey(const QString& key) const;
    std::optional<bool> boolForKey(const QString& key) const;
    // An int, or a double that is whole and within the signed 64-bit range.
    std::optional<qint64> intForKey(const QString& key) const;
    // A double, or an int converted.
    std::optional<double> doubleForKey(const QString& key) const;
    std::optional<VTRJSONValue::Array> arrayForKey(const QString& key) const;
    std::optional<VTRJSONValue::Object> dictionaryForKey(const QString& key) const;
    // True only for a key that is present and holds null.
    bool isNullForKey(const QString& key) const;
    // Every value as plain Qt values (VTRJSONValue::anyValue), for callers that want an untyped map.
    QVariantMap anyValues() const;

    bool operator==(const AgConfiguration&) const = default;
};

// What the configuration service allows this app to run, as one immutable value: the service blocks, the remote
// values, the version data of the forced update, the store page and the service's own cache statements. Default
// construction gives the configuration used whenever fetching fails (see empty()).
struct VTRServerConfiguration
{
    QString bundleId; // never empty in a configuration built from a document
    DatadogConfiguration datadog;
    AmplitudeConfiguration amplitude;
    SingularConfiguration singular;
    OneSignalConfiguration oneSignal;
    AppsFlyerConfiguration appsFlyer;
    AgConfiguration agConfig;
    std::optional<QString> minimumAppVersion; // as the service sent it
    std::optional<QDateTime> forceUpdateDate; // 00:00 UTC of the day the service named
    // The store page as the service sent it. Outside text: whoever opens it checks the address first.
    std::optional<QString> storePage;
    // The service's statements about its own cache, carried as received; the library decides nothing on them.
    bool fromCache = false;
    qint64 cacheTTLSeconds = -1;
    bool cacheAvailable = false;

    // Every block switched off, no remote values, no version data, cacheTTLSeconds -1, an empty bundleId.
    static const VTRServerConfiguration& empty();

    bool operator==(const VTRServerConfiguration&) const = default;
};
