#pragma once

#include "UserRecords.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

// How the weight screens write weights, units and days.
namespace WeightText {

// "lbs" when the profile's unit is exactly "imperial", else "kgs" (a missing profile or unit included).
QString unitLabel(const std::optional<UserInfo>& info);
// As printf's "%.1f" writes it, whatever the locale: 72 reads 72.0, 72.46 reads 72.5 and 180.25 reads 180.2.
QString weight(double value);
// The day in the locale's long style without the weekday ("March 5, 2025" in US English).
QString longDate(const QDate& day, const QLocale& locale = QLocale());
// The month's stand-alone name and four-digit year ("March 2025" in English).
QString monthTitle(const QDate& day, const QLocale& locale = QLocale());

} // namespace WeightText
