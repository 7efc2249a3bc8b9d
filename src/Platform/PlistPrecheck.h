#pragma once

#include "CheckedPlist.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <string_view>
#include <vector>

// The checks CheckedPlist::parse() runs on a file's bytes before libplist sees them. libplist recurses once per level
// while it parses, builds a node for every reference it follows and frees its trees recursively, so nothing that
// could nest deeper than kMaxNesting, or expand far beyond its size, may reach it.
namespace CheckedPlist::Precheck {

// Checks a binary property list ("bplist00") by walking its object table without recursion: every offset, count and
// reference lies inside the file, no array, set or dictionary is nested deeper than kMaxNesting, and the tree the
// references describe stays within a bound set by the file's size. Null when libplist may parse the file once the
// markers at the offsets added to *emptyUtf16Texts, UTF-16 texts of no units that libplist fails on, are rewritten.
std::optional<Refusal> checkBinary(std::string_view file, std::vector<std::size_t>* emptyUtf16Texts = nullptr);

// Tokenises an XML property list with QXmlStreamReader and writes it out again with only its elements and their
// text: no declarations, comments, processing instructions, entities or attributes. libplist parses that rewritten
// text, so it sees exactly the elements checked here, however its own scanner would have read the original. Null
// with *refusal set when the bytes are not well-formed XML, not a property list, nested too deep, declare entities
// or hold a NUL.
std::optional<QByteArray> canonicalXml(QByteArrayView bytes, Refusal* refusal);

} // namespace CheckedPlist::Precheck
