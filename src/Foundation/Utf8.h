#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Strict UTF-8: overlong forms, surrogates, code points past U+10FFFF and cut sequences are errors, never replaced.
namespace Utf8 {

// Whether bytes are well-formed UTF-8 (the empty sequence is).
bool isValid(QByteArrayView bytes);

// The bytes as text, or nullopt when they are not well-formed UTF-8. A leading byte order mark is dropped.
std::optional<QString> decode(const QByteArray& bytes);

} // namespace Utf8
