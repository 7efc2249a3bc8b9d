#pragma once

#include "MealReminders.h"
#include "WidgetIdentity.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class ApiSession;
class Console;
class KeychainWorker;
class KeyValueStore;
class NotificationCenter;
class WebLogin;
struct SignedInSession;
struct WebLoginResult;

// Whether the person is signed in, for the whole process. It restores the session from the keychain at start,
// takes over the result of the hosted web login, registers the person with the backend, signs out and asks the
// backend to delete the account. It writes the keychain entries "userEmail", "userId", "accessToken",
// "profileURL" and "userStoredInDB", and hands the signed-in session (access token and identity: subject, e-mail,
// picture address) to ApiSession in one value, which keeps it in memory for the requests and the user-profile calls.
//
// Every keychain call goes through the keychain worker, so the GUI thread never waits for the secret service:
// the restore finishes after construction (isRestored), and a login is published only once the keychain has
// stored it.
class UserSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created once at start-up")

    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(QString userId READ userId NOTIFY userIdChanged)
    Q_PROPERTY(QString profileURL READ profileURL NOTIFY profileURLChanged)
    Q_PROPERTY(bool isFirstTimeLogin READ isFirstTimeLogin NOTIFY isFirstTimeLoginChanged)
    Q_PROPERTY(bool isRestored READ isRestored NOTIFY isRestoredChanged)
    Q_PROPERTY(QString loginError READ loginError NOTIFY loginErrorChanged)

public:
    // appGroup is the store shared with the widgets; it may be null when it could not be opened.
    struct Services
    {
        KeychainWorker& keychain;
        KeyValueStore& defaults;
        KeyValueStore* appGroup;
        ApiSession& api;
        Console& console;
        WebLogin& webLogin;
        NotificationCenter& notifications;
    };

    // Starts restoring the state. On the first start after an installation the app's whole keychain is wiped first
    // (so a reinstall always starts signed out); a full session that the backend has not registered yet is
    // registered. Signed out until the restore has finished (isRestored).
    explicit UserSettings(const Services& services, QObject* parent = nullptr);

    bool isLoggedIn() const { return m_isLoggedIn; }
    QString email() const { return m_email; }
    QString userId() const { return m_userId; }
    QString profileURL() const { return m_profileURL; }
    bool isFirstTimeLogin() const { return m_isFirstTimeLogin; }
    // Whether the session kept in the keychain has been read (and, on a first start, the keychain wiped).
    bool isRestored() const { return m_isRestored; }
    // Why the last login could not be completed, for the login screen; empty when it could.
    QString loginError() const { return m_loginError; }

    // Takes the hosted login's outcome: on success stores the session and, once the keychain has stored it,
    // publishes it (isLoggedIn last), reports the login and registers the person with the backend. A keychain that
    // refuses the session ends the login with loginFailed and publishes nothing.
    void handleLoginResult(const WebLoginResult& result);

    // POST "/user". The entry "userStoredInDB" is written only when the backend accepted the person and the same
    // login subject is still signed in; a reply that arrives after sign-out changes nothing.
    QCoro::Task<> storeUser(QString email, QString userId, std::optional<QString> deviceToken);

    // Clears the hosted login's web session, then ends the local session whether that clearing succeeded or not.
    Q_INVOKABLE void logout();

    // POST "/delete_account": nullopt when the backend deleted the account, else the message to show. Once the
    // backend has deleted it, the local session ends at once, whoever is still waiting for the answer: the keychain
    // entries, the meal reminders, the widgets' copy of the identity and the stored onboarding answers go, and the
    // hosted login is asked to clear its web session (a failure there is only logged).
    QCoro::Task<std::optional<QString>> deleteAccount();

    // The login method of a login subject: "Apple", "Google" or "email".
    static QString loginMethod(const QString& subject);

Q_SIGNALS:
    void isLoggedInChanged();
    void emailChanged();
    void userIdChanged();
    void profileURLChanged();
    void isFirstTimeLoginChanged();
    void isRestoredChanged();
    void loginErrorChanged();
    // A successful hosted login could not be kept (the keychain refused it); message is for the login screen.
    void loginFailed(const QString& message);
    // A login was published (and its typed analytics event tracked); method as loginMethod() gives it.
    void userLoggedIn(const QString& method);

private:
    QCoro::Task<> restore();
    QCoro::Task<> completeLogin(SignedInSession session);
    void publishLogin(const SignedInSession& session, bool firstTime);
    void endLocalSession();
    void setLoginError(const QString& value);
    void setLoggedIn(bool value);
    void setEmail(const QString& value);
    void setUserId(const QString& value);
    void setProfileURL(const QString& value);
    void setFirstTimeLogin(bool value);
    QString deviceToken() const;
    void printStoredOnboarding();

    KeychainWorker& m_keychain;
    KeyValueStore& m_defaults;
    ApiSession& m_api;
    Console& m_console;
    WebLogin& m_webLogin;
    WidgetIdentity m_widgetIdentity;
    MealReminders m_reminders;

    bool m_isLoggedIn = false;
    QString m_email;
    QString m_userId;
    QString m_profileURL;
    bool m_isFirstTimeLogin = false;
    bool m_isRestored = false;
    QString m_loginError;
};
