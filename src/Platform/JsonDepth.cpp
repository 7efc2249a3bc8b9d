#include "JsonDepth.h"

#include <cstring>

namespace {

// Past the string whose opening quote is just before `p`: after its closing quote, or `end` when it has none. The
// quote is found with memchr, a run at a time, since strings are most of a document's bytes.
const char* skipString(const char* p, const char* end)
{
    while (p < end) {
        const auto* quote = static_cast<const char*>(std::memchr(p, '"', std::size_t(end - p)));
        if (!quote) {
            return end;
        }
        const auto* backslash = static_cast<const char*>(std::memchr(p, '\\', std::size_t(quote - p)));
        if (!backslash) {
            return quote + 1;
        }
        // An escape takes the character after the backslash with it, a quote or a backslash included.
        p = backslash + 2;
    }
    return end;
}

} // namespace

bool exceedsJsonDepth(QByteArrayView text, int limit)
{
    int depth = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char c = *p++;
        switch (c) {
        case '"':
            p = skipString(p, end);
            break;
        case '[':
        case '{':
            if (++depth > limit) {
                return true;
            }
            break;
        case ']':
        case '}':
            // An unbalanced closer makes the text invalid; the parser says so.
            if (depth > 0) {
                --depth;
            }
            break;
        default:
            break;
        }
    }
    return false;
}
