/*
 * Translates between configuration keys and their texts. Both directions scan the same table, so a
 * key and its text cannot drift apart.
 */
#include "VTRDatadogConfigKey.h"

#include <array>
#include <utility>

namespace {

// A new enumerator needs a row here and a higher count; without a row its text comes back empty.
constexpr std::array<std::pair<VTRDatadogConfigKey, const char*>, 6> kKeys{{
    {VTRDatadogConfigKey::plistName, "DATADOG_PLIST_NAME"},
    {VTRDatadogConfigKey::appId, "DATADOG_APP_ID"},
    {VTRDatadogConfigKey::clientToken, "DATADOG_CLIENT_TOKEN"},
    {VTRDatadogConfigKey::environment, "DATADOG_ENV"},
    {VTRDatadogConfigKey::service, "DATADOG_SERVICE"},
    {VTRDatadogConfigKey::site, "DATADOG_SITE"},
}};

} // namespace

QString vtrDatadogConfigKeyText(VTRDatadogConfigKey key)
{
    for (const auto& [candidate, text] : kKeys) {
        if (candidate == key) {
            return QString::fromLatin1(text);
        }
    }
    return {};
}

// The match is exact and case-sensitive: "datadog_env" gives nullopt.
std::optional<VTRDatadogConfigKey> vtrDatadogConfigKeyFromText(const QString& text)
{
    for (const auto& [key, candidate] : kKeys) {
        if (text == QLatin1String(candidate)) {
            return key;
        }
    }
    return std::nullopt;
}
