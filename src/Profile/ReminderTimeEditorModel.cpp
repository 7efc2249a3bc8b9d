/*
 * Holds the state of three time wheels and moves it to and from the reminder times in the view
 * model. load() reads the stored text of the chosen meal, splits it into hour, minute and period,
 * and adds a minute row if needed. The setters then accept only values the wheels can show, and
 * save() joins the three parts into a text again. Setting the view model or the meal does not move
 * the wheels, so load() has to follow both.
 */
#include "ReminderTimeEditorModel.h"

#include "MealTimeText.h"
#include "ReminderTimesModel.h"

#include <algorithm>

namespace {

constexpr int kQuarterHours[] = {0, 15, 30, 45};

bool onTheWheel(int minute)
{
    return std::find(std::begin(kQuarterHours), std::end(kQuarterHours), minute) != std::end(kQuarterHours);
}

} // namespace

ReminderTimeEditorModel::ReminderTimeEditorModel(QObject* parent) : QObject(parent) {}

void ReminderTimeEditorModel::setUserInfo(UserInfoViewModel* userInfo)
{
    if (m_userInfo == userInfo) {
        return;
    }
    m_userInfo = userInfo;
    Q_EMIT userInfoChanged();
}

void ReminderTimeEditorModel::setChangingTimeFor(int mealCode)
{
    if (m_changingTimeFor == mealCode) {
        return;
    }
    m_changingTimeFor = mealCode;
    Q_EMIT changingTimeForChanged();
}

QString ReminderTimeEditorModel::mealTitle() const
{
    return MealTimeText::mealTitle(m_changingTimeFor);
}

void ReminderTimeEditorModel::setSelectedHour(int hour)
{
    // An hour outside 1 to 12 is dropped without a signal, so 0 or 13 leaves the selection as it
    // was.
    if (m_hour == hour || hour < 1 || hour > 12) {
        return;
    }
    m_hour = hour;
    Q_EMIT selectionChanged();
}

void ReminderTimeEditorModel::setSelectedMinute(int minute)
{
    // Besides the quarter hours, only the extra minute found by load() is accepted. With 20
    // stored, 20 can be picked again after moving to 30, but 25 is refused.
    if (m_minute == minute || !(onTheWheel(minute) || minute == m_extraMinute)) {
        return;
    }
    m_minute = minute;
    Q_EMIT selectionChanged();
}

void ReminderTimeEditorModel::setSelectedPeriod(const QString& period)
{
    if (m_period == period || (period != QStringLiteral("AM") && period != QStringLiteral("PM"))) {
        return;
    }
    m_period = period;
    Q_EMIT selectionChanged();
}

QVariantList ReminderTimeEditorModel::minutes() const
{
    QList<int> rows(std::begin(kQuarterHours), std::end(kQuarterHours));
    if (m_extraMinute >= 0) {
        rows.append(m_extraMinute);
        // Sorting puts the extra row in its place: a stored minute of 20 gives 0, 15, 20, 30, 45.
        std::sort(rows.begin(), rows.end());
    }
    QVariantList list;
    for (const int minute : rows) {
        list.append(minute);
    }
    return list;
}

QString ReminderTimeEditorModel::currentTimeString() const
{
    const std::optional<Notifications> times = m_userInfo ? m_userInfo->notificationTimes() : std::nullopt;
    const std::optional<QString> stored = ReminderTimesModel::storedTime(times, m_changingTimeFor);
    return stored.value_or(QStringLiteral("00:00:00"));
}

QString ReminderTimeEditorModel::pickedTimeString() const
{
    return MealTimeText::twentyFourHourTimeString(m_hour, m_minute, m_period);
}

void ReminderTimeEditorModel::load()
{
    const std::optional<MealTimeText::TwelveHour> stored = MealTimeText::twelveHourTime(currentTimeString());
    // -1 is no valid minute, so it can mark the absence of an extra row; a time on a quarter hour
    // or an unreadable text removes the row left by an earlier load.
    const int extraMinute = stored && !onTheWheel(stored->minute) ? stored->minute : -1;
    if (m_extraMinute != extraMinute) {
        m_extraMinute = extraMinute;
        // The rows are announced before the selection, so the minute wheel already has the row
        // that the selection points to.
        Q_EMIT minutesChanged();
    }
    // The fields are written directly and announced once, so listeners never see a mix of the old
    // and the new time.
    m_hour = stored ? stored->hour : kDefaultHour;
    m_minute = stored ? stored->minute : kDefaultMinute;
    m_period = stored ? stored->period : QStringLiteral("AM");
    Q_EMIT selectionChanged();
}

void ReminderTimeEditorModel::save()
{
    if (m_userInfo) {
        // Works on a copy of all three times and replaces one field, so the other two meals keep
        // theirs.
        if (std::optional<Notifications> times = m_userInfo->notificationTimes()) {
            const QString picked = pickedTimeString();
            switch (m_changingTimeFor) {
            case 2:
                times->lunch_time = picked;
                break;
            case 3:
                times->dinner_time = picked;
                break;
            // The same fallback as ReminderTimesModel::storedTime(), so the field written is the
            // one load() read.
            default:
                times->breakfast_time = picked;
                break;
            }
            m_userInfo->setNotificationTimes(times);
        }
        m_userInfo->saveNotificationTimes();
    }
    // Sent even without a view model, and without looking at any result of the store.
    Q_EMIT closeRequested();
}
