/*
 * Converts link parameters in both directions. Going out, pack filters a map through
 * representable, which recurses by way of representableValue and representableList, and writes the
 * result as one JSON text under "deep_link_value". Coming in, convert passes the value of that key
 * to decodeDeepLinkValue and builds a link only when a JSON object comes out. No state is kept
 * between calls, and failure shows as an empty map, nullopt or nullptr.
 */
#include "VTRAppsflyerLinkParams.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrl>

#include <cmath>

namespace VTRAppsflyerLinkParams {

namespace {

std::optional<QVariant> representableValue(const QVariant& value);

// A dropped element leaves no gap, so later ones move up: [1, NaN, 3] becomes [1, 3].
QVariantList representableList(const QVariantList& list)
{
    QVariantList out;
    for (const QVariant& element : list) {
        if (std::optional<QVariant> kept = representableValue(element)) {
            out.append(*kept);
        }
    }
    return out;
}

// nullopt means "drop this entry", while a null input is kept as a null value, so callers must
// test the optional and not the variant inside it.
std::optional<QVariant> representableValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QVariant::fromValue(nullptr);
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value;
    case QMetaType::Double:
        return std::isfinite(value.toDouble()) ? std::optional<QVariant>(value) : std::nullopt;
    case QMetaType::Float: {
        // Widening keeps the float's exact value, so 0.1F is written as roughly 0.100000001 rather
        // than 0.1.
        const double widened = static_cast<double>(value.toFloat());
        return std::isfinite(widened) ? std::optional<QVariant>(widened) : std::nullopt;
    }
    case QMetaType::QVariantMap:
        return representable(value.toMap());
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return representableList(value.toList());
    case QMetaType::QUrl:
        return value.toUrl().toString(QUrl::FullyEncoded);
    default:
        // A type with no text conversion is reduced to its type name, so its key still reaches the
        // JSON.
        return value.canConvert<QString>() ? value.toString() : QString::fromLatin1(value.typeName());
    }
}

} // namespace

QVariantMap representable(const QVariantMap& params)
{
    QVariantMap out;
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (std::optional<QVariant> kept = representableValue(it.value())) {
            out.insert(it.key(), *kept);
        }
    }
    return out;
}

QVariantMap pack(const QVariantMap& params)
{
    const QJsonObject object = QJsonObject::fromVariantMap(representable(params));
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Constructing the QString is what runs the decoder, so hasError() tells something only after
    // this line.
    const QString text = toUtf16(json);
    if (toUtf16.hasError()) {
        return {};
    }
    return {{QStringLiteral("deep_link_value"), text}};
}

// Collects raw bytes first and decodes them as UTF-8 at the end, because one character may span
// several escapes: "%C3%A9" gives the bytes C3 A9, then "é". A "+" stays a plus.
std::optional<QString> removingPercentEncoding(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '%') {
            bytes.append(utf8[i]);
            continue;
        }
        // Both digits must lie inside the text: for "a%4", i is 1 and the size 3, so 3 >= 3
        // rejects it.
        if (i + 2 >= utf8.size()) {
            return std::nullopt;
        }
        const auto hex = [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        };
        // The digits are checked by hand because toInt alone would also accept a sign, as in
        // "%+5".
        if (!hex(utf8[i + 1]) || !hex(utf8[i + 2])) {
            return std::nullopt;
        }
        const int byte = utf8.mid(i + 1, 2).toInt(nullptr, 16);
        bytes.append(static_cast<char>(byte));
        // Together with the loop's own step this passes the whole escape. Decoded bytes are not
        // scanned again, so "%2541" gives "%41".
        i += 2;
    }
    auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = toUtf16(bytes);
    if (toUtf16.hasError()) {
        return std::nullopt;
    }
    return decoded;
}

std::optional<QVariantMap> decodeDeepLinkValue(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty()) {
        return std::nullopt;
    }
    const QString text = value.toString();
    // The text as received goes first, so valid JSON with "%20" inside a string keeps it.
    // "%7B%22a%22%3A1%7D" fails there and parses as {"a":1} on the second try.
    QStringList candidates{text};
    if (const std::optional<QString> decoded = removingPercentEncoding(text); decoded && *decoded != text) {
        candidates.append(*decoded);
    }
    for (const QString& candidate : candidates) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(candidate.toUtf8(), &error);
        if (error.error == QJsonParseError::NoError && document.isObject()) {
            return document.object().toVariantMap();
        }
    }
    return std::nullopt;
}

std::shared_ptr<const VTRDynamicLinkParams> convert(const QVariantMap& data, bool isDeferred)
{
    const QString deepLinkValueKey = QStringLiteral("deep_link_value");
    const std::optional<QVariantMap> parameters = decodeDeepLinkValue(data.value(deepLinkValueKey));
    if (!parameters) {
        return nullptr;
    }
    QString deeplink;
    // The first key holding a non-empty text wins. With none, the link is still returned, with an
    // empty deeplink and no URL.
    for (const char* key : {"af_dp", "baseDeepLink", "baseDeeplink", "base_deeplink"}) {
        const QVariant candidate = data.value(QString::fromLatin1(key));
        if (candidate.typeId() == QMetaType::QString && !candidate.toString().isEmpty()) {
            deeplink = candidate.toString();
            break;
        }
    }
    // Hands on the text as it arrived, still percent-encoded if it came that way, next to the
    // decoded parameters.
    const QVariant passthroughValue = data.value(deepLinkValueKey);
    const std::optional<QString> passthrough = passthroughValue.typeId() == QMetaType::QString
                                                   ? std::optional<QString>(passthroughValue.toString())
                                                   : std::nullopt;
    std::optional<QUrl> url;
    if (!deeplink.isEmpty()) {
        // Text that strict parsing refuses leaves url unset, while deeplink keeps it unchanged.
        const QUrl parsed(deeplink, QUrl::StrictMode);
        if (parsed.isValid()) {
            url = parsed;
        }
    }
    return std::make_shared<const VTRDynamicLinkParams>(deeplink, passthrough, isDeferred, url, *parameters);
}

} // namespace VTRAppsflyerLinkParams
