#pragma once

#include "VTRServiceTypes.h"

#include <memory>
#include <optional>

class VTRAdapterRegistry;

// What an adapter for the second product-analytics client (Amplitude) implements. Created without arguments.
class VTRAmplitudeProvider
{
public:
    virtual ~VTRAmplitudeProvider() = default;

    virtual void initialize() = 0;
    virtual void setDeviceId(std::optional<QString> deviceId) = 0;
    virtual void setUserId(std::optional<QString> userId) = 0;
    virtual void track(const QString& event, const VTROptionalDictionary& properties) = 0;
};

// Installed while no Amplitude adapter is linked: events are dropped with a warning, everything else does nothing.
class EmptyVTRAmplitudeAdapter final : public VTRAmplitudeProvider
{
public:
    void initialize() override {}
    void setDeviceId(std::optional<QString>) override {}
    void setUserId(std::optional<QString>) override {}
    void track(const QString& event, const VTROptionalDictionary& properties) override;
};

// The library's only way to reach Amplitude. Static only; every call reads the shared slot afresh.
class VTRAmplitude
{
public:
    VTRAmplitude() = delete;

    static std::shared_ptr<VTRAmplitudeProvider> shared();
    static void setShared(std::shared_ptr<VTRAmplitudeProvider> adapter);
    // Candidates: "VantorAmplitudeAdapter.VTRAmplitudeAdapter", then the "_v1_16_6" module.
    static void linkToAdapter();
    static void linkToAdapter(const VTRAdapterRegistry& registry);

    static void initialize();
    static void setDeviceId(std::optional<QString> deviceId);
    static void setUserId(std::optional<QString> userId);
    static void track(const QString& event, const VTROptionalDictionary& properties);
};
