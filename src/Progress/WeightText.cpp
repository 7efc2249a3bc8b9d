#include "WeightText.h"

#include "Formatting.h"

#include <QRegularExpression>

namespace WeightText {

QString unitLabel(const std::optional<UserInfo>& info)
{
    return info && info->unit == QStringLiteral("imperial") ? QStringLiteral("lbs") : QStringLiteral("kgs");
}

QString weight(double value)
{
    return Formatting::printfFixed(value, 1);
}

QString longDate(const QDate& day, const QLocale& locale)
{
    // The locale's long format names the weekday; the weight screens show only the day, month and year.
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.\\s]*"));
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    return locale.toString(day, format.trimmed());
}

QString monthTitle(const QDate& day, const QLocale& locale)
{
    return locale.standaloneMonthName(day.month()) + QLatin1Char(' ') + QString::number(day.year());
}

} // namespace WeightText
