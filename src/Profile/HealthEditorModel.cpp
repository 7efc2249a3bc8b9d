/*
 * Binds an editor to a profile view model and passes that model's change signal on as
 * `profileChanged`, so what is shown can be read afresh through `profile()`. Haptics go through
 * the services and are dropped while none are set.
 */
#include "HealthEditorModel.h"

#include "Formatting.h"

void HealthEditorModel::setUserInfo(UserInfoViewModel* userInfo)
{
    if (userInfo == m_userInfo) {
        return;
    }
    if (m_userInfo) {
        disconnect(m_userInfo, nullptr, this, nullptr);
    }
    m_userInfo = userInfo;
    if (m_userInfo) {
        connect(m_userInfo, &UserInfoViewModel::userInfoChanged, this, &HealthEditorModel::profileChanged);
    }
    Q_EMIT userInfoChanged();
    Q_EMIT profileChanged();
    // Handing over null first does not use up the one start; a second view model later leaves the
    // values being edited alone.
    if (m_userInfo && !m_started) {
        m_started = true;
        takeStartValues();
    }
}

void HealthEditorModel::setServices(ProfileServices* services)
{
    if (services == m_services) {
        return;
    }
    m_services = services;
    Q_EMIT servicesChanged();
}

void HealthEditorModel::appeared()
{
    impact(HapticImpact::Medium);
}

const std::optional<UserInfo>& HealthEditorModel::profile() const
{
    // The result is a reference, so the empty profile needs static storage to outlive the call.
    static const std::optional<UserInfo> none;
    return m_userInfo ? m_userInfo->userInfo() : none;
}

void HealthEditorModel::impact(HapticImpact style)
{
    if (m_services) {
        m_services->haptics().impact(style);
    }
}

bool HealthProfileMenuModel::showsPaceRow(const std::optional<UserInfo>& profile)
{
    return !profile || !profile->goal || Formatting::goalOf(*profile->goal) != Formatting::Goal::Maintain;
}
