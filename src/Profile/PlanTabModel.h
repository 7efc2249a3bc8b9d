#pragma once

#include "ProfileServices.h"
#include "UserInfoViewModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The Plan tab's own rules: whether the health profile card is shown, the sources sheet's flag, and the haptics of
// its navigation. Everything it shows comes from the published profile; it starts no request.
class PlanTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
    Q_PROPERTY(ProfileServices* services READ services WRITE setServices NOTIFY servicesChanged)
    // Only for a published profile whose fitness profile is set up.
    Q_PROPERTY(bool showsHealthProfile READ showsHealthProfile NOTIFY showsHealthProfileChanged)
    // The nutritional-sources sheet is shown while true; the sheet writes false when it closes.
    Q_PROPERTY(bool showSourcesSheet READ showSourcesSheet WRITE setShowSourcesSheet NOTIFY showSourcesSheetChanged)

public:
    explicit PlanTabModel(QObject* parent = nullptr);

    UserInfoViewModel* userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfoViewModel* userInfo);
    ProfileServices* services() const { return m_services; }
    void setServices(ProfileServices* services);
    bool showsHealthProfile() const { return m_showsHealthProfile; }
    bool showSourcesSheet() const { return m_showSourcesSheet; }
    void setShowSourcesSheet(bool shown);

    // The footer's link: a light haptic, then the sources sheet opens.
    Q_INVOKABLE void openSources();
    // A screen pushed from the tab (settings, weight history, the health-profile editor menu) came into view.
    Q_INVOKABLE void pushedScreenAppeared();

Q_SIGNALS:
    void userInfoChanged();
    void servicesChanged();
    void showsHealthProfileChanged();
    void showSourcesSheetChanged();

private:
    void updateShowsHealthProfile();

    QPointer<UserInfoViewModel> m_userInfo;
    QPointer<ProfileServices> m_services;
    bool m_showsHealthProfile = false;
    bool m_showSourcesSheet = false;
};
