#pragma once

#include "VTRAdapterPrint.h"
#include "VTRServiceTypes.h"

#include <QString>

#include <functional>
#include <memory>

// The push-notification client the push adapter drives; one per process. Tests install a recording fake.
class PushClient
{
public:
    virtual ~PushClient() = default;

    virtual void initialize(const QString& appId, const VTROptionalDictionary& launchOptions) = 0;
    virtual void login(const QString& externalId) = 0;
    // Calls answer with whether the person accepted, on the client's thread, or never.
    virtual void requestPermission(std::function<void(bool accepted)> answer) = 0;
};

// Linux: push delivery needs the phone platform's push service, which a desktop app cannot reach. Says so once on
// the console and does nothing else; a permission request is never answered.
class UnavailablePushClient final : public PushClient
{
public:
    void initialize(const QString&, const VTROptionalDictionary&) override { m_unavailable.print(); }
    void login(const QString&) override { m_unavailable.print(); }
    void requestPermission(std::function<void(bool)>) override { m_unavailable.print(); }

private:
    VTROnceLine m_unavailable{
        QStringLiteral("[OneSignal client] Push notifications are not available on this platform")};
};
