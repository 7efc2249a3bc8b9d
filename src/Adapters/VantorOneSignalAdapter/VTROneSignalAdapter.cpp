/*
 * Picks an application id, starts the push client with it, and passes logins and permission
 * requests on to that client. The client is looked up in the process-wide slot on each call.
 * Without an id, initialize() prints the reason and leaves the client unstarted; the other two
 * methods keep no record of that and still call the client.
 */
#include "VTROneSignalAdapter.h"

#include "AppBundle.h"
#include "VTRAdapterHost.h"
#include "VTRAdapterRegistration.h"
#include "VTRClientSlot.h"
#include "VTRCore.h"
#include "VTRServerConfiguration.h"

namespace {

VTRClientSlot<PushClient>& clientSlot()
{
    static auto* slot = new VTRClientSlot<PushClient>([] { return std::make_shared<UnavailablePushClient>(); });
    return *slot;
}

void say(const QString& text)
{
    VTRAdapterPrint::debug(QStringLiteral("[VTROneSignalAdapter] ") + text);
}

} // namespace

std::shared_ptr<PushClient> VTROneSignalAdapter::client()
{
    return clientSlot().get();
}

void VTROneSignalAdapter::setClient(std::shared_ptr<PushClient> client)
{
    clientSlot().set(std::move(client));
}

void VTROneSignalAdapter::initialize(const VTROptionalDictionary& launchOptions)
{
    QString appId;
    const std::shared_ptr<const VTRServerConfiguration> configuration = VTRCore::serverConfig();
    // A switched-on block decides alone: if its id is missing, the start ends here and Info.plist
    // is not tried. The plist is read only when there is no configuration or the block is off.
    if (configuration && configuration->oneSignal.implementation) {
        if (!configuration->oneSignal.appID) {
            say(QStringLiteral("App ID is missing in server config."));
            return;
        }
        appId = *configuration->oneSignal.appID;
    } else {
        const std::optional<VTRHostBundle> bundle = VTRAdapterHost::mainBundle();
        const std::optional<QString> fromPlist =
            bundle ? bundle->info().infoString(QStringLiteral("OneSignalAppId")) : std::nullopt;
        if (!fromPlist) {
            say(QStringLiteral("App ID not found in Info.plist"));
            return;
        }
        appId = *fromPlist;
    }
    client()->initialize(appId, launchOptions);
}

void VTROneSignalAdapter::login(const QString& externalUserId)
{
    client()->login(externalUserId);
}

void VTROneSignalAdapter::requestPushNotificationsPermission()
{
    say(QStringLiteral("OneSignal permission requested"));
    // The lambda captures nothing, so an answer may arrive after this adapter is gone.
    client()->requestPermission([](bool accepted) {
        say(QStringLiteral("OneSignal permission accepted: ") +
            (accepted ? QStringLiteral("true") : QStringLiteral("false")));
    });
}

VTR_REGISTER_ADAPTER(VTROneSignalAdapter, "VantorOneSignalAdapter.VTROneSignalAdapter")
