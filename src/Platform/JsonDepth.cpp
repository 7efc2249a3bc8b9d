#include "JsonDepth.h"

#include <nlohmann/json.hpp>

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

// Builds the document the way the library's own parser does (its DOM builder, without exceptions), and stops the
// parse as soon as arrays and objects nest deeper than the limit, before a deeper level is built.
class DepthLimitedBuilder
{
public:
    DepthLimitedBuilder(nlohmann::json& root, int limit) : m_builder(root, /*allow_exceptions_=*/false), m_limit(limit)
    {}

    bool null() { return m_builder.null(); }
    bool boolean(bool value) { return m_builder.boolean(value); }
    bool number_integer(nlohmann::json::number_integer_t value) { return m_builder.number_integer(value); }
    bool number_unsigned(nlohmann::json::number_unsigned_t value) { return m_builder.number_unsigned(value); }
    bool number_float(nlohmann::json::number_float_t value, const std::string& text)
    {
        return m_builder.number_float(value, text);
    }
    bool string(std::string& value) { return m_builder.string(value); }
    bool binary(nlohmann::json::binary_t& value) { return m_builder.binary(value); }
    bool key(std::string& value) { return m_builder.key(value); }

    bool start_object(std::size_t size) { return ++m_depth <= m_limit && m_builder.start_object(size); }
    bool end_object()
    {
        --m_depth;
        return m_builder.end_object();
    }
    bool start_array(std::size_t size) { return ++m_depth <= m_limit && m_builder.start_array(size); }
    bool end_array()
    {
        --m_depth;
        return m_builder.end_array();
    }

    template <typename Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error)
    {
        return m_builder.parse_error(position, token, error);
    }

private:
    nlohmann::detail::json_sax_dom_parser<nlohmann::json> m_builder;
    int m_limit;
    int m_depth = 0;
};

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

std::optional<nlohmann::json> parseJsonWithinDepth(QByteArrayView text, int limit)
{
    try {
        nlohmann::json document;
        DepthLimitedBuilder builder(document, limit);
        const char* const begin = text.data();
        if (!nlohmann::json::sax_parse(begin, begin + text.size(), &builder)) {
            return std::nullopt;
        }
        return document;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}
