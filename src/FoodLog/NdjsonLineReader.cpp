#include "NdjsonLineReader.h"

#include "Utf8.h"

#include <cstring>

NdjsonLineReader::NdjsonLineReader(qsizetype maxLineBytes) : m_maxLineBytes(maxLineBytes) {}

QList<NdjsonLineReader::Line> NdjsonLineReader::feed(QByteArrayView chunk)
{
    QList<Line> out;
    while (!chunk.isEmpty()) {
        const auto* feed = static_cast<const char*>(std::memchr(chunk.data(), '\n', std::size_t(chunk.size())));
        const qsizetype feedAt = feed ? feed - chunk.data() : -1;
        const QByteArrayView head = feedAt < 0 ? chunk : chunk.first(feedAt);
        chunk = feedAt < 0 ? QByteArrayView() : chunk.sliced(feedAt + 1);

        if (!m_dropping && qsizetype(m_buffer.size()) + head.size() > m_maxLineBytes) {
            // Too long already: stop holding its bytes and only count them until the line ends.
            m_dropping = true;
            m_droppedSize = qsizetype(m_buffer.size());
            m_droppedEndsWithCr = m_buffer.endsWith('\r');
            m_buffer = QByteArray();
        }
        if (m_dropping) {
            m_droppedSize += head.size();
            if (!head.isEmpty()) {
                m_droppedEndsWithCr = head.back() == '\r';
            }
        } else if (feedAt >= 0 && m_buffer.isEmpty()) {
            // A whole line in this chunk: taken straight from it.
            completeLine(out, withoutCarriageReturn(head).toByteArray());
            continue;
        } else {
            if (m_buffer.capacity() < kInitialRoom) {
                // Room for a usual line at once, rather than a chain of ever larger buffers while it arrives in
                // pieces.
                m_buffer.reserve(kInitialRoom);
            }
            // Grown and filled directly: cheaper than append() for the many small pieces of a slow network.
            if (!head.isEmpty()) {
                const qsizetype at = m_buffer.size();
                m_buffer.resize(at + head.size());
                std::memcpy(m_buffer.data() + at, head.data(), std::size_t(head.size()));
            }
        }

        if (feedAt < 0) {
            break;
        }
        if (m_dropping) {
            out.append(tooLongLine());
        } else {
            completeLine(out, takeBuffer());
        }
    }
    return out;
}

QByteArrayView NdjsonLineReader::withoutCarriageReturn(QByteArrayView line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

QByteArray NdjsonLineReader::takeBuffer()
{
    // Handed over shared rather than copied: a copy would cost an allocation the size of the line for every line
    // that arrives in pieces. The next line goes into the other buffer. Emptied, that one keeps its room when the
    // caller has let go of the line it was handed in it, as callers do before the next chunk; otherwise it is
    // released to the caller and the next line takes new room.
    m_buffer.truncate(withoutCarriageReturn(m_buffer).size());
    QByteArray line = m_buffer;
    m_buffer.swap(m_spare);
    m_buffer.resize(0);
    return line;
}

QList<NdjsonLineReader::Line> NdjsonLineReader::finish()
{
    QList<Line> out;
    if (m_dropping) {
        out.append(tooLongLine());
    } else {
        completeLine(out, takeBuffer());
    }
    return out;
}

NdjsonLineReader::Line NdjsonLineReader::tooLongLine()
{
    Line line;
    line.status = Line::Status::TooLong;
    line.size = m_droppedSize - (m_droppedEndsWithCr ? 1 : 0);
    m_dropping = false;
    m_droppedSize = 0;
    m_droppedEndsWithCr = false;
    return line;
}

void NdjsonLineReader::completeLine(QList<Line>& out, QByteArray bytes)
{
    if (bytes.isEmpty()) {
        return;
    }
    Line line;
    line.status = Utf8::isValid(bytes) ? Line::Status::Ok : Line::Status::InvalidUtf8;
    line.size = bytes.size();
    line.bytes = std::move(bytes);
    out.append(std::move(line));
}
