#pragma once

#include "VTREvent.h"

// The typed analytics event of a login: "user_login" with the sign-in method ("Apple", "Google" or "email"),
// sent to every destination under its key.
class UserLoginEvent final : public VTREvent
{
public:
    explicit UserLoginEvent(QString method) : m_method(std::move(method)) {}

    void encode(VTREventEncoder& encoder) const override { encoder.encode(u"method", m_method); }
    QString key() const override { return QStringLiteral("user_login"); }
    QList<VTREventDestination> destinations() const override
    {
        return QList<VTREventDestination>(kVTREventDestinations.begin(), kVTREventDestinations.end());
    }

private:
    QString m_method;
};
