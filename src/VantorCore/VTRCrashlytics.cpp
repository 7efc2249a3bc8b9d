/*
 * Passes error records and the user id to the Crashlytics adapter held in one process-wide slot.
 * The slot starts with a fallback, which logs an error record as dropped, and linking can replace
 * it with a registered adapter. Each call logs first and then reads the slot again, so a newly
 * linked adapter gets the next call, but nothing here replays earlier ones to it.
 */
#include "VTRCrashlytics.h"

#include "VTRAdapterRegistry.h"
#include "VTRLog.h"
#include "VTRServiceSlot.h"

namespace {

VTRServiceSlot<VTRCrashlyticsProvider, EmptyVTRCrashlyticsAdapter>& crashlyticsSlot()
{
    // Being local to the function, the slot is built on first use, and C++ makes that construction
    // happen once even when threads race to it.
    static VTRServiceSlot<VTRCrashlyticsProvider, EmptyVTRCrashlyticsAdapter> instance;
    return instance;
}

} // namespace

void EmptyVTRCrashlyticsAdapter::record(const VTRError& error)
{
    VTRLog::logDetails(VTRLogTier::Warning, "Crashlytics error record dropped, adapter not linked",
                       [&] { return error.localizedDescription; });
}

std::shared_ptr<VTRCrashlyticsProvider> VTRCrashlytics::shared()
{
    return crashlyticsSlot().get();
}

void VTRCrashlytics::setShared(std::shared_ptr<VTRCrashlyticsProvider> adapter)
{
    crashlyticsSlot().set(std::move(adapter));
}

void VTRCrashlytics::linkToAdapter()
{
    linkToAdapter(VTRAdapterRegistry::process());
}

void VTRCrashlytics::linkToAdapter(const VTRAdapterRegistry& registry)
{
    // The candidates differ only in the module part of the class name, one without a version and
    // two with; each has its own log text, which shows which one was linked.
    vtrLinkAdapter<VTRCrashlyticsProvider>(
        registry, crashlyticsSlot(),
        {{"VantorCrashlyticsAdapter.VTRCrashlyticsAdapter", "Crashlytics adapter auto-bootstrapped"},
         {"VantorCrashlyticsAdapter_v10_0_0.VTRCrashlyticsAdapter", "Crashlytics v10_0_0 adapter auto-bootstrapped"},
         {"VantorCrashlyticsAdapter_v12_0_0.VTRCrashlyticsAdapter", "Crashlytics v12_0_0 adapter auto-bootstrapped"}},
        VTRLogSite::named("VTRCrashlytics::linkToAdapter"));
}

void VTRCrashlytics::record(const VTRError& error)
{
    VTRLog::logDetails(VTRLogTier::Info, "Crashlytics record error", [&] { return error.localizedDescription; });
    shared()->record(error);
}

void VTRCrashlytics::setUserId(std::optional<QString> userId)
{
    // Logging has to come before the move below, which may leave userId without its text.
    VTRLog::logDetails(VTRLogTier::Info, "Crashlytics setUserId", [&] { return VTRLogText::optional(userId); });
    shared()->setUserId(std::move(userId));
}
