// The line reader of streamed replies: however the bytes are cut into chunks, the same lines come out.

#include "NdjsonLineReader.h"
#include "Utf8.h"

#include <QTest>

#include <algorithm>
#include <array>

using Line = NdjsonLineReader::Line;
using Status = Line::Status;

namespace {

// A line as the tests write it: "ok:<text>", "utf8:<bytes>" or "long:<size>".
QByteArray describe(const Line& line)
{
    // An over-long line is described by its size, a broken one by its hex digits, so the bytes FF
    // FE read as "utf8:fffe" in a table row and in a failure message. There is no default case,
    // which lets a compiler warn when a status is added without a text of its own.
    switch (line.status) {
    case Status::Ok:
        return "ok:" + line.bytes;
    case Status::InvalidUtf8:
        return "utf8:" + line.bytes.toHex();
    case Status::TooLong:
        return "long:" + QByteArray::number(line.size);
    }
    // Reached when the status is none of the cases above; the empty text then matches no expected
    // row, because those all start with a prefix.
    return {};
}

// Keeps the order of the lines and gives one text per line, so a missing, doubled or swapped line
// shows up in a plain list comparison.
QList<QByteArray> describeAll(const QList<Line>& lines)
{
    QList<QByteArray> out;
    for (const Line& line : lines) {
        out.append(describe(line));
    }
    return out;
}

// The chunks are fed in order; the lines of every feed and of finish() are gathered, then compared.
QList<QByteArray> readAll(NdjsonLineReader& reader, const QList<QByteArray>& chunks)
{
    // What is gathered here are fresh texts, not the reader's own lines. Whether the lines
    // themselves survive later feeds is therefore checked apart, in
    // linesKeptByTheCallerStayIntact().
    QList<QByteArray> out;
    for (const QByteArray& chunk : chunks) {
        out += describeAll(reader.feed(chunk));
    }
    // Without this call a last line that has no line feed would be lost: for "a\n" and
    // "{"meal":1}" the feeds yield just "ok:a", and the second line comes from here.
    out += describeAll(reader.finish());
    return out;
}

const QByteArray kSnowman = "\xE2\x98\x83";   // U+2603, three bytes
const QByteArray kEmoji = "\xF0\x9F\x8D\x94"; // U+1F354, four bytes

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot ending in
// _data first, to fill the table for the slot of the same name. The two are tied by name alone, so
// they must be renamed together. Slots share no reader; the one run cannot disturb the next.
class TestNdjsonLineReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsLines_data();
    void readsLines();
    void holdsTheUnfinishedLineUntilItsLineFeed();
    void capsAnUnfinishedLine_data();
    void capsAnUnfinishedLine();
    void capsAtOneMebibyteByDefault();
    void utf8Validation_data();
    void utf8Validation();
    void finishResetsForANewReply();
    void linesKeptByTheCallerStayIntact();
};

void TestNdjsonLineReader::readsLines_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("expected");

    QTest::newRow("one line per chunk") << QList<QByteArray>{"{\"a\":1}\n", "{\"b\":2}\n"}
                                        << QList<QByteArray>{"ok:{\"a\":1}", "ok:{\"b\":2}"};
    QTest::newRow("line split across chunks")
        << QList<QByteArray>{"{\"mess", "age\":\"x\"", "}\n"} << QList<QByteArray>{"ok:{\"message\":\"x\"}"};
    QTest::newRow("several lines in one chunk")
        << QList<QByteArray>{"a\nb\nc\n"} << QList<QByteArray>{"ok:a", "ok:b", "ok:c"};
    // Traced: the first chunk yields "a" and leaves "b" held, the second completes "bb" and leaves
    // "c", the third completes "cc". Each chunk thus has to finish the held line before it starts
    // a new one.
    QTest::newRow("chunk ends a line and starts the next")
        << QList<QByteArray>{"a\nb", "b\nc", "c\n"} << QList<QByteArray>{"ok:a", "ok:bb", "ok:cc"};
    QTest::newRow("line feed alone in a chunk")
        << QList<QByteArray>{"a", "\n", "b\n"} << QList<QByteArray>{"ok:a", "ok:b"};
    // The cut falls between E2 and 98 83. Neither half is valid UTF-8 by itself, so validity can
    // be judged for a whole line but not for a chunk.
    QTest::newRow("three-byte character split after its first byte")
        << QList<QByteArray>{"{\"n\":\"" + kSnowman.left(1), kSnowman.mid(1) + "\"}\n"}
        << QList<QByteArray>{"ok:{\"n\":\"" + kSnowman + "\"}"};
    QTest::newRow("four-byte character split over three chunks")
        << QList<QByteArray>{"x" + kEmoji.left(1), kEmoji.mid(1, 2), kEmoji.mid(3) + "y\n"}
        << QList<QByteArray>{"ok:x" + kEmoji + "y"};
    QTest::newRow("last line without line feed")
        << QList<QByteArray>{"a\n", "{\"meal\":1}"} << QList<QByteArray>{"ok:a", "ok:{\"meal\":1}"};
    // The second chunk ends in a carriage return whose line feed opens the third. Whether the
    // carriage return belongs to the line ending is known only once that next chunk is there.
    QTest::newRow("carriage return line feed")
        << QList<QByteArray>{"a\r\nb\r", "\nc\r\n"} << QList<QByteArray>{"ok:a", "ok:b", "ok:c"};
    // The carriage return goes before the test for emptiness, so "\r\n" alone counts as an empty
    // line and leaves no entry.
    QTest::newRow("empty lines are skipped")
        << QList<QByteArray>{"\n\na\n\r\n\nb\n\n"} << QList<QByteArray>{"ok:a", "ok:b"};
    // At the end of the stream a carriage return is dropped even with no line feed behind it, and
    // the empty rest is not reported.
    QTest::newRow("lone carriage return at the end") << QList<QByteArray>{"a\n\r"} << QList<QByteArray>{"ok:a"};
    // Emptiness is judged without trimming: a single blank is a line and keeps its blank.
    QTest::newRow("blank but not empty line is handed over") << QList<QByteArray>{" \n"} << QList<QByteArray>{"ok: "};
    QTest::newRow("invalid UTF-8 line is reported and the stream goes on")
        << QList<QByteArray>{"a\n\xFF\xFE\nb\n"} << QList<QByteArray>{"ok:a", "utf8:fffe", "ok:b"};
    // The line feed ends the line although E2 98 still waits for a third byte. That is sound,
    // since 0A cannot occur inside a UTF-8 multi-byte sequence, and the whole character on the
    // next line is unharmed.
    QTest::newRow("character cut by a line feed is invalid")
        << QList<QByteArray>{kSnowman.left(2) + "\n" + kSnowman + "\n"}
        << QList<QByteArray>{"utf8:" + kSnowman.left(2).toHex(), "ok:" + kSnowman};
    QTest::newRow("invalid UTF-8 last line without line feed")
        << QList<QByteArray>{"a\n", kSnowman.left(2)} << QList<QByteArray>{"ok:a", "utf8:" + kSnowman.left(2).toHex()};
    QTest::newRow("nothing at all") << QList<QByteArray>{} << QList<QByteArray>{};
    // An empty chunk neither ends the held line nor loses it: "a" survives the empty chunk that
    // follows and ends at the line feed.
    QTest::newRow("empty chunks") << QList<QByteArray>{"", "a", "", "\n", ""} << QList<QByteArray>{"ok:a"};
}

void TestNdjsonLineReader::readsLines()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, expected);

    NdjsonLineReader reader;
    QCOMPARE(readAll(reader, chunks), expected);

    // The same bytes one at a time give the same lines: where the chunks are cut never matters.
    NdjsonLineReader byteWise;
    // Empty chunks vanish in this loop, and every boundary becomes a cut, including those inside
    // characters and between carriage return and line feed.
    QList<QByteArray> bytes;
    for (const QByteArray& chunk : chunks) {
        for (char c : chunk) {
            bytes.append(QByteArray(1, c));
        }
    }
    QCOMPARE(readAll(byteWise, bytes), expected);
}

void TestNdjsonLineReader::holdsTheUnfinishedLineUntilItsLineFeed()
{
    NdjsonLineReader reader;
    QVERIFY(reader.feed("{\"meal\":").isEmpty());
    // The held count grows with each feed: {"meal": is 8 bytes, and the {} that follows brings it
    // to 10. The third feed completes the line and starts another, so just the 3 bytes of {"n
    // remain.
    QCOMPARE(reader.pendingBytes(), 8);
    QVERIFY(reader.feed("{}").isEmpty());
    const QList<Line> lines = reader.feed("}\n{\"n");
    QCOMPARE(describeAll(lines), QList<QByteArray>{"ok:{\"meal\":{}}"});
    QCOMPARE(reader.pendingBytes(), 3);
}

void TestNdjsonLineReader::capsAnUnfinishedLine_data()
{
    // The reader is built with a cap of 8 bytes.
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("expected");

    // The cap is inclusive and does not count the line feed: 8 bytes of text still pass.
    QTest::newRow("exactly at the cap") << QList<QByteArray>{"12345678\n"} << QList<QByteArray>{"ok:12345678"};
    // The cap also holds for a line whose end arrives in the same chunk, where nothing would have
    // to be held over. Nine bytes give "long:9", and the next line is read as usual.
    QTest::newRow("one past the cap in one chunk")
        << QList<QByteArray>{"123456789\nok\n"} << QList<QByteArray>{"long:9", "ok:ok"};
    // The size goes on counting after the bytes are dropped: 5 + 5 + 6 + 1 = 17. It is reported
    // once, when the line feed comes.
    QTest::newRow("over-long line grown over chunks, then a good one")
        << QList<QByteArray>{"12345", "67890", "abcdef", "g\n{\"a\":1}\n"}
        << QList<QByteArray>{"long:17", "ok:{\"a\":1}"};
    // The carriage return of the line ending is left out of the reported size, so it is 10 and not
    // 11, even though the line feed comes a chunk later.
    QTest::newRow("over-long line ending in carriage return line feed")
        << QList<QByteArray>{"1234567890\r", "\nok\n"} << QList<QByteArray>{"long:10", "ok:ok"};
    // With no line feed the report comes from finish(): 10 bytes and then 2 more make 12.
    QTest::newRow("over-long last line without line feed")
        << QList<QByteArray>{"a\n", "1234567890", "12"} << QList<QByteArray>{"ok:a", "long:12"};
    // The count starts anew for each line. The second one has 9 bytes in the first chunk and 1 in
    // the next, hence "long:10" and not 19.
    QTest::newRow("two over-long lines in a row")
        << QList<QByteArray>{"123456789\n123456789", "0\nz"} << QList<QByteArray>{"long:9", "long:10", "ok:z"};
}

void TestNdjsonLineReader::capsAnUnfinishedLine()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, expected);

    NdjsonLineReader reader(8);
    // The loop of readAll() is written out here because the held bytes have to be checked after
    // every feed, while a line is still growing; a check after finish() would see nothing.
    QList<QByteArray> out;
    for (const QByteArray& chunk : chunks) {
        out += describeAll(reader.feed(chunk));
        QVERIFY2(reader.pendingBytes() <= 8, QByteArray::number(reader.pendingBytes()).constData());
    }
    out += describeAll(reader.finish());
    QCOMPARE(out, expected);
}

void TestNdjsonLineReader::capsAtOneMebibyteByDefault()
{
    constexpr qsizetype mib = qsizetype(1) << 20;
    NdjsonLineReader reader;

    // A line of exactly 1 MiB is still read whole.
    const QByteArray atCap(mib, 'a');
    QList<Line> lines = reader.feed(atCap + '\n');
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].status, Status::Ok);
    // The size leaves out the line feed that was fed along with the text.
    QCOMPARE(lines[0].size, mib);

    // A longer one arriving in 64 KiB pieces is dropped as it grows, and the line after it is read.
    const QByteArray piece(64 * 1024, 'b');
    // Twenty pieces of 65,536 bytes make 1,310,720, past the cap of 1,048,576. Sixteen pieces fill
    // it exactly and the seventeenth crosses it. Crossing it returns no line yet: the report waits
    // for the line feed fed after the loop.
    for (int i = 0; i < 20; ++i) {
        QVERIFY(reader.feed(piece).isEmpty());
        QVERIFY(reader.pendingBytes() <= mib);
    }
    lines = reader.feed("\n{\"message\":\"ok\"}\n");
    QCOMPARE(describeAll(lines),
             (QList<QByteArray>{"long:" + QByteArray::number(20 * 64 * 1024), "ok:{\"message\":\"ok\"}"}));
}

void TestNdjsonLineReader::utf8Validation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    QTest::newRow("ascii") << QByteArray("plain") << true;
    QTest::newRow("two-byte") << QByteArray("caf\xC3\xA9") << true;
    QTest::newRow("three-byte") << kSnowman << true;
    QTest::newRow("four-byte") << kEmoji << true;
    // The upper edge: F4 8F BF BF is the last code point allowed, and the row with F4 90 80 80 is
    // the first one beyond it.
    QTest::newRow("highest code point U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    QTest::newRow("lone continuation byte") << QByteArray("\x80") << false;
    QTest::newRow("truncated sequence") << kEmoji.left(3) << false;
    // C0 AF would decode to 2F, the slash, which has a one-byte form; longer spellings of the same
    // value must be refused. The E0 and F0 rows below spell that slash in three and four bytes.
    QTest::newRow("overlong slash C0 AF") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("overlong three-byte E0 80 AF") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("overlong four-byte F0 80 80 AF") << QByteArray("\xF0\x80\x80\xAF") << false;
    // These bytes would decode to U+D800, the first surrogate, which UTF-8 may not encode.
    QTest::newRow("surrogate ED A0 80") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << false;
    // The parenthesis is not a hex digit, so it ends the escape; a letter from a to f here would
    // be read as part of the number.
    QTest::newRow("ascii where a continuation belongs") << QByteArray("\xC3(") << false;
    // Long runs of ASCII are checked several bytes at a time: what follows them is still checked byte by byte.
    const QByteArray run(21, 'a');
    // With 21 bytes the run is no multiple of 4, 8 or 16, so the bytes after it do not start on
    // such a boundary.
    QTest::newRow("long ascii run") << run << true;
    QTest::newRow("two-byte after a long ascii run") << run + "caf\xC3\xA9" + run << true;
    QTest::newRow("lone continuation after a long ascii run") << run + "\x80" + run << false;
    QTest::newRow("truncated sequence at the end of a long run") << run + kEmoji.left(3) << false;
}

void TestNdjsonLineReader::utf8Validation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(Utf8::isValid(bytes), valid);
}

void TestNdjsonLineReader::finishResetsForANewReply()
{
    NdjsonLineReader reader(4);
    // No line feed is fed, so this call has no line to return. The 7 bytes exceed the cap of 4,
    // which puts the reader in the state of dropping a line when finish() is called.
    reader.feed("partial");
    QCOMPARE(describeAll(reader.finish()), QList<QByteArray>{"long:7"});
    QCOMPARE(reader.pendingBytes(), 0);
    // A second finish() reports nothing, so the first one cleared the count of the dropped line as
    // well as its bytes. Otherwise "ab" below would be taken for the rest of it.
    QVERIFY(reader.finish().isEmpty());
    QCOMPARE(describeAll(reader.feed("ab\n")), QList<QByteArray>{"ok:ab"});
}

// A caller may keep the lines it was handed while the reader goes on: the reader reuses its room only once the caller
// has let go of a line. Lines of every length (beyond the reader's first room too) arrive in small uneven pieces and
// are all kept to the end.
void TestNdjsonLineReader::linesKeptByTheCallerStayIntact()
{
    QList<QByteArray> expected;
    QByteArray stream;
    for (int i = 0; i < 40; ++i) {
        const QByteArray line = QByteArray::number(i) + ':' + QByteArray(i * 997 % 40000, char('a' + i % 26));
        expected.append(line);
        stream += line + (i % 3 == 0 ? "\r\n" : "\n");
    }
    NdjsonLineReader reader;
    QList<Line> kept;
    // One round of pieces takes 4,412 bytes, so the cuts drift against the line ends. The last
    // piece is shortened to what is left, which keeps sliced() in range.
    static constexpr std::array<qsizetype, 6> kPieces = {1, 5, 3, 4096, 7, 300};
    qsizetype at = 0;
    for (std::size_t next = 0; at < stream.size(); ++next) {
        const qsizetype size = std::min(kPieces[next % kPieces.size()], stream.size() - at);
        kept += reader.feed(QByteArrayView(stream).sliced(at, size));
        at += size;
    }
    // The stream ends in a line feed, so nothing is left to hand over; an extra line from here
    // would fail the count below.
    kept += reader.finish();

    QCOMPARE(kept.size(), expected.size());
    // The comparison waits until all feeding is over, since a line that shared room with a later
    // one would still look right just after its own feed. The message gives the index of the line
    // instead of its long text.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        QVERIFY2(kept[i].isOk() && kept[i].bytes == expected[i], qPrintable(QStringLiteral("line %1").arg(i)));
    }
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it; without that the meta-object would be missing at link time.
QTEST_GUILESS_MAIN(TestNdjsonLineReader)
#include "tst_ndjson_line_reader.moc"
