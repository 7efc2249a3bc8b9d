#pragma once

#include "JsonDepth.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QVariant>

#include <memory>

#include <plist/plist.h>

// Property lists from files the app does not control (its Info.plist, a service's settings file), parsed with
// libplist without trusting them. libplist parses, converts and frees recursively, builds a node for every reference
// of a binary file, and asserts on a NUL byte inside a key or a text, so its input is checked first (PlistPrecheck)
// and a tree is handed out only once it is known to be shallow enough and free of such bytes.
namespace CheckedPlist {

// Arrays and dictionaries nest no deeper than JSON documents may.
inline constexpr int kMaxNesting = kMaxJsonDepth;

// The largest file parse() reads. The property lists the app reads (its Info.plist, Vantor's resource lists) hold a
// few kB. The bound also keeps small what grows faster than a file: Qt compares each element's attributes, and a
// document type's attribute declarations, with one another, libplist compares a dictionary's keys within one hash
// bucket (so keys chosen to collide cost the square of their number), and a binary file may describe a node per
// byte. Within 64 KiB the worst of these, crafted to collide, stays well under a second.
inline constexpr qsizetype kMaxFileSize = 64 * 1024;

struct Free
{
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Tree = std::unique_ptr<void, Free>;

// Why parse() gave no tree.
enum class Refusal
{
    NotAPropertyList, // empty, or neither a binary property list nor XML whose root is a property-list element
    TooLarge,         // larger than kMaxFileSize
    Malformed,        // a binary or XML property list that is broken, or too large for libplist
    TooDeep,          // arrays and dictionaries nested deeper than kMaxNesting
    ExpandsTooFar,    // a binary file whose shared objects would make a tree far larger than the file
    NulCharacter,     // a NUL character in XML, or inside a key or a text of a binary file
    DeclaresEntities, // XML whose document type declares entities, which property lists never use
};

// The parsed tree (XML or binary), or null with *refusal set. A binary file's object table and an XML file's
// elements are checked before libplist sees them; every tree is walked, without recursion, before it is handed out.
Tree parse(QByteArrayView bytes, Refusal* refusal = nullptr);

// What parse() needs of a file: its bytes, but no more than one beyond kMaxFileSize, so that a larger file is refused
// without being read whole.
QByteArray readFrom(QIODevice& file);

// A sentence saying what is wrong with a file parse() refused.
QString describe(Refusal refusal);

// The text of a string node of a tree parse() gave.
QString text(plist_t node);

// The typed value of a node of a tree parse() gave: QString, bool, qint64, double, QVariantList, QVariantMap,
// QByteArray (data) or QDateTime (date, in UTC). Recurses at most kMaxNesting levels, as parse() bounds the tree.
QVariant toVariant(plist_t node);

} // namespace CheckedPlist
