/*
 * Holds at most one login completion and one clearing completion, and a stored callback is itself
 * the sign that the operation runs. Cancelling, superseding, destruction and the test's own calls
 * all end an operation through finishLogin() or finishClearSession(). Logins and clearings are
 * independent: starting or ending one leaves the other alone.
 */
#include "FakeWebLogin.h"

#include <QJsonDocument>
#include <QJsonObject>

FakeWebLogin::~FakeWebLogin()
{
    // The endings run in this destructor's body because the stored completions are still alive
    // here.
    if (m_login) {
        finishLogin(WebLoginResult::failure(WebLoginError::Kind::Cancelled, QStringLiteral("the login went away")));
    }
    if (m_clear) {
        finishClearSession(WebLoginError{WebLoginError::Kind::Cancelled, QStringLiteral("the login went away")});
    }
}

void FakeWebLogin::start(LoginCompletion completion)
{
    ++m_startCount;
    if (m_login) {
        // The old login must end before the new completion is stored; the other way round, the new
        // one would be told it was superseded.
        finishLogin(WebLoginResult::failure(WebLoginError::Kind::Superseded, QStringLiteral("a new login started")));
    }
    m_login = std::move(completion);
}

void FakeWebLogin::cancel()
{
    ++m_cancelCount;
    if (m_login) {
        finishLogin(WebLoginResult::failure(WebLoginError::Kind::Cancelled, QStringLiteral("cancelled")));
    }
}

void FakeWebLogin::clearSession(ClearCompletion completion)
{
    ++m_clearCount;
    if (m_clear) {
        finishClearSession(WebLoginError{WebLoginError::Kind::Superseded, QStringLiteral("a new clearing started")});
    }
    m_clear = std::move(completion);
    // Even an immediate answer is stored first and finished by the usual route, so isClearing() is
    // already false when the callback runs.
    if (!m_holdClear) {
        finishClearSession(m_clearError);
    }
}

bool FakeWebLogin::finishLogin(const WebLoginResult& result)
{
    if (!m_login) {
        return false;
    }
    // Emptying the member before the call lets the callback start another login without
    // superseding the one being finished or having its new completion wiped afterwards.
    const LoginCompletion completion = std::exchange(m_login, nullptr);
    if (completion) {
        completion(result);
    }
    return true;
}

bool FakeWebLogin::succeed(const QString& idToken, const QString& accessToken)
{
    return finishLogin(WebLoginResult::success({idToken, accessToken, QStringLiteral("Bearer"), 86400}));
}

bool FakeWebLogin::fail(WebLoginError::Kind kind, const QString& message)
{
    return finishLogin(WebLoginResult::failure(kind, message));
}

bool FakeWebLogin::finishClearSession(const std::optional<WebLoginError>& error)
{
    if (!m_clear) {
        return false;
    }
    const ClearCompletion completion = std::exchange(m_clear, nullptr);
    if (completion) {
        completion(error);
    }
    return true;
}

QString FakeWebLogin::makeIdToken(const QVariantMap& claims)
{
    return makeIdTokenWithPayload(QJsonDocument(QJsonObject::fromVariantMap(claims)).toJson(QJsonDocument::Compact));
}

QString FakeWebLogin::makeIdTokenWithPayload(const QByteArray& payloadJson)
{
    // JWT parts use the URL alphabet without padding. The payload {} becomes e30, and the token
    // ends with a dot because its signature part is empty.
    const auto options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    const QByteArray header = QByteArrayLiteral(R"({"alg":"none","typ":"JWT"})").toBase64(options);
    return QString::fromLatin1(header + '.' + payloadJson.toBase64(options) + '.');
}
