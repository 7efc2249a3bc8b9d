#pragma once

#include <QDate>
#include <QString>

// The birth-date answer: the text the age question writes ("March 14, 1990": English month name, day without a
// leading zero, comma, year) and the whole years completed since a date.
namespace BirthDate {

QString compose(QDate date);
// Whole years completed from `born` to `today`; a birthday on February 29 counts from March 1 in other years.
// Negative when `born` is after `today`.
qint64 completedYears(QDate born, QDate today);

} // namespace BirthDate
