#pragma once

#include "VTRServiceTypes.h"

#include <memory>
#include <optional>

class VTRAdapterRegistry;

// What an adapter for remote configuration of the backend-as-a-service client (Firebase Remote Config)
// implements. Created without arguments.
class VTRFbRemoteConfigProvider
{
public:
    virtual ~VTRFbRemoteConfigProvider() = default;

    virtual void initialize(const VTRDictionary& defaults) = 0;
    virtual void fetch() = 0;
    virtual std::optional<QString> value(const QString& key) = 0;
};

// Installed while no Firebase Remote Config adapter is linked: does nothing and knows no value.
class EmptyVTRFbRemoteConfigAdapter final : public VTRFbRemoteConfigProvider
{
public:
    void initialize(const VTRDictionary&) override {}
    void fetch() override {}
    std::optional<QString> value(const QString&) override { return std::nullopt; }
};

// The library's only way to reach Firebase Remote Config. Static only; every call reads the shared slot afresh.
class VTRFbRemoteConfig
{
public:
    VTRFbRemoteConfig() = delete;

    static std::shared_ptr<VTRFbRemoteConfigProvider> shared();
    static void setShared(std::shared_ptr<VTRFbRemoteConfigProvider> adapter);
    // Candidates: "VantorFbRemoteConfigAdapter.VTRFbRemoteConfigAdapter", then the "_v10_0_0" and "_v12_0_0"
    // modules.
    static void linkToAdapter();
    static void linkToAdapter(const VTRAdapterRegistry& registry);

    static void initialize(const VTRDictionary& defaults);
    static void fetch();
    static std::optional<QString> value(const QString& key);
};
