/*
 * Keeps the picked date as three zero-based indexes: into the year list, the months and the days.
 * A pick changes one index, fits the day to the month where needed, signals the selection and then
 * lets validate() roll a future date back to today. During the roll-back m_isAnimating makes
 * further picks return unused. confirmedDate() turns the indexes into a point in time.
 */
#include "WheelDatePickerModel.h"

#include "Clock.h"
#include "WeightServices.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <chrono>

namespace {

// The current year and the 100 before it: in 2025 the list runs from 1925 to 2025.
constexpr int kYears = 101;

} // namespace

WheelDatePickerModel::WheelDatePickerModel(QObject* parent) : QObject(parent) {}

void WheelDatePickerModel::setServices(WeightServices* services)
{
    if (m_services == services) {
        return;
    }
    m_services = services;
    Q_EMIT servicesChanged();
}

QDateTime WheelDatePickerModel::now() const
{
    return m_services ? m_services->clock().now() : QDateTime::currentDateTime();
}

QStringList WheelDatePickerModel::years() const
{
    const int current = now().date().year();
    QStringList years;
    for (int year = current - kYears + 1; year <= current; ++year) {
        years.append(QString::number(year));
    }
    return years;
}

QStringList WheelDatePickerModel::monthNames() const
{
    const QLocale locale;
    QStringList names;
    for (int month = 1; month <= 12; ++month) {
        QString name = locale.standaloneMonthName(month);
        // Some locales write month names in lower case, as French does with "janvier". The check
        // keeps name[0] from being read on an empty name.
        if (!name.isEmpty()) {
            name[0] = name[0].toUpper();
        }
        names.append(name);
    }
    return names;
}

int WheelDatePickerModel::selectedYear() const
{
    bool ok = false;
    // value() gives an empty string for an index outside the list; toInt() then fails and the
    // current year is used.
    const int year = years().value(m_yearIndex).toInt(&ok);
    return ok ? year : now().date().year();
}

int WheelDatePickerModel::daysInMonth() const
{
    const QDate first(selectedYear(), m_month + 1, 1);
    return first.isValid() ? first.daysInMonth() : 31;
}

// Takes month and day counted from 1. Comparing part by part also works for days that do not
// exist, such as 31 February, which isFutureRow() can ask about and QDate would treat as invalid.
bool WheelDatePickerModel::isFuture(int year, int month, int day) const
{
    const QDate today = now().date();
    if (year != today.year()) {
        return year > today.year();
    }
    if (month != today.month()) {
        return month > today.month();
    }
    return day > today.day();
}

void WheelDatePickerModel::start(const QDateTime& date)
{
    const QDate day = (date.isValid() ? date : now()).toLocalTime().date();
    if (!day.isValid()) {
        return;
    }
    // The year first, so that 29 February stays the 29th in a leap year.
    const QStringList list = years();
    qsizetype index = list.indexOf(QString::number(day.year()));
    // A year outside the list falls back to the current one, while the month and day of the given
    // date are kept.
    if (index < 0) {
        index = list.indexOf(QString::number(now().date().year()));
    }
    m_yearIndex = int(std::max<qsizetype>(index, 0));
    m_month = day.month() - 1;
    m_day = std::min(daysInMonth() - 1, day.day() - 1);
    Q_EMIT selectionChanged();
}

void WheelDatePickerModel::pickMonth(int month)
{
    if (m_isAnimating || month == m_month || month < 0 || month > 11) {
        return;
    }
    m_month = month;
    // Going from 31 January to February 2025 lowers the day index from 30 to 27, so the selection
    // stays a real date.
    clampDay();
    Q_EMIT selectionChanged();
    validate();
}

void WheelDatePickerModel::pickYear(int yearIndex)
{
    if (m_isAnimating || yearIndex == m_yearIndex || yearIndex < 0 || yearIndex >= kYears) {
        return;
    }
    m_yearIndex = yearIndex;
    // The length of February depends on the year: 29 February 2024 becomes the 28th in 2023.
    clampDay();
    Q_EMIT selectionChanged();
    validate();
}

void WheelDatePickerModel::pickDay(int day)
{
    if (m_isAnimating || day == m_day || day < 0 || day >= daysInMonth()) {
        return;
    }
    m_day = day;
    Q_EMIT selectionChanged();
    validate();
}

void WheelDatePickerModel::clampDay()
{
    m_day = std::min(m_day, daysInMonth() - 1);
}

void WheelDatePickerModel::validate()
{
    if (!isFuture(selectedYear(), m_month + 1, m_day + 1)) {
        return;
    }
    // Set before the indexes move, so picks reported while the wheels turn back to today are
    // ignored.
    setAnimating(true);
    const QDate today = now().date();
    m_yearIndex = int(std::max<qsizetype>(years().indexOf(QString::number(today.year())), 0));
    m_month = today.month() - 1;
    m_day = std::min(today.day() - 1, today.daysInMonth());
    Q_EMIT selectionChanged();
    if (m_services) {
        m_services->clock().schedule(std::chrono::milliseconds(kRollBackMilliseconds), this,
                                     [this] { setAnimating(false); });
    } else {
        // Without services there is no clock to wait on, so picking is possible again at once.
        setAnimating(false);
    }
}

void WheelDatePickerModel::setAnimating(bool animating)
{
    if (m_isAnimating == animating) {
        return;
    }
    m_isAnimating = animating;
    Q_EMIT isAnimatingChanged();
}

// Tests the row together with the current selection of the other two wheels. If today is 10 March
// 2025 and 20 February 2025 is selected, the March row counts as future because it would give 20
// March.
bool WheelDatePickerModel::isFutureRow(int wheel, int index) const
{
    switch (wheel) {
    case MonthWheel:
        return isFuture(selectedYear(), index + 1, m_day + 1);
    case DayWheel:
        return isFuture(selectedYear(), m_month + 1, index + 1);
    case YearWheel: {
        bool ok = false;
        const int year = years().value(index).toInt(&ok);
        // A row without a readable year is tested as year 0, which is not in the future.
        return isFuture(ok ? year : 0, m_month + 1, m_day + 1);
    }
    default:
        return false;
    }
}

QDateTime WheelDatePickerModel::confirmedDate() const
{
    const QDateTime current = now();
    const QDate day(selectedYear(), m_month + 1, std::min(daysInMonth(), m_day + 1));
    // The day is taken at local noon. For today that may still lie ahead, so the result is capped:
    // confirmed at 9:00, today gives 9:00 and yesterday gives 12:00.
    const QDateTime composed = day.isValid() ? QDateTime(day, QTime(12, 0)) : current;
    return composed > current ? current : composed;
}
