/*
 * Keeps three meal times as stored text and edits them one at a time in a sheet. m_changing is the
 * open row, 1 to 3, or 0 while the sheet is closed. openSheet() loads a row into the wheels, the
 * setters change only the wheels, and saveSheet() writes them back and closes. The record is
 * written only by next().
 */
#include "ReminderTimesStepModel.h"

#include "MealTimeText.h"

ReminderTimesStepModel::ReminderTimesStepModel(StepContext context, double progress, QObject* parent,
                                               const QLocale& locale)
    : StepModel(std::move(context), progress, parent),
      m_locale(locale), m_times{QStringLiteral("08:00:00"), QStringLiteral("13:00:00"), QStringLiteral("20:00:00")}
{}

QStringList ReminderTimesStepModel::shownTimes() const
{
    static const QStringList fallbacks{QStringLiteral("8:00 AM"), QStringLiteral("1:00 PM"), QStringLiteral("8:00 PM")};
    QStringList shown;
    for (int row = 0; row < m_times.size(); ++row) {
        // The fallbacks are in the same row order as m_times.
        shown.append(MealTimeText::formatTimeString(m_times[row], m_locale).value_or(fallbacks[row]));
    }
    return shown;
}

QString ReminderTimesStepModel::sheetTitle() const
{
    return MealTimeText::mealTitle(m_changing);
}

void ReminderTimesStepModel::setSheetHour(int hour)
{
    // Values out of range are ignored, not clamped, so the wheels keep their last valid hour.
    if (hour == m_hour || hour < 1 || hour > 12) {
        return;
    }
    m_hour = hour;
    Q_EMIT sheetChanged();
}

void ReminderTimesStepModel::setSheetMinute(int minute)
{
    if (minute == m_minute || minute < 0 || minute > 59) {
        return;
    }
    m_minute = minute;
    Q_EMIT sheetChanged();
}

void ReminderTimesStepModel::setSheetPeriod(const QString& period)
{
    if (period == m_period || (period != QStringLiteral("AM") && period != QStringLiteral("PM"))) {
        return;
    }
    m_period = period;
    Q_EMIT sheetChanged();
}

void ReminderTimesStepModel::openSheet(int row)
{
    // Refusing a second opening protects the wheels of a sheet that is already open from being
    // overwritten.
    if (!isCurrent() || row < 1 || row > 3 || m_changing != 0) {
        return;
    }
    // Every opening starts from the sheet's own starting wheels, then takes the row's time when it converts.
    m_hour = 8;
    m_minute = 0;
    m_period = QStringLiteral("AM");
    // Rows count from 1 and the list from 0: row 2 reads "13:00:00" and sets the wheels to 1, 0
    // and PM.
    const std::optional<MealTimeText::TwelveHour> time = MealTimeText::twelveHourTime(m_times[row - 1]);
    m_sheetHasWheels = time.has_value();
    if (time) {
        m_hour = time->hour;
        m_minute = time->minute;
        m_period = time->period;
    }
    m_changing = row;
    Q_EMIT sheetChanged();
    Q_EMIT changingTimeChanged();
}

void ReminderTimesStepModel::saveSheet()
{
    if (m_changing == 0) {
        return;
    }
    // This must come before dismissSheet(), which sets m_changing to 0 and so loses the row.
    m_times[m_changing - 1] = MealTimeText::twentyFourHourTimeString(m_hour, m_minute, m_period);
    Q_EMIT timesChanged();
    dismissSheet();
}

void ReminderTimesStepModel::dismissSheet()
{
    if (m_changing == 0) {
        return;
    }
    m_changing = 0;
    Q_EMIT changingTimeChanged();
}

bool ReminderTimesStepModel::next()
{
    if (!isCurrent()) {
        return false;
    }
    impact(HapticImpact::Medium);
    // Only saved times are taken; wheel changes in a sheet that is still open are not included.
    const QStringList times = m_times;
    edit([&times](UserOnboarding& answers) {
        answers.notifications = NotificationTimes{times[0], times[1], times[2]};
    });
    return advance(1, 250);
}
