#include "ProfileHelpModel.h"

#include "Haptics.h"
#include "Presenter.h"
#include "ProfileServices.h"
#include "UserSettings.h"

ProfileHelpModel::ProfileHelpModel(QObject* parent) : QObject(parent) {}

void ProfileHelpModel::setServices(ProfileServices* services)
{
    if (m_services == services) {
        return;
    }
    m_services = services;
    Q_EMIT servicesChanged();
}

void ProfileHelpModel::requestDeletion()
{
    if (m_isDeletingAccount || m_isConfirming || !m_services || !m_services->presenter()) {
        return;
    }
    m_isConfirming = true;
    const QPointer<ProfileHelpModel> self(this);
    const Presenter::Alert confirmation{
        tr("Delete Account?"),
        tr("Your account and all of your data will be deleted. This cannot be undone."),
        {tr("Cancel"), tr("Delete")},
        0,
    };
    m_services->presenter()->showAlert(confirmation, [self](int button) {
        // The sheet may have gone while the alert was up: then nothing is deleted.
        if (self) {
            self->answerConfirmation(button);
        }
    });
}

void ProfileHelpModel::answerConfirmation(int button)
{
    m_isConfirming = false;
    if (button == 1 && !m_isDeletingAccount && m_services && m_services->userSettings()) {
        deleteAccount();
    }
}

QCoro::Task<> ProfileHelpModel::deleteAccount()
{
    const QPointer<ProfileHelpModel> self(this);
    // A banner still showing goes as the new attempt starts.
    dismissBanner();
    setDeleting(true);
    const QPointer<UserSettings> settings = m_services->userSettings();
    Presenter* presenter = m_services->presenter();
    const std::optional<QString> error = co_await settings->deleteAccount();
    if (!error && presenter) {
        // Shown over the window: the signed-in screens, this sheet among them, are on their way out.
        presenter->showAlert(
            {tr("Account deleted"), tr("Your account and all of your data have been deleted."), {tr("OK")}},
            [](int) {});
    }
    if (!self) {
        co_return;
    }
    setDeleting(false);
    if (error) {
        showBanner(*error);
    } else {
        Q_EMIT accountDeleted();
    }
}

void ProfileHelpModel::showBanner(const QString& error)
{
    // The banner comes in with a heavy haptic and goes by itself after 5 seconds.
    setError(error);
    m_services->haptics().impact(HapticImpact::Heavy);
    m_bannerTimer.cancel();
    m_bannerTimer = m_services->clock().schedule(kBannerTime, this, [this] { dismissBanner(); });
}

void ProfileHelpModel::dismissBanner()
{
    m_bannerTimer.cancel();
    setError(std::nullopt);
}

void ProfileHelpModel::setDeleting(bool deleting)
{
    if (m_isDeletingAccount == deleting) {
        return;
    }
    m_isDeletingAccount = deleting;
    Q_EMIT isDeletingAccountChanged();
}

void ProfileHelpModel::setError(std::optional<QString> error)
{
    if (m_deleteAccountError == error) {
        return;
    }
    m_deleteAccountError = std::move(error);
    Q_EMIT deleteAccountErrorChanged();
}
