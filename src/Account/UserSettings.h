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
class KeyValueStore;
class NotificationCenter;
class SecureStore;
class WebLogin;
struct WebLoginResult;

// Whether the person is signed in, for the whole process. It restores the session from the keychain at start,
// takes over the result of the hosted web login, registers the person with the backend, signs out and asks the
// backend to delete the account. The keychain entries it writes ("userEmail", "userId", "accessToken",
// "profileURL", "userStoredInDB") are read directly by the user-profile calls.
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

public:
    // appGroup is the store shared with the widgets; it may be null when it could not be opened.
    struct Services
    {
        SecureStore& secureStore;
        KeyValueStore& defaults;
        KeyValueStore* appGroup;
        ApiSession& api;
        Console& console;
        WebLogin& webLogin;
        NotificationCenter& notifications;
    };

    // Restores the state. On the first start after an installation the app's whole keychain is wiped first (so a
    // reinstall always starts signed out); a full session that the backend has not registered yet is registered.
    explicit UserSettings(const Services& services, QObject* parent = nullptr);

    bool isLoggedIn() const { return m_isLoggedIn; }
    QString email() const { return m_email; }
    QString userId() const { return m_userId; }
    QString profileURL() const { return m_profileURL; }
    bool isFirstTimeLogin() const { return m_isFirstTimeLogin; }

    // Takes the hosted login's outcome: on success stores the session, publishes it (isLoggedIn last), reports
    // the login and registers the person with the backend.
    void handleLoginResult(const WebLoginResult& result);

    // POST "/user". The entry "userStoredInDB" is written only when the backend accepted the person and the same
    // login subject is still signed in; a reply that arrives after sign-out changes nothing.
    QCoro::Task<> storeUser(QString email, QString userId, std::optional<QString> deviceToken);

    // Clears the hosted login's web session, then ends the local session whether that clearing succeeded or not.
    Q_INVOKABLE void logout();

    // POST "/delete_account": nullopt when the backend deleted the account, else the message to show. Leaves the
    // session as it is (the caller confirms, then calls logout()), but the meal reminders and the widgets' copy of
    // the identity go at once.
    QCoro::Task<std::optional<QString>> deleteAccount();

    // The login method of a login subject: "Apple", "Google" or "email".
    static QString loginMethod(const QString& subject);

Q_SIGNALS:
    void isLoggedInChanged();
    void emailChanged();
    void userIdChanged();
    void profileURLChanged();
    void isFirstTimeLoginChanged();
    // A login was published (and its typed analytics event tracked); method as loginMethod() gives it.
    void userLoggedIn(const QString& method);

private:
    void restore();
    void endLocalSession();
    void setLoggedIn(bool value);
    void setEmail(const QString& value);
    void setUserId(const QString& value);
    void setProfileURL(const QString& value);
    void setFirstTimeLogin(bool value);
    QString deviceToken() const;
    void printStoredOnboarding();

    SecureStore& m_secureStore;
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
};
