// A streamed meal-logging reply as the client reads it: the bytes are split into lines, chunk by chunk, and every
// line that comes out whole is decoded as a message chunk. The first input byte says how the rest is cut into
// chunks and how long a line may grow, so the same lines are met split in many ways and past the line limit.
//
// Besides the sanitizers' findings, the target stops on a reader that gives other lines for a chunked reply than
// for the same reply in one piece, or a line that breaks the reader's promises.

#include "FoodLogRecords.h"
#include "NdjsonLineReader.h"

#include <QByteArrayView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using Line = NdjsonLineReader::Line;

QList<Line> readInChunks(QByteArrayView reply, qsizetype chunkSize, qsizetype maxLineBytes)
{
    NdjsonLineReader reader(maxLineBytes);
    QList<Line> lines;
    for (qsizetype at = 0; at < reply.size(); at += chunkSize) {
        lines += reader.feed(reply.sliced(at, qMin(chunkSize, reply.size() - at)));
    }
    lines += reader.finish();
    return lines;
}

bool sameLine(const Line& a, const Line& b)
{
    return a.status == b.status && a.bytes == b.bytes && a.size == b.size;
}

bool keepsPromises(const Line& line, qsizetype maxLineBytes)
{
    switch (line.status) {
    case Line::Status::Ok:
    case Line::Status::InvalidUtf8:
        // One "\r" before the line feed is dropped; a second one stays part of the line.
        return !line.bytes.isEmpty() && line.size == line.bytes.size() && line.size <= maxLineBytes &&
               !line.bytes.contains('\n');
    case Line::Status::TooLong:
        return line.bytes.isEmpty() && line.size >= maxLineBytes;
    }
    return false;
}

void decodeLine(const QByteArray& line)
{
    const Decoded<MessageChunk> chunk = MessageChunk::parse(line);
    if (!chunk) {
        (void)chunk.error().toString();
        return;
    }
    (void)chunk.value().describe();
    (void)chunk.value().isError();
    if (chunk.value().meal) {
        (void)chunk.value().meal->groupId();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static constexpr std::array<qsizetype, 8> chunkSizes{1, 2, 3, 7, 64, 1000, 4096, qsizetype(1) << 24};
    const std::uint8_t shape = data[0];
    const qsizetype chunkSize = chunkSizes[shape % chunkSizes.size()];
    const qsizetype maxLineBytes = (shape & 0x08) ? 48 : NdjsonLineReader::kDefaultMaxLineBytes;
    const QByteArrayView reply(data + 1, qsizetype(size - 1));

    const QList<Line> lines = readInChunks(reply, chunkSize, maxLineBytes);
    const QList<Line> whole = readInChunks(reply, reply.size() + 1, maxLineBytes);
    if (lines.size() != whole.size()) {
        std::abort();
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!sameLine(lines[i], whole[i]) || !keepsPromises(lines[i], maxLineBytes)) {
            std::abort();
        }
        if (lines[i].isOk()) {
            decodeLine(lines[i].bytes);
        }
    }
    return 0;
}
