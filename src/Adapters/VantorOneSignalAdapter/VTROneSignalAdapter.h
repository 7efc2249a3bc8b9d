#pragma once

#include "PushClient.h"
#include "VTROneSignal.h"

#include <memory>

// The push-notification adapter ("VantorOneSignalAdapter.VTROneSignalAdapter"). Starts the process's push client
// with the application id of the configuration document's oneSignal block when that is switched on, otherwise
// with "OneSignalAppId" from the Info.plist; identifies the person to it; asks for push permission through it.
class VTROneSignalAdapter final : public VTROneSignalProvider
{
public:
    void initialize(const VTROptionalDictionary& launchOptions) override;
    void login(const QString& externalUserId) override;
    void requestPushNotificationsPermission() override;

    static std::shared_ptr<PushClient> client();
    static void setClient(std::shared_ptr<PushClient> client);
};
