#include "UserSettings.h"

#include "ApiSession.h"
#include "Console.h"
#include "JwtClaims.h"
#include "KeyValueStore.h"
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

QString translated(const char* englishText)
{
    return QCoreApplication::translate("UserSettings", englishText);
}

QString deleteFailedText()
{
    return translated(QT_TRANSLATE_NOOP(
        "UserSettings", "We couldn't delete your account. Please check your connection and try again."));
}

QString missingAccountText()
{
    return translated(
        QT_TRANSLATE_NOOP("UserSettings", "We couldn't find your account details. Please sign in again and retry."));
}

} // namespace

UserSettings::UserSettings(const Services& services, QObject* parent)
    : QObject(parent), m_secureStore(services.secureStore), m_defaults(services.defaults), m_api(services.api),
      m_console(services.console), m_webLogin(services.webLogin), m_widgetIdentity(services.appGroup),
      m_reminders(services.notifications, services.console)
{
    restore();
}

void UserSettings::restore()
{
    if (!m_defaults.value(keys::hasLaunchedBefore).toBool()) {
        // Keychain items outlive an uninstall; a fresh installation must not inherit them. This takes every item of
        // the app, the analytics library's device identifier included, so that one is made anew.
        QString error;
        if (!m_secureStore.removeAll(&error)) {
            m_console.print(QStringLiteral("Could not clear the keychain on first launch: ") + error);
        }
        m_defaults.setValue(keys::hasLaunchedBefore, true);
    }

    const std::optional<QString> email = m_secureStore.get(keys::userEmail);
    const std::optional<QString> subject = email ? m_secureStore.get(keys::userId) : std::nullopt;
    const std::optional<QString> picture = subject ? m_secureStore.get(keys::profileURL) : std::nullopt;
    const bool hasToken = picture && m_secureStore.get(keys::accessToken).has_value();
    if (!hasToken) {
        return;
    }
    m_email = *email;
    m_isLoggedIn = true;
    m_userId = *subject;
    m_profileURL = *picture;
    if (!m_secureStore.get(keys::userStoredInDB)) {
        storeUser(*email, *subject, deviceToken());
    }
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
    const bool firstTime = !m_secureStore.get(keys::userEmail).has_value();

    m_secureStore.set(keys::userEmail, *email);
    m_secureStore.set(keys::userId, *subject);
    m_secureStore.set(keys::accessToken, credentials.accessToken);
    m_secureStore.set(keys::profileURL, picture);

    // isLoggedIn goes last, so that its observers find the other members already set.
    setEmail(*email);
    setFirstTimeLogin(firstTime);
    setUserId(*subject);
    setProfileURL(picture);
    setLoggedIn(true);
    const QString method = loginMethod(*subject);
    VTRCore::track(UserLoginEvent(method));
    Q_EMIT userLoggedIn(method);

    storeUser(*email, *subject, deviceToken());
    printStoredOnboarding();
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
    // must neither mark the new state as registered nor sign anybody back in.
    if (!m_isLoggedIn || m_secureStore.get(keys::userId) != userId) {
        m_console.print(QStringLiteral("Registration reply ignored: the session it was sent for has ended"));
        co_return;
    }
    m_secureStore.set(keys::userStoredInDB, QStringLiteral("true"));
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
    for (const QLatin1StringView key : {keys::userEmail, keys::userId, keys::accessToken, keys::userStoredInDB}) {
        QString error;
        if (!m_secureStore.remove(key, &error)) {
            m_console.print(QStringLiteral("Could not remove ") + key + QStringLiteral(" from the keychain: ") + error);
        }
    }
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
    const std::optional<QString> subject = m_secureStore.get(keys::userId);
    const std::optional<QString> email = m_secureStore.get(keys::userEmail);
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
    m_reminders.removeAll();
    m_widgetIdentity.clear();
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
