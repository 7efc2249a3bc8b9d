/*
 * Checks how a text value is read from a property list that the app's Info.plist names, and which
 * error comes back when a step fails. A table of rows runs against one resource folder that
 * initTestCase() fills with copied, converted and empty files. A second table writes crafted XML
 * and binary content to a folder of its own and expects either the value v or a parse error. The
 * remaining slots show that a reader picks up changes to its file between calls, and pin the
 * wording of the descriptions.
 */
#include "CraftedPlists.h"
#include "FakeAppBundle.h"
#include "PListReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <plist/plist.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

// Needed to carry the type in a QTest data column. Like the one for Expected further down, it
// stands outside the unnamed namespace because the macro requires global scope.
Q_DECLARE_METATYPE(PListValueType)

using CraftedPlists::ref;

namespace {

// The Info.plist key whose value names the property list. It also appears in expected errors, when
// that entry itself is missing or is not a text.
const QString fileNameKey = QStringLiteral("AMPLITUDE_PLIST_NAME");

QString fixture(const QString& name)
{
    // The directory is a string macro set by the build, joined with the slash at compile time.
    return QStringLiteral(PLATEWISE_TEST_DATA_DIR "/") + name;
}

// What a row expects: a value, one of the reader's errors, or the parser's error.
struct Expected
{
    std::optional<QString> value;
    std::optional<PListReaderError> readerError;
    bool parseError = false;

    static Expected found(const QString& text) { return {text, std::nullopt, false}; }
    static Expected fails(const PListReaderError& error) { return {std::nullopt, error, false}; }
    static Expected failsToParse() { return {std::nullopt, std::nullopt, true}; }
    // Missing data: checked against the location of the file in the test.
    static Expected unreadable() { return {std::nullopt, std::nullopt, false}; }
};

// A text object in UTF-16, the form in which libplist keeps a NUL byte inside the text.
QByteArray utf16Text(const QString& text)
{
    QByteArray out(1, char(0x60 | text.size()));
    for (const QChar c : text) {
        // The format stores code units with the high byte first, so the bytes are split by hand
        // and do not depend on the machine's byte order.
        out += char(c.unicode() >> 8);
        out += char(c.unicode() & 0xff);
    }
    return out;
}

// {"API_KEY": "v", "deep": `depth` - 1 arrays inside one another}: `depth` containers with the dictionary.
QByteArray deepBinaryPlist(int depth)
{
    // The dictionary marker 0xd2 announces two entries, followed by the key references and then
    // the value references. Objects 1 and 2 are the keys, object 3 is the text v and object 4 is
    // the first array. The markers before API_KEY and deep are separate literals because a hex
    // escape would otherwise take in the following hex digits.
    QList<QByteArray> objects{"\xd2" + ref(1) + ref(2) + ref(3) + ref(4),
                              "\x57"
                              "API_KEY",
                              "\x54"
                              "deep",
                              "\x51v"};
    // Each array holds one reference to the object that comes right after it: with 4 objects
    // present, the new one becomes number 4 and points to 5. For depth 256 the loop adds 254
    // arrays, and with the empty one below and the dictionary that makes 256 containers.
    for (int level = 1; level < depth - 1; ++level) {
        objects.append("\xa1" + ref(int(objects.size()) + 1));
    }
    // The empty array ends the chain. Without it the last reference would point past the object
    // list.
    objects.append("\xa0");
    return CraftedPlists::binary(objects);
}

// The dictionary begins with API_KEY set to v, so rows that should be readable can ask for the
// same value whatever else the body holds.
QByteArray xmlPlist(const QByteArray& dictionaryBody)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>API_KEY</key><string>v</string>" +
           dictionaryBody + "</dict></plist>";
}

// The dictionary with `depth` - 1 arrays inside one another under "deep": `depth` containers with the dictionary.
QByteArray deepXmlPlist(int depth, const QByteArray& before = {})
{
    // The text in `before` goes into the dictionary ahead of the nested arrays. The opening and
    // closing tags are repeated equally often, so the document stays well formed at any depth.
    return xmlPlist(before + "<key>deep</key>" + QByteArray("<array>").repeated(depth - 1) +
                    QByteArray("</array>").repeated(depth - 1));
}

} // namespace

Q_DECLARE_METATYPE(Expected)

class TestPListReader : public QObject
{
    Q_OBJECT

private:
    // Shared by the rows of value(), which only read from it. The folder is removed with the test
    // object.
    QTemporaryDir m_resources;

    void copyFixture(const QString& name, const QString& as)
    {
        const QString target = m_resources.filePath(as);
        // QFile::copy() refuses to overwrite, so an earlier file of that name has to go first.
        QFile::remove(target);
        QVERIFY(QFile::copy(fixture(name), target));
    }

    // The keys fixture in binary form, to show that every encoding libplist knows is accepted.
    void writeBinaryCopy()
    {
        QFile source(fixture(QStringLiteral("PListReaderKeys.plist")));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray xml = source.readAll();
        plist_t root = nullptr;
        plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
        // A failed conversion leaves the root null. This check returns from the helper only, so
        // the caller would carry on, but the test is already marked as failed.
        QVERIFY(root);
        char* binary = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &binary, &length);
        // The binary form is a buffer of its own, so the tree can be freed before the buffer is
        // written. The buffer comes from the C library's allocator and is released with free().
        plist_free(root);
        QFile target(m_resources.filePath(QStringLiteral("Binary.plist")));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write(binary, length);
        std::free(binary);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_resources.isValid());
        copyFixture(QStringLiteral("PListReaderKeys.plist"), QStringLiteral("Keys.plist"));
        copyFixture(QStringLiteral("PListReaderArray.plist"), QStringLiteral("ArrayRoot.plist"));
        copyFixture(QStringLiteral("PListReaderMalformed.plist"), QStringLiteral("Malformed.plist"));
        // Gives a file whose name ends in .plist twice, for the row that asks for Named.plist.
        copyFixture(QStringLiteral("PListReaderKeys.plist"), QStringLiteral("Named.plist.plist"));
        writeBinaryCopy();
        // Opening the file for writing creates it, and the temporary QFile closes it at once,
        // leaving it with no content.
        QFile(m_resources.filePath(QStringLiteral("Empty.plist"))).open(QIODevice::WriteOnly);
        // Found as a resource, but nothing can be read from it.
        QVERIFY(QDir(m_resources.path()).mkdir(QStringLiteral("Folder.plist")));
    }

    // The file name is a QVariant so that a row can leave the Info.plist entry out with an invalid
    // one, or give it a type other than text.
    void value_data()
    {
        QTest::addColumn<QVariant>("fileName");
        QTest::addColumn<QString>("key");
        QTest::addColumn<PListValueType>("type");
        QTest::addColumn<Expected>("expected");

        const QVariant keys = QStringLiteral("Keys");
        const auto error = Expected::fails;
        const auto text = PListValueType::Text;

        QTest::newRow("text value") << keys << QStringLiteral("API_KEY") << text
                                    << Expected::found(QStringLiteral("key-123"));
        QTest::newRow("binary file") << QVariant(QStringLiteral("Binary")) << QStringLiteral("REGION") << text
                                     << Expected::found(QStringLiteral("EU"));
        // The error names the Info.plist key, not the API_KEY that was asked for, because the
        // lookup stops before any file is known. An entry that is a number is reported in the same
        // way.
        QTest::newRow("no Info.plist entry")
            << QVariant() << QStringLiteral("API_KEY") << text << error(PListReaderError::missingKey(fileNameKey));
        QTest::newRow("Info.plist entry is a number") << QVariant(qint64(7)) << QStringLiteral("API_KEY") << text
                                                      << error(PListReaderError::missingKey(fileNameKey));
        QTest::newRow("no such resource") << QVariant(QStringLiteral("Missing")) << QStringLiteral("API_KEY") << text
                                          << error(PListReaderError::fileNotFound(QStringLiteral("Missing")));
        // The reader adds .plist to the name it is given, even when the name already ends in it.
        // "Keys.plist" thus leads to Keys.plist.plist, which does not exist, while "Named.plist"
        // in the next row leads to a file that does.
        QTest::newRow("name already ends in .plist")
            << QVariant(QStringLiteral("Keys.plist")) << QStringLiteral("API_KEY") << text
            << error(PListReaderError::fileNotFound(QStringLiteral("Keys.plist")));
        QTest::newRow("name with .plist, file with .plist twice")
            << QVariant(QStringLiteral("Named.plist")) << QStringLiteral("API_KEY") << text
            << Expected::found(QStringLiteral("key-123"));
        QTest::newRow("empty name") << QVariant(QString()) << QStringLiteral("API_KEY") << text
                                    << error(PListReaderError::fileNotFound(QString()));
        QTest::newRow("unreadable resource")
            << QVariant(QStringLiteral("Folder")) << QStringLiteral("API_KEY") << text << Expected::unreadable();
        QTest::newRow("not a property list")
            << QVariant(QStringLiteral("Malformed")) << QStringLiteral("API_KEY") << text << Expected::failsToParse();
        QTest::newRow("empty file") << QVariant(QStringLiteral("Empty")) << QStringLiteral("API_KEY") << text
                                    << Expected::failsToParse();
        // The file parses, but its root is not a dictionary, so this is one of the reader's own
        // errors and not a parse error.
        QTest::newRow("array at the top") << QVariant(QStringLiteral("ArrayRoot")) << QStringLiteral("API_KEY") << text
                                          << error(PListReaderError::plistSerializationError());
        QTest::newRow("no entry") << keys << QStringLiteral("DATADOG_APP_ID") << text
                                  << error(PListReaderError::missingKey(QStringLiteral("DATADOG_APP_ID")));
        // The type asked for comes first in the error and the type found comes second. The last
        // row has them the other way round, with text found where a boolean was asked.
        QTest::newRow("number where text is asked")
            << keys << QStringLiteral("NUMBER") << text
            << error(PListReaderError::invalidType(QStringLiteral("NUMBER"), text, PListValueType::Integer));
        QTest::newRow("array where text is asked")
            << keys << QStringLiteral("LIST") << text
            << error(PListReaderError::invalidType(QStringLiteral("LIST"), text, PListValueType::Array));
        QTest::newRow("empty text") << keys << QStringLiteral("EMPTY") << text
                                    << error(PListReaderError::valueIsEmpty(QStringLiteral("EMPTY")));
        // Matching types are not enough for a value: an integer that is asked for and found still
        // gives valueIsEmpty, the error an empty text gives.
        QTest::newRow("integer asked and found") << keys << QStringLiteral("NUMBER") << PListValueType::Integer
                                                 << error(PListReaderError::valueIsEmpty(QStringLiteral("NUMBER")));
        QTest::newRow("boolean asked, text found")
            << keys << QStringLiteral("API_KEY") << PListValueType::Boolean
            << error(PListReaderError::invalidType(QStringLiteral("API_KEY"), PListValueType::Boolean, text));
    }

    void value()
    {
        QFETCH(QVariant, fileName);
        QFETCH(QString, key);
        QFETCH(PListValueType, type);
        QFETCH(Expected, expected);

        FakeAppBundle info;
        // An invalid variant means no entry at all, which differs from an entry with an empty
        // text. Only the latter reaches the file lookup.
        if (fileName.isValid()) {
            info.set(fileNameKey, fileName);
        }
        const PListReader reader(VTRHostBundle(info, m_resources.path()), fileNameKey);
        const PListReadResult result = reader.value(key, type);

        if (expected.value) {
            QVERIFY2(result.ok(), qPrintable(result.localizedDescription()));
            QCOMPARE(result.value(), QVariant(*expected.value));
            return;
        }
        QVERIFY(!result.ok());
        // A parse error and a reader error exclude one another, so both sides are checked.
        if (expected.parseError) {
            QVERIFY(result.parseError());
            QVERIFY(!result.readerError());
            return;
        }
        QVERIFY(result.readerError());
        if (expected.readerError) {
            QCOMPARE(*result.readerError(), *expected.readerError);
        } else {
            // The unreadable resource: its location is reported.
            QCOMPARE(result.readerError()->kind, PListReaderError::Kind::MissingData);
            // The folder named Folder.plist is found as a resource but has no data to read. The
            // error must carry its full location, which is known only at run time.
            QCOMPARE(result.readerError()->url,
                     QUrl::fromLocalFile(m_resources.filePath(QStringLiteral("Folder.plist"))));
        }
    }

    // Files a hostile or broken build could ship: nesting past 256 arrays and dictionaries, and NUL bytes inside
    // keys or texts, are refused as unreadable rather than crashing the parser or its text getters.
    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readable");

        // The limit counts the dictionary too: depth 256 is the dictionary with 255 arrays inside
        // one another, and one more array makes the file unreadable.
        QTest::newRow("XML, 256 deep") << deepXmlPlist(256) << true;
        QTest::newRow("XML, 257 deep") << deepXmlPlist(257) << false;
        QTest::newRow("XML, 20000 deep") << deepXmlPlist(20000) << false;
        // The 300 array tags stand inside an XML comment and must not count. A depth check that
        // merely looked for tags would refuse this file, though its real depth is 256.
        QTest::newRow("XML, 256 deep after arrays in a comment")
            << deepXmlPlist(256, "<!--" + QByteArray("<array>").repeated(300) + "-->") << true;
        // The 300 empty arrays lie side by side, so the depth is just 3. Counting a self-closing
        // tag as an opening one would go past the limit.
        QTest::newRow("XML, empty arrays do not nest")
            << xmlPlist("<key>flat</key><array>" + QByteArray("<array/>").repeated(300) + "</array>") << true;
        // The NUL is joined on as a single character, because a C string literal converted to a
        // QByteArray would end at it.
        QTest::newRow("XML, NUL in a text")
            << QByteArray(xmlPlist({})).replace("<string>v</string>", QByteArray("<string>v") + '\0' + "w</string>")
            << false;
        QTest::newRow("XML, NUL in a key")
            << xmlPlist(QByteArray("<key>OTHER") + '\0' + "x</key><string>w</string>") << false;
        // The text alone fills 64 KiB, so the markup around it takes the file over the limit
        // although it is well formed and flat.
        QTest::newRow("XML, larger than 64 KiB")
            << xmlPlist("<key>OTHER</key><string>" + QByteArray(64 * 1024, 'x') + "</string>") << false;
        QTest::newRow("binary, 256 deep") << deepBinaryPlist(256) << true;
        QTest::newRow("binary, 257 deep") << deepBinaryPlist(257) << false;
        QTest::newRow("binary, NUL in a text") << CraftedPlists::binary({"\xd1" + ref(1) + ref(2),
                                                                         "\x57"
                                                                         "API_KEY",
                                                                         utf16Text(u"\u00e9\u0000v"_s)})
                                               << false;
        QTest::newRow("binary, NUL in a key")
            << CraftedPlists::binary({"\xd1" + ref(1) + ref(2), utf16Text(u"API_KEY\u0000\u00e9"_s), "\x51v"}) << false;
        // The value asked for is intact here, and the NUL lies under another key. The whole file
        // is refused all the same, so the check does not depend on which key is read.
        QTest::newRow("binary, NUL in a text under another key")
            << CraftedPlists::binary({"\xd2" + ref(1) + ref(2) + ref(3) + ref(4),
                                      "\x57"
                                      "API_KEY",
                                      "\x55"
                                      "OTHER",
                                      "\x51v", utf16Text(u"\u00e9\u0000v"_s)})
            << false;
    }

    void hostileFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        QTemporaryDir resources;
        QVERIFY(resources.isValid());
        QFile file(resources.filePath(QStringLiteral("Hostile.plist")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out what QFile has buffered. Otherwise the reader, which opens the file
        // separately, could see only part of it.
        file.close();

        FakeAppBundle info;
        info.set(fileNameKey, QStringLiteral("Hostile"));
        // No type is passed, so this also relies on the default, under which the text v is
        // accepted.
        const PListReadResult result =
            PListReader(VTRHostBundle(info, resources.path()), fileNameKey).value(QStringLiteral("API_KEY"));
        if (readable) {
            QVERIFY2(result.ok(), qPrintable(result.localizedDescription()));
            QCOMPARE(result.value(), QVariant(QStringLiteral("v")));
        } else {
            QVERIFY(result.parseError());
        }
    }

    // One reader object is used throughout while the file under it changes. A result kept from the
    // first read would hide both the replaced file and the removed one.
    void readsTheFileAgainOnEveryCall()
    {
        QTemporaryDir resources;
        QVERIFY(resources.isValid());
        const QString path = resources.filePath(QStringLiteral("Datadog.plist"));
        QVERIFY(QFile::copy(fixture(QStringLiteral("PListReaderKeys.plist")), path));

        FakeAppBundle info;
        info.set(QStringLiteral("DATADOG_PLIST_NAME"), QStringLiteral("Datadog"));
        const PListReader reader(VTRHostBundle(info, resources.path()), QStringLiteral("DATADOG_PLIST_NAME"));

        QCOMPARE(reader.value(QStringLiteral("API_KEY")).value(), QVariant(QStringLiteral("key-123")));
        QCOMPARE(reader.value(QStringLiteral("REGION")).value(), QVariant(QStringLiteral("EU")));

        // The keys file gives way to one with an array at the top, so the same call must now fail
        // with a different kind of error.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(fixture(QStringLiteral("PListReaderArray.plist")), path));
        const PListReadResult replaced = reader.value(QStringLiteral("API_KEY"));
        QVERIFY(replaced.readerError());
        QCOMPARE(replaced.readerError()->kind, PListReaderError::Kind::PlistSerializationError);

        QVERIFY(QFile::remove(path));
        QCOMPARE(*reader.value(QStringLiteral("API_KEY")).readerError(),
                 PListReaderError::fileNotFound(QStringLiteral("Datadog")));
    }

    void genericDescriptions()
    {
        QCOMPARE(PListReaderError::missingKey(QStringLiteral("X")).localizedDescription(),
                 QStringLiteral("The operation couldn\u2019t be completed. (VantorCore.PListReaderError error 2.)"));
        QCOMPARE(PListReadResult(PListParseError{}).localizedDescription(),
                 QStringLiteral("The data couldn\u2019t be read because it isn\u2019t in the correct format."));
        QCOMPARE(PListReadResult(QVariant(QStringLiteral("v"))).localizedDescription(), QString());
    }
};

QTEST_GUILESS_MAIN(TestPListReader)
#include "tst_vtr_property_list.moc"
