#pragma once

#include "VTRCoreConfiguration.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

// What the attribution adapter does with link parameters: packs a caller's parameters into the one JSON text an
// invite link carries, and turns the attribution data the client reports back into resolved deep links.
namespace VTRAppsflyerLinkParams {

// The parameters made representable as JSON: null, texts, truth values and integers pass; finite floating-point
// numbers pass (non-finite ones are dropped, from lists too); maps and lists are made representable level by level;
// a URL becomes its text; anything else its textual form.
QVariantMap representable(const QVariantMap& params);
// {"deep_link_value": <the representable parameters as compact JSON>}, or empty when they cannot be written.
QVariantMap pack(const QVariantMap& params);

// The object a "deep_link_value" holds: the first of the text itself and its percent-decoded form (when that
// differs) that parses as a JSON object. nullopt when the value is missing, not a non-empty text, or neither parses.
std::optional<QVariantMap> decodeDeepLinkValue(const QVariant& value);
// Strict percent decoding: nullopt for a "%" not followed by two hex digits, or bytes that are not UTF-8.
std::optional<QString> removingPercentEncoding(const QString& text);

// The resolved deep link of an attribution dictionary; nullptr when its "deep_link_value" does not decode.
std::shared_ptr<const VTRDynamicLinkParams> convert(const QVariantMap& data, bool isDeferred);

} // namespace VTRAppsflyerLinkParams
