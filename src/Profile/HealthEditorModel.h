#pragma once

#include "Haptics.h"
#include "ProfileServices.h"
#include "UserInfoViewModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the health-profile menu and its editors share: the person's profile view model and the Plan tab's services,
// handed in by the screen that builds them, the medium haptic when the screen comes into view, and the request to
// close. An editor reads its start values once, when the view model is first handed over; what it shows at every
// redraw follows `profileChanged`.
class HealthEditorModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
    Q_PROPERTY(ProfileServices* services READ services WRITE setServices NOTIFY servicesChanged)

public:
    using QObject::QObject;

    UserInfoViewModel* userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfoViewModel* userInfo);
    ProfileServices* services() const { return m_services; }
    void setServices(ProfileServices* services);

    // The screen came into view: one medium impact.
    Q_INVOKABLE virtual void appeared();

Q_SIGNALS:
    void userInfoChanged();
    void servicesChanged();
    // The published profile changed (or another view model was handed over).
    void profileChanged();
    // The screen should close (pop itself off its stack).
    void closeRequested();

protected:
    // The profile published now; empty when there is none or no view model yet.
    const std::optional<UserInfo>& profile() const;
    void impact(HapticImpact style);
    // Runs once, when the first view model is handed over: the editor reads its start values here.
    virtual void takeStartValues() {}

private:
    QPointer<UserInfoViewModel> m_userInfo;
    QPointer<ProfileServices> m_services;
    bool m_started = false;
};

// "Edit Health Profile": one row per editor. The weekly-pace row is left out while the goal is to maintain weight,
// whichever way the goal text spells it.
class HealthProfileMenuModel : public HealthEditorModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showsPaceRow READ showsPaceRow NOTIFY profileChanged)

public:
    using HealthEditorModel::HealthEditorModel;

    bool showsPaceRow() const { return showsPaceRow(profile()); }
    static bool showsPaceRow(const std::optional<UserInfo>& profile);
};
