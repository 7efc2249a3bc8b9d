#pragma once

#include <QMap>
#include <QString>

#include <optional>

// The text claims in the payload of a JSON Web Token (header.payload.signature, each part base64url). The
// signature is not checked: the claims say who logged in this time and are proof of nothing more.
class JwtClaims
{
public:
    // nullopt when the token does not have three dot-separated parts, the payload is not strict base64url
    // (padding optional), or it is not a UTF-8 JSON object nested at most 256 deep.
    static std::optional<JwtClaims> decode(const QString& token);

    // The claim as text; nullopt when it is absent or not a JSON string (a number, null, object...).
    std::optional<QString> text(const QString& name) const;

private:
    QMap<QString, QString> m_textClaims;
};
