/*
 * Builds the meal reminder cards from the times in the view model and keeps the screen's own
 * state: loading, failure, the open editor and the permission alert. Coming into view runs
 * checkPermissionAndLoad(), which starts a load if the times are unknown and then asks about
 * notifications. The load is a coroutine that reports back through setLoadState(), the one place
 * where the two load flags change. Cards are computed on each read, so cardsChanged is sent
 * whenever the times or the load state change.
 */
#include "ReminderTimesModel.h"

#include "MealTimeText.h"
#include "ProfileServices.h"

#include <QVariantMap>

ReminderTimesModel::ReminderTimesModel(QObject* parent) : QObject(parent) {}

void ReminderTimesModel::setUserInfo(UserInfoViewModel* userInfo)
{
    if (m_userInfo == userInfo) {
        return;
    }
    if (m_userInfo) {
        // Drops the old view model's link to cardsChanged, which would otherwise keep refreshing
        // the cards for times no longer shown.
        disconnect(m_userInfo, nullptr, this, nullptr);
    }
    m_userInfo = userInfo;
    if (m_userInfo) {
        connect(m_userInfo, &UserInfoViewModel::notificationTimesChanged, this, &ReminderTimesModel::cardsChanged);
    }
    Q_EMIT userInfoChanged();
    // The cards read from the new view model at once, without waiting for its times to change.
    Q_EMIT cardsChanged();
}

void ReminderTimesModel::setServices(ProfileServices* services)
{
    if (m_services == services) {
        return;
    }
    m_services = services;
    Q_EMIT servicesChanged();
}

void ReminderTimesModel::setChangingTime(int mealCode)
{
    if (m_changingTime == mealCode) {
        return;
    }
    m_changingTime = mealCode;
    Q_EMIT changingTimeChanged();
}

void ReminderTimesModel::setShowPermissionDeniedAlert(bool show)
{
    if (m_showPermissionDeniedAlert == show) {
        return;
    }
    m_showPermissionDeniedAlert = show;
    Q_EMIT showPermissionDeniedAlertChanged();
}

void ReminderTimesModel::setLoadState(bool loading, bool failed)
{
    if (m_isLoadingTimes == loading && m_timesLoadFailed == failed) {
        return;
    }
    m_isLoadingTimes = loading;
    m_timesLoadFailed = failed;
    Q_EMIT loadStateChanged();
    // showsLoading in each card depends on the loading flag, so the cards have to be read again
    // too.
    Q_EMIT cardsChanged();
}

std::optional<QString> ReminderTimesModel::storedTime(const std::optional<Notifications>& times, int mealCode)
{
    if (!times) {
        return std::nullopt;
    }
    switch (mealCode) {
    case 2:
        return times->lunch_time;
    case 3:
        return times->dinner_time;
    default:
        return times->breakfast_time;
    }
}

QVariantList ReminderTimesModel::cards() const
{
    const std::optional<Notifications> none;
    // Without a view model the empty optional stands in, and all three cards are still built, just
    // without a time.
    const std::optional<Notifications>& times = m_userInfo ? m_userInfo->notificationTimes() : none;
    const struct
    {
        int mealCode;
        QString title;
        QString subtitle;
    } meals[] = {
        {1, tr("Morning"), tr("Set up your breakfast time")},
        {2, tr("Lunch"), tr("Set up your lunch time")},
        {3, tr("Dinner"), tr("Set up your dinner time")},
    };
    QVariantList list;
    for (const auto& meal : meals) {
        const std::optional<QString> stored = storedTime(times, meal.mealCode);
        // While a first load runs, a card has hasTime false, an empty timeText and showsLoading
        // true. If that load fails, showsLoading turns false and hasTime stays false.
        list.append(QVariantMap{
            {QStringLiteral("mealCode"), meal.mealCode},
            {QStringLiteral("title"), meal.title},
            {QStringLiteral("subtitle"), meal.subtitle},
            {QStringLiteral("hasTime"), stored.has_value()},
            // A stored time the locale cannot show reads as nothing; the card still opens the editor.
            {QStringLiteral("timeText"),
             stored ? MealTimeText::formatTimeString(*stored).value_or(QString()) : QString()},
            {QStringLiteral("showsLoading"), !stored && m_isLoadingTimes},
        });
    }
    return list;
}

void ReminderTimesModel::loadTimesIfNeeded()
{
    if (!m_userInfo) {
        return;
    }
    if (m_userInfo->notificationTimes()) {
        // Times may have become known by another way than this load, so a failure shown earlier is
        // cleared here.
        setLoadState(false, false);
        return;
    }
    if (m_isLoadingTimes) {
        return;
    }
    // Set before load() starts, since the coroutine runs at once up to its first suspension and
    // may finish there; set afterwards, the flag could overwrite the result. It also makes a
    // second call return at the check above, and clears the last failure for a retry.
    setLoadState(true, false);
    load();
}

QCoro::Task<> ReminderTimesModel::load()
{
    // Either object can be destroyed while the coroutine is suspended. After a co_await the code
    // therefore uses these local guarded pointers and not the members, which would be read through
    // a dangling this.
    const QPointer<ReminderTimesModel> self(this);
    const QPointer<UserInfoViewModel> userInfo = m_userInfo;
    QString uuid = userInfo->currentUserUUID();
    if (uuid.isEmpty()) {
        const std::optional<UserInfo> profile = co_await userInfo->fetchUserInfo();
        if (!userInfo) {
            co_return;
        }
        // Takes the uuid from the fetched profile, or asks the view model once more if the fetch
        // brought none.
        uuid = profile ? profile->user_uuid : userInfo->currentUserUUID();
    }
    const bool loaded = co_await userInfo->resyncMealNotifications(uuid);
    if (self) {
        setLoadState(false, !loaded);
    }
}

void ReminderTimesModel::checkPermissionAndLoad()
{
    // Starts the load without waiting for it, so the permission request below does not depend on
    // how the load ends.
    loadTimesIfNeeded();
    if (!m_userInfo) {
        return;
    }
    const QPointer<ReminderTimesModel> self(this);
    // The answer may arrive after this model is gone, hence the guarded pointer. Only a denial
    // changes anything; the alert is not taken down here when permission is granted.
    m_userInfo->mealReminders().requestAuthorizationIfNeeded([self](bool, bool denied) {
        if (self && denied) {
            self->setShowPermissionDeniedAlert(true);
        }
    });
}

void ReminderTimesModel::tapTime(int mealCode)
{
    // A card without a time ignores the tap, so the editor is not opened over a missing value.
    if (m_userInfo && storedTime(m_userInfo->notificationTimes(), mealCode)) {
        setChangingTime(mealCode);
    }
}

void ReminderTimesModel::openSettings()
{
    if (m_services) {
        m_services->openNotificationSettings();
    }
    // The alert closes even when no services are set and no settings page could be opened.
    setShowPermissionDeniedAlert(false);
}
