#pragma once

#include "Console.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>

// Registration for remote notifications: asks the platform's push service for this device's token. The token, or
// the reason registration failed, arrives later through the handlers that the app delegate sets once at start.
class PushRegistration
{
public:
    using TokenHandler = std::function<void(const QByteArray& token)>;
    using FailureHandler = std::function<void(const QString& error)>;

    virtual ~PushRegistration() = default;

    void setHandlers(TokenHandler onToken, FailureHandler onFailure)
    {
        m_onToken = std::move(onToken);
        m_onFailure = std::move(onFailure);
    }

    // Asks for a token; each call may deliver one (again) later.
    virtual void registerForRemoteNotifications() = 0;

protected:
    void deliverToken(const QByteArray& token) const
    {
        if (m_onToken) {
            m_onToken(token);
        }
    }
    void deliverFailure(const QString& error) const
    {
        if (m_onFailure) {
            m_onFailure(error);
        }
    }

private:
    TokenHandler m_onToken;
    FailureHandler m_onFailure;
};

// Linux has no push service: registering delivers nothing, and the first attempt says so on the console.
class LinuxPushRegistration final : public PushRegistration
{
public:
    explicit LinuxPushRegistration(Console& console) : m_console(console) {}

    void registerForRemoteNotifications() override
    {
        if (!m_told) {
            m_told = true;
            m_console.print(QStringLiteral("Remote notifications are not available on this system"));
        }
    }

private:
    Console& m_console;
    bool m_told = false;
};
