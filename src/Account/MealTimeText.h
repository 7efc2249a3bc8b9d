#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// Meal reminder times are 24-hour "HH:mm:ss" texts wherever they are kept. These turn them into what a person sees
// and picks: the locale's short time of day, and the hour, minute and AM/PM of the 12-hour wheels.
namespace MealTimeText {

struct TwelveHour
{
    int hour = 12; // 1 to 12
    int minute = 0;
    QString period; // "AM" or "PM"
    bool operator==(const TwelveHour&) const = default;
};

// The title of a meal's reminder editor, as a translation key: "Lunch" for 2, "Dinner" for 3, "Morning" for any
// other meal code (1 is breakfast).
QString mealTitle(int mealCode);

// The locale's short time for a stored time; nothing for a text that is not exactly "HH:mm:ss".
std::optional<QString> formatTimeString(const QString& stored, const QLocale& locale = QLocale());

// The first two pieces between colons (empty pieces dropped) as hour (0 shows as 12, 13 as 1 PM) and minute;
// nothing when there are fewer than two pieces, either is not a whole number (an optional sign and digits), the
// hour is outside 0-23 or the minute outside 0-59.
std::optional<TwelveHour> twelveHourTime(const QString& stored);

// "%02d:%02d:00": "PM" adds 12 to every hour but 12, "AM" turns 12 into 0, any other period leaves the hour.
QString twentyFourHourTimeString(int hour, int minute, const QString& period);

} // namespace MealTimeText
