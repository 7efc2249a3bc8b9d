#pragma once

#include "VTRServiceTypes.h"

#include <memory>
#include <optional>

class VTRAdapterRegistry;

// What an adapter for crash reporting of the backend-as-a-service client (Crashlytics) implements. Created without
// arguments.
class VTRCrashlyticsProvider
{
public:
    virtual ~VTRCrashlyticsProvider() = default;

    virtual void record(const VTRError& error) = 0;
    virtual void setUserId(std::optional<QString> userId) = 0;
};

// Installed while no Crashlytics adapter is linked: error records are dropped with a warning.
class EmptyVTRCrashlyticsAdapter final : public VTRCrashlyticsProvider
{
public:
    void record(const VTRError& error) override;
    void setUserId(std::optional<QString>) override {}
};

// The library's only way to reach Crashlytics. Static only; every call reads the shared slot afresh.
class VTRCrashlytics
{
public:
    VTRCrashlytics() = delete;

    static std::shared_ptr<VTRCrashlyticsProvider> shared();
    static void setShared(std::shared_ptr<VTRCrashlyticsProvider> adapter);
    // Candidates: "VantorCrashlyticsAdapter.VTRCrashlyticsAdapter", then the "_v10_0_0" and "_v12_0_0" modules.
    static void linkToAdapter();
    static void linkToAdapter(const VTRAdapterRegistry& registry);

    static void record(const VTRError& error);
    static void setUserId(std::optional<QString> userId);
};
