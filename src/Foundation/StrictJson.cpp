/*
 * Turns a reply body into checked values: parse() yields the document and a StrictReader walks one
 * object of it. Scalar and container reads both go through lookup(), which settles missing keys,
 * nulls and earlier failures, so the type checks behind it only see a present, non-null value. A
 * failed check ends in fail(), which keeps the first error in m_error, and that same field
 * switches the later reads off. nested() extends the key path as an error travels outwards through
 * the enclosing records.
 */
#include "StrictJson.h"

#include "JsonDepth.h"

#include <cmath>
#include <limits>
#include <string>

QString DecodeError::toString() const
{
    return key.isEmpty() ? message : key + QLatin1String(": ") + message;
}

namespace StrictJson {

namespace {

QString keyText(std::string_view key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

QString typeName(const nlohmann::json& value)
{
    return QString::fromLatin1(value.type_name());
}

// nlohmann names integers and floating values alike "number", so 5 and 5.5 in a string field both
// give "Expected string value but found number instead."
QString mismatch(const char* expected, const nlohmann::json& found)
{
    return QStringLiteral("Expected %1 value but found %2 instead.").arg(QLatin1String(expected), typeName(found));
}

std::optional<QString> readString(const nlohmann::json& value)
{
    if (!value.is_string()) {
        return std::nullopt;
    }
    // Borrowed by reference to spare a copy; passing the length keeps text that follows an
    // embedded NUL.
    const std::string& text = value.get_ref<const std::string&>();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Integers are 64-bit signed. The parser stores non-negative integers as unsigned and anything with a
// fraction or exponent as floating, so each form is checked against the signed range.
Decoded<qint64> readInteger(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
        return qint64(value.get<nlohmann::json::number_integer_t>());
    case nlohmann::json::value_t::number_unsigned: {
        const auto number = value.get<nlohmann::json::number_unsigned_t>();
        // 9223372036854775807 passes; one more would turn negative in the cast below.
        if (number > quint64(std::numeric_limits<qint64>::max())) {
            return DecodeError{{},
                               QStringLiteral("Parsed JSON number <%1> does not fit in a 64-bit integer.").arg(number)};
        }
        return qint64(number);
    }
    case nlohmann::json::value_t::number_float: {
        const double number = value.get<nlohmann::json::number_float_t>();
        constexpr double kTwoTo63 = 9223372036854775808.0;
        // Must precede the cast, which is undefined for values outside the range. The largest
        // qint64 has no exact double and would round up to 2^63, hence >= at the top, while -2^63
        // is exact and fits, hence < at the bottom. 1e3 reads as 1000; 170.5 fails the trunc test.
        if (!std::isfinite(number) || std::trunc(number) != number || number < -kTwoTo63 || number >= kTwoTo63) {
            return DecodeError{
                {},
                QStringLiteral("Parsed JSON number <%1> does not fit in a 64-bit integer.").arg(number, 0, 'g', 17)};
        }
        return static_cast<qint64>(number);
    }
    default:
        return DecodeError{{}, mismatch("integer", value)};
    }
}

// Has no range check: an integer beyond 2^53 becomes the nearest double, so 9007199254740993 reads
// as 9007199254740992.
std::optional<double> readNumber(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
        return double(value.get<nlohmann::json::number_integer_t>());
    case nlohmann::json::value_t::number_unsigned:
        return double(value.get<nlohmann::json::number_unsigned_t>());
    case nlohmann::json::value_t::number_float:
        return value.get<nlohmann::json::number_float_t>();
    default:
        return std::nullopt;
    }
}

} // namespace

DecodeError nested(const DecodeError& inner, const QString& outerKey)
{
    // The nested value itself was wrong, for example a list element that is no object: the outer
    // key, such as "weights[2]", is the whole path.
    if (inner.key.isEmpty()) {
        return DecodeError{outerKey, inner.message};
    }
    // An index attaches without a dot: "[2].date" under "weights" gives "weights[2].date", while
    // "height" under "user_info" takes the dot below.
    if (inner.key.startsWith(u'[')) {
        return DecodeError{outerKey + inner.key, inner.message};
    }
    return DecodeError{outerKey + u'.' + inner.key, inner.message};
}

Decoded<nlohmann::json> parse(const QByteArray& body)
{
    std::optional<nlohmann::json> document = parseJsonWithinDepth(body);
    if (!document) {
        return DecodeError{{}, QStringLiteral("The given data was not valid JSON.")};
    }
    return std::move(*document);
}

StrictReader::StrictReader(const nlohmann::json& json) : m_json(json)
{
    if (!m_json.is_object()) {
        m_error = DecodeError{{}, mismatch("object", m_json)};
    }
}

// Sets value only together with Presence::Value; otherwise it is null. The pointer refers into the
// caller's document and lasts no longer than that. The earlier-failure test comes first, which
// also keeps find() away from a document the constructor found not to be an object.
StrictReader::Presence StrictReader::lookup(std::string_view key, bool isRequired, const char* expected,
                                            const nlohmann::json*& value)
{
    value = nullptr;
    if (m_error) {
        return Presence::Failed;
    }
    // Looked up by the view itself: no key text is built for a lookup.
    const auto it = m_json.find(key);
    if (it == m_json.end()) {
        if (isRequired) {
            fail(key, QStringLiteral("No value associated with key \"%1\".").arg(keyText(key)));
            return Presence::Failed;
        }
        return Presence::Absent;
    }
    // Tested before any type check, so null in an optional field counts as absent, not as a value
    // of the wrong type.
    if (it->is_null()) {
        if (isRequired) {
            fail(key, QStringLiteral("Expected %1 value but found null instead.").arg(QLatin1String(expected)));
            return Presence::Failed;
        }
        return Presence::Absent;
    }
    value = &*it;
    return Presence::Value;
}

namespace {

// The JSON type a scalar field of type T must have, as the error messages name it.
template <typename T> constexpr const char* expectedType();
template <> constexpr const char* expectedType<QString>()
{
    return "string";
}
template <> constexpr const char* expectedType<qint64>()
{
    return "integer";
}
template <> constexpr const char* expectedType<double>()
{
    return "number";
}
template <> constexpr const char* expectedType<bool>()
{
    return "boolean";
}

// Reads a scalar into out; false, with the reason in why, when the value is of another type or out of range.
bool readScalar(const nlohmann::json& value, QString& out, QString& why)
{
    if (std::optional<QString> text = readString(value)) {
        out = std::move(*text);
        return true;
    }
    why = mismatch("string", value);
    return false;
}

bool readScalar(const nlohmann::json& value, qint64& out, QString& why)
{
    const Decoded<qint64> number = readInteger(value);
    if (number) {
        out = number.value();
        return true;
    }
    // Taken from readInteger() because two causes are possible: a value that is no number, or a
    // number that is fractional or too large.
    why = number.error().message;
    return false;
}

bool readScalar(const nlohmann::json& value, double& out, QString& why)
{
    if (const std::optional<double> number = readNumber(value)) {
        out = *number;
        return true;
    }
    why = mismatch("number", value);
    return false;
}

bool readScalar(const nlohmann::json& value, bool& out, QString& why)
{
    // Nothing is converted: 0, 1 and the text "true" are all refused.
    if (value.is_boolean()) {
        out = value.get<bool>();
        return true;
    }
    why = mismatch("boolean", value);
    return false;
}

} // namespace

// On failure out keeps what it held before, so a default set by the decoder survives; finish()
// then returns the error instead of the record.
template <typename T> void StrictReader::requiredScalar(std::string_view key, T& out)
{
    const nlohmann::json* value = nullptr;
    if (lookup(key, true, expectedType<T>(), value) != Presence::Value) {
        return;
    }
    QString why;
    if (!readScalar(*value, out, why)) {
        fail(key, why);
    }
}

template <typename T> void StrictReader::optionalScalar(std::string_view key, std::optional<T>& out)
{
    // Cleared before the lookup, so an absent field or a failed read cannot leave an older value
    // behind.
    out.reset();
    const nlohmann::json* value = nullptr;
    if (lookup(key, false, expectedType<T>(), value) != Presence::Value) {
        return;
    }
    T read{};
    QString why;
    if (readScalar(*value, read, why)) {
        out = std::move(read);
    } else {
        fail(key, why);
    }
}

// These plain overloads win over the header's Record templates for the same argument types, so
// scalars never reach Record::fromJson. They also instantiate the private templates, whose bodies
// exist only here.
void StrictReader::required(std::string_view key, QString& out)
{
    requiredScalar(key, out);
}
void StrictReader::required(std::string_view key, qint64& out)
{
    requiredScalar(key, out);
}
void StrictReader::required(std::string_view key, double& out)
{
    requiredScalar(key, out);
}
void StrictReader::required(std::string_view key, bool& out)
{
    requiredScalar(key, out);
}
void StrictReader::optional(std::string_view key, std::optional<QString>& out)
{
    optionalScalar(key, out);
}
void StrictReader::optional(std::string_view key, std::optional<qint64>& out)
{
    optionalScalar(key, out);
}
void StrictReader::optional(std::string_view key, std::optional<double>& out)
{
    optionalScalar(key, out);
}
void StrictReader::optional(std::string_view key, std::optional<bool>& out)
{
    optionalScalar(key, out);
}

// A null result can mean absent or failed; failed() tells them apart. An empty object or array is
// a value and gives a non-null pointer.
const nlohmann::json* StrictReader::container(std::string_view key, bool isRequired, bool wantObject)
{
    const char* expected = wantObject ? "object" : "array";
    const nlohmann::json* value = nullptr;
    if (lookup(key, isRequired, expected, value) != Presence::Value) {
        return nullptr;
    }
    if (wantObject ? !value->is_object() : !value->is_array()) {
        fail(key, mismatch(expected, *value));
        return nullptr;
    }
    return value;
}

const nlohmann::json* StrictReader::requiredObject(std::string_view key)
{
    return container(key, true, true);
}

const nlohmann::json* StrictReader::optionalObject(std::string_view key)
{
    return container(key, false, true);
}

const nlohmann::json* StrictReader::requiredArray(std::string_view key)
{
    return container(key, true, false);
}

const nlohmann::json* StrictReader::optionalArray(std::string_view key)
{
    return container(key, false, false);
}

void StrictReader::fail(std::string_view key, const QString& message)
{
    fail(DecodeError{keyText(key), message});
}

// Later errors are dropped, so the one reported is the first in the order the decoder asked for
// its fields.
void StrictReader::fail(DecodeError error)
{
    if (!m_error) {
        m_error = std::move(error);
    }
}

} // namespace StrictJson
