#pragma once

#include "WebLogin.h"

#include <QList>
#include <QVariantMap>

// A WebLogin that a test finishes by hand. It keeps the real one's promises: one completion per start() and per
// clearSession(), a new start() ends the running one with Superseded, and destruction ends what runs with
// Cancelled. Completions run only when the test calls one of the finish functions (or on supersede/cancel).
class FakeWebLogin final : public WebLogin
{
    Q_OBJECT

public:
    using WebLogin::WebLogin;
    ~FakeWebLogin() override;

    void start(LoginCompletion completion) override;
    void cancel() override;
    bool isRunning() const override { return static_cast<bool>(m_login); }
    void clearSession(ClearCompletion completion) override;

    // Finishing the running login; each returns false when none runs.
    bool finishLogin(const WebLoginResult& result);
    bool succeed(const QString& idToken, const QString& accessToken);
    bool fail(WebLoginError::Kind kind, const QString& message = QStringLiteral("failed in test"));

    // clearSession() answers at once with this outcome (success by default) unless holdClearSession is on; then it
    // waits for finishClearSession().
    void setClearSessionError(std::optional<WebLoginError> error) { m_clearError = std::move(error); }
    void setHoldClearSession(bool hold) { m_holdClear = hold; }
    bool isClearing() const { return static_cast<bool>(m_clear); }
    bool finishClearSession(const std::optional<WebLoginError>& error = std::nullopt);

    int startCount() const { return m_startCount; }
    int cancelCount() const { return m_cancelCount; }
    int clearSessionCount() const { return m_clearCount; }

    // An unsigned JWT ("alg": "none") whose payload holds these claims, for feeding JwtClaims-based code.
    static QString makeIdToken(const QVariantMap& claims);
    // The payload part given as raw bytes (base64url-encoded here), to make malformed tokens.
    static QString makeIdTokenWithPayload(const QByteArray& payloadJson);

private:
    LoginCompletion m_login;
    ClearCompletion m_clear;
    std::optional<WebLoginError> m_clearError;
    bool m_holdClear = false;
    int m_startCount = 0;
    int m_cancelCount = 0;
    int m_clearCount = 0;
};
