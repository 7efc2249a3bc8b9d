/*
 * Tests how PlistAppBundle turns a property list into typed values, using fixtures, seed files and
 * files written to a temporary directory. initTestCase() runs first and makes a binary copy of the
 * XML fixture, so typedValues() can demand the same results from both formats. Loading gives a
 * bundle or nothing, and a failure fills the error text if a pointer was passed. The later tests
 * cover files to be refused, both sides of the nesting limit, and the environment variable that
 * chooses the path.
 */
#include "AppBundle.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <plist/plist.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

class TestAppBundle : public QObject
{
    Q_OBJECT

private:
    // The macro has to be a string literal set by the build, because it is joined to "/" at
    // compile time.
    static QString fixture(const QString& name) { return QStringLiteral(PLATEWISE_TEST_DATA_DIR "/") + name; }
    static QString seed(const QString& name) { return QStringLiteral(PLATEWISE_PLIST_SEEDS_DIR "/") + name; }

    // Returns an empty path if the file can't be opened or the bytes are not all written. The file
    // is closed as it goes out of scope, so its contents are on disk before a test loads it.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // Any format other than "xml" gives the binary copy, whose path is empty until initTestCase()
    // has run.
    QString pathFor(const QString& format) const
    {
        return format == u"xml"_s ? fixture(u"Info.plist"_s) : m_binaryPath;
    }

    // Deletes the directory and its files when the test object is destroyed, so the written paths
    // hold for the whole run.
    QTemporaryDir m_dir;
    QString m_binaryPath;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The binary form of the same Info.plist, written by libplist itself.
        QFile xml(fixture(u"Info.plist"_s));
        QVERIFY(xml.open(QIODevice::ReadOnly));
        const QByteArray text = xml.readAll();
        plist_t root = nullptr;
        plist_from_xml(text.constData(), static_cast<uint32_t>(text.size()), &root);
        QVERIFY(root);
        char* binary = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &binary, &length);
        // Freed before the next check, since a failing QVERIFY returns at once and would leak the
        // tree.
        plist_free(root);
        QVERIFY(binary);
        // QByteArray copies the bytes, so the buffer that libplist allocated can be freed right
        // after.
        const QByteArray bytes(binary, static_cast<qsizetype>(length));
        std::free(binary);
        // The header of a binary property list, which shows that the second format is really being
        // tested.
        QVERIFY(bytes.startsWith("bplist00"));
        m_binaryPath = writeFile(u"Info-binary.plist"_s, bytes);
        QVERIFY(!m_binaryPath.isEmpty());
    }

    void typedValues_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");

        const QVariantMap nested{{u"Name"_s, u"nested"_s}, {u"Inner"_s, QVariantMap{{u"Depth"_s, qint64(2)}}}};
        // Some entries are chosen to expose a wrong conversion. LargeInteger is 2^53 + 1, which a
        // double cannot hold; Data is given its length because it starts with a NUL byte; Missing
        // expects an invalid QVariant.
        const QList<std::pair<QString, QVariant>> rows{
            {u"API_URL"_s, u"http://127.0.0.1:8080"_s},
            {u"EmptyString"_s, u""_s},
            {u"Unicode"_s, QString::fromUtf8("Café & crème — 食べ物")},
            {u"BooleanTrue"_s, true},
            {u"BooleanFalse"_s, false},
            {u"TextTrue"_s, u"true"_s},
            {u"Integer"_s, qint64(42)},
            {u"NegativeInteger"_s, qint64(-7)},
            {u"LargeInteger"_s, qint64(9007199254740993)},
            {u"Real"_s, 2.5},
            {u"Data"_s, QByteArray("\x00\x01\x02\xff", 4)},
            {u"Date"_s, QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), QTimeZone::utc())},
            {u"Array"_s, QVariantList{u"one"_s, qint64(2), true}},
            {u"Dictionary"_s, nested},
            {u"Missing"_s, QVariant()},
        };
        for (const QString& format : {u"xml"_s, u"binary"_s}) {
            for (const auto& [key, value] : rows)
                QTest::addRow("%s %s", qPrintable(format), qPrintable(key)) << format << key << value;
        }
    }

    void typedValues()
    {
        QFETCH(QString, format);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);

        QString error;
        const auto bundle = PlistAppBundle::load(pathFor(format), &error);
        QVERIFY2(bundle, qPrintable(error));
        const QVariant value = bundle->infoValue(key);
        // Checked first because QVariant equality converts between number types, so a real 2.0
        // would pass for the integer 2.
        QCOMPARE(value.metaType(), expected.metaType());
        QCOMPARE(value, expected);
    }

    void infoString_data()
    {
        QTest::addColumn<QString>("key");
        // The optional keeps an empty string apart from a value that is not text or not there.
        QTest::addColumn<std::optional<QString>>("expected");

        QTest::newRow("string") << u"CFBundleShortVersionString"_s << std::optional<QString>(u"1.0.0"_s);
        QTest::newRow("empty string is a string") << u"EmptyString"_s << std::optional<QString>(u""_s);
        QTest::newRow("text true") << u"TextTrue"_s << std::optional<QString>(u"true"_s);
        QTest::newRow("Boolean is not text") << u"BooleanTrue"_s << std::optional<QString>();
        QTest::newRow("integer is not text") << u"Integer"_s << std::optional<QString>();
        QTest::newRow("array is not text") << u"Array"_s << std::optional<QString>();
        QTest::newRow("missing") << u"Missing"_s << std::optional<QString>();
    }

    void infoString()
    {
        QFETCH(QString, key);
        QFETCH(std::optional<QString>, expected);

        const auto bundle = PlistAppBundle::load(fixture(u"Info.plist"_s));
        QVERIFY(bundle);
        QCOMPARE(bundle->infoString(key), expected);
        QCOMPARE(bundle->bundleIdentifier(), u"Tessaro.platewise"_s);
    }

    void loadFailures_data()
    {
        QTest::addColumn<QString>("path");

        QTest::newRow("missing file") << m_dir.filePath(u"absent.plist"_s);
        QTest::newRow("empty file") << writeFile(u"empty.plist"_s, {});
        QTest::newRow("malformed XML") << fixture(u"Malformed.plist"_s);
        QTest::newRow("array at the root") << fixture(u"ArrayRoot.plist"_s);
        QTest::newRow("not a property list") << writeFile(u"text.plist"_s, "API_URL=http://127.0.0.1\n");
        // The header is whole but the body stops after three bytes, so a check of the header alone
        // would not refuse it.
        QTest::newRow("truncated binary") << writeFile(u"truncated.plist"_s, "bplist00\xd1\x01\x02");
    }

    void loadFailures()
    {
        QFETCH(QString, path);

        QString error;
        const auto bundle = PlistAppBundle::load(path, &error);
        QVERIFY(!bundle);
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(!PlistAppBundle::load(path)); // no error pointer is fine too
    }

    // Files that would abort the process in libplist or exhaust the stack while converting are refused, saying
    // why. The binary ones are the plist fuzz target's seeds.
    void refusesUnsafeFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");

        const QString nul = u"NUL character"_s;
        const QString deep = u"nested more than 256 deep"_s;
        // Leaves the plist and dict elements open, so each text added to it has to close both.
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
        // The @ becomes a NUL only after the QByteArray is built, since a NUL inside the literal
        // would end the text there.
        QTest::newRow("NUL in an XML key")
            << writeFile(u"nul-key.plist"_s,
                         head + QByteArray("<key>API@URL</key><string>x</string></dict></plist>").replace('@', '\0'))
            << nul;
        QTest::newRow("NUL in an XML string")
            << writeFile(u"nul-string.plist"_s,
                         head + QByteArray("<key>A</key><string>x@y</string></dict></plist>").replace('@', '\0'))
            << nul;
        QTest::newRow("NUL in a binary UTF-16 key") << seed(u"nul_in_utf16_key_binary.plist"_s) << nul;
        QTest::newRow("NUL in a binary UTF-16 string") << seed(u"nul_in_utf16_binary.plist"_s) << nul;
        constexpr int levels = 4000; // in 60 kB, a size the reader takes
        // Each level takes 15 bytes, 7 to open and 8 to close, so 4000 levels make 60,000 bytes.
        QTest::newRow("4000 nested XML arrays")
            << writeFile(u"deep.plist"_s, head + "<key>deep</key>" + QByteArray("<array>").repeated(levels) +
                                              QByteArray("</array>").repeated(levels) + "</dict></plist>")
            << deep;
        QTest::newRow("deeply nested binary arrays") << seed(u"deep_nesting_binary.plist"_s) << deep;
        // 256 dictionaries inside the root one make 257, one past the limit, hence the 257 closing
        // tags.
        QTest::newRow("257 nested XML dictionaries")
            << writeFile(u"deep-dicts.plist"_s, head + QByteArray("<key>k</key><dict>").repeated(256) +
                                                    QByteArray("</dict>").repeated(257) + "</plist>")
            << deep;
    }

    void refusesUnsafeFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);

        // A file that is not there would be refused too, so this makes sure the refusal concerns
        // the contents.
        QVERIFY(QFile::exists(path));
        QString error;
        QVERIFY(!PlistAppBundle::load(path, &error));
        QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
    }

    // The limit itself is readable: 256 levels, the root dictionary and 255 inside one another under "k".
    void readsNestingUpToTheLimit()
    {
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
        const QString path = writeFile(u"at-limit.plist"_s, head + QByteArray("<key>k</key><dict>").repeated(255) +
                                                                QByteArray("</dict>").repeated(256) + "</plist>");
        QString error;
        const auto bundle = PlistAppBundle::load(path, &error);
        QVERIFY2(bundle, qPrintable(error));
        QVariant value = bundle->infoValue(u"k"_s);
        // Counting starts at 2, for the root and the dictionary just taken from it. The innermost
        // one is empty and ends the loop after 254 steps: 2 + 254 = 256.
        int depth = 2;
        while (value.typeId() == QMetaType::QVariantMap && value.toMap().contains(u"k"_s)) {
            value = value.toMap().value(u"k"_s);
            ++depth;
        }
        QCOMPARE(depth, 256);
    }

    void pathFromEnvironment_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("variable");
        QTest::addColumn<QString>("expected");

        QTest::newRow("unset") << std::optional<QByteArray>() << u"/fallback/Info.plist"_s;
        QTest::newRow("empty") << std::optional<QByteArray>("") << u"/fallback/Info.plist"_s;
        QTest::newRow("set") << std::optional<QByteArray>("/elsewhere/Other.plist") << u"/elsewhere/Other.plist"_s;
    }

    void pathFromEnvironment()
    {
        QFETCH(std::optional<QByteArray>, variable);
        QFETCH(QString, expected);

        // The variable is set or cleared in every row, so a value inherited from the shell cannot
        // decide the result.
        if (variable)
            qputenv("PLATEWISE_INFO_PLIST", *variable);
        else
            qunsetenv("PLATEWISE_INFO_PLIST");
        const QString path = PlistAppBundle::pathFromEnvironment(u"/fallback/Info.plist"_s);
        // Cleared before the comparison, because a failing QCOMPARE returns at once and would
        // leave the variable set.
        qunsetenv("PLATEWISE_INFO_PLIST");
        QCOMPARE(path, expected);
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc output is
// included after the class because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestAppBundle)
#include "tst_app_bundle.moc"
