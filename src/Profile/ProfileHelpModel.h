#pragma once

#include "Clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ProfileServices.h"

// What the help sheet does besides showing its answers: the account deletion. "Delete Account" first asks for a
// confirmation, an alert of the window's presenter like every other alert of the app; a confirmed deletion shows the
// button busy, and its failure drops a banner in that goes away by itself after 5 seconds (or at a tap, or when the
// next deletion starts). A deletion the backend accepted has already ended the session (UserSettings does that), so its
// "Account deleted" alert goes through the window's presenter, which outlives the signed-in screens.
class ProfileHelpModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProfileServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool isDeletingAccount READ isDeletingAccount NOTIFY isDeletingAccountChanged)
    Q_PROPERTY(bool hasDeleteAccountError READ hasDeleteAccountError NOTIFY deleteAccountErrorChanged)
    Q_PROPERTY(QString deleteAccountError READ deleteAccountError NOTIFY deleteAccountErrorChanged)

public:
    static constexpr std::chrono::milliseconds kBannerTime{5000};

    explicit ProfileHelpModel(QObject* parent = nullptr);

    ProfileServices* services() const { return m_services; }
    void setServices(ProfileServices* services);

    bool isDeletingAccount() const { return m_isDeletingAccount; }
    bool hasDeleteAccountError() const { return m_deleteAccountError.has_value(); }
    QString deleteAccountError() const { return m_deleteAccountError.value_or(QString()); }

    // "Delete Account": asks for the confirmation ("Cancel" or "Delete"); ignored while a deletion runs or the
    // confirmation is already up, and without a presenter to ask through.
    Q_INVOKABLE void requestDeletion();
    // A tap on the banner, or its time is up.
    Q_INVOKABLE void dismissBanner();

Q_SIGNALS:
    void servicesChanged();
    void isDeletingAccountChanged();
    void deleteAccountErrorChanged();
    // The deletion went through; the sheet closes.
    void accountDeleted();

private:
    // The confirmation's button: 1 "Delete" starts the deletion, 0 "Cancel" leaves everything as it was.
    void answerConfirmation(int button);
    QCoro::Task<> deleteAccount();
    void setDeleting(bool deleting);
    void setError(std::optional<QString> error);
    void showBanner(const QString& error);

    QPointer<ProfileServices> m_services;
    bool m_isDeletingAccount = false;
    bool m_isConfirming = false; // the confirmation is up, waiting for an answer
    std::optional<QString> m_deleteAccountError;
    ScheduledCall m_bannerTimer;
};
