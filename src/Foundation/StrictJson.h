#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <utility>
#include <variant>

// Why a backend record could not be decoded: the path of the offending key ("user_info.height",
// "user_info_weight[2].date_recorded"; empty for the document itself) and a description.
struct DecodeError
{
    QString key;
    QString message;

    // "key: message", or the message alone for the document itself; for console lines.
    QString toString() const;
    bool operator==(const DecodeError&) const = default;
};

// The result of a strict decode: either the whole value or the first error, never a partial value.
template <typename T> class Decoded
{
public:
    Decoded(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Decoded(DecodeError error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    const T& value() const& { return std::get<0>(m_state); }
    T& value() & { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }

    // Only valid when !ok().
    const DecodeError& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, DecodeError> m_state;
};

namespace StrictJson {

// Prefixes the key path of an error from a nested value with the key (or "[index]") it was found under.
DecodeError nested(const DecodeError& inner, const QString& outerKey);

// Parses a reply body as JSON. Invalid JSON (including an empty body, and one nested more than 256 arrays or objects
// deep) is an error; no exception escapes.
Decoded<nlohmann::json> parse(const QByteArray& body);

// Parses a body and decodes it with Record::fromJson.
template <typename Record> Decoded<Record> decodeBody(const QByteArray& body)
{
    Decoded<nlohmann::json> document = parse(body);
    if (!document) {
        return document.error();
    }
    return Record::fromJson(document.value());
}

// Reads the fields of one JSON object strictly, in the order the decoder asks for them.
//
// A required field fails when its key is missing or its value is null; an optional field is left
// absent in those cases. A value of the wrong JSON type always fails, optional or not. Integers are
// 64-bit signed: a floating value is accepted only when it is integral and in range (170.0 but not
// 170.5). Numbers accept integers and floating values. The first failure is kept and every later read
// does nothing, so a decoder reads all its fields and asks once at the end with finish().
class StrictReader
{
public:
    // `json` must outlive the reader. A document that is not an object makes the reader fail at once.
    explicit StrictReader(const nlohmann::json& json);

    void required(std::string_view key, QString& out);
    void required(std::string_view key, qint64& out);
    void required(std::string_view key, double& out);
    void required(std::string_view key, bool& out);

    void optional(std::string_view key, std::optional<QString>& out);
    void optional(std::string_view key, std::optional<qint64>& out);
    void optional(std::string_view key, std::optional<double>& out);
    void optional(std::string_view key, std::optional<bool>& out);

    // Nested objects and arrays as raw JSON, for decoders that need more than the typed reads below.
    // Return nullptr when absent or after a failure.
    const nlohmann::json* requiredObject(std::string_view key);
    const nlohmann::json* optionalObject(std::string_view key);
    const nlohmann::json* requiredArray(std::string_view key);
    const nlohmann::json* optionalArray(std::string_view key);

    // A nested record decoded with Record::fromJson; its errors are reported under this key.
    template <typename Record> void required(std::string_view key, Record& out);
    template <typename Record> void optional(std::string_view key, std::optional<Record>& out);

    // An array of records, each decoded with Record::fromJson; one bad element fails the whole field.
    template <typename Record> void required(std::string_view key, QList<Record>& out);
    template <typename Record> void optional(std::string_view key, std::optional<QList<Record>>& out);

    // Records a failure found by the decoder itself (for example a date in the wrong format).
    void fail(std::string_view key, const QString& message);
    void fail(DecodeError error);

    bool failed() const { return m_error.has_value(); }
    const std::optional<DecodeError>& error() const { return m_error; }

    // The decoded value, or the first error.
    template <typename T> Decoded<T> finish(T value) const
    {
        if (m_error) {
            return *m_error;
        }
        return Decoded<T>(std::move(value));
    }

private:
    enum class Presence
    {
        Value,
        Absent,
        Failed
    };
    // Finds the key; Absent when missing or null (a failure when required), Failed after a failure.
    Presence lookup(std::string_view key, bool isRequired, const char* expected, const nlohmann::json*& value);
    template <typename T> void requiredScalar(std::string_view key, T& out);
    template <typename T> void optionalScalar(std::string_view key, std::optional<T>& out);
    const nlohmann::json* container(std::string_view key, bool isRequired, bool wantObject);
    template <typename Record> bool decodeList(std::string_view key, const nlohmann::json& array, QList<Record>& out);

    const nlohmann::json& m_json;
    std::optional<DecodeError> m_error;
};

template <typename Record> void StrictReader::required(std::string_view key, Record& out)
{
    if (const nlohmann::json* value = requiredObject(key)) {
        Decoded<Record> decoded = Record::fromJson(*value);
        if (decoded) {
            out = std::move(decoded).value();
        } else {
            fail(nested(decoded.error(), QString::fromUtf8(key.data(), qsizetype(key.size()))));
        }
    }
}

template <typename Record> void StrictReader::optional(std::string_view key, std::optional<Record>& out)
{
    out.reset();
    if (const nlohmann::json* value = optionalObject(key)) {
        Decoded<Record> decoded = Record::fromJson(*value);
        if (decoded) {
            out = std::move(decoded).value();
        } else {
            fail(nested(decoded.error(), QString::fromUtf8(key.data(), qsizetype(key.size()))));
        }
    }
}

template <typename Record> void StrictReader::required(std::string_view key, QList<Record>& out)
{
    if (const nlohmann::json* array = requiredArray(key)) {
        QList<Record> list;
        if (decodeList(key, *array, list)) {
            out = std::move(list);
        }
    }
}

template <typename Record> void StrictReader::optional(std::string_view key, std::optional<QList<Record>>& out)
{
    out.reset();
    if (const nlohmann::json* array = optionalArray(key)) {
        QList<Record> list;
        if (decodeList(key, *array, list)) {
            out = std::move(list);
        }
    }
}

template <typename Record>
bool StrictReader::decodeList(std::string_view key, const nlohmann::json& array, QList<Record>& out)
{
    const QString keyText = QString::fromUtf8(key.data(), qsizetype(key.size()));
    out.reserve(qsizetype(array.size()));
    qsizetype index = 0;
    for (const nlohmann::json& element : array) {
        Decoded<Record> decoded = Record::fromJson(element);
        if (!decoded) {
            fail(nested(decoded.error(), keyText + u'[' + QString::number(index) + u']'));
            return false;
        }
        out.append(std::move(decoded).value());
        ++index;
    }
    return true;
}

} // namespace StrictJson
