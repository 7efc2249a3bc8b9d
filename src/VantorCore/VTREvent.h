#pragma once

#include "VTRDecimal.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <concepts>
#include <optional>
#include <type_traits>

// The outside services a typed event can go to. The order of the cases is the order in which the dispatcher serves
// them, whatever order an event lists them in.
enum class VTREventDestination
{
    corvex,    // the in-house sync service Corvex
    amplitude, // the Amplitude product-analytics service
    appsFlyer, // the AppsFlyer install-attribution service
    firebase,  // the backend-as-a-service analytics, always through the collection gate
};

// Every destination, in serving order.
inline constexpr std::array<VTREventDestination, 4> kVTREventDestinations = {
    VTREventDestination::corvex, VTREventDestination::amplitude, VTREventDestination::appsFlyer,
    VTREventDestination::firebase};

// The case name ("corvex", "appsFlyer"...), for log details.
QString caseName(VTREventDestination destination);
// "[corvex, amplitude]", for log details.
QString describe(const QList<VTREventDestination>& destinations);

// The format of a shown ad. Its raw texts name the per-format ad-session counters and the "ad_format" values.
enum class AdFormat
{
    banner,
    interstitial,
    appOpen,
    rewarded,
    native
};

QString rawText(AdFormat format);

// The cases of an enumeration with raw texts, for creating a case from its text. Specialised next to each such
// enumeration.
template <typename E> struct VTRRawTextCases;

template <> struct VTRRawTextCases<AdFormat>
{
    static constexpr std::array all = {AdFormat::banner, AdFormat::interstitial, AdFormat::appOpen, AdFormat::rewarded,
                                       AdFormat::native};
};

// The case whose raw text is exactly `text` (letter case counts); nullopt for any other text.
template <typename E> std::optional<E> fromRawText(QStringView text)
{
    for (const E value : VTRRawTextCases<E>::all) {
        if (rawText(value) == text) {
            return value;
        }
    }
    return std::nullopt;
}

class VTREventEncoder;

namespace VTRDetail {
template <typename T> inline constexpr bool isOptional = false;
template <typename T> inline constexpr bool isOptional<std::optional<T>> = true;
} // namespace VTRDetail

// An event's fields can be written by an encoder: the type has `void encode(VTREventEncoder&) const`. Nested
// records use the same member.
template <typename T>
concept VTREncodable = requires(const T& value, VTREventEncoder& encoder)
{
    value.encode(encoder);
};

template <typename T>
concept VTRRawTextEnum = std::is_enum_v<T> && requires(T value)
{
    {
        rawText(value)
        } -> std::convertible_to<QString>;
};

// Writes an event's fields into one keyed object, the way a JSON encoder followed by a JSON parser would leave them:
// texts as QString, whole numbers as qint64, truth values as bool, floating-point numbers as double, decimals as
// the number their text reads as (qint64 when whole and in range, else double), enumerations as their raw texts,
// lists as QVariantList and nested records as QVariantMap. An optional field without a value is left out. A
// non-finite floating-point number cannot be encoded: the whole encoding fails.
//
//     void encode(VTREventEncoder& encoder) const
//     {
//         encoder.encode(u"adUnit", m_adUnit);     // std::optional<QString>
//         encoder.encode(u"adFormat", m_adFormat); // std::optional<AdFormat>
//     }
class VTREventEncoder
{
public:
    enum class KeyStyle
    {
        CodingKeys, // every field under its coding key as written
        SnakeCase,  // coding keys converted from camel case: "mediationSource" becomes "mediation_source"
    };

    explicit VTREventEncoder(KeyStyle style = KeyStyle::CodingKeys) : m_style(style) {}

    template <typename T> void encode(QStringView codingKey, const T& value)
    {
        if (m_failed) {
            return;
        }
        if constexpr (VTRDetail::isOptional<T>) {
            if (value) {
                encode(codingKey, *value);
            }
        } else {
            std::optional<QVariant> encoded = toVariant(value);
            if (encoded) {
                m_fields.insert(key(codingKey), std::move(*encoded));
            } else {
                m_failed = true;
            }
        }
    }

    bool failed() const { return m_failed; }
    // The fields written so far; meaningful only while failed() is false.
    const QVariantMap& fields() const { return m_fields; }

    // A camel-case coding key in snake case: "_" before each capital that starts a word, all in lower case
    // ("deepLinkUrl" to "deep_link_url"). A run of capitals counts as one word ("adURLText" to "ad_url_text").
    static QString snakeCase(QStringView key);
    // The value a decimal field holds once encoded and parsed again.
    static QVariant decimalNumber(const VTRDecimal& value);

private:
    QString key(QStringView codingKey) const
    {
        return m_style == KeyStyle::SnakeCase ? snakeCase(codingKey) : codingKey.toString();
    }

    template <typename T> std::optional<QVariant> toVariant(const T& value) const
    {
        if constexpr (std::is_same_v<T, QString>) {
            return QVariant(value);
        } else if constexpr (std::is_same_v<T, bool>) {
            return QVariant(value);
        } else if constexpr (std::is_integral_v<T>) {
            return QVariant(static_cast<qint64>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            return encodeDouble(static_cast<double>(value));
        } else if constexpr (std::is_same_v<T, VTRDecimal>) {
            return decimalNumber(value);
        } else if constexpr (VTRRawTextEnum<T>) {
            return QVariant(QString(rawText(value)));
        } else if constexpr (VTREncodable<T>) {
            VTREventEncoder nested(m_style);
            value.encode(nested);
            return nested.failed() ? std::nullopt : std::optional<QVariant>(nested.fields());
        } else if constexpr (requires {
                                 typename T::value_type;
                                 value.begin();
                                 value.end();
                             }) {
            QVariantList list;
            for (const auto& element : value) {
                std::optional<QVariant> encoded = toVariant(element);
                if (!encoded) {
                    return std::nullopt;
                }
                list.append(std::move(*encoded));
            }
            return QVariant(list);
        } else {
            static_assert(sizeof(T) == 0, "this field type cannot be encoded");
        }
    }

    static std::optional<QVariant> encodeDouble(double value);

    KeyStyle m_style;
    QVariantMap m_fields;
    bool m_failed = false;
};

// A typed analytics event: a small value that says which services receive it and under which name and parameters.
// A type declares its fields (encode), its key and its destinations; the rest has defaults derived from the fields.
// Event values are copied into the pending queue, so a type must be copyable.
class VTREvent
{
public:
    virtual ~VTREvent() = default;

    // Writes every field under its coding key (camel case); optional fields without a value are left out.
    virtual void encode(VTREventEncoder& encoder) const = 0;
    // The canonical name in lower-case words joined by "_", such as "session_start".
    virtual QString key() const = 0;
    // The services this type goes to; fixed per type.
    virtual QList<VTREventDestination> destinations() const = 0;

    // Default: the fields under snake-case keys (defaultProperties), computed afresh on every read.
    virtual QVariantMap properties() const;
    // Default: key(), whatever the destination.
    virtual QString name(VTREventDestination destination) const;
    // Default: properties(), whatever the destination.
    virtual QVariantMap parameters(VTREventDestination destination) const;
    // Whether parameters() differs between destinations. A type whose parameters() override does that must say so
    // here: otherwise the dispatcher encodes the parameters once per event and hands them to every destination.
    virtual bool parametersVaryByDestination() const { return false; }

    // The encoded fields in the given key style, or nullopt when encoding fails.
    std::optional<QVariantMap> encoded(VTREventEncoder::KeyStyle style = VTREventEncoder::KeyStyle::CodingKeys) const;
    // The fields under snake-case keys; an empty map when encoding fails (a non-finite number, for one).
    QVariantMap defaultProperties() const;

protected:
    VTREvent() = default;
    VTREvent(const VTREvent&) = default;
    VTREvent& operator=(const VTREvent&) = default;
};

// An event whose first use on this install is reported: each dispatch registers the token and adds
// "is_first_use" to every destination's parameters (true only the first time the token is seen).
class VTRFirstUseTrackable : public VTREvent
{
public:
    // Names the thing whose first use is reported; compared as exact text.
    virtual QString firstUseToken() const = 0;

protected:
    VTRFirstUseTrackable() = default;
    VTRFirstUseTrackable(const VTRFirstUseTrackable&) = default;
    VTRFirstUseTrackable& operator=(const VTRFirstUseTrackable&) = default;
};
