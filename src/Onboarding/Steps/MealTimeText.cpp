/*
 * Converts stored "HH:mm:ss" times to display text in a locale's short format, and to and from the
 * hour, minute and AM/PM of a twelve-hour clock. Text that does not convert gives nullopt, leaving
 * the fallback to the caller.
 */
#include "MealTimeText.h"

#include <QStringList>
#include <QTime>

namespace MealTimeText {

std::optional<QString> formatTimeString(const QString& stored, const QLocale& locale)
{
    // QTime accepts a one-digit hour for "HH"; the stored form always has two.
    if (stored.size() != 8) {
        return std::nullopt;
    }
    const QTime time = QTime::fromString(stored, QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) {
        return std::nullopt;
    }
    return locale.toString(time, QLocale::ShortFormat);
}

std::optional<TwelveHour> twelveHourTime(const QString& stored)
{
    const QStringList pieces = stored.split(u':', Qt::SkipEmptyParts);
    if (pieces.size() < 2) {
        return std::nullopt;
    }
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = pieces[0].toInt(&hourOk);
    const int minute = pieces[1].toInt(&minuteOk);
    if (!hourOk || !minuteOk) {
        return std::nullopt;
    }
    // Hours 0 and 12 both leave remainder 0 and show as 12; 13 shows as 1.
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return TwelveHour{shown, minute, hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM")};
}

QString twentyFourHourTimeString(int hour, int minute, const QString& period)
{
    // Twelve is the exception both ways: 12 PM stays 12 and 12 AM becomes 0, while 8 PM becomes
    // 20.
    if (period == QStringLiteral("PM") && hour != 12) {
        hour += 12;
    } else if (period == QStringLiteral("AM") && hour == 12) {
        hour = 0;
    }
    return QStringLiteral("%1:%2:00").arg(hour, 2, 10, QChar(u'0')).arg(minute, 2, 10, QChar(u'0'));
}

} // namespace MealTimeText
