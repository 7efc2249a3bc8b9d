/*
 * Turns a birth date into its answer text and into completed years.
 */
#include "BirthDate.h"

#include <QLocale>

namespace BirthDate {

QString compose(QDate date)
{
    const QString month = QLocale::c().monthName(date.month(), QLocale::LongFormat);
    return QStringLiteral("%1 %2, %3").arg(month).arg(date.day()).arg(date.year());
}

qint64 completedYears(QDate born, QDate today)
{
    if (born > today) {
        return -completedYears(today, born);
    }
    qint64 years = today.year() - born.year();
    // Born March 14, 1990, on March 13, 2020: 30 calendar years, less one, gives 29.
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day())) {
        --years;
    }
    return years;
}

} // namespace BirthDate
