#pragma once

#include <QString>

#include <optional>

// The keys of the monitoring adapter's property-list file and of its Info.plist entry.
enum class VTRDatadogConfigKey
{
    plistName,
    appId,
    clientToken,
    environment,
    service,
    site,
};

// "DATADOG_PLIST_NAME", "DATADOG_APP_ID", "DATADOG_CLIENT_TOKEN", "DATADOG_ENV", "DATADOG_SERVICE", "DATADOG_SITE".
QString vtrDatadogConfigKeyText(VTRDatadogConfigKey key);
// The key with that text; nullopt for any other text.
std::optional<VTRDatadogConfigKey> vtrDatadogConfigKeyFromText(const QString& text);

// The key texts for hosts that cannot use the enumeration.
class VTRDatadogConfigKeysObjc
{
public:
    static QString appId() { return vtrDatadogConfigKeyText(VTRDatadogConfigKey::appId); }
    static QString clientToken() { return vtrDatadogConfigKeyText(VTRDatadogConfigKey::clientToken); }
    static QString environment() { return vtrDatadogConfigKeyText(VTRDatadogConfigKey::environment); }
    static QString service() { return vtrDatadogConfigKeyText(VTRDatadogConfigKey::service); }
    static QString site() { return vtrDatadogConfigKeyText(VTRDatadogConfigKey::site); }
};
