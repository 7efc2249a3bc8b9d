#include "CheckedPlist.h"

#include <QDateTime>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>

#include <cctype>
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

// The end of the markup that starts at `from` (just past its "<"): the index past its ">", minding quoted values.
std::size_t tagEnd(std::string_view xml, std::size_t from, bool& selfClosing)
{
    char quote = 0;
    for (std::size_t i = from; i < xml.size(); ++i) {
        const char c = xml[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = i > from && xml[i - 1] == '/';
            return i + 1;
        }
    }
    return xml.size();
}

// Whether `tag` (the text after "<" or "</") names the element `name`.
bool namesElement(std::string_view tag, std::string_view name)
{
    return tag.starts_with(name) &&
           (tag.size() == name.size() || !std::isalnum(static_cast<unsigned char>(tag[name.size()])));
}

// Whether XML opens more than kMaxNesting arrays and dictionaries inside one another. A linear scan run before
// libplist parses, since its parser recurses once per level; comments, processing instructions, CDATA sections
// and declarations are skipped. Malformed text is left to the parser to refuse.
bool exceedsXmlNesting(std::string_view xml)
{
    int depth = 0;
    std::size_t i = 0;
    const auto skipPast = [&](std::string_view end) {
        const std::size_t at = xml.find(end, i);
        i = at == std::string_view::npos ? xml.size() : at + end.size();
    };
    while ((i = xml.find('<', i)) != std::string_view::npos) {
        ++i;
        const std::string_view rest = xml.substr(i);
        if (rest.starts_with("!--")) {
            skipPast("-->");
        } else if (rest.starts_with("![CDATA[")) {
            skipPast("]]>");
        } else if (rest.starts_with('?')) {
            skipPast("?>");
        } else if (rest.starts_with('!')) {
            skipPast(">");
        } else {
            const bool closing = rest.starts_with('/');
            const std::string_view name = rest.substr(closing ? 1 : 0);
            const bool container = namesElement(name, "array") || namesElement(name, "dict");
            bool selfClosing = false;
            i = tagEnd(xml, i, selfClosing);
            if (!container || selfClosing) {
                continue;
            }
            if (closing) {
                depth = depth > 0 ? depth - 1 : 0;
            } else if (++depth > kMaxNesting) {
                return true;
            }
        }
    }
    return false;
}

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

// Whether a parsed tree is one the reader takes: no array or dictionary deeper than kMaxNesting (a binary file is
// not scanned before parsing) and no NUL byte inside a key or text, which libplist's text getters assert on. Walks
// with its own stack, so a deep tree cannot exhaust the call stack. Null when the tree is readable.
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
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        return refuse(Refusal::NotAPropertyList, refusal);
    }
    // XML holds no NUL byte at all; libplist would cut a key or text short at one, or assert on it later.
    const std::string_view content(bytes.data(), static_cast<std::size_t>(bytes.size()));
    if (!content.starts_with("bplist00")) {
        if (content.find('\0') != std::string_view::npos) {
            return refuse(Refusal::NulCharacter, refusal);
        }
        if (exceedsXmlNesting(content)) {
            return refuse(Refusal::TooDeep, refusal);
        }
    }
    plist_t parsed = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
    Tree root(parsed);
    if (!root) {
        return refuse(Refusal::NotAPropertyList, refusal);
    }
    if (const std::optional<Refusal> why = checkTree(root.get())) {
        return refuse(*why, refusal);
    }
    return root;
}

QString describe(Refusal refusal)
{
    switch (refusal) {
    case Refusal::NotAPropertyList:
        break;
    case Refusal::TooDeep:
        return QStringLiteral("its arrays and dictionaries are nested more than %1 deep").arg(kMaxNesting);
    case Refusal::NulCharacter:
        return QStringLiteral("it holds a NUL character inside a key or a text");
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
