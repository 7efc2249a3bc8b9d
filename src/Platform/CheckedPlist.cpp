#include "CheckedPlist.h"

#include "PlistPrecheck.h"

#include <QDateTime>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace CheckedPlist {

namespace {

// Seconds between the Unix epoch and 2001-01-01T00:00:00Z, the epoch of property-list dates.
constexpr qint64 kPlistEpochOffsetSeconds = 978307200;

// Whether a key node's text holds no NUL byte. libplist gives a key's text only through calls that assert on one,
// so the key is measured through its XML form, which keeps every byte of it.
bool keyIsWholeText(plist_t key)
{
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(key, &xml, &length);
    if (!xml) {
        return false;
    }
    const bool whole = std::string_view(xml, length).find('\0') == std::string_view::npos;
    plist_to_xml_free(xml);
    return whole;
}

bool stringIsWholeText(plist_t node)
{
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text && std::string_view(text, length).find('\0') == std::string_view::npos;
}

// Whether a parsed tree is one the reader takes: no NUL byte inside a key or text, which libplist's text getters
// assert on, and, as the prechecks already ensured, no array or dictionary deeper than kMaxNesting. Walks with its own
// stack, so a deep tree cannot exhaust the call stack. Null when the tree is readable.
std::optional<Refusal> checkTree(plist_t root)
{
    std::vector<std::pair<plist_t, int>> pending{{root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            if (!stringIsWholeText(node)) {
                return Refusal::NulCharacter;
            }
            break;
        case PLIST_ARRAY: {
            if (depth > kMaxNesting) {
                return Refusal::TooDeep;
            }
            plist_array_iter iter = nullptr;
            plist_array_new_iter(node, &iter);
            plist_t item = nullptr;
            for (plist_array_next_item(node, iter, &item); item; plist_array_next_item(node, iter, &item)) {
                pending.emplace_back(item, depth + 1);
            }
            std::free(iter);
            break;
        }
        case PLIST_DICT: {
            if (depth > kMaxNesting) {
                return Refusal::TooDeep;
            }
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            plist_t item = nullptr;
            bool keysWhole = true;
            for (plist_dict_next_item(node, iter, nullptr, &item); item && keysWhole;
                 plist_dict_next_item(node, iter, nullptr, &item)) {
                keysWhole = keyIsWholeText(plist_dict_item_get_key(item));
                pending.emplace_back(item, depth + 1);
            }
            std::free(iter);
            if (!keysWhole) {
                return Refusal::NulCharacter;
            }
            break;
        }
        default:
            break;
        }
    }
    return std::nullopt;
}

// Only called on a tree checkTree() took, so the key holds no NUL byte.
QString keyText(plist_t key)
{
    char* text = nullptr;
    plist_get_key_val(key, &text);
    QString result = text ? QString::fromUtf8(text) : QString();
    std::free(text);
    return result;
}

Tree refuse(Refusal why, Refusal* refusal)
{
    if (refusal) {
        *refusal = why;
    }
    return nullptr;
}

} // namespace

Tree parse(QByteArrayView bytes, Refusal* refusal)
{
    if (bytes.isEmpty()) {
        return refuse(Refusal::NotAPropertyList, refusal);
    }
    if (bytes.size() > kMaxFileSize) {
        return refuse(Refusal::TooLarge, refusal);
    }
    const std::string_view content(bytes.data(), static_cast<std::size_t>(bytes.size()));
    // libplist reads a file that starts with this header as binary and anything else as XML.
    std::optional<QByteArray> canonical;
    if (content.starts_with("bplist00")) {
        std::vector<std::size_t> emptyUtf16Texts;
        if (const std::optional<Refusal> why = Precheck::checkBinary(content, &emptyUtf16Texts)) {
            return refuse(*why, refusal);
        }
        if (!emptyUtf16Texts.empty()) {
            // An ASCII text of no characters is the same empty text, and libplist reads it. The marker keeps its
            // one byte, so every offset stays where it was; a count that followed it is left unread.
            canonical = bytes.toByteArray();
            for (const std::size_t at : emptyUtf16Texts) {
                (*canonical)[static_cast<qsizetype>(at)] = '\x50';
            }
        }
    } else {
        Refusal why = Refusal::Malformed;
        canonical = Precheck::canonicalXml(bytes, &why);
        if (!canonical) {
            return refuse(why, refusal);
        }
    }
    const QByteArrayView parsed = canonical ? QByteArrayView(*canonical) : bytes;
    if (parsed.size() > std::numeric_limits<uint32_t>::max()) {
        return refuse(Refusal::Malformed, refusal);
    }
    plist_t node = nullptr;
    plist_from_memory(parsed.data(), static_cast<uint32_t>(parsed.size()), &node);
    Tree root(node);
    if (!root) {
        return refuse(Refusal::Malformed, refusal);
    }
    if (const std::optional<Refusal> why = checkTree(root.get())) {
        return refuse(*why, refusal);
    }
    return root;
}

QByteArray readFrom(QIODevice& file)
{
    return file.read(kMaxFileSize + 1);
}

QString describe(Refusal refusal)
{
    switch (refusal) {
    case Refusal::NotAPropertyList:
        return QStringLiteral("it is not a property list");
    case Refusal::Malformed:
        break;
    case Refusal::TooDeep:
        return QStringLiteral("its arrays and dictionaries are nested more than %1 deep").arg(kMaxNesting);
    case Refusal::ExpandsTooFar:
        return QStringLiteral("it refers to its objects so often that it would expand far beyond its size");
    case Refusal::NulCharacter:
        return QStringLiteral("it holds a NUL character inside a key or a text");
    case Refusal::TooLarge:
        return QStringLiteral("it is larger than %1 KiB").arg(kMaxFileSize / 1024);
    case Refusal::DeclaresEntities:
        return QStringLiteral("it declares entities, which property lists never use");
    }
    return QStringLiteral("it is not a valid property list");
}

QString text(plist_t node)
{
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? QString::fromUtf8(text, static_cast<qsizetype>(length)) : QString();
}

QVariant toVariant(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        // libplist keeps every integer in 64 bits; a negative <integer> comes back as its two's complement,
        // and property lists define integers as signed, so read the bits as qint64.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING:
        return QVariant(text(node));
    case PLIST_KEY:
        return QVariant(keyText(node));
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return QVariant(QByteArray(bytes, static_cast<qsizetype>(length)));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        const qint64 msecs = (kPlistEpochOffsetSeconds + seconds) * 1000 + microseconds / 1000;
        return QVariant(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        list.reserve(static_cast<qsizetype>(plist_array_get_size(node)));
        plist_array_iter iter = nullptr;
        plist_array_new_iter(node, &iter);
        plist_t item = nullptr;
        for (plist_array_next_item(node, iter, &item); item; plist_array_next_item(node, iter, &item)) {
            list.append(toVariant(item));
        }
        std::free(iter);
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        plist_t item = nullptr;
        for (plist_dict_next_item(node, iter, nullptr, &item); item; plist_dict_next_item(node, iter, nullptr, &item)) {
            map.insert(keyText(plist_dict_item_get_key(item)), toVariant(item));
        }
        std::free(iter);
        return QVariant(map);
    }
    default:
        break;
    }
    return {};
}

} // namespace CheckedPlist
