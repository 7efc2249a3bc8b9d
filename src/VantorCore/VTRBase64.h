#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

// Strict base64 (RFC 4648, standard alphabet) for the enciphered configuration fields and the configuration key.
// Qt's own decoder skips characters it does not know; these values must be rejected instead when they carry
// anything else, so that a stray line break or a URL-safe character is reported as malformed input.
namespace VTRBase64 {

// The bytes of `text`, or nullopt unless all of these hold: only "A-Z", "a-z", "0-9", "+" and "/", padded with
// "=" to a multiple of four characters, "=" only as the last one or two characters, and the unused bits before
// the padding zero. No blank, tab or line break anywhere. The empty text is the empty byte string.
std::optional<QByteArray> decode(QStringView text);

} // namespace VTRBase64
