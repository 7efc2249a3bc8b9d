#include "NdjsonLineReader.h"

#include "Utf8.h"

#include <utility>

NdjsonLineReader::NdjsonLineReader(qsizetype maxLineBytes) : m_maxLineBytes(maxLineBytes) {}

QList<NdjsonLineReader::Line> NdjsonLineReader::feed(QByteArrayView chunk)
{
    QList<Line> out;
    while (!chunk.isEmpty()) {
        const qsizetype feedAt = chunk.indexOf('\n');
        const QByteArrayView head = feedAt < 0 ? chunk : chunk.first(feedAt);
        chunk = feedAt < 0 ? QByteArrayView() : chunk.sliced(feedAt + 1);

        if (!m_dropping && m_buffer.size() + head.size() > m_maxLineBytes) {
            // Too long already: stop holding its bytes and only count them until the line ends.
            m_dropping = true;
            m_droppedSize = m_buffer.size();
            m_droppedEndsWithCr = m_buffer.endsWith('\r');
            m_buffer = QByteArray();
        }
        if (m_dropping) {
            m_droppedSize += head.size();
            if (!head.isEmpty()) {
                m_droppedEndsWithCr = head.back() == '\r';
            }
        } else {
            m_buffer.append(head);
        }

        if (feedAt < 0) {
            break;
        }
        if (m_dropping) {
            out.append(tooLongLine());
        } else {
            completeLine(out, std::exchange(m_buffer, QByteArray()));
        }
    }
    return out;
}

QList<NdjsonLineReader::Line> NdjsonLineReader::finish()
{
    QList<Line> out;
    if (m_dropping) {
        out.append(tooLongLine());
    } else {
        completeLine(out, std::exchange(m_buffer, QByteArray()));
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
