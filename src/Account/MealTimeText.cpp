#include "MealTimeText.h"

#include "Formatting.h"

#include <QStringList>
#include <QTime>

namespace MealTimeText {

QString mealTitle(int mealCode)
{
    switch (mealCode) {
    case 2:
        return QStringLiteral("Lunch");
    case 3:
        return QStringLiteral("Dinner");
    default:
        return QStringLiteral("Morning");
    }
}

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
    return Formatting::shortTime(time, locale);
}

namespace {

// An optional "+" or "-" and ASCII decimal digits, nothing else (no blanks).
std::optional<int> wholeNumber(const QString& piece)
{
    const qsizetype digitsFrom = piece.startsWith(u'+') || piece.startsWith(u'-') ? 1 : 0;
    if (piece.size() == digitsFrom) {
        return std::nullopt;
    }
    for (qsizetype i = digitsFrom; i < piece.size(); ++i) {
        if (piece[i] < u'0' || piece[i] > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    const int value = piece.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<TwelveHour> twelveHourTime(const QString& stored)
{
    const QStringList pieces = stored.split(u':', Qt::SkipEmptyParts);
    if (pieces.size() < 2) {
        return std::nullopt;
    }
    const std::optional<int> hourValue = wholeNumber(pieces[0]);
    const std::optional<int> minuteValue = wholeNumber(pieces[1]);
    // A text outside the day (hour 24, minute 75, a negative hour) is not a time: the wheels would show one time
    // and write back another.
    if (!hourValue || !minuteValue || *hourValue < 0 || *hourValue > 23 || *minuteValue < 0 || *minuteValue > 59) {
        return std::nullopt;
    }
    const int hour = *hourValue;
    const int minute = *minuteValue;
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return TwelveHour{shown, minute, hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM")};
}

QString twentyFourHourTimeString(int hour, int minute, const QString& period)
{
    if (period == QStringLiteral("PM") && hour != 12) {
        hour += 12;
    } else if (period == QStringLiteral("AM") && hour == 12) {
        hour = 0;
    }
    return QStringLiteral("%1:%2:00").arg(hour, 2, 10, QChar(u'0')).arg(minute, 2, 10, QChar(u'0'));
}

} // namespace MealTimeText
