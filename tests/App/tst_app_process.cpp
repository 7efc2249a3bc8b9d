// The app's program itself, started as a person would start it, over an Info.plist it must not trust: it refuses
// the file with one line on its standard error and a non-zero exit, and never aborts or runs out of stack.

#include "CraftedPlists.h"
#include "WaitCeiling.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAppProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesAnUnsafeInfoPlist_data();
    void refusesAnUnsafeInfoPlist();

private:
    QTemporaryDir m_dir;
};

void TestAppProcess::refusesAnUnsafeInfoPlist_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    // Far deeper than the reader takes, in a file of a size it takes (4000 XML arrays nest in 60 kB).
    constexpr int levels = 4000;
    QTest::newRow("NUL in a key")
        << head + QByteArray("<key>API@URL</key><string>x</string></dict></plist>").replace('@', '\0')
        << u"NUL character"_s;
    QTest::newRow("4000 nested arrays") << head + "<key>deep</key>" + QByteArray("<array>").repeated(levels) +
                                               QByteArray("</array>").repeated(levels) + "</dict></plist>"
                                        << u"nested more than 256 deep"_s;
    QTest::newRow("not a property list") << QByteArray("API_URL=http://127.0.0.1\n") << u"not a property list"_s;

    // Files crafted against libplist: it would recurse once per level while parsing or freeing them, or build a
    // tree that doubles with every level.
    QTest::newRow("4000 nested binary arrays")
        << CraftedPlists::nestedBinaryArrays(levels) << u"nested more than 256 deep"_s;
    QTest::newRow("quoted attribute over 4000 arrays")
        << CraftedPlists::quotedAttributeXml(levels) << u"not a property list"_s;
    QTest::newRow("binary arrays holding the next twice, 40 levels")
        << CraftedPlists::sharedBinaryArrays(40) << u"expand far beyond its size"_s;
    QTest::newRow("50 MiB of random bytes") << CraftedPlists::randomBytes(50 << 20) << u"larger than 64 KiB"_s;
    // Files that crashed libplist or the reader by expanding an entity: 570 elements in 100000 places, and 4000
    // characters in 100000 places in one text.
    QTest::newRow("an entity of 570 elements in 100000 places")
        << CraftedPlists::entityXml("t", QByteArray("<true/>").repeated(570), 100000, "array")
        << u"larger than 64 KiB"_s;
    QTest::newRow("an entity of 4000 characters in 100000 places in a text")
        << CraftedPlists::entityXml("t", QByteArray(4000, 'x'), 100000, "string") << u"larger than 64 KiB"_s;
    // The same entity in a file of a size the reader takes.
    QTest::newRow("an entity of 570 elements in 1000 places")
        << CraftedPlists::entityXml("t", QByteArray("<true/>").repeated(570), 1000, "array") << u"declares entities"_s;

    // Read as a property list, but without the identifier that Vantor names the device's keychain item after.
    QFile built(QFileInfo(QStringLiteral(PLATEWISE_APP_PATH)).dir().filePath(u"Info.plist"_s));
    QVERIFY(built.open(QIODevice::ReadOnly));
    const QRegularExpression identifier(u"<key>CFBundleIdentifier</key>\\s*<string>[^<]*</string>"_s);
    QString withoutIdentifier = QString::fromUtf8(built.readAll());
    QVERIFY(withoutIdentifier.contains(identifier));
    withoutIdentifier.remove(identifier);
    QTest::newRow("no bundle identifier") << withoutIdentifier.toUtf8() << u"Bundle identifier not found"_s;
}

void TestAppProcess::refusesAnUnsafeInfoPlist()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);

    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + u".plist"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
    file.close();

    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PLATEWISE_INFO_PLIST"_s, path);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"HOME"_s, m_dir.path());
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_dir.path()); // as a desktop session has it
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(PLATEWISE_APP_PATH), {});
    QVERIFY2(app.waitForFinished(WaitCeiling::kMs), "the app did not end");

    const QString errors = QString::fromUtf8(app.readAllStandardError());
    QCOMPARE(app.exitStatus(), QProcess::NormalExit); // no abort, no stack overflow
    QCOMPARE(app.exitCode(), 1);
    const QStringList lines = errors.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(u"platewise: cannot start: "_s + path), qPrintable(errors));
    QVERIFY2(lines.first().contains(reason), qPrintable(errors));
    QVERIFY(app.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(TestAppProcess)
#include "tst_app_process.moc"
