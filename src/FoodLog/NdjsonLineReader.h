#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Splits one streamed newline-delimited reply into its lines as the bytes arrive. Use one reader per reply and
// never share it: it holds the unfinished last line of that reply and nothing else.
//
// - A line ends at a line feed; one carriage return before it is dropped too ("\r\n").
// - Empty lines are skipped without a word.
// - A line is only ever checked whole, so a multi-byte UTF-8 character split across chunks comes out intact.
// - A line that is not valid UTF-8 is reported as InvalidUtf8 (its bytes kept, so a caller may print them).
// - An unfinished line may grow to maxLineBytes; past that its bytes are dropped up to the next line feed and the
//   line is reported once as TooLong (with its full length, bytes empty). The lines after it are read as usual.
// - finish() hands over a last line that has no line feed.
class NdjsonLineReader
{
public:
    static constexpr qsizetype kDefaultMaxLineBytes = qsizetype(1) << 20; // 1 MiB

    struct Line
    {
        enum class Status
        {
            Ok,          // valid UTF-8, not empty; bytes holds it without the line end
            InvalidUtf8, // bytes holds the line as it came (without the line end)
            TooLong,     // bytes is empty; size says how long the line was
        };

        Status status = Status::Ok;
        QByteArray bytes;
        qsizetype size = 0; // length of the line in bytes, without "\n" or "\r\n"

        bool isOk() const { return status == Status::Ok; }
    };

    // maxLineBytes caps the bytes of one line before its line feed (a "\r" before the line feed counts).
    explicit NdjsonLineReader(qsizetype maxLineBytes = kDefaultMaxLineBytes);

    // Appends one chunk and returns every line it completed, in order (Ok ones and skipped ones alike).
    QList<Line> feed(QByteArrayView chunk);

    // The end of the reply: returns the last line when one is left without a line feed (at most one entry), and
    // empties the reader so that it can be fed a new reply.
    QList<Line> finish();

    // Bytes held for the unfinished line (0 while a too-long line is being dropped).
    qsizetype pendingBytes() const { return qsizetype(m_buffer.size()); }

private:
    static constexpr qsizetype kInitialRoom = 16 * 1024;

    static QByteArrayView withoutCarriageReturn(QByteArrayView line); // one "\r" at the end dropped
    void completeLine(QList<Line>& out, QByteArray bytes);            // bytes: without the line end
    QByteArray takeBuffer(); // the unfinished line's bytes without the line end; the buffer is left empty
    Line tooLongLine();      // the report of the line being dropped; ends the dropping

    qsizetype m_maxLineBytes;
    // The unfinished line. Two buffers take turns, so that a line can be handed out without a copy and its room
    // still serve a later line.
    QByteArray m_buffer;
    QByteArray m_spare;
    bool m_dropping = false;     // inside a too-long line, waiting for its line feed
    qsizetype m_droppedSize = 0; // bytes of that line seen so far
    bool m_droppedEndsWithCr = false;
};
