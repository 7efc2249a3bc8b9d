// An identity token as the login provider hands it over: the claims of its payload read as text.

#include "JwtClaims.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString token = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<JwtClaims> claims = JwtClaims::decode(token);
    if (claims) {
        (void)claims->text(QStringLiteral("sub"));
        (void)claims->text(QStringLiteral("email"));
    }
    return 0;
}
