#pragma once

#include "PushRegistration.h"

// A PushRegistration that counts the requests and delivers a token or a failure when a test says so.
class FakePushRegistration final : public PushRegistration
{
public:
    void registerForRemoteNotifications() override { ++m_requests; }

    void deliver(const QByteArray& token) const { deliverToken(token); }
    void fail(const QString& error) const { deliverFailure(error); }

    int requestCount() const { return m_requests; }

private:
    int m_requests = 0;
};
