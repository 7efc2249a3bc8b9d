#include "PListReader.h"

#include "AppBundle.h"
#include "JsonDepth.h"

#include <QFile>

#include <plist/plist.h>

#include <cctype>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct PlistDeleter
{
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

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

// Arrays and dictionaries nest no deeper than JSON documents may: libplist reads, writes and frees them recursively.
constexpr int kMaxNesting = kMaxJsonDepth;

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
// with its own stack, so a deep tree cannot exhaust the call stack.
bool isReadableTree(plist_t root)
{
    std::vector<std::pair<plist_t, int>> pending{{root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            if (!stringIsWholeText(node)) {
                return false;
            }
            break;
        case PLIST_ARRAY: {
            if (depth > kMaxNesting) {
                return false;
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
                return false;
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
                return false;
            }
            break;
        }
        default:
            break;
        }
    }
    return true;
}

// Only called on a tree isReadableTree took, so the text holds no NUL byte.
QString stringOf(plist_t node)
{
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? QString::fromUtf8(text, static_cast<qsizetype>(length)) : QString();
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
    return {Kind::InvalidType, key, {}, expected, actual};
}

PListReaderError PListReaderError::plistSerializationError()
{
    return {Kind::PlistSerializationError, {}, {}};
}

QString PListReaderError::localizedDescription() const
{
    return QStringLiteral("The operation couldn\u2019t be completed. (VantorCore.PListReaderError error %1.)")
        .arg(static_cast<int>(kind));
}

QString PListParseError::localizedDescription() const
{
    return QStringLiteral("The data couldn\u2019t be read because it isn\u2019t in the correct format.");
}

QString PListReadResult::localizedDescription() const
{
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
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return PListReaderError::missingData(*location);
    }

    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        return PListParseError{};
    }
    // XML holds no NUL byte at all; libplist would cut a key or text short at one, or assert on it later.
    const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!content.starts_with("bplist00") &&
        (content.find('\0') != std::string_view::npos || exceedsXmlNesting(content))) {
        return PListParseError{};
    }
    plist_t parsed = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &parsed);
    const PlistPointer root(parsed);
    if (!root || !isReadableTree(root.get())) {
        return PListParseError{};
    }

    if (plist_get_node_type(root.get()) != PLIST_DICT) {
        return PListReaderError::plistSerializationError();
    }

    const QByteArray keyBytes = key.toUtf8();
    plist_t entry = plist_dict_get_item(root.get(), keyBytes.constData());
    if (!entry) {
        return PListReaderError::missingKey(key);
    }

    const std::optional<PListValueType> actual = typeOf(entry);
    if (actual != type) {
        // A node kind without a counterpart in PListValueType never matches a request; it reports itself as data.
        return PListReaderError::invalidType(key, type, actual.value_or(PListValueType::Data));
    }

    if (type != PListValueType::Text) {
        return PListReaderError::valueIsEmpty(key);
    }
    const QString text = stringOf(entry);
    if (text.isEmpty()) {
        return PListReaderError::valueIsEmpty(key);
    }
    return QVariant(text);
}
