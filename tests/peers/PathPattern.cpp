/*
 * Decides whether a request path fits a route by exact text, by prefix or by regular expression.
 * The public constructors and the named factories all go through one private constructor that
 * fixes the kind, and matches() and describe() then switch on it.
 */
#include "PathPattern.h"

#include <utility>

PathPattern::PathPattern(std::string exactPath) : PathPattern(Kind::Exact, std::move(exactPath)) {}

PathPattern::PathPattern(const char* exactPath) : PathPattern(Kind::Exact, std::string(exactPath)) {}

PathPattern::PathPattern(Kind kind, std::string text) : m_kind(kind), m_text(std::move(text))
{
    // Compiled once here, so matches() only runs it. A malformed expression throws
    // std::regex_error while the pattern is built, before any request arrives.
    if (m_kind == Kind::Regex) {
        m_regex = std::regex(m_text, std::regex::ECMAScript);
    }
}

PathPattern PathPattern::exact(std::string path)
{
    return PathPattern(Kind::Exact, std::move(path));
}

PathPattern PathPattern::prefix(std::string prefix)
{
    return PathPattern(Kind::Prefix, std::move(prefix));
}

PathPattern PathPattern::regex(const std::string& expression)
{
    return PathPattern(Kind::Regex, expression);
}

bool PathPattern::matches(const std::string& path) const
{
    switch (m_kind) {
    case Kind::Exact:
        return path == m_text;
    case Kind::Prefix:
        return path.starts_with(m_text);
    case Kind::Regex:
        return std::regex_match(path, m_regex);
    }
    return false;
}

std::string PathPattern::describe() const
{
    switch (m_kind) {
    case Kind::Exact:
        return m_text;
    case Kind::Prefix:
        return m_text + "*";
    case Kind::Regex:
        return "regex " + m_text;
    }
    return m_text;
}
