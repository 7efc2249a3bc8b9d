#pragma once

#include "VTRServiceTypes.h"

#include <memory>

class VTRAdapterRegistry;

// What an adapter for the push-notification client (OneSignal) implements. Created without arguments.
class VTROneSignalProvider
{
public:
    virtual ~VTROneSignalProvider() = default;

    virtual void initialize(const VTROptionalDictionary& launchOptions) = 0;
    virtual void login(const QString& externalUserId) = 0;
    virtual void requestPushNotificationsPermission() = 0;
};

// Installed while no OneSignal adapter is linked: a permission request is dropped with a warning, everything else
// does nothing.
class EmptyVTROneSignalAdapter final : public VTROneSignalProvider
{
public:
    void initialize(const VTROptionalDictionary&) override {}
    void login(const QString&) override {}
    void requestPushNotificationsPermission() override;
};

// The library's only way to reach OneSignal. Static only; every call reads the shared slot afresh.
class VTROneSignal
{
public:
    VTROneSignal() = delete;

    static std::shared_ptr<VTROneSignalProvider> shared();
    static void setShared(std::shared_ptr<VTROneSignalProvider> adapter);
    // Candidates: "VantorOneSignalAdapter.VTROneSignalAdapter", then the "_v5_2_15" module.
    static void linkToAdapter();
    static void linkToAdapter(const VTRAdapterRegistry& registry);

    static void initialize(const VTROptionalDictionary& launchOptions);
    static void login(const QString& externalUserId);
    static void requestPushNotificationsPermission();
};
