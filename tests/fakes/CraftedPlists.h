#pragma once

// Property-list files built byte by byte for the tests of the checked reader: binary files of any shape, including
// shapes no writer produces, and the hostile files it must refuse without recursing or expanding them.

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

namespace CraftedPlists {

// `value` as `bytes` big-endian bytes; more than eight bytes are padded with zeros in front.
inline QByteArray bigEndian(quint64 value, int bytes)
{
    QByteArray out;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        out += char(shift < 64 ? (value >> shift) & 0xff : 0);
    }
    return out;
}

// A reference to object `index`, `refSize` bytes wide.
inline QByteArray ref(quint64 index, int refSize = 2)
{
    return bigEndian(index, refSize);
}

// A binary property list of `objects` in this order, with object `top` at the top; references take `refSize`
// bytes and the offsets in the table `offsetSize` bytes.
inline QByteArray binary(const QList<QByteArray>& objects, int refSize = 2, int offsetSize = 2, quint64 top = 0)
{
    QByteArray out("bplist00");
    QList<quint64> offsets;
    for (const QByteArray& object : objects) {
        offsets.append(quint64(out.size()));
        out += object;
    }
    const quint64 tableOffset = quint64(out.size());
    for (const quint64 offset : offsets) {
        out += bigEndian(offset, offsetSize);
    }
    return out + QByteArray(6, '\0') + char(offsetSize) + char(refSize) + bigEndian(quint64(objects.size()), 8) +
           bigEndian(top, 8) + bigEndian(tableOffset, 8);
}

// `levels` arrays inside one another, each holding the next, the innermost one empty.
inline QByteArray nestedBinaryArrays(int levels)
{
    QList<QByteArray> objects;
    objects.reserve(levels);
    for (int level = 1; level < levels; ++level) {
        objects.append("\xa1" + ref(quint64(level), 4));
    }
    objects.append("\xa0");
    return binary(objects, 4, 4);
}

// `levels` arrays, each holding the next one twice, over a single `true`: a file of a few bytes per level whose tree
// has 2^levels leaves.
inline QByteArray sharedBinaryArrays(int levels)
{
    QList<QByteArray> objects;
    for (int level = 1; level <= levels; ++level) {
        objects.append("\xa2" + ref(quint64(level), 1) + ref(quint64(level), 1));
    }
    objects.append("\x09");
    return binary(objects, 1, 2);
}

// An XML property list whose root tag opens a single-quoted attribute that ends only after `levels` nested arrays.
// A scanner that honours the quotes sees no arrays at all; libplist's own scanner does not, and reads them all.
inline QByteArray quotedAttributeXml(int levels)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version='1.0' x='>" +
           QByteArray("<array>").repeated(levels) + QByteArray("</array>").repeated(levels) + "'</plist>\n";
}

// An XML property list whose document type declares the entity `name` as `replacement`, and whose root holds the
// element `element` (such as "array" or "string") with `references` references to it.
inline QByteArray entityXml(const QByteArray& name, const QByteArray& replacement, int references,
                            const QByteArray& element)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist [<!ENTITY " + name + " \"" + replacement +
           "\">]>\n<plist version=\"1.0\"><" + element + ">" + ("&" + name + ";").repeated(references) + "</" +
           element + "></plist>\n";
}

// An XML property list whose root element carries `count` attributes of distinct names.
inline QByteArray manyAttributesXml(int count)
{
    QByteArray attributes;
    for (int i = 0; i < count; ++i) {
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist" + attributes + "><dict/></plist>\n";
}

// An XML dictionary of `count` keys (a power of two) that share one hash in libplist's dictionaries, which hash a key
// as hash * 33 + byte: "ab" and "bA" turn any hash into the same one, so all keys of as many of them share a hash.
inline QByteArray collidingKeysXml(int count)
{
    QByteArray body;
    for (int key = 0; key < count; ++key) {
        body += "<key>";
        for (int bit = 1; bit < count; bit <<= 1) {
            body += (key & bit) ? "bA" : "ab";
        }
        body += "</key><true/>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

// A binary array of `references` references to one `true`, as a writer that shares equal values writes it: one node
// per byte of the file.
inline QByteArray sharedTrueArray(quint64 references)
{
    return binary({"\xaf\x13" + bigEndian(references, 8) + QByteArray(qsizetype(references), '\x01'), "\x09"}, 1, 4);
}

// `size` bytes of noise, the same on every run.
inline QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator(38).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / qsizetype(sizeof(quint32)));
    return bytes;
}

} // namespace CraftedPlists
