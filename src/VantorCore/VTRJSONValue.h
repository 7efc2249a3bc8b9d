#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <variant>

// Why a JSON value could not be read as a VTRJSONValue: the path of the offending value ("ag_config.a[2]";
// empty for the value itself) and a description.
struct VTRJSONDecodeError
{
    QString path;
    QString description;

    bool operator==(const VTRJSONDecodeError&) const = default;
};

// One untyped JSON value of any shape, for free-form configuration whose keys and values Vantor does not know in
// advance. Immutable; copies share their nested objects and arrays, so values may be passed between threads.
//
// Integers and floating-point numbers are different cases: an int never equals a double, even of the same
// number. Doubles follow IEEE comparison (0.0 equals -0.0, NaN equals nothing, itself included); texts compare
// as canonically equivalent Unicode.
class VTRJSONValue
{
public:
    enum class Kind
    {
        String,
        Int,
        Double,
        Bool,
        Object,
        Array,
        Null
    };

    using Object = QMap<QString, VTRJSONValue>;
    using Array = QList<VTRJSONValue>;

    // The null value.
    VTRJSONValue();

    static VTRJSONValue null() { return {}; }
    static VTRJSONValue fromString(QString value);
    static VTRJSONValue fromInt(qint64 value);
    static VTRJSONValue fromDouble(double value);
    static VTRJSONValue fromBool(bool value);
    static VTRJSONValue fromObject(Object value);
    static VTRJSONValue fromArray(Array value);

    // Reads one JSON value, trying in this order: null, a truth value, a signed 64-bit integer, a double (so a
    // number with a fraction, and an integer beyond the signed 64-bit range, is a double), a text, an object
    // and an array, each nested value read the same way. A value that is none of these (a binary or discarded
    // nlohmann value) fails the whole read with the description "Value is not a supported JSON type" at its
    // path below `path`. An object or array inside more than 255 others fails the same way, at its path, before
    // anything inside it is read. Never throws.
    static std::optional<VTRJSONValue> decode(const nlohmann::json& json, VTRJSONDecodeError* error = nullptr,
                                              const QString& path = {});

    Kind kind() const;

    // Typed queries: the payload of the matching case, nullopt for every other case. No conversions between
    // texts, truth values and numbers.
    std::optional<QString> stringValue() const;
    std::optional<bool> boolValue() const;
    // An int; or a double that is a whole number in [-2^63, 2^63).
    std::optional<qint64> intValue() const;
    // A double; or an int converted to the nearest double.
    std::optional<double> doubleValue() const;
    std::optional<Object> objectValue() const;
    std::optional<Array> arrayValue() const;
    bool isNull() const;

    // The value as plain Qt values: QString, qint64, double, bool, QVariantMap and QVariantList (converted the
    // same way all the way down), and for null a QVariant holding std::nullptr_t: a valid placeholder, never an
    // invalid (absent) QVariant, so a map keeps a key whose value is null.
    QVariant anyValue() const;

    friend bool operator==(const VTRJSONValue& lhs, const VTRJSONValue& rhs);

private:
    using Payload = std::variant<std::monostate, QString, qint64, double, bool, std::shared_ptr<const Object>,
                                 std::shared_ptr<const Array>>;

    explicit VTRJSONValue(Payload payload);

    Payload m_payload;
};
