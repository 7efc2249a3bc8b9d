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
            m_droppedEndsWithCr = !m_buffer.empty() && m_buffer.back() == '\r';
            m_buffer = std::string();
        }
        if (m_dropping) {
            m_droppedSize += head.size();
            if (!head.isEmpty()) {
                m_droppedEndsWithCr = head.back() == '\r';
            }
        } else if (feedAt >= 0 && m_buffer.empty()) {
            // A whole line in this chunk: taken straight from it.
            completeLine(out, head.toByteArray());
            continue;
        } else {
            m_buffer.append(head.data(), std::size_t(head.size()));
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

QByteArray NdjsonLineReader::takeBuffer()
{
    // Copied out rather than handed over, so the buffer keeps its room for the next line that arrives in pieces.
    QByteArray line(m_buffer.data(), qsizetype(m_buffer.size()));
    m_buffer.clear();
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
    if (bytes.endsWith('\r')) {
        bytes.chop(1);
    }
    if (bytes.isEmpty()) {
        return;
    }
    Line line;
    line.status = Utf8::isValid(bytes) ? Line::Status::Ok : Line::Status::InvalidUtf8;
    line.size = bytes.size();
    line.bytes = std::move(bytes);
    out.append(std::move(line));
}
