/*
 * Forwards each analytics call to whichever client the process-wide slot holds at that moment, so
 * a client installed through setClient also serves adapters that already exist.
 */
#include "VTRFbAnalyticsAdapter.h"

#include "VTRAdapterRegistration.h"
#include "VTRClientSlot.h"

namespace {

VTRClientSlot<AnalyticsClient>& clientSlot()
{
    // Allocated once and never deleted, so the slot stays usable while other static objects are
    // destroyed at exit.
    static auto* slot =
        new VTRClientSlot<AnalyticsClient>([] { return std::make_shared<UnavailableAnalyticsClient>(); });
    return *slot;
}

} // namespace

std::shared_ptr<AnalyticsClient> VTRFbAnalyticsAdapter::client()
{
    return clientSlot().get();
}

void VTRFbAnalyticsAdapter::setClient(std::shared_ptr<AnalyticsClient> client)
{
    clientSlot().set(std::move(client));
}

std::optional<QString> VTRFbAnalyticsAdapter::appInstanceId()
{
    return client()->appInstanceID();
}

void VTRFbAnalyticsAdapter::log(const QString& key, const VTROptionalDictionary& params)
{
    client()->logEvent(key, params);
}

void VTRFbAnalyticsAdapter::setUserId(std::optional<QString> userId)
{
    client()->setUserID(userId);
}

void VTRFbAnalyticsAdapter::clearUser()
{
    client()->setUserID(std::nullopt);
}

VTR_REGISTER_ADAPTER(VTRFbAnalyticsAdapter, "VantorFbAnalyticsAdapter.VTRFbAnalyticsAdapter")
