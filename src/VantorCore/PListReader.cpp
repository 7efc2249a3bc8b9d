/*
 * Looks up one text entry in a bundled property list and reports either the text or the first
 * check that failed. The Info.plist gives the file's name, the bundle gives its location, and the
 * bytes are then read, parsed and searched for the key. Each stage needs the result of the one
 * before, and each has its own error, built by the small factory functions here.
 */
#include "PListReader.h"

#include "AppBundle.h"
#include "CheckedPlist.h"

#include <QFile>

#include <plist/plist.h>

#include <optional>
#include <utility>

namespace {

// Integers and UIDs both count as Integer. Kinds outside the list give no value, which the caller
// treats as a mismatch.
std::optional<PListValueType> typeOf(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_STRING:
        return PListValueType::Text;
    case PLIST_UINT:
    case PLIST_UID:
        return PListValueType::Integer;
    case PLIST_REAL:
        return PListValueType::Real;
    case PLIST_BOOLEAN:
        return PListValueType::Boolean;
    case PLIST_DATE:
        return PListValueType::Date;
    case PLIST_DATA:
        return PListValueType::Data;
    case PLIST_ARRAY:
        return PListValueType::Array;
    case PLIST_DICT:
        return PListValueType::Dictionary;
    default:
        return std::nullopt;
    }
}

} // namespace

PListReaderError PListReaderError::fileNotFound(const QString& name)
{
    return {Kind::FileNotFound, name, {}};
}

PListReaderError PListReaderError::missingData(const QUrl& url)
{
    return {Kind::MissingData, {}, url};
}

PListReaderError PListReaderError::missingKey(const QString& key)
{
    return {Kind::MissingKey, key, {}};
}

PListReaderError PListReaderError::valueIsEmpty(const QString& key)
{
    return {Kind::ValueIsEmpty, key, {}};
}

PListReaderError PListReaderError::invalidType(const QString& key, PListValueType expected, PListValueType actual)
{
    // The values follow the struct's field order. The other factories leave expected and actual at
    // their Text defaults, which still take part in comparisons.
    return {Kind::InvalidType, key, {}, expected, actual};
}

PListReaderError PListReaderError::plistSerializationError()
{
    return {Kind::PlistSerializationError, {}, {}};
}

QString PListReaderError::localizedDescription() const
{
    // The number is the position of the kind in its enum, so FileNotFound prints 0 and reordering
    // the enum changes the text.
    return QStringLiteral("The operation couldn\u2019t be completed. (VantorCore.PListReaderError error %1.)")
        .arg(static_cast<int>(kind));
}

QString PListParseError::localizedDescription() const
{
    return QStringLiteral("The data couldn\u2019t be read because it isn\u2019t in the correct format.");
}

QString PListReadResult::localizedDescription() const
{
    // The result holds one alternative at a time, so at most one of these two pointers is set.
    if (const PListReaderError* error = readerError()) {
        return error->localizedDescription();
    }
    if (const PListParseError* error = parseError()) {
        return error->localizedDescription();
    }
    return {};
}

PListReader::PListReader(VTRHostBundle bundle, QString fileNameKey)
    : m_bundle(std::move(bundle)), m_fileNameKey(std::move(fileNameKey))
{}

PListReadResult PListReader::value(const QString& key, PListValueType type) const
{
    // The checks run in a fixed order and the first failure is the answer.
    const std::optional<QString> fileName = m_bundle.info().infoString(m_fileNameKey);
    // The key reported here is the one that names the file, not the one the caller asked for.
    if (!fileName) {
        return PListReaderError::missingKey(m_fileNameKey);
    }

    const std::optional<QUrl> location = m_bundle.urlForResource(*fileName, QStringLiteral("plist"));
    if (!location) {
        return PListReaderError::fileNotFound(*fileName);
    }

    QFile file(location->toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) {
        return PListReaderError::missingData(*location);
    }
    const QByteArray bytes = CheckedPlist::readFrom(file);
    // Checked before parsing, so that a read that breaks off is reported as missing data and not
    // as a malformed file.
    if (file.error() != QFileDevice::NoError) {
        return PListReaderError::missingData(*location);
    }

    // The file is parsed through the checked reader: a NUL inside a key or a text, or nesting deep enough to
    // exhaust the stack, is a parse failure like any malformed file.
    const CheckedPlist::Tree root = CheckedPlist::parse(bytes);
    if (!root) {
        return PListParseError{};
    }
    if (plist_get_node_type(root.get()) != PLIST_DICT) {
        return PListReaderError::plistSerializationError();
    }

    const QByteArray keyBytes = key.toUtf8();
    // The entry is a pointer into the tree, which root owns: it must not be freed here or used
    // after root is gone.
    plist_t entry = plist_dict_get_item(root.get(), keyBytes.constData());
    if (!entry) {
        return PListReaderError::missingKey(key);
    }

    const std::optional<PListValueType> actual = typeOf(entry);
    // An empty optional is unequal to every type, so an unlisted kind also ends here.
    if (actual != type) {
        // A node kind without a counterpart in PListValueType never matches a request; it reports itself as data.
        return PListReaderError::invalidType(key, type, actual.value_or(PListValueType::Data));
    }

    // A matching type is not enough. Asking for Integer where an integer is stored gets past the
    // type check and ends here as valueIsEmpty, while asking for Integer where a text is stored
    // has already failed as invalidType.
    if (type != PListValueType::Text) {
        return PListReaderError::valueIsEmpty(key);
    }
    const QString text = CheckedPlist::text(entry);
    if (text.isEmpty()) {
        return PListReaderError::valueIsEmpty(key);
    }
    return QVariant(text);
}
