/*
 * Answers questions about a received request by scanning its stored pairs in order, without
 * changing them. Header names are compared ignoring case, query keys exactly. Single-value lookups
 * return the first match, list lookups return every match, and both hand out copies. The static
 * functions turn a raw query into such pairs.
 */
#include "RecordedRequest.h"

#include <algorithm>
#include <cctype>

namespace {

// The four-iterator std::equal gives false for different lengths instead of reading past the
// shorter text. The unsigned char parameters keep std::tolower defined for bytes above 127.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> RecordedRequest::headerValues(std::string_view name) const
{
    std::vector<std::string> values;
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            values.push_back(value);
        }
    }
    return values;
}

std::size_t RecordedRequest::headerCount(std::string_view name) const
{
    return headerValues(name).size();
}

std::optional<std::string> RecordedRequest::queryValue(std::string_view key) const
{
    for (const auto& [name, value] : queryItems) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> RecordedRequest::queryValues(std::string_view key) const
{
    std::vector<std::string> values;
    for (const auto& [name, value] : queryItems) {
        if (name == key) {
            values.push_back(value);
        }
    }
    return values;
}

nlohmann::json RecordedRequest::jsonBody() const
{
    // With exceptions switched off, a malformed or empty body yields the discarded value instead
    // of throwing.
    return nlohmann::json::parse(body, nullptr, false);
}

std::string RecordedRequest::summary() const
{
    std::string text = method + " " + rawPath;
    if (!rawQuery.empty()) {
        text += "?" + rawQuery;
    }
    return text;
}

// Splits before decoding, so an encoded %26 or %3D stays inside its key or value. Only the first
// "=" separates: "a=1&&b&c=x=y" gives (a, 1), (b, empty) and (c, x=y), the empty part being
// skipped.
RecordedRequest::Pairs RecordedRequest::parseQuery(std::string_view rawQuery)
{
    Pairs items;
    while (!rawQuery.empty()) {
        const auto amp = rawQuery.find('&');
        const std::string_view part = rawQuery.substr(0, amp);
        rawQuery = amp == std::string_view::npos ? std::string_view() : rawQuery.substr(amp + 1);
        if (part.empty()) {
            continue;
        }
        const auto eq = part.find('=');
        const std::string_view key = part.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1);
        items.emplace_back(decodeComponent(key, true), decodeComponent(value, true));
    }
    return items;
}

std::string RecordedRequest::decodeComponent(std::string_view text, bool plusIsSpace)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must exist and be hexadecimal, else the percent sign is kept as it is. "%2F"
        // gives 2 * 16 + 15 = 47, a slash. An encoded plus, "%2B", is stored directly here and so
        // never becomes a space.
        if (c == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return decoded;
}
