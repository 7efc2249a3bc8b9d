#include "UserSettings.h"

#include "ApiSession.h"
#include "Console.h"
#include "JwtClaims.h"
#include "KeyValueStore.h"
#include "KeychainWorker.h"
#include "SecureStore.h"
#include "StoredKeys.h"
#include "UserLoginEvent.h"
#include "UserOnboarding.h"
#include "Utf8.h"
#include "VTRCore.h"
#include "WebLogin.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimeZone>

#include <nlohmann/json.hpp>

namespace {

namespace keys {
using namespace KeychainKeys;
using SettingsKeys::hasLaunchedBefore;
} // namespace keys

QString settingsText(const char* englishText)
{
    return QCoreApplication::translate("UserSettings", englishText);
}

QString deleteFailedText()
{
    return settingsText(QT_TRANSLATE_NOOP(
        "UserSettings", "We couldn't delete your account. Please check your connection and try again."));
}

QString missingAccountText()
{
    return settingsText(
        QT_TRANSLATE_NOOP("UserSettings", "We couldn't find your account details. Please sign in again and retry."));
}

QString sessionNotSavedText()
{
    return settingsText(QT_TRANSLATE_NOOP(
        "UserSettings", "We couldn't save your sign-in on this device. Please unlock your keychain and try again."));
}

// What the keychain held at start, read in one call on the keychain thread.
struct StoredSession
{
    std::optional<QString> wipeError; // set when the first-launch wipe failed
    std::optional<QString> email;
    std::optional<QString> userId;
    std::optional<QString> profileURL;
    std::optional<QString> accessToken;
    bool registered = false;
};

StoredSession readStoredSession(SecureStore& store, bool wipeFirst)
{
    StoredSession stored;
    if (wipeFirst) {
        QString error;
        if (!store.removeAll(&error)) {
            stored.wipeError = error;
        }
    }
    // Stops at the first absent entry, as a partial session counts as none.
    stored.email = store.get(keys::userEmail);
    stored.userId = stored.email ? store.get(keys::userId) : std::nullopt;
    stored.profileURL = stored.userId ? store.get(keys::profileURL) : std::nullopt;
    stored.accessToken = stored.profileURL ? store.get(keys::accessToken) : std::nullopt;
    stored.registered = stored.accessToken && store.get(keys::userStoredInDB).has_value();
    return stored;
}

// The outcome of writing a signed-in session: whether it is a first-time login, or why the keychain refused it.
struct SessionWrite
{
    bool firstTime = false;
    QString error;
};

} // namespace

UserSettings::UserSettings(const Services& services, QObject* parent)
    : QObject(parent), m_keychain(services.keychain), m_defaults(services.defaults), m_api(services.api),
      m_console(services.console), m_webLogin(services.webLogin), m_widgetIdentity(services.appGroup),
      m_reminders(services.notifications, services.console)
{
    QCoro::Task<> task = restore();
    Q_UNUSED(task)
}

QCoro::Task<> UserSettings::restore()
{
    const QPointer<UserSettings> self(this);
    // Keychain items outlive an uninstall; a fresh installation must not inherit them. The wipe takes every item of
    // the app, the analytics library's device identifier included, so that one is made anew: it is queued on the
    // keychain thread before anything else can ask for that identifier.
    const bool firstLaunch = !m_defaults.value(keys::hasLaunchedBefore).toBool();
    const auto read = [firstLaunch](SecureStore& store) { return readStoredSession(store, firstLaunch); };
    const StoredSession stored = co_await m_keychain.run(read);
    if (!self) {
        co_return;
    }
    if (firstLaunch) {
        if (stored.wipeError) {
            m_console.print(QStringLiteral("Could not clear the keychain on first launch: ") + *stored.wipeError);
        }
        m_defaults.setValue(keys::hasLaunchedBefore, true);
    }

    if (stored.accessToken) {
        // A login that finished meanwhile was published already and wins.
        if (!m_isLoggedIn) {
            m_api.setSignedInSession(
                SignedInSession{*stored.accessToken, {*stored.userId, *stored.email, *stored.profileURL}});
            setEmail(*stored.email);
            setUserId(*stored.userId);
            setProfileURL(*stored.profileURL);
            setLoggedIn(true);
            if (!stored.registered) {
                storeUser(*stored.email, *stored.userId, deviceToken());
            }
        }
    }
    m_isRestored = true;
    Q_EMIT isRestoredChanged();
}

QString UserSettings::deviceToken() const
{
    const QVariant token = m_defaults.value(keys::deviceToken);
    return token.metaType().id() == QMetaType::QString ? token.toString() : QString();
}

QString UserSettings::loginMethod(const QString& subject)
{
    if (subject.startsWith(QStringLiteral("apple|"))) {
        return QStringLiteral("Apple");
    }
    if (subject.startsWith(QStringLiteral("google-oauth2|"))) {
        return QStringLiteral("Google");
    }
    return QStringLiteral("email");
}

void UserSettings::handleLoginResult(const WebLoginResult& result)
{
    if (!result.succeeded()) {
        m_console.print(QStringLiteral("Login failed with: ") + WebLoginError::kindName(result.error.kind));
        m_console.print(QStringLiteral("Login error details: ") + result.error.describe());
        return;
    }
    const LoginCredentials& credentials = *result.credentials;
    const std::optional<JwtClaims> claims = JwtClaims::decode(credentials.idToken);
    if (!claims) {
        m_console.print(QStringLiteral("Login failed: the id token could not be decoded"));
        return;
    }
    const std::optional<QString> email = claims->text(QStringLiteral("email"));
    const std::optional<QString> subject = claims->text(QStringLiteral("sub"));
    if (!email || !subject) {
        QStringList missing;
        if (!email) {
            missing << QStringLiteral("email");
        }
        if (!subject) {
            missing << QStringLiteral("sub");
        }
        m_console.print(QStringLiteral("Login failed: the id token lacks the claims ") +
                        missing.join(QStringLiteral(", ")));
        return;
    }
    const QString picture = claims->text(QStringLiteral("picture")).value_or(QString());
    setLoginError(QString());
    QCoro::Task<> task = completeLogin(SignedInSession{credentials.accessToken, {*subject, *email, picture}});
    Q_UNUSED(task)
}

QCoro::Task<> UserSettings::completeLogin(SignedInSession session)
{
    const QPointer<UserSettings> self(this);
    const auto write = [session](SecureStore& store) {
        const SignedInIdentity& identity = session.identity;
        SessionWrite result;
        // Noted before anything is written: a first-time login is one with no e-mail in the keychain.
        result.firstTime = !store.get(keys::userEmail).has_value();
        const std::pair<QLatin1StringView, QString> entries[] = {{keys::userEmail, identity.email},
                                                                 {keys::userId, identity.userId},
                                                                 {keys::accessToken, session.accessToken},
                                                                 {keys::profileURL, identity.profileURL}};
        for (const auto& [key, value] : entries) {
            if (!store.set(key, value, &result.error)) {
                if (result.error.isEmpty()) {
                    result.error = QStringLiteral("the item was not stored");
                }
                // Half a session must not be restored at the next start.
                for (const QLatin1StringView written : {keys::userEmail, keys::userId, keys::accessToken}) {
                    store.remove(written);
                }
                break;
            }
        }
        return result;
    };
    const SessionWrite written = co_await m_keychain.run(write);
    if (!self) {
        co_return;
    }
    if (!written.error.isEmpty()) {
        // Signing in without a stored session would sign the person out again at the next start, silently.
        m_console.print(QStringLiteral("Login failed: the keychain did not store the session: ") + written.error);
        setLoginError(sessionNotSavedText());
        Q_EMIT loginFailed(m_loginError);
        co_return;
    }
    publishLogin(session, written.firstTime);
    storeUser(session.identity.email, session.identity.userId, deviceToken());
    printStoredOnboarding();
}

void UserSettings::publishLogin(const SignedInSession& session, bool firstTime)
{
    // The session first, so that requests started by observers of the members below already carry it; isLoggedIn
    // goes last, so that its observers find the other members already set.
    m_api.setSignedInSession(session);
    const SignedInIdentity& identity = session.identity;
    setEmail(identity.email);
    setFirstTimeLogin(firstTime);
    setUserId(identity.userId);
    setProfileURL(identity.profileURL);
    setLoggedIn(true);
    const QString method = loginMethod(identity.userId);
    VTRCore::track(UserLoginEvent(method));
    Q_EMIT userLoggedIn(method);
}

void UserSettings::printStoredOnboarding()
{
    if (!m_defaults.contains(SettingsKeys::userOnboardingData)) {
        return;
    }
    const Decoded<UserOnboarding> answers = UserOnboarding::load(m_defaults);
    if (!answers) {
        m_console.print(QStringLiteral("Failed to load user data: ") + answers.error().toString());
        return;
    }
    m_console.print(QStringLiteral("User onboarding ") + QString::fromUtf8(answers.value().encode()));
}

QCoro::Task<> UserSettings::storeUser(QString email, QString userId, std::optional<QString> deviceToken)
{
    const QPointer<UserSettings> self(this);
    m_console.print(QStringLiteral("storing user in database"));
    const std::optional<QUrl> url =
        m_api.endpoint({ApiSession::missingKeyInfoPlistLine(), ApiSession::invalidUrlLine()}, QStringLiteral("/user"));
    if (!url) {
        co_return;
    }
    nlohmann::json body = {
        {"userID", userId.toStdString()},
        {"email", email.toStdString()},
        {"ios_device_token", deviceToken.value_or(QString()).toStdString()},
        {"timezone", QTimeZone::systemTimeZoneId().toStdString()},
    };
    const ApiReply reply = co_await m_api.send("POST", *url, std::move(body));
    if (!self) {
        co_return;
    }
    if (!reply.succeeded(SuccessRule::Exactly200)) {
        m_console.print(QStringLiteral("Error: did not receive a valid response"));
        co_return;
    }
    const std::optional<QString> text = Utf8::decode(reply.body);
    if (!text) {
        co_return;
    }
    m_console.print(QStringLiteral("Response data string: ") + *text);
    // Registration belongs to the session it was sent for. After sign-out (or a login as someone else) the reply
    // must neither mark the new state as registered nor sign anybody back in. The check and the write are one
    // keychain call, so a sign-out cannot come between them.
    bool marked = false;
    if (m_isLoggedIn) {
        const auto mark = [userId](SecureStore& store) {
            if (store.get(keys::userId) != userId) {
                return false;
            }
            store.set(keys::userStoredInDB, QStringLiteral("true"));
            return true;
        };
        marked = co_await m_keychain.run(mark);
        if (!self) {
            co_return;
        }
    }
    if (!marked || !m_isLoggedIn) {
        m_console.print(QStringLiteral("Registration reply ignored: the session it was sent for has ended"));
        co_return;
    }
    setLoggedIn(true);
}

void UserSettings::logout()
{
    m_console.print(QStringLiteral("Trying to log out"));
    const QPointer<UserSettings> self(this);
    m_webLogin.clearSession([self](const std::optional<WebLoginError>& error) {
        if (!self) {
            return;
        }
        if (error) {
            // The web session stays, but signing out must not depend on the login provider being reachable.
            self->m_console.print(QStringLiteral("Failed with: ") + error->describe());
        }
        self->endLocalSession();
    });
}

void UserSettings::endLocalSession()
{
    // The removals run on the keychain thread, after any write queued before them; their failures are reported
    // when they come back.
    m_keychain.post(
        this,
        [](SecureStore& store) {
            QStringList failures;
            for (const QLatin1StringView key :
                 {keys::userEmail, keys::userId, keys::accessToken, keys::userStoredInDB}) {
                QString error;
                if (!store.remove(key, &error)) {
                    failures << QStringLiteral("Could not remove ") + key + QStringLiteral(" from the keychain: ") +
                                    error;
                }
            }
            return failures;
        },
        [this](const QStringList& failures) {
            for (const QString& line : failures) {
                m_console.print(line);
            }
        });
    m_api.setSignedInSession(std::nullopt);
    setEmail(QString());
    setLoggedIn(false);
    // Nothing of this person may stay behind for the next one: no reminders and no identity for the widgets. The
    // onboarding answers stay; they belong to the account that claimed them and are never uploaded for another.
    m_reminders.removeAll();
    m_widgetIdentity.clear();
    m_console.print(QStringLiteral("Successfully logged out"));
}

QCoro::Task<std::optional<QString>> UserSettings::deleteAccount()
{
    const QPointer<UserSettings> self(this);
    const auto readAccount = [](SecureStore& store) {
        const std::optional<QString> storedSubject = store.get(keys::userId);
        return std::pair(storedSubject, store.get(keys::userEmail));
    };
    const auto [subject, email] = co_await m_keychain.run(readAccount);
    if (!self) {
        co_return deleteFailedText();
    }
    if (!subject || !email) {
        m_console.print(QStringLiteral("deleteAccount: missing credentials in keychain"));
        co_return missingAccountText();
    }
    const QString missing = ApiSession::missingKeyInfoPlistLine();
    const std::optional<QUrl> url = m_api.endpoint({missing, missing}, QStringLiteral("/delete_account"));
    if (!url) {
        co_return deleteFailedText();
    }
    nlohmann::json body = {{"user_id", subject->toStdString()}, {"email", email->toStdString()}};
    const ApiReply reply = co_await m_api.send("POST", *url, std::move(body));
    if (!self) {
        co_return deleteFailedText();
    }
    if (!reply.isHttp()) {
        m_console.print(QStringLiteral("Error when calling deleteAccount: ") + reply.errorText);
        co_return deleteFailedText();
    }
    if (*reply.status != 200) {
        m_console.print(QStringLiteral("deleteAccount: server returned ") + QString::number(*reply.status) +
                        QStringLiteral(" — ") + Utf8::decode(reply.body).value_or(QString()));
        co_return deleteFailedText();
    }
    m_console.print(QStringLiteral("Account for ") + *email + QStringLiteral(" successfully deleted."));
    // Nothing of a deleted account may stay behind, even when the screen that asked is gone by now or the login
    // provider cannot be reached.
    StoredOnboarding::forget(m_defaults);
    endLocalSession();
    m_webLogin.clearSession([self](const std::optional<WebLoginError>& error) {
        if (self && error) {
            self->m_console.print(QStringLiteral("Failed with: ") + error->describe());
        }
    });
    co_return std::nullopt;
}

void UserSettings::setLoggedIn(bool value)
{
    if (m_isLoggedIn == value) {
        return;
    }
    m_isLoggedIn = value;
    Q_EMIT isLoggedInChanged();
}

void UserSettings::setLoginError(const QString& value)
{
    if (m_loginError == value) {
        return;
    }
    m_loginError = value;
    Q_EMIT loginErrorChanged();
}

void UserSettings::setEmail(const QString& value)
{
    if (m_email == value) {
        return;
    }
    m_email = value;
    Q_EMIT emailChanged();
}

void UserSettings::setUserId(const QString& value)
{
    if (m_userId == value) {
        return;
    }
    m_userId = value;
    Q_EMIT userIdChanged();
}

void UserSettings::setProfileURL(const QString& value)
{
    if (m_profileURL == value) {
        return;
    }
    m_profileURL = value;
    Q_EMIT profileURLChanged();
}

void UserSettings::setFirstTimeLogin(bool value)
{
    if (m_isFirstTimeLogin == value) {
        return;
    }
    m_isFirstTimeLogin = value;
    Q_EMIT isFirstTimeLoginChanged();
}
