#pragma once

#include <regex>
#include <string>

// Which request paths a peer route answers: one exact path (the default), every path under a prefix, or a
// regular expression that must match the whole decoded path.
class PathPattern
{
public:
    // Implicit on purpose: on("GET", "/user", ...) reads best.
    PathPattern(std::string exactPath);
    PathPattern(const char* exactPath);

    static PathPattern exact(std::string path);
    static PathPattern prefix(std::string prefix);
    static PathPattern regex(const std::string& expression);

    bool matches(const std::string& path) const;
    std::string describe() const;

private:
    enum class Kind
    {
        Exact,
        Prefix,
        Regex,
    };

    PathPattern(Kind kind, std::string text);

    Kind m_kind = Kind::Exact;
    std::string m_text;
    std::regex m_regex;
};
