/*
 * Forwards errors and user ids to the process's crash-reporting client, which is asked for again
 * on each call instead of being kept by the adapter.
 */
#include "VTRCrashlyticsAdapter.h"

#include "VTRAdapterRegistration.h"
#include "VTRClientSlot.h"

namespace {

VTRClientSlot<CrashReportingClient>& clientSlot()
{
    // Allocated once and not deleted, so the slot stays usable while other static objects are
    // destroyed at exit.
    static auto* slot =
        new VTRClientSlot<CrashReportingClient>([] { return std::make_shared<UnavailableCrashReportingClient>(); });
    return *slot;
}

} // namespace

std::shared_ptr<CrashReportingClient> VTRCrashlyticsAdapter::client()
{
    return clientSlot().get();
}

void VTRCrashlyticsAdapter::setClient(std::shared_ptr<CrashReportingClient> client)
{
    clientSlot().set(std::move(client));
}

void VTRCrashlyticsAdapter::record(const VTRError& error)
{
    client()->recordNonFatal(error);
}

void VTRCrashlyticsAdapter::setUserId(std::optional<QString> userId)
{
    client()->setUserID(userId.value_or(QString()));
}

VTR_REGISTER_ADAPTER(VTRCrashlyticsAdapter, "VantorCrashlyticsAdapter.VTRCrashlyticsAdapter")
