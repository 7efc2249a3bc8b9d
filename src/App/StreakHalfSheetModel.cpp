/*
 * Works out how a streak fills a week of day circles and a ring. Only the streak and the week
 * length are stored; the filled count, the row, the arc and the message are computed from them on
 * each read. The setters therefore compare derived values before and after a change, to signal
 * what really moved.
 */
#include "StreakHalfSheetModel.h"

#include <algorithm>

QColor StreakHalfSheetModel::streakRed()
{
    return QColor(0xF4, 0x21, 0x60);
}

QColor StreakHalfSheetModel::trackGrey()
{
    return QColor(0xF9, 0xF9, 0xFA);
}

QString StreakHalfSheetModel::weeklyStreakMessage()
{
    return QStringLiteral("Congrats! You hit a weekly streak");
}

QString StreakHalfSheetModel::closeToStreakMessage()
{
    return QStringLiteral("Well done! You are close to hitting a weekly streak");
}

int StreakHalfSheetModel::filledDaysFor(qint64 current, qint64 total)
{
    // For a total of 7, a streak of 5 fills 5 days, 7 fills 7, 9 fills 2 (9 % 7) and 14 fills 7
    // again, not 0.
    total = std::max<qint64>(total, 1);
    if (current <= 0) {
        return 0;
    }
    if (current < total) {
        return static_cast<int>(current);
    }
    const qint64 remainder = current % total;
    return static_cast<int>(remainder == 0 ? total : remainder);
}

StreakHalfSheetModel::StreakHalfSheetModel(QObject* parent) : QObject(parent), m_circleColor(streakRed()) {}

void StreakHalfSheetModel::setCircleColor(const QColor& color)
{
    if (color == m_circleColor) {
        return;
    }
    m_circleColor = color;
    Q_EMIT circleColorChanged();
}

void StreakHalfSheetModel::setCurrent(qint64 current)
{
    if (current == m_current) {
        return;
    }
    // Taken before m_current changes. Going from 7 to 8 drops the filled days from 7 to 1 but
    // leaves the arc at 1.0, so daysChanged is sent and arcFractionChanged is not.
    const int oldFilled = filledDays();
    const double oldFraction = arcFraction();
    m_current = current;
    Q_EMIT currentChanged();
    if (filledDays() != oldFilled) {
        Q_EMIT daysChanged();
    }
    if (arcFraction() != oldFraction) {
        Q_EMIT arcFractionChanged();
    }
}

void StreakHalfSheetModel::setTotal(qint64 total)
{
    // Raised to 1 before the comparison, so setting 0 when the total is already 1 signals nothing.
    total = std::max<qint64>(total, 1);
    if (total == m_total) {
        return;
    }
    const double oldFraction = arcFraction();
    m_total = total;
    Q_EMIT totalChanged();
    // The number of day cells changes with total, so the row is rebuilt even when the filled count stays.
    Q_EMIT daysChanged();
    if (arcFraction() != oldFraction) {
        Q_EMIT arcFractionChanged();
    }
}

QList<bool> StreakHalfSheetModel::dayFilled() const
{
    const int filled = filledDays();
    QList<bool> days;
    days.reserve(static_cast<qsizetype>(m_total));
    for (qint64 day = 1; day <= m_total; ++day) {
        days.append(day <= filled);
    }
    return days;
}

double StreakHalfSheetModel::arcFraction() const
{
    // m_total is at least 1, so the division is defined. The arc does not wrap as the days do: 9
    // of 7 gives a full ring beside 2 filled circles.
    return std::clamp(static_cast<double>(m_current) / static_cast<double>(m_total), 0.0, 1.0);
}

QString StreakHalfSheetModel::message() const
{
    return filledDays() == 7 ? weeklyStreakMessage() : closeToStreakMessage();
}
