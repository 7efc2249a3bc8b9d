/*
 * Holds one birth date and derives everything the wheels show from it. Each wheel setter passes
 * its new part, with the two stored ones, to select(), which brings them to a real day between
 * 1900 and today. "Next" then writes that date as text, together with the age.
 */
#include "AgeStepModel.h"

#include "BirthDate.h"
#include "Formatting.h"

#include <QLocale>

#include <algorithm>

AgeStepModel::AgeStepModel(StepContext context, double progress, QObject* parent)
    : StepModel(std::move(context), progress, parent)
{
    // m_date is still null here, so select() sees a difference and stores the date.
    select(2005, 1, 1);
}

QStringList AgeStepModel::monthNames() const
{
    QStringList names;
    for (int month = 1; month <= monthCount(); ++month) {
        names.append(Formatting::localizedMonthName(QLocale::c().monthName(month, QLocale::LongFormat)));
    }
    return names;
}

int AgeStepModel::monthCount() const
{
    return m_date.year() == today().year() ? today().month() : 12;
}

int AgeStepModel::dayCount() const
{
    if (m_date.year() == today().year() && m_date.month() == today().month()) {
        return today().day();
    }
    // The first exists in every month, so it is a valid date to ask for the length.
    return QDate(m_date.year(), m_date.month(), 1).daysInMonth();
}

void AgeStepModel::setMonth(int month)
{
    select(m_date.year(), month, m_date.day());
}

void AgeStepModel::setDay(int day)
{
    select(m_date.year(), m_date.month(), day);
}

void AgeStepModel::setYear(int year)
{
    select(year, m_date.month(), m_date.day());
}

void AgeStepModel::select(int year, int month, int day)
{
    const QDate last = today();
    // The order matters: the month's limit depends on the clamped year, and the day's limit on
    // both. From January 31, 2005, turning to February allows 28 days and gives February 28;
    // turning back to January stays on 28.
    year = std::clamp(year, kFirstYear, last.year());
    month = std::clamp(month, 1, year == last.year() ? last.month() : 12);
    const QDate first(year, month, 1);
    const int days = (year == last.year() && month == last.month()) ? last.day() : first.daysInMonth();
    const QDate date(year, month, std::clamp(day, 1, days));
    if (date == m_date) {
        return;
    }
    m_date = date;
    Q_EMIT dateChanged();
}

QString AgeStepModel::bornDate() const
{
    return BirthDate::compose(m_date);
}

qint64 AgeStepModel::age() const
{
    return BirthDate::completedYears(m_date, today());
}

bool AgeStepModel::next()
{
    if (!isCurrent()) {
        return false;
    }
    const QString text = bornDate();
    const qint64 years = age();
    print(QStringLiteral("Selected Date: ") + text);
    event(QStringLiteral("[Platewise] Onboarding Age: ") + QString::number(years));
    edit([&text, years](UserOnboarding& answers) {
        answers.bornDate = text;
        answers.age = years;
    });
    impact(HapticImpact::Medium);
    return advance(1, 250);
}
