#pragma once

#include "ProfileServices.h"
#include "UserInfoViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The meal reminder times screen: one card per meal with the time the backend holds, a load of the times when they
// are not known yet (failing into "Try Again"), the meal whose editor is open, and the notification-permission
// check that warns when reminders cannot arrive. The times themselves live in UserInfoViewModel.
class ReminderTimesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
    Q_PROPERTY(ProfileServices* services READ services WRITE setServices NOTIFY servicesChanged)
    // The meal whose editor is open: 0 none, 1 breakfast, 2 lunch, 3 dinner. Writing 0 closes the editor.
    Q_PROPERTY(int changingTime READ changingTime WRITE setChangingTime NOTIFY changingTimeChanged)
    Q_PROPERTY(bool showPermissionDeniedAlert READ showPermissionDeniedAlert WRITE setShowPermissionDeniedAlert NOTIFY
                   showPermissionDeniedAlertChanged)
    Q_PROPERTY(bool isLoadingTimes READ isLoadingTimes NOTIFY loadStateChanged)
    Q_PROPERTY(bool timesLoadFailed READ timesLoadFailed NOTIFY loadStateChanged)
    // The three cards, in meal order: {mealCode, title, subtitle, hasTime, timeText, showsLoading}.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)

public:
    explicit ReminderTimesModel(QObject* parent = nullptr);

    UserInfoViewModel* userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfoViewModel* userInfo);
    ProfileServices* services() const { return m_services; }
    void setServices(ProfileServices* services);
    int changingTime() const { return m_changingTime; }
    void setChangingTime(int mealCode);
    bool showPermissionDeniedAlert() const { return m_showPermissionDeniedAlert; }
    void setShowPermissionDeniedAlert(bool show);
    bool isLoadingTimes() const { return m_isLoadingTimes; }
    bool timesLoadFailed() const { return m_timesLoadFailed; }
    QVariantList cards() const;

    // The stored time of a meal code (2 lunch, 3 dinner, any other breakfast); nothing while no times are known.
    static std::optional<QString> storedTime(const std::optional<Notifications>& times, int mealCode);

    // Loads the times from the backend unless they are known or a load is running; for a person whose uuid is not
    // known yet, the profile is fetched first.
    Q_INVOKABLE void loadTimesIfNeeded();
    // Each time the screen comes into view: the load, then the permission question (asked only once).
    Q_INVOKABLE void checkPermissionAndLoad();
    // A tap on a card's time: opens the editor for that meal, only while its time is known.
    Q_INVOKABLE void tapTime(int mealCode);
    // The alert's "Open Settings".
    Q_INVOKABLE void openSettings();

Q_SIGNALS:
    void userInfoChanged();
    void servicesChanged();
    void changingTimeChanged();
    void showPermissionDeniedAlertChanged();
    void loadStateChanged();
    void cardsChanged();

private:
    QCoro::Task<> load();
    void setLoadState(bool loading, bool failed);

    QPointer<UserInfoViewModel> m_userInfo;
    QPointer<ProfileServices> m_services;
    int m_changingTime = 0;
    bool m_showPermissionDeniedAlert = false;
    bool m_isLoadingTimes = false;
    bool m_timesLoadFailed = false;
};
