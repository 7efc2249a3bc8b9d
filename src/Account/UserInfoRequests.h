#pragma once

// Shared by the files of UserInfoViewModel: console lines and the identity query.

#include "ApiSession.h"

#include <QString>
#include <QTimeZone>

namespace UserInfoRequests {

// The profile fetch sends at most this many requests.
inline constexpr int kFetchAttempts = 3;

// What the user-profile calls print when the backend address is missing or unusable.
inline UrlErrorLines profileLines()
{
    return {ApiSession::missingKeySchemeLine(), ApiSession::invalidUrlLine()};
}

// The device's current time zone identifier (an IANA name), taken when a request is built.
inline QString currentTimeZoneId()
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

// "user_id", "email" and "timezone", in this order.
inline ApiSession::Query identityQuery(const QString& userId, const QString& email)
{
    return {{QStringLiteral("user_id"), userId},
            {QStringLiteral("email"), email},
            {QStringLiteral("timezone"), currentTimeZoneId()}};
}

} // namespace UserInfoRequests
