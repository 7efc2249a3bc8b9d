#pragma once

#include <QByteArrayView>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The deepest nesting of arrays and objects any decoder of outside JSON accepts.
inline constexpr int kMaxJsonDepth = 256;

// Whether JSON text opens more than `limit` arrays or objects inside one another. A linear scan of the bytes, without
// recursion, that skips brackets inside strings; decoders that parse with another library than nlohmann's run it
// before parsing, because the parser and the conversions after it recurse once per level. Malformed text is left to
// the parser to refuse.
bool exceedsJsonDepth(QByteArrayView text, int limit = kMaxJsonDepth);

// The whole text parsed as one JSON document by nlohmann's parser; nullopt when it is not valid JSON or opens more
// than `limit` arrays or objects inside one another. The depth is counted as the document is built, and the parse
// stops at the first level too deep, before building it: no pass over the text of its own. No exception escapes.
std::optional<nlohmann::json> parseJsonWithinDepth(QByteArrayView text, int limit = kMaxJsonDepth);
