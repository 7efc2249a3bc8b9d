/*
 * Converts parsed nlohmann JSON into immutable VTRJSONValue trees, hands them out as typed or
 * plain Qt values, and compares them. decode() starts decodeAt(), which calls itself for each
 * nested value and builds the tree from the leaves up through the from... factories. The first
 * value that cannot be read ends the whole decode, and its path is reported. The variant's active
 * alternative is the value's type: kind() translates its index, and the queries, anyValue() and
 * operator== choose their branch by it. Equality recurses through objectsEqual() and back into
 * operator== for members.
 */
#include "VTRJSONValue.h"

#include "JsonDepth.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

// 2^63 as a double, exactly. Every double below it (and at or above -2^63) converts to qint64 without overflow.
constexpr double twoToThe63 = 9223372036854775808.0;

// One text serves both failures of decodeAt(), too deep a nesting and an unreadable type; only the
// path tells where it happened.
const QString unsupportedType = QStringLiteral("Value is not a supported JSON type");

// A member of the outermost object gets no leading dot: "" and "ag_config" give "ag_config", then
// "ag_config" and "a" give "ag_config.a".
QString memberPath(const QString& path, const std::string& key)
{
    const QString name = QString::fromStdString(key);
    return path.isEmpty() ? name : path + u'.' + name;
}

// Index 2 below "ag_config.a" gives "ag_config.a[2]"; below an empty path it gives "[2]".
QString elementPath(const QString& path, std::size_t index)
{
    return path + u'[' + QString::number(index) + u']';
}

// Texts are equal when they are canonically equivalent: a precomposed letter equals the same letter written with
// a combining mark. Both sides are brought to the composed canonical form before comparing.
bool canonicallyEqual(const QString& lhs, const QString& rhs)
{
    // Identical texts are equal in any form, so the two normalizations are paid for only when the
    // texts differ.
    if (lhs == rhs) {
        return true;
    }
    return lhs.normalized(QString::NormalizationForm_C) == rhs.normalized(QString::NormalizationForm_C);
}

// Compares in two stages: pairwise when both objects hold exactly the same keys, otherwise through
// maps rebuilt with composed keys. Member values are compared with operator==, which comes back
// here for nested objects.
bool objectsEqual(const VTRJSONValue::Object& lhs, const VTRJSONValue::Object& rhs)
{
    if (lhs.size() != rhs.size()) {
        return false;
    }
    // Keys are texts too, so they match when canonically equivalent. Fast path: the same keys in the same form.
    bool sameKeys = true;
    // QMap iterates in key order, so equal key sets line up position by position. The sizes are
    // already known to match, so `r` needs no end test of its own.
    for (auto l = lhs.cbegin(), r = rhs.cbegin(); l != lhs.cend(); ++l, ++r) {
        if (l.key() != r.key()) {
            sameKeys = false;
            break;
        }
    }
    if (sameKeys) {
        for (auto l = lhs.cbegin(), r = rhs.cbegin(); l != lhs.cend(); ++l, ++r) {
            if (!(l.value() == r.value())) {
                return false;
            }
        }
        return true;
    }
    // The maps hold pointers into `lhs` and `rhs` to avoid copying the values; both objects are
    // const and outlive the maps.
    QMap<QString, const VTRJSONValue*> normalizedRhs;
    for (auto r = rhs.cbegin(); r != rhs.cend(); ++r) {
        normalizedRhs.insert(r.key().normalized(QString::NormalizationForm_C), &r.value());
    }
    // Two keys that differ only in form collapse into one entry here, which shrinks the map. An
    // object holding both the precomposed and the combining form of a letter goes from 2 entries
    // to 1 and equals only an object with the identical keys, which the fast path has already
    // handled.
    if (normalizedRhs.size() != rhs.size()) {
        return false;
    }
    QMap<QString, const VTRJSONValue*> normalizedLhs;
    for (auto l = lhs.cbegin(); l != lhs.cend(); ++l) {
        normalizedLhs.insert(l.key().normalized(QString::NormalizationForm_C), &l.value());
    }
    if (normalizedLhs.size() != lhs.size()) {
        return false;
    }
    // Looking up in one direction is enough: both maps have the same number of distinct keys, so
    // if every left key is found, no right key is left over.
    for (auto l = normalizedLhs.cbegin(); l != normalizedLhs.cend(); ++l) {
        const auto found = normalizedRhs.constFind(l.key());
        if (found == normalizedRhs.cend() || !(*l.value() == *found.value())) {
            return false;
        }
    }
    return true;
}

} // namespace

VTRJSONValue::VTRJSONValue() = default;

VTRJSONValue::VTRJSONValue(Payload payload) : m_payload(std::move(payload)) {}

VTRJSONValue VTRJSONValue::fromString(QString value)
{
    return VTRJSONValue(Payload(std::in_place_type<QString>, std::move(value)));
}

VTRJSONValue VTRJSONValue::fromInt(qint64 value)
{
    // Naming the alternative keeps the number an Int; the variant is not left to pick between its
    // arithmetic types by conversion.
    return VTRJSONValue(Payload(std::in_place_type<qint64>, value));
}

VTRJSONValue VTRJSONValue::fromDouble(double value)
{
    return VTRJSONValue(Payload(std::in_place_type<double>, value));
}

VTRJSONValue VTRJSONValue::fromBool(bool value)
{
    return VTRJSONValue(Payload(std::in_place_type<bool>, value));
}

VTRJSONValue VTRJSONValue::fromObject(Object value)
{
    // The container is moved behind a pointer to const, so copies of the value share it and none
    // can change it. The pointer is never null for an Object or Array, which is why the accessors
    // dereference it without a test.
    return VTRJSONValue(Payload(std::make_shared<const Object>(std::move(value))));
}

VTRJSONValue VTRJSONValue::fromArray(Array value)
{
    return VTRJSONValue(Payload(std::make_shared<const Array>(std::move(value))));
}

namespace {

// `depth` counts the objects and arrays enclosing `json`. One nested deeper than the limit fails before its
// members are read, so the recursion never goes past the limit.
std::optional<VTRJSONValue> decodeAt(const nlohmann::json& json, VTRJSONDecodeError* error, const QString& path,
                                     int depth)
{
    using Type = nlohmann::json::value_t;
    using Object = VTRJSONValue::Object;
    using Array = VTRJSONValue::Array;
    // Only objects and arrays are refused at the limit. A text or number at that depth is still
    // read, since it leads to no further recursion.
    if (json.is_structured() && depth >= kMaxJsonDepth) {
        if (error) {
            *error = VTRJSONDecodeError{path, unsupportedType};
        }
        return std::nullopt;
    }
    switch (json.type()) {
    case Type::null:
        return VTRJSONValue::null();
    case Type::boolean:
        return VTRJSONValue::fromBool(json.get<bool>());
    case Type::number_integer:
        return VTRJSONValue::fromInt(json.get<std::int64_t>());
    case Type::number_unsigned: {
        // nlohmann keeps non-negative integers unsigned; one beyond the signed range is read as a double.
        const auto value = json.get<std::uint64_t>();
        // 9223372036854775807 still fits and stays an Int. 9223372036854775808 becomes the double
        // 2^63, for which intValue() then returns nullopt.
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return VTRJSONValue::fromInt(static_cast<qint64>(value));
        }
        return VTRJSONValue::fromDouble(static_cast<double>(value));
    }
    // The written form decides the case: 3.0 is stored as a Double and does not equal the Int 3,
    // although intValue() returns 3 for both.
    case Type::number_float:
        return VTRJSONValue::fromDouble(json.get<double>());
    case Type::string:
        return VTRJSONValue::fromString(QString::fromStdString(json.get_ref<const std::string&>()));
    case Type::object: {
        Object members;
        for (auto member = json.cbegin(); member != json.cend(); ++member) {
            const QString childPath = memberPath(path, member.key());
            // The call that fails has already filled `error` with the path of the offending value.
            // The callers only pass nullopt up, so that deeper path is not overwritten, and the
            // members read so far are discarded.
            std::optional<VTRJSONValue> value = decodeAt(member.value(), error, childPath, depth + 1);
            if (!value) {
                return std::nullopt;
            }
            members.insert(QString::fromStdString(member.key()), std::move(*value));
        }
        return VTRJSONValue::fromObject(std::move(members));
    }
    case Type::array: {
        Array elements;
        elements.reserve(static_cast<qsizetype>(json.size()));
        std::size_t index = 0;
        for (const nlohmann::json& element : json) {
            // The index advances after its use in the path, so the first element is reported as
            // [0].
            std::optional<VTRJSONValue> value = decodeAt(element, error, elementPath(path, index++), depth + 1);
            if (!value) {
                return std::nullopt;
            }
            elements.append(std::move(*value));
        }
        return VTRJSONValue::fromArray(std::move(elements));
    }
    case Type::binary:
    case Type::discarded:
        break;
    }
    if (error) {
        *error = VTRJSONDecodeError{path, unsupportedType};
    }
    return std::nullopt;
}

} // namespace

// Starts at depth 0, as nothing encloses the outermost value. A non-empty `path` becomes the
// prefix of every path reported in `error`.
std::optional<VTRJSONValue> VTRJSONValue::decode(const nlohmann::json& json, VTRJSONDecodeError* error,
                                                 const QString& path)
{
    return decodeAt(json, error, path, 0);
}

VTRJSONValue::Kind VTRJSONValue::kind() const
{
    // The numbers are positions in the Payload variant, with std::monostate at 0 falling to the
    // default. Reordering or inserting an alternative there requires the same change here, or
    // values would report the wrong kind.
    switch (m_payload.index()) {
    case 1:
        return Kind::String;
    case 2:
        return Kind::Int;
    case 3:
        return Kind::Double;
    case 4:
        return Kind::Bool;
    case 5:
        return Kind::Object;
    case 6:
        return Kind::Array;
    default:
        return Kind::Null;
    }
}

std::optional<QString> VTRJSONValue::stringValue() const
{
    if (const auto* value = std::get_if<QString>(&m_payload)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<bool> VTRJSONValue::boolValue() const
{
    if (const auto* value = std::get_if<bool>(&m_payload)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<qint64> VTRJSONValue::intValue() const
{
    if (const auto* value = std::get_if<qint64>(&m_payload)) {
        return *value;
    }
    if (const auto* value = std::get_if<double>(&m_payload)) {
        // The range test comes first and also rejects NaN and the infinities (every comparison with NaN is
        // false), so the conversion below is always defined.
        if (!(*value >= -twoToThe63 && *value < twoToThe63) || std::trunc(*value) != *value) {
            return std::nullopt;
        }
        return static_cast<qint64>(*value);
    }
    return std::nullopt;
}

std::optional<double> VTRJSONValue::doubleValue() const
{
    if (const auto* value = std::get_if<double>(&m_payload)) {
        return *value;
    }
    if (const auto* value = std::get_if<qint64>(&m_payload)) {
        // Above 2^53 not every integer has a double of its own: 9007199254740993 comes back as
        // 9007199254740992. Callers that need the exact number use intValue().
        return static_cast<double>(*value);
    }
    return std::nullopt;
}

std::optional<VTRJSONValue::Object> VTRJSONValue::objectValue() const
{
    if (const auto* value = std::get_if<std::shared_ptr<const Object>>(&m_payload)) {
        // Returns the caller's own copy of the container; changing it does not reach this value or
        // others that share the object.
        return **value;
    }
    return std::nullopt;
}

std::optional<VTRJSONValue::Array> VTRJSONValue::arrayValue() const
{
    if (const auto* value = std::get_if<std::shared_ptr<const Array>>(&m_payload)) {
        return **value;
    }
    return std::nullopt;
}

bool VTRJSONValue::isNull() const
{
    return std::holds_alternative<std::monostate>(m_payload);
}

QVariant VTRJSONValue::anyValue() const
{
    switch (kind()) {
    case Kind::String:
        return std::get<QString>(m_payload);
    case Kind::Int:
        // Stored as a qint64 for small numbers too, so the QVariant's type does not depend on the
        // size of the number.
        return QVariant::fromValue(std::get<qint64>(m_payload));
    case Kind::Double:
        return QVariant::fromValue(std::get<double>(m_payload));
    case Kind::Bool:
        return QVariant::fromValue(std::get<bool>(m_payload));
    case Kind::Object: {
        QVariantMap map;
        const Object& object = *std::get<std::shared_ptr<const Object>>(m_payload);
        for (auto member = object.cbegin(); member != object.cend(); ++member) {
            map.insert(member.key(), member.value().anyValue());
        }
        return map;
    }
    case Kind::Array: {
        QVariantList list;
        const Array& array = *std::get<std::shared_ptr<const Array>>(m_payload);
        list.reserve(array.size());
        for (const VTRJSONValue& element : array) {
            list.append(element.anyValue());
        }
        return list;
    }
    case Kind::Null:
        break;
    }
    // A default-constructed QVariant would be invalid and look like an absent value to the reader
    // of a map or list.
    return QVariant::fromValue(nullptr);
}

bool operator==(const VTRJSONValue& lhs, const VTRJSONValue& rhs)
{
    // Different alternatives are never equal, so Int 1 differs from Double 1.0. Past this test
    // both sides hold the same type, and each std::get below can read both.
    if (lhs.m_payload.index() != rhs.m_payload.index()) {
        return false;
    }
    switch (lhs.kind()) {
    case VTRJSONValue::Kind::String:
        return canonicallyEqual(std::get<QString>(lhs.m_payload), std::get<QString>(rhs.m_payload));
    case VTRJSONValue::Kind::Int:
        return std::get<qint64>(lhs.m_payload) == std::get<qint64>(rhs.m_payload);
    case VTRJSONValue::Kind::Double:
        // IEEE comparison: 0.0 == -0.0, and NaN equals nothing.
        return std::get<double>(lhs.m_payload) == std::get<double>(rhs.m_payload);
    case VTRJSONValue::Kind::Bool:
        return std::get<bool>(lhs.m_payload) == std::get<bool>(rhs.m_payload);
    // The contents are compared even when both sides share one object. A shortcut on equal
    // pointers would call an object holding NaN equal to itself, against the rule for doubles.
    case VTRJSONValue::Kind::Object: {
        const auto& l = std::get<std::shared_ptr<const VTRJSONValue::Object>>(lhs.m_payload);
        const auto& r = std::get<std::shared_ptr<const VTRJSONValue::Object>>(rhs.m_payload);
        return objectsEqual(*l, *r);
    }
    case VTRJSONValue::Kind::Array: {
        const auto& l = *std::get<std::shared_ptr<const VTRJSONValue::Array>>(lhs.m_payload);
        const auto& r = *std::get<std::shared_ptr<const VTRJSONValue::Array>>(rhs.m_payload);
        if (l.size() != r.size()) {
            return false;
        }
        // Order matters in arrays: [1, 2] and [2, 1] have the same length but differ at index 0.
        for (qsizetype i = 0; i < l.size(); ++i) {
            if (!(l[i] == r[i])) {
                return false;
            }
        }
        return true;
    }
    case VTRJSONValue::Kind::Null:
        return true;
    }
    return false;
}
