// The checked property-list reader on the bytes themselves: hostile and broken files are refused for the right
// reason before libplist recurses into them or expands them, and every form a writer produces still reads.

#include "CheckedPlist.h"
#include "CraftedPlists.h"
#include "PlistPrecheck.h"

#include <QDateTime>
#include <QStringEncoder>
#include <QTest>
#include <QTimeZone>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace Qt::StringLiterals;
using namespace CraftedPlists;

Q_DECLARE_METATYPE(CheckedPlist::Refusal)

namespace {

constexpr int kOneByte = 1;

// A binary file with one byte per reference and offset; enough for the small hand-built files below.
QByteArray smallBinary(const QList<QByteArray>& objects)
{
    return binary(objects, kOneByte, kOneByte);
}

// `file` with the eight trailer bytes at `fromEnd` bytes before its end replaced by `value`.
QByteArray withTrailerField(QByteArray file, int fromEnd, quint64 value)
{
    return file.replace(file.size() - fromEnd, 8, bigEndian(value, 8));
}

const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const QByteArray kDoctype = "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

QByteArray xmlDict(const QByteArray& body)
{
    return kXmlHead + kDoctype + "<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

// `xml` in UTF-16, little-endian after a byte-order mark, its declaration saying so.
QByteArray utf16(const QByteArray& xml)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(QString::fromUtf8(QByteArray(xml).replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"")));
}

// An array holding the same text in `places` places, written by libplist, which stores an equal text once.
QByteArray libplistBinaryWithSharedText(const QByteArray& text, int places)
{
    plist_t array = plist_new_array();
    for (int i = 0; i < places; ++i) {
        plist_array_append_item(array, plist_new_string(text.constData()));
    }
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(array, &bytes, &length);
    plist_free(array);
    const QByteArray file(bytes, qsizetype(length));
    std::free(bytes);
    return file;
}

} // namespace

class TestCheckedPlist : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refuses_data();
    void refuses();
    void reads_data();
    void reads();
    void binaryPrecheckRefusesObjectsOutsideTheObjectArea_data();
    void binaryPrecheckRefusesObjectsOutsideTheObjectArea();
};

void TestCheckedPlist::refuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<CheckedPlist::Refusal>("refusal");
    using R = CheckedPlist::Refusal;

    // Files shaped to exhaust the stack, the memory or the time while Qt tokenises them or libplist parses or frees
    // them. No file the app reads comes near the size bound, which cuts off whatever grows faster than a file.
    QTest::newRow("binary, 100000 nested arrays") << nestedBinaryArrays(100000) << R::TooLarge;
    QTest::newRow("binary, 257 nested arrays") << nestedBinaryArrays(257) << R::TooDeep;
    QTest::newRow("binary, arrays holding the next twice, 24 levels") << sharedBinaryArrays(24) << R::ExpandsTooFar;
    QTest::newRow("binary, arrays holding the next twice, 40 levels") << sharedBinaryArrays(40) << R::ExpandsTooFar;
    QTest::newRow("binary, an array holding itself") << smallBinary({"\xa1" + ref(0, kOneByte)}) << R::ExpandsTooFar;
    // 10000 references of one byte to one text of 10000 bytes: a tree of 100 MB of text.
    constexpr int kPlaces = 10000;
    QTest::newRow("binary, one long text in 10000 places")
        << binary({"\xaf\x12" + bigEndian(kPlaces, 4) + QByteArray(kPlaces, '\x01'),
                   "\x5f\x12" + bigEndian(kPlaces, 4) + QByteArray(kPlaces, 'a')},
                  kOneByte, 4)
        << R::ExpandsTooFar;
    QTest::newRow("XML, quoted attribute over 200000 arrays") << quotedAttributeXml(200000) << R::TooLarge;
    QTest::newRow("XML, quoted attribute over 4000 arrays") << quotedAttributeXml(4000) << R::NotAPropertyList;
    QTest::newRow("XML, quoted attribute inside the root, over 300 arrays")
        << kXmlHead + "<plist version=\"1.0\"><array x='>" + QByteArray("<array>").repeated(300) +
               QByteArray("</array>").repeated(300) + "'></array></plist>"
        << R::Malformed;
    QTest::newRow("XML, 257 arrays declared as an entity")
        << kXmlHead + "<!DOCTYPE plist [<!ENTITY deep \"" + QByteArray("<array>").repeated(257) +
               QByteArray("</array>").repeated(257) + "\">]><plist version=\"1.0\">&deep;</plist>"
        << R::DeclaresEntities;
    const QByteArray trues = QByteArray("<true/>").repeated(570);
    QTest::newRow("XML, an entity of 570 elements in 100000 places")
        << entityXml("t", trues, 100000, "array") << R::TooLarge;
    QTest::newRow("XML, an entity of 570 elements in 1000 places")
        << entityXml("t", trues, 1000, "array") << R::DeclaresEntities;
    QTest::newRow("XML, an entity of 4000 characters in 100000 places in a text")
        << entityXml("t", QByteArray(4000, 'x'), 100000, "string") << R::TooLarge;
    QTest::newRow("XML, an external entity in a text")
        << kXmlHead + "<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n" +
               "<plist version=\"1.0\"><string>&x;</string></plist>"
        << R::DeclaresEntities;
    QTest::newRow("XML, 100000 attributes") << manyAttributesXml(100000) << R::TooLarge;
    QTest::newRow("XML, 32768 keys of one hash") << collidingKeysXml(32768) << R::TooLarge;
    QTest::newRow("binary, 4 MB of references to one value") << sharedTrueArray(4000000) << R::TooLarge;
    QTest::newRow("XML, 300 elements inside a text") << kXmlHead + "<plist><string>" + QByteArray("<b>").repeated(300) +
                                                            QByteArray("</b>").repeated(300) + "</string></plist>"
                                                     << R::TooDeep;

    // Bytes that are no property list at all.
    QTest::newRow("50 MiB of random bytes") << randomBytes(50 << 20) << R::TooLarge;
    QTest::newRow("empty") << QByteArray() << R::NotAPropertyList;
    QTest::newRow("settings text") << QByteArray("API_URL=http://127.0.0.1\n") << R::NotAPropertyList;
    QTest::newRow("XML of another kind") << kXmlHead + "<html><body/></html>" << R::NotAPropertyList;

    // Broken property lists: every offset, count and reference is checked against the file before it is followed.
    const QByteArray trueAtTop = smallBinary({"\x09"});
    QTest::newRow("binary, header alone") << QByteArray("bplist00") << R::Malformed;
    QTest::newRow("binary, random bytes after the header") << "bplist00" + randomBytes(4096) << R::Malformed;
    QTest::newRow("binary, no objects") << smallBinary({}) << R::Malformed;
    QTest::newRow("binary, references of no bytes") << binary({"\x09"}, 0, 1) << R::Malformed;
    QTest::newRow("binary, offsets of nine bytes") << binary({"\x09"}, 1, 9) << R::Malformed;
    QTest::newRow("binary, top object outside the table") << binary({"\x09"}, 1, 1, 1) << R::Malformed;
    QTest::newRow("binary, more objects than the offset table holds")
        << withTrailerField(trueAtTop, 24, 1000) << R::Malformed;
    QTest::newRow("binary, offset table past the end") << withTrailerField(trueAtTop, 8, 1ULL << 40) << R::Malformed;
    QTest::newRow("binary, offset table inside the header") << withTrailerField(trueAtTop, 8, 3) << R::Malformed;
    QTest::newRow("binary, object offset inside the header")
        << QByteArray(trueAtTop).replace(9, 1, "\x02") << R::Malformed;
    QTest::newRow("binary, object offset on the offset table")
        << QByteArray(trueAtTop).replace(9, 1, "\x09") << R::Malformed;
    QTest::newRow("binary, reference outside the table") << smallBinary({"\xa1\x05"}) << R::Malformed;
    QTest::newRow("binary, text running into the offset table")
        << smallBinary({QByteArray(1, '\x55') + "ab"}) << R::Malformed;
    QTest::newRow("binary, array count beyond the file")
        << smallBinary({"\xaf\x13" + bigEndian(1ULL << 60, 8)}) << R::Malformed;
    QTest::newRow("binary, dictionary count that overflows when doubled")
        << smallBinary({"\xdf\x13" + bigEndian(1ULL << 63, 8)}) << R::Malformed;
    QTest::newRow("binary, count that is no integer") << smallBinary({"\xaf\x51\x01", "\x09"}) << R::Malformed;
    QTest::newRow("binary, count cut off by the offset table") << smallBinary({"\xaf\x13"}) << R::Malformed;
    QTest::newRow("binary, integer of 32 bytes") << smallBinary({"\x15" + QByteArray(32, '\0')}) << R::Malformed;
    QTest::newRow("binary, unknown marker") << smallBinary({QByteArray(1, '\x73') + "abc"}) << R::Malformed;
    QTest::newRow("binary, NUL inside an ASCII key")
        << smallBinary({"\xd1\x01\x02", "\x57" + QByteArray("API\0KEY", 7), "\x51v"}) << R::NulCharacter;
    QTest::newRow("binary, NUL inside a UTF-16 text")
        << smallBinary({"\xa1\x01", QByteArray("\x62\x00\xe9\x00\x00", 5)}) << R::NulCharacter;
    QTest::newRow("XML, not well-formed") << xmlDict("<key>k</key><string>v</dict>") << R::Malformed;
    QTest::newRow("XML in UTF-16, not well-formed") << utf16(xmlDict("<key>k</key><string>v</dict>")) << R::Malformed;
}

void TestCheckedPlist::refuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(CheckedPlist::Refusal, refusal);

    CheckedPlist::Refusal why = CheckedPlist::Refusal::NulCharacter;
    const CheckedPlist::Tree tree = CheckedPlist::parse(bytes, &why);
    QVERIFY(!tree);
    QCOMPARE(why, refusal);
}

void TestCheckedPlist::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("expected");

    const QVariantMap kv{{u"k"_s, u"v"_s}};
    QTest::newRow("XML as writers write it") << xmlDict("\n\t<key>k</key>\n\t<string>v</string>\n") << QVariant(kv);
    QTest::newRow("XML with comments and processing instructions")
        << xmlDict("<!-- <array> --><key>k</key><?note <dict>?><string>v</string><!-- </dict> -->") << QVariant(kv);
    QTest::newRow("XML dictionary without a plist element")
        << kXmlHead + "<dict><key>k</key><string>v</string></dict>" << QVariant(kv);
    QTest::newRow("XML text with markup characters")
        << xmlDict("<key>k</key><string>a<![CDATA[<b>&]]>&lt;&amp;&gt;&quot;&apos;&#x41;&#66;</string>")
        << QVariant(QVariantMap{{u"k"_s, u"a<b>&<&>\"'AB"_s}});
    QTest::newRow("XML text keeps its white space") << xmlDict("<key> k </key><string>  two\n\tlines </string>")
                                                    << QVariant(QVariantMap{{u" k "_s, u"  two\n\tlines "_s}});
    QTest::newRow("XML in UTF-16") << utf16(xmlDict("<key>Caf\xc3\xa9</key><string>\xe9\xa3\x9f</string>"))
                                   << QVariant(QVariantMap{{u"Café"_s, u"食"_s}});
    QTest::newRow("XML text beyond ASCII")
        << xmlDict("<key>Caf\xc3\xa9</key><string>\xe9\xa3\x9f\xe3\x81\xb9\xe7\x89\xa9</string>")
        << QVariant(QVariantMap{{u"Café"_s, u"食べ物"_s}});
    QTest::newRow("XML, 256 nested arrays") << kXmlHead + "<plist>" + QByteArray("<array>").repeated(255) + "<array/>" +
                                                   QByteArray("</array>").repeated(255) + "</plist>"
                                            << [] {
                                                   QVariant value = QVariantList();
                                                   for (int level = 1; level < 256; ++level) {
                                                       value = QVariantList{value};
                                                   }
                                                   return value;
                                               }();

    // Writers store an equal text once and refer to it from every place it appears.
    const QByteArray text(200, 'x');
    QTest::newRow("binary from libplist, one text in 1000 places")
        << libplistBinaryWithSharedText(text, 1000) << QVariant(QVariantList(1000, QString::fromLatin1(text)));
    const QVariantList inner{qint64(1), qint64(2), qint64(3)};
    QTest::newRow("binary, one array in two places")
        << smallBinary({"\xa2\x01\x01", "\xa3\x02\x03\x04", "\x10\x01", "\x10\x02", "\x10\x03"})
        << QVariant(QVariantList{inner, inner});
    QTest::newRow("binary, references and offsets of eight bytes")
        << binary({"\xa1" + ref(1, 8), "\x09"}, 8, 8) << QVariant(QVariantList{true});
    // libplist fails on a UTF-16 text of no units, with its count in the marker or in an integer after it.
    QTest::newRow("binary, empty UTF-16 texts")
        << smallBinary({"\xa3\x01\x02\x01", "\x60", QByteArray("\x6f\x10\x00", 3)})
        << QVariant(QVariantList{QString(), QString(), QString()});
    QTest::newRow("binary, top object last")
        << binary({"\x09", "\xa1" + ref(0, kOneByte)}, kOneByte, kOneByte, 1) << QVariant(QVariantList{true});

    // One object of each kind libplist reads, under a key of its own.
    const QList<std::pair<QByteArray, QVariant>> kinds{
        {"\x08", false},
        {"\x10\x05", qint64(5)},
        {"\x13\xff\xff\xff\xff\xff\xff\xff\xf9", qint64(-7)},
        {QByteArray("\x23\x40\x04\x00\x00\x00\x00\x00\x00", 9), 2.5},
        {QByteArray("\x33\x00\x00\x00\x00\x00\x00\x00\x00", 9),
         QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc())},
        {QByteArray("\x42\x00\xff", 3), QByteArray("\x00\xff", 2)},
        {"\x5f\x10\x10sixteen letters!", u"sixteen letters!"_s},
        {QByteArray("\x62\x00\xe9\x00\x41", 5), u"éA"_s},
        {"\xc1\x01", QVariantList{true}},
        {"\x80\x07", qint64(7)},
    };
    QList<QByteArray> objects{"\xd0", "\x09"};
    QByteArray keys;
    QByteArray values;
    QVariantMap expected;
    for (const auto& [object, value] : kinds) {
        const QByteArray key = "kind" + QByteArray::number(expected.size());
        keys += char(objects.size());
        objects.append(char(0x50 | key.size()) + key);
        values += char(objects.size());
        objects.append(object);
        expected.insert(QString::fromLatin1(key), value);
    }
    objects[0] = char(0xd0 | kinds.size()) + keys + values;
    QTest::newRow("binary, every kind of object") << smallBinary(objects) << QVariant(expected);
}

void TestCheckedPlist::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, expected);

    CheckedPlist::Refusal why = CheckedPlist::Refusal::NulCharacter;
    const CheckedPlist::Tree tree = CheckedPlist::parse(bytes, &why);
    QVERIFY2(tree, qPrintable(CheckedPlist::describe(why)));
    const QVariant value = CheckedPlist::toVariant(tree.get());
    QCOMPARE(value, expected);
}

// The binary precheck takes an object only between the header and the offset table. Each file below puts the one
// object's offset somewhere else, at a byte that reads as an object, so that only that check refuses it (libplist
// would refuse these files by itself, so they are given to the precheck alone).
void TestCheckedPlist::binaryPrecheckRefusesObjectsOutsideTheObjectArea_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The header (bytes 0 to 7), `true` at 8, the offset table's one byte at 9, the trailer from 10.
    const QByteArray trueAtTop = smallBinary({"\x09"});
    const auto offsetAt = [&](char offset) { return QByteArray(trueAtTop).replace(9, 1, QByteArray(1, offset)); };
    QTest::newRow("in the header, where 'b' starts a UTF-16 text") << offsetAt(0);
    QTest::newRow("in the offset table, whose byte 9 reads as true") << offsetAt(9);
    QTest::newRow("in the trailer, its unused first byte set to true") << offsetAt(10).replace(10, 1, "\x09");
    QTest::newRow("past the end of the file") << offsetAt(char(0xf0));
}

void TestCheckedPlist::binaryPrecheckRefusesObjectsOutsideTheObjectArea()
{
    QFETCH(QByteArray, bytes);

    // A buffer of exactly the file's size, so that the sanitizers see any read past its end.
    const std::string file(bytes.constData(), std::size_t(bytes.size()));
    const std::optional<CheckedPlist::Refusal> why = CheckedPlist::Precheck::checkBinary(file);
    QVERIFY(why);
    QCOMPARE(*why, CheckedPlist::Refusal::Malformed);
}

QTEST_GUILESS_MAIN(TestCheckedPlist)
#include "tst_checked_plist.moc"
