#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// The date rules of the food log: which instants make up a local calendar day, and the text forms in which days
// and log dates travel to the backend (always in UTC).
namespace FoodLogDates {

// The instants of the local calendar day that contains `date`: from its first instant to one second before the
// next day's first instant, so a day shortened or lengthened by a daylight-saving change spans 23 or 25 hours.
struct DayWindow
{
    QDateTime start;
    QDateTime end;

    bool contains(const QDateTime& instant) const { return instant >= start && instant <= end; }
};

// nullopt when the calendar cannot give the day or the next one.
std::optional<DayWindow> dayWindow(const QDateTime& date, const QTimeZone& zone);

// "yyyy-MM-dd HH:mm:ss" in UTC: the form of the day fetch's start_timestamp and end_timestamp.
QString windowTimestamp(const QDateTime& instant);

// "yyyy-MM-ddTHH:mm:ss" in UTC: the form of a meal's logDate and of the "log_date" the app sends.
QString logDateText(const QDateTime& instant);

// A logDate read back as a UTC instant; nullopt for empty text or any other form.
std::optional<QDateTime> parseLogDate(const QString& text);

// Whether two instants fall on the same calendar day in `zone`.
bool sameDay(const QDateTime& a, const QDateTime& b, const QTimeZone& zone);

} // namespace FoodLogDates
