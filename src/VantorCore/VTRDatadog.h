#pragma once

#include "VTRServiceTypes.h"

#include <memory>
#include <optional>

class VTRAdapterRegistry;

// What an adapter for the real-user-monitoring client (Datadog) implements. Created without arguments.
class VTRDatadogProvider
{
public:
    virtual ~VTRDatadogProvider() = default;

    // sessionSampleRate is a percentage; nullopt lets the adapter choose.
    virtual void start(std::optional<float> sessionSampleRate) = 0;
    virtual void setUserId(const QString& userId) = 0;
};

// Installed while no Datadog adapter is linked: does nothing.
class EmptyVTRDatadogAdapter final : public VTRDatadogProvider
{
public:
    void start(std::optional<float>) override {}
    void setUserId(const QString&) override {}
};

// The library's only way to reach Datadog. Static only; every call reads the shared slot afresh.
class VTRDatadog
{
public:
    VTRDatadog() = delete;

    static std::shared_ptr<VTRDatadogProvider> shared();
    static void setShared(std::shared_ptr<VTRDatadogProvider> adapter);
    // Candidates: "VantorDatadogAdapter.VTRDatadogAdapter", then the "_v3_5_0" module.
    static void linkToAdapter();
    static void linkToAdapter(const VTRAdapterRegistry& registry);

    static void start(std::optional<float> sessionSampleRate);
    static void setUserId(const QString& userId);
};
