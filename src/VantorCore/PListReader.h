#pragma once

#include "VTRHostBundle.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>
#include <variant>

// The kinds of value a property list holds.
enum class PListValueType
{
    Text,
    Integer,
    Real,
    Boolean,
    Date,
    Data,
    Array,
    Dictionary
};

// Why a PListReader could not give a value. The cases, in the order the reader checks them:
// - FileNotFound (text: the file's base name): the bundle has no "<name>.plist" resource;
// - MissingData (url): the file exists but could not be read;
// - MissingKey (text: the key): the Info.plist has no text under the file-name key (text: that key), or the file
//   has no entry under the requested key (text: the requested key);
// - ValueIsEmpty (text: the requested key): the entry is not a non-empty text;
// - InvalidType (text: the key; expected, actual): the entry is not of the requested type;
// - PlistSerializationError: the file parsed, but its top level is not a dictionary.
struct PListReaderError
{
    enum class Kind
    {
        FileNotFound,
        MissingData,
        MissingKey,
        ValueIsEmpty,
        InvalidType,
        PlistSerializationError
    };

    Kind kind = Kind::PlistSerializationError;
    QString text;
    QUrl url;
    PListValueType expected = PListValueType::Text;
    PListValueType actual = PListValueType::Text;

    static PListReaderError fileNotFound(const QString& name);
    static PListReaderError missingData(const QUrl& url);
    static PListReaderError missingKey(const QString& key);
    static PListReaderError valueIsEmpty(const QString& key);
    static PListReaderError invalidType(const QString& key, PListValueType expected, PListValueType actual);
    static PListReaderError plistSerializationError();

    // The generic description a caller prints; the error has no messages of its own.
    QString localizedDescription() const;

    bool operator==(const PListReaderError&) const = default;
};

// The file is not a property list at all: the parser's own failure, passed on as it is.
struct PListParseError
{
    QString localizedDescription() const;

    bool operator==(const PListParseError&) const = default;
};

// The outcome of one PListReadable::value call: the value, or the first failure.
class PListReadResult
{
public:
    PListReadResult(QVariant value) : m_state(std::in_place_index<0>, std::move(value)) {}
    PListReadResult(PListReaderError error) : m_state(std::in_place_index<1>, std::move(error)) {}
    PListReadResult(PListParseError error) : m_state(std::in_place_index<2>, error) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only valid when ok(). Always a non-empty QString.
    const QVariant& value() const { return std::get<0>(m_state); }
    // The reader's own error, when that is why it failed.
    const PListReaderError* readerError() const { return std::get_if<1>(&m_state); }
    // The parser's error, when that is why it failed.
    const PListParseError* parseError() const { return std::get_if<2>(&m_state); }
    // The failure's generic description; empty when ok().
    QString localizedDescription() const;

private:
    std::variant<QVariant, PListReaderError, PListParseError> m_state;
};

// Reads single values out of a property-list file that the host app ships among its resources and names through
// an entry of its Info.plist (the entry under `fileNameKey` holds the file's base name).
class PListReadable
{
public:
    virtual ~PListReadable() = default;

    virtual const VTRHostBundle& bundle() const = 0;
    virtual QString fileNameKey() const = 0;
    // The entry under `key`, which must be of the requested type and a non-empty text; every caller asks for text.
    virtual PListReadResult value(const QString& key, PListValueType type = PListValueType::Text) const = 0;
};

// The one PListReadable. It keeps nothing but its two inputs: every call finds, reads and parses the file again,
// so a file replaced between two calls is read afresh. Use from one thread at a time.
class PListReader final : public PListReadable
{
public:
    PListReader(VTRHostBundle bundle, QString fileNameKey);

    const VTRHostBundle& bundle() const override { return m_bundle; }
    QString fileNameKey() const override { return m_fileNameKey; }
    PListReadResult value(const QString& key, PListValueType type = PListValueType::Text) const override;

private:
    VTRHostBundle m_bundle;
    QString m_fileNameKey;
};
