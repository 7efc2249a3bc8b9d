#include "NdjsonLineReader.h"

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
    line.status = isValidUtf8(bytes) ? Line::Status::Ok : Line::Status::InvalidUtf8;
    line.size = bytes.size();
    line.bytes = std::move(bytes);
    out.append(std::move(line));
}

bool NdjsonLineReader::isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        // The allowed range of the second byte narrows for the leads that could start an overlong form, a
        // surrogate (ED A0..BF) or a code point past U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        } else {
            return false; // a continuation byte, an overlong lead (C0, C1) or F5..FF
        }
        if (end - p < length) {
            return false;
        }
        if (p[1] < low || p[1] > high) {
            return false;
        }
        for (int i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF) {
                return false;
            }
        }
        p += length;
    }
    return true;
}
