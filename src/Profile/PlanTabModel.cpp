/*
 * Derives the health card's visibility from the published profile and keeps it current by
 * following the view model's change signal. The sources sheet's flag and the haptics stand apart
 * from that. Setters return early on an unchanged value, so bindings are not woken for nothing.
 */
#include "PlanTabModel.h"

#include "Haptics.h"
#include "ProfileServices.h"
#include "UserInfoViewModel.h"

PlanTabModel::PlanTabModel(QObject* parent) : QObject(parent) {}

void PlanTabModel::setUserInfo(UserInfoViewModel* userInfo)
{
    if (m_userInfo == userInfo) {
        return;
    }
    // Otherwise the earlier view model would go on triggering updates here.
    if (m_userInfo) {
        disconnect(m_userInfo, nullptr, this, nullptr);
    }
    m_userInfo = userInfo;
    if (m_userInfo) {
        connect(m_userInfo, &UserInfoViewModel::userInfoChanged, this, &PlanTabModel::updateShowsHealthProfile);
    }
    // Recomputed before `userInfoChanged`, so its handlers read a flag that fits the new view
    // model; a null one gives false.
    updateShowsHealthProfile();
    Q_EMIT userInfoChanged();
}

void PlanTabModel::setServices(ProfileServices* services)
{
    if (m_services == services) {
        return;
    }
    m_services = services;
    Q_EMIT servicesChanged();
}

void PlanTabModel::updateShowsHealthProfile()
{
    // The order matters: each test guards the dereference after it.
    const bool shows = m_userInfo && m_userInfo->userInfo() && m_userInfo->userInfo()->fitness_profile_setup;
    if (m_showsHealthProfile == shows) {
        return;
    }
    m_showsHealthProfile = shows;
    Q_EMIT showsHealthProfileChanged();
}

void PlanTabModel::setShowSourcesSheet(bool shown)
{
    if (m_showSourcesSheet == shown) {
        return;
    }
    m_showSourcesSheet = shown;
    Q_EMIT showSourcesSheetChanged();
}

void PlanTabModel::openSources()
{
    // Without services only the haptic is skipped; the sheet still opens.
    if (m_services) {
        m_services->haptics().impact(HapticImpact::Light);
    }
    setShowSourcesSheet(true);
}

void PlanTabModel::pushedScreenAppeared()
{
    if (m_services) {
        m_services->haptics().impact(HapticImpact::Medium);
    }
}
