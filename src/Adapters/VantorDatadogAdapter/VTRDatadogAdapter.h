#pragma once

#include "MonitoringClient.h"
#include "VTRDatadog.h"
#include "VTRServerConfiguration.h"

#include <memory>
#include <optional>

// The real-user-monitoring adapter ("VantorDatadogAdapter.VTRDatadogAdapter"). It starts the process's monitoring
// client from the configuration document's datadog block when that is switched on, otherwise from the property
// list the Info.plist names under "DATADOG_PLIST_NAME", with a session sample rate capped at 25 percent, and sets
// the monitored user's id. Keeps no state between calls.
class VTRDatadogAdapter final : public VTRDatadogProvider
{
public:
    static constexpr float defaultSampleRate = 5;
    static constexpr float sampleRateLimit = 25;

    void start(std::optional<float> sessionSampleRate) override;
    void setUserId(const QString& userId) override;

    // The configured rate, else the one handed to start, else 5; at most 25, at least 0.
    static float effectiveSampleRate(std::optional<float> configured, std::optional<float> handed);
    // The configuration from the bundle's property list; nullopt (after a printed line for the reader's own
    // errors) when it cannot be read.
    static std::optional<DatadogConfiguration> plistConfiguration(std::optional<float> sessionSampleRate);

    static std::shared_ptr<MonitoringClient> client();
    static void setClient(std::shared_ptr<MonitoringClient> client);

private:
    static void startClient(const DatadogConfiguration& configuration, std::optional<float> handedRate);
};
