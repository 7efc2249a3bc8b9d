#include "FoodLogDates.h"

namespace FoodLogDates {

namespace {

// The first instant of a day in the zone. On a day whose midnight a daylight-saving change skips this is the first
// time that exists (01:00, say).
QDateTime firstInstant(const QDate& day, const QTimeZone& zone)
{
    return day.startOfDay(zone);
}

} // namespace

std::optional<DayWindow> dayWindow(const QDateTime& date, const QTimeZone& zone)
{
    if (!date.isValid() || !zone.isValid()) {
        return std::nullopt;
    }
    const QDate day = date.toTimeZone(zone).date();
    const QDateTime start = firstInstant(day, zone);
    const QDateTime next = firstInstant(day.addDays(1), zone);
    if (!start.isValid() || !next.isValid()) {
        return std::nullopt;
    }
    return DayWindow{start, next.addSecs(-1)};
}

QString windowTimestamp(const QDateTime& instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString logDateText(const QDateTime& instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

std::optional<QDateTime> parseLogDate(const QString& text)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Date and time are read apart, so no local daylight-saving gap can move a UTC wall-clock time.
    if (text.size() != 19 || text[10] != u'T') {
        return std::nullopt;
    }
    const QDate day = QDate::fromString(text.first(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.sliced(11), QStringLiteral("HH:mm:ss"));
    if (!day.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    return QDateTime(day, time, QTimeZone::utc());
}

bool sameDay(const QDateTime& a, const QDateTime& b, const QTimeZone& zone)
{
    return a.toTimeZone(zone).date() == b.toTimeZone(zone).date();
}

} // namespace FoodLogDates
