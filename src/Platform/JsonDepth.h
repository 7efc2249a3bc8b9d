#pragma once

#include <QByteArrayView>

// The deepest nesting of arrays and objects any decoder of outside JSON accepts.
inline constexpr int kMaxJsonDepth = 256;

// Whether JSON text opens more than `limit` arrays or objects inside one another. A linear scan of the bytes, without
// recursion, that skips brackets inside strings; decoders run it before parsing, because the parser and the
// conversions after it recurse once per level. Malformed text is left to the parser to refuse.
bool exceedsJsonDepth(QByteArrayView text, int limit = kMaxJsonDepth);
