/*
 * Turns a typed event into the names and parameter maps meant for each service. By default
 * parameters() calls properties(), which runs the event's encode() through a snake-case encoder,
 * and name() returns key(). The call to properties() is virtual, so overriding it also changes
 * what the default parameters() returns. Enumeration texts and the number forms used while
 * encoding are settled here too.
 */
#include "VTREvent.h"

#include <QStringList>

#include <cmath>

QString caseName(VTREventDestination destination)
{
    switch (destination) {
    case VTREventDestination::corvex:
        return QStringLiteral("corvex");
    case VTREventDestination::amplitude:
        return QStringLiteral("amplitude");
    case VTREventDestination::appsFlyer:
        return QStringLiteral("appsFlyer");
    case VTREventDestination::firebase:
        return QStringLiteral("firebase");
    }
    return {};
}

QString describe(const QList<VTREventDestination>& destinations)
{
    QStringList names;
    for (const VTREventDestination destination : destinations) {
        names.append(caseName(destination));
    }
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString rawText(AdFormat format)
{
    switch (format) {
    case AdFormat::banner:
        return QStringLiteral("banner");
    case AdFormat::interstitial:
        return QStringLiteral("interstitial");
    case AdFormat::appOpen:
        // Differs from the case name; fromRawText compares with this text exactly, so "appOpen"
        // finds no case.
        return QStringLiteral("app_open");
    case AdFormat::rewarded:
        return QStringLiteral("rewarded");
    case AdFormat::native:
        return QStringLiteral("native");
    }
    return {};
}

QString VTREventEncoder::snakeCase(QStringView key)
{
    QString result;
    result.reserve(key.size() + 4);
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        // In "adURLText", U follows a lower-case d and T is the last capital before a lower-case
        // e, so both get "_"; R and L do not.
        if (c.isUpper() && i > 0) {
            const QChar previous = key.at(i - 1);
            const bool nextIsLower = i + 1 < key.size() && key.at(i + 1).isLower();
            // A word starts at a capital after a lower-case letter or digit, and at the last capital of a run
            // when a lower-case letter follows it.
            if (previous.isLower() || previous.isDigit() || (previous.isUpper() && nextIsLower)) {
                result.append(QLatin1Char('_'));
            }
        }
        result.append(c.toLower());
    }
    return result;
}

QVariant VTREventEncoder::decimalNumber(const VTRDecimal& value)
{
    // A value read from "3.00" becomes the integer 3 and "2.50" the double 2.5; a whole number
    // beyond qint64 also falls through to double.
    if (const std::optional<qint64> whole = value.toInt64()) {
        return QVariant(*whole);
    }
    return QVariant(value.toDouble());
}

std::optional<QVariant> VTREventEncoder::encodeDouble(double value)
{
    // JSON has no text for NaN or the infinities.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return QVariant(value);
}

QVariantMap VTREvent::properties() const
{
    return defaultProperties();
}

QString VTREvent::name(VTREventDestination) const
{
    return key();
}

QVariantMap VTREvent::parameters(VTREventDestination) const
{
    return properties();
}

std::optional<QVariantMap> VTREvent::encoded(VTREventEncoder::KeyStyle style) const
{
    VTREventEncoder encoder(style);
    encode(encoder);
    // The encoder may hold fields written before the failing one, so the partial map is dropped.
    if (encoder.failed()) {
        return std::nullopt;
    }
    return encoder.fields();
}

QVariantMap VTREvent::defaultProperties() const
{
    // Failure looks the same as an event without fields here; encoded() keeps the two apart.
    return encoded(VTREventEncoder::KeyStyle::SnakeCase).value_or(QVariantMap());
}
