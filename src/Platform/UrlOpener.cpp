/*
 * Both canOpen() and open() go through one scheme check, so a refused link never reaches the
 * desktop.
 */
#include "UrlOpener.h"

#include <QDesktopServices>

bool DesktopUrlOpener::hasOpenableScheme(const QUrl& url)
{
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    // A mailto link has no host; its address is the path, so that must not be empty.
    if (scheme == QStringLiteral("mailto")) {
        return !url.path().isEmpty();
    }
    return (scheme == QStringLiteral("https") || scheme == QStringLiteral("http")) && !url.host().isEmpty();
}

bool DesktopUrlOpener::canOpen(const QUrl& url) const
{
    return hasOpenableScheme(url);
}

bool DesktopUrlOpener::open(const QUrl& url)
{
    return hasOpenableScheme(url) && QDesktopServices::openUrl(url);
}
