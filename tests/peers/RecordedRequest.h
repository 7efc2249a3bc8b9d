#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One request as a loopback peer received it, kept so that a test can check exactly what the client sent.
struct RecordedRequest
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    std::string method;
    std::string path;     // percent-decoded; what routes match against
    std::string rawPath;  // the path exactly as it arrived on the request line
    std::string rawQuery; // the text after "?" exactly as it arrived, without the "?"
    Pairs queryItems;     // decoded form-style ("+" is a space), repeated keys kept, in arrival order
    Pairs headers;        // every header the client sent, grouped by name; repeated ones in arrival order
    std::string body;     // the body bytes, unchanged

    // Header lookups ignore letter case in the name.
    std::optional<std::string> header(std::string_view name) const;
    std::vector<std::string> headerValues(std::string_view name) const;
    std::size_t headerCount(std::string_view name) const;

    std::optional<std::string> queryValue(std::string_view key) const;
    std::vector<std::string> queryValues(std::string_view key) const;

    // The body parsed as JSON; a discarded value (is_discarded()) when it is not valid JSON.
    nlohmann::json jsonBody() const;

    // "METHOD /path?query", for failure messages.
    std::string summary() const;

    // Splits a raw query into decoded pairs the way a form decoder does.
    static Pairs parseQuery(std::string_view rawQuery);
    static std::string decodeComponent(std::string_view text, bool plusIsSpace);
};
