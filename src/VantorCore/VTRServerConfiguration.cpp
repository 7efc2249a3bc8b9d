/*
 * Looks up typed values in the remote configuration map and provides the shared empty
 * configuration. The typed getters go through valueForKey and then ask the value for its kind, so
 * a missing key and a value of another kind both end as nullopt.
 */
#include "VTRServerConfiguration.h"

std::optional<VTRJSONValue> AgConfiguration::valueForKey(const QString& key) const
{
    // Searching with an iterator keeps an absent key apart from one that holds null. The result is
    // a copy and outlives later changes to the map.
    const auto it = values.constFind(key);
    if (it == values.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

std::optional<QString> AgConfiguration::stringForKey(const QString& key) const
{
    const auto value = valueForKey(key);
    return value ? value->stringValue() : std::nullopt;
}

std::optional<bool> AgConfiguration::boolForKey(const QString& key) const
{
    const auto value = valueForKey(key);
    return value ? value->boolValue() : std::nullopt;
}

std::optional<qint64> AgConfiguration::intForKey(const QString& key) const
{
    const auto value = valueForKey(key);
    return value ? value->intValue() : std::nullopt;
}

std::optional<double> AgConfiguration::doubleForKey(const QString& key) const
{
    const auto value = valueForKey(key);
    return value ? value->doubleValue() : std::nullopt;
}

std::optional<VTRJSONValue::Array> AgConfiguration::arrayForKey(const QString& key) const
{
    const auto value = valueForKey(key);
    return value ? value->arrayValue() : std::nullopt;
}

std::optional<VTRJSONValue::Object> AgConfiguration::dictionaryForKey(const QString& key) const
{
    const auto value = valueForKey(key);
    return value ? value->objectValue() : std::nullopt;
}

bool AgConfiguration::isNullForKey(const QString& key) const
{
    // A missing key stops at the first operand and gives false.
    const auto value = valueForKey(key);
    return value && value->isNull();
}

QVariantMap AgConfiguration::anyValues() const
{
    QVariantMap map;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // An entry that holds null keeps its key in the result.
        map.insert(it.key(), it.value().anyValue());
    }
    return map;
}

const VTRServerConfiguration& VTRServerConfiguration::empty()
{
    // Built once, on the first call.
    static const VTRServerConfiguration value;
    return value;
}
