/*
 * Formats URLs and user activities for log details; an activity without a web page URL shows its
 * type alone.
 */
#include "VTRServiceTypes.h"

QString vtrUrlForLog(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded);
}

QString VTRUserActivity::description() const
{
    const QString url = vtrUrlForLog(webpageUrl);
    return url.isEmpty() ? activityType : activityType + QLatin1Char(' ') + url;
}
