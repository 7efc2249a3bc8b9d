#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// The texts of a meal card, the food editor and a saved-meal card.
namespace MealCardText {

// "Meal 1" for the first meal of the day (index 0).
QString mealTitle(int index);

// The time of day a meal was logged, from its UTC log date ("yyyy-MM-ddTHH:mm:ss" or "yyyy-MM-dd HH:mm:ss"), in
// `zone` and the locale's short time format; any other text is shown unchanged.
QString timeText(const QString& logDate, const QTimeZone& zone = QTimeZone::systemTimeZone(),
                 const QLocale& locale = QLocale());

// Every word starting with a capital letter and the rest of it in lower case: "grilled CHICKEN breast" gives
// "Grilled Chicken Breast".
QString capitalizedWords(const QString& text);

// A meal's photo addresses, newest (last) first; texts that do not form a URL are left out.
QStringList photosNewestFirst(const std::optional<QStringList>& imageUrls);

} // namespace MealCardText
