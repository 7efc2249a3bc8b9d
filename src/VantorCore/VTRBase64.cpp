#include "VTRBase64.h"

namespace {

// The 6-bit value of one alphabet character, or -1.
int sextet(char16_t c)
{
    if (c >= u'A' && c <= u'Z') {
        return c - u'A';
    }
    if (c >= u'a' && c <= u'z') {
        return c - u'a' + 26;
    }
    if (c >= u'0' && c <= u'9') {
        return c - u'0' + 52;
    }
    if (c == u'+') {
        return 62;
    }
    if (c == u'/') {
        return 63;
    }
    return -1;
}

} // namespace

namespace VTRBase64 {

std::optional<QByteArray> decode(QStringView text)
{
    const qsizetype length = text.size();
    if (length % 4 != 0) {
        return std::nullopt;
    }
    qsizetype padding = 0;
    if (length > 0 && text[length - 1] == u'=') {
        padding = (text[length - 2] == u'=') ? 2 : 1;
    }
    const qsizetype dataChars = length - padding;

    QByteArray bytes;
    bytes.reserve(length / 4 * 3);
    quint32 buffer = 0;
    int bits = 0;
    for (qsizetype i = 0; i < dataChars; ++i) {
        const int value = sextet(text[i].unicode());
        if (value < 0) {
            return std::nullopt; // includes "=" before the end
        }
        buffer = (buffer << 6) | quint32(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((buffer >> bits) & 0xFF));
        }
    }
    // What is left over must be padding bits, and they must be zero so that every byte string has one text.
    if ((buffer & ((1u << bits) - 1)) != 0) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace VTRBase64
