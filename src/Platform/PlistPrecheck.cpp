#include "PlistPrecheck.h"

#include <QBuffer>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdint>
#include <vector>

namespace CheckedPlist::Precheck {

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::size_t kTrailerSize = 32;

// How far the tree libplist builds from a binary file may expand, measured against the file's size.
//
// Nodes: every reference in the file takes at least one byte, and writers share only equal leaves (texts, numbers,
// dates) between references, never arrays or dictionaries, so a file they write reaches at most one node per byte.
// Only a file that shares a container expands further, and sharing containers inside one another doubles the tree
// per level: a few hundred bytes would otherwise become billions of nodes.
//
// Texts and data: libplist copies a shared leaf's bytes once per reference. Sharing equal texts is how writers keep
// files small, so those copies may add up to 16 times the file's size, plus 1 MiB so that a small file never runs
// into the bound; a large text referenced over and over is refused.
constexpr std::uint64_t kMaxPayloadFactor = 16;
constexpr std::uint64_t kPayloadAllowance = 1 << 20;

// The unsigned big-endian number of `width` bytes (1 to 8) at `at`; the caller has checked that they lie in the file.
std::uint64_t readNumber(std::string_view file, std::size_t at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = (value << 8) | static_cast<unsigned char>(file[at + i]);
    }
    return value;
}

// One object of the table, as far as the walk needs it: where its references start and how many it holds (two per
// entry for a dictionary), whether it is an array, set or dictionary, the bytes of text or data it carries, and
// whether it is a text with a NUL character, which libplist would cut the text short at or assert on, and where it
// starts when it is a UTF-16 text of no units, which libplist fails to read.
struct Object
{
    bool container = false;
    std::size_t refsAt = 0;
    std::uint64_t refCount = 0;
    std::uint64_t payload = 0;
    bool nul = false;
    std::optional<std::size_t> emptyUtf16At = std::nullopt;
};

// Whether `units` UTF-16 code units from `at` hold U+0000.
bool holdsNulUnit(std::string_view file, std::size_t at, std::uint64_t units)
{
    for (std::uint64_t i = 0; i < units; ++i) {
        if (file[at + 2 * i] == '\0' && file[at + 2 * i + 1] == '\0') {
            return true;
        }
    }
    return false;
}

class ObjectTable
{
public:
    // Null when the trailer does not describe an offset table inside the file.
    static std::optional<ObjectTable> read(std::string_view file)
    {
        if (file.size() < kBinaryMagic.size() + kTrailerSize) {
            return std::nullopt;
        }
        ObjectTable table(file);
        const std::size_t trailer = file.size() - kTrailerSize;
        table.m_offsetSize = static_cast<unsigned char>(file[trailer + 6]);
        table.m_refSize = static_cast<unsigned char>(file[trailer + 7]);
        table.m_count = readNumber(file, trailer + 8, 8);
        table.m_top = readNumber(file, trailer + 16, 8);
        const std::uint64_t tableOffset = readNumber(file, trailer + 24, 8);
        const auto validSize = [](std::size_t size) { return size >= 1 && size <= 8; };
        // Objects lie between the header and the offset table, which ends before the trailer.
        if (!validSize(table.m_offsetSize) || !validSize(table.m_refSize) || table.m_count == 0 ||
            table.m_top >= table.m_count || tableOffset < kBinaryMagic.size() || tableOffset > trailer ||
            table.m_count > (trailer - tableOffset) / table.m_offsetSize) {
            return std::nullopt;
        }
        table.m_tableOffset = static_cast<std::size_t>(tableOffset);
        return table;
    }

    std::uint64_t top() const { return m_top; }

    // Null when a reference names no object of the table.
    std::optional<std::uint64_t> reference(std::size_t at) const
    {
        const std::uint64_t index = readNumber(m_file, at, m_refSize);
        return index < m_count ? std::optional(index) : std::nullopt;
    }
    std::size_t refSize() const { return m_refSize; }

    // The object at `index`, or null when its offset, marker, count or contents do not fit before the offset table.
    // Takes the markers libplist reads and nothing else.
    std::optional<Object> object(std::uint64_t index) const
    {
        const std::size_t offset = readNumber(m_file, m_tableOffset + index * m_offsetSize, m_offsetSize);
        if (offset < kBinaryMagic.size() || offset >= m_tableOffset) {
            return std::nullopt;
        }
        const auto marker = static_cast<unsigned char>(m_file[offset]);
        const unsigned low = marker & 0x0f;
        std::size_t at = offset + 1;
        // Whether `count` items of `unit` bytes fit between `at` and the offset table.
        const auto fits = [&](std::uint64_t count, std::uint64_t unit) { return count <= (m_tableOffset - at) / unit; };
        const auto fixed = [&](std::uint64_t bytes) { return fits(bytes, 1) ? std::optional(Object{}) : std::nullopt; };

        switch (marker >> 4) {
        case 0x0: // false, true
            return low == 0x8 || low == 0x9 ? std::optional(Object{}) : std::nullopt;
        case 0x1: // integer of 1 to 16 bytes
            return low <= 4 ? fixed(std::uint64_t(1) << low) : std::nullopt;
        case 0x2: // real
            return low <= 3 ? fixed(std::uint64_t(1) << low) : std::nullopt;
        case 0x3: // date
            return low == 3 ? fixed(8) : std::nullopt;
        case 0x8: // UID of 1 to 8 bytes
            return fixed(low + 1);
        default:
            break;
        }

        std::uint64_t count = low;
        if (low == 0x0f) {
            // A larger count follows as an integer object of 1 to 8 bytes.
            if (!fits(1, 1)) {
                return std::nullopt;
            }
            const auto intMarker = static_cast<unsigned char>(m_file[at]);
            const std::size_t width = std::size_t(1) << (intMarker & 0x0f);
            ++at;
            if (intMarker >> 4 != 0x1 || (intMarker & 0x0f) > 3 || !fits(width, 1)) {
                return std::nullopt;
            }
            count = readNumber(m_file, at, width);
            at += width;
        }
        switch (marker >> 4) {
        case 0x4: // data
            return fits(count, 1) ? std::optional(Object{false, at, 0, count}) : std::nullopt;
        case 0x5: // ASCII text
            if (!fits(count, 1)) {
                return std::nullopt;
            }
            return Object{false, at, 0, count, m_file.substr(at, count).find('\0') != std::string_view::npos};
        case 0x6: { // UTF-16 text, `count` code units
            if (!fits(count, 2)) {
                return std::nullopt;
            }
            Object text{false, at, 0, count * 2, holdsNulUnit(m_file, at, count)};
            if (count == 0) {
                text.emptyUtf16At = offset;
            }
            return text;
        }
        case 0xa: // array
        case 0xc: // set, read as an array
            return fits(count, m_refSize) ? std::optional(Object{true, at, count, 0}) : std::nullopt;
        case 0xd: // dictionary: the keys' references, then the values'
            return fits(count, 2 * m_refSize) ? std::optional(Object{true, at, count * 2, 0}) : std::nullopt;
        default:
            return std::nullopt;
        }
    }

private:
    explicit ObjectTable(std::string_view file) : m_file(file) {}

    std::string_view m_file;
    std::size_t m_offsetSize = 0;
    std::size_t m_refSize = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_top = 0;
    std::size_t m_tableOffset = 0;
};

// An array or dictionary whose references the walk has not all followed yet.
struct Frame
{
    std::size_t nextRef = 0;
    std::uint64_t remaining = 0;
    int depth = 0;
};

const QSet<QString>& plistElements()
{
    static const QSet<QString> names{
        QStringLiteral("plist"),  QStringLiteral("dict"), QStringLiteral("array"), QStringLiteral("key"),
        QStringLiteral("string"), QStringLiteral("data"), QStringLiteral("date"),  QStringLiteral("integer"),
        QStringLiteral("real"),   QStringLiteral("true"), QStringLiteral("false"),
    };
    return names;
}

bool isContainer(QStringView name)
{
    return name == u"array" || name == u"dict";
}

// Whether an XML document holds U+0000, in the encoding the reader takes it to be in: a document in UTF-16 or UTF-32
// holds NUL bytes in most of its characters.
bool holdsNulCharacter(QByteArrayView bytes)
{
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes, u'<');
    if (!encoding || *encoding == QStringConverter::Utf8) {
        return bytes.contains('\0');
    }
    QStringDecoder decoder(*encoding);
    const QString text = decoder.decode(bytes);
    return text.contains(QChar(u'\0'));
}

} // namespace

std::optional<Refusal> checkBinary(std::string_view file, std::vector<std::size_t>* emptyUtf16Texts)
{
    const std::optional<ObjectTable> table = ObjectTable::read(file);
    if (!table) {
        return Refusal::Malformed;
    }
    const std::uint64_t maxNodes = file.size();
    const std::uint64_t maxPayload = kMaxPayloadFactor * file.size() + kPayloadAllowance;
    std::uint64_t nodes = 1;
    std::uint64_t payload = 0;
    // At most kMaxNesting frames: one per array or dictionary on the path to the object being visited.
    std::vector<Frame> path;

    // Visits the object `index` found at `depth` containers below the top; null when the walk may go on.
    const auto visit = [&](std::uint64_t index, int depth) -> std::optional<Refusal> {
        const std::optional<Object> object = table->object(index);
        if (!object) {
            return Refusal::Malformed;
        }
        payload += object->payload;
        if (payload > maxPayload) {
            return Refusal::ExpandsTooFar;
        }
        if (object->nul) {
            return Refusal::NulCharacter;
        }
        if (object->emptyUtf16At && emptyUtf16Texts) {
            emptyUtf16Texts->push_back(*object->emptyUtf16At);
        }
        if (!object->container) {
            return std::nullopt;
        }
        if (depth + 1 > kMaxNesting) {
            return Refusal::TooDeep;
        }
        nodes += object->refCount;
        if (nodes > maxNodes) {
            return Refusal::ExpandsTooFar;
        }
        if (object->refCount > 0) {
            path.push_back({object->refsAt, object->refCount, depth + 1});
        }
        return std::nullopt;
    };

    if (const std::optional<Refusal> why = visit(table->top(), 0)) {
        return why;
    }
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.remaining == 0) {
            path.pop_back();
            continue;
        }
        const std::optional<std::uint64_t> index = table->reference(frame.nextRef);
        frame.nextRef += table->refSize();
        --frame.remaining;
        if (!index) {
            return Refusal::Malformed;
        }
        // visit() may grow `path`, so the frame is not used after it.
        if (const std::optional<Refusal> why = visit(*index, frame.depth)) {
            return why;
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> canonicalXml(QByteArrayView bytes, Refusal* refusal)
{
    const auto refuse = [refusal](Refusal why) {
        *refusal = why;
        return std::nullopt;
    };
    // Read through a device, so that the reader decodes the text a block at a time and stops at the first error
    // instead of decoding the whole file first. The view outlives the buffer.
    QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer device(&raw);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    QByteArray canonical;
    QXmlStreamWriter writer(&canonical);
    writer.writeStartDocument();
    bool plistRoot = false;
    int elements = 0;
    int containers = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = reader.qualifiedName();
            if (elements == 0) {
                plistRoot = plistElements().contains(name.toString());
                if (!plistRoot) {
                    return refuse(Refusal::NotAPropertyList);
                }
            }
            // Only the plist element and containers hold elements; a value element holds text alone, so nothing
            // but arrays and dictionaries can nest deep in a file libplist takes.
            if (++elements > kMaxNesting + 2) {
                return refuse(Refusal::TooDeep);
            }
            if (isContainer(name) && ++containers > kMaxNesting) {
                return refuse(Refusal::TooDeep);
            }
            writer.writeStartElement(name.toString());
            break;
        }
        case QXmlStreamReader::EndElement:
            containers -= isContainer(reader.qualifiedName()) ? 1 : 0;
            --elements;
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (elements > 0) {
                writer.writeCharacters(reader.text().toString());
            }
            break;
        case QXmlStreamReader::DTD:
            // The reader expands every reference to a declared entity, however often the file repeats it, and
            // reads an external one as empty text. A property list's document type only names the public DTD.
            if (!reader.entityDeclarations().isEmpty()) {
                return refuse(Refusal::DeclaresEntities);
            }
            break;
        case QXmlStreamReader::EntityReference: // an entity the reader could not resolve
            return refuse(Refusal::Malformed);
        default: // the declaration, comments and processing instructions carry no values
            break;
        }
    }
    if (reader.hasError()) {
        // A NUL is no XML character, so the reader stops at one; once the file has shown itself a property list,
        // say that the NUL is what is wrong with it.
        if (plistRoot && holdsNulCharacter(bytes)) {
            return refuse(Refusal::NulCharacter);
        }
        return refuse(plistRoot ? Refusal::Malformed : Refusal::NotAPropertyList);
    }
    if (!plistRoot) {
        return refuse(Refusal::NotAPropertyList);
    }
    writer.writeEndDocument();
    return canonical;
}

} // namespace CheckedPlist::Precheck
