/*
 * Judges a URL by its scheme and host text alone, without looking up any name.
 */
#include "ServiceUrl.h"

#include <QHostAddress>

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // A host that is not a literal IP address gives a null QHostAddress and so does not count as
    // loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool usesSecureOrLoopbackScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("https") || (scheme == QStringLiteral("http") && isLoopbackHost(url.host()));
}
