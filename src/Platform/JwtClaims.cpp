/*
 * Reads the text claims out of a token's payload. decode() runs a chain of checks, from the three
 * parts through base64url and nesting depth to the JSON parse, and gives nullopt at the first that
 * fails. What passes is copied into a map that text() looks up, so neither the token nor the JSON
 * document is kept.
 */
#include "JwtClaims.h"

#include "JsonDepth.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// Only the URL-safe alphabet, with "=" allowed solely as trailing padding: Qt's decoder alone would also take the
// standard alphabet's "+" and "/".
std::optional<QByteArray> decodeBase64Url(const QString& part)
{
    const QByteArray bytes = part.toLatin1();
    qsizetype end = bytes.size();
    while (end > 0 && bytes.at(end - 1) == '=') {
        --end;
    }
    // At most two "=" may trail, and a part that is empty or only padding is refused. "QUI=" has
    // size 4 and end 3, so one padding character passes.
    if (bytes.size() - end > 2 || end == 0) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < end; ++i) {
        const char c = bytes.at(i);
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return std::nullopt;
        }
    }
    if (end % 4 == 1) {
        return std::nullopt; // no whole byte fits in a single sextet
    }
    const auto decoded = QByteArray::fromBase64Encoding(bytes.left(end), QByteArray::Base64UrlEncoding |
                                                                             QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return decoded.decoded;
}

} // namespace

std::optional<JwtClaims> JwtClaims::decode(const QString& token)
{
    // Empty parts are kept by the split: "a..b" counts as three and is refused later for its empty
    // payload.
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3) {
        return std::nullopt;
    }
    const std::optional<QByteArray> payload = decodeBase64Url(parts.at(1));
    // The depth check has to come before fromJson(), which recurses into nested values.
    if (!payload || exceedsJsonDepth(*payload)) {
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*payload, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    JwtClaims claims;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Other types are dropped here, so text() cannot tell a numeric claim from an absent one.
        if (it.value().isString()) {
            claims.m_textClaims.insert(it.key(), it.value().toString());
        }
    }
    return claims;
}

std::optional<QString> JwtClaims::text(const QString& name) const
{
    const auto it = m_textClaims.constFind(name);
    if (it == m_textClaims.constEnd()) {
        return std::nullopt;
    }
    return *it;
}
