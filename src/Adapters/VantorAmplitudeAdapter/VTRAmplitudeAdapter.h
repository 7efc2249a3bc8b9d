#pragma once

#include "AmplitudeClient.h"
#include "VTRAmplitude.h"
#include "VTRServerConfiguration.h"

#include <QString>

#include <memory>
#include <optional>

// The keys of the product-analytics adapter's property-list file.
enum class AmplitudeConfigKeys
{
    plistName,
    apiKey,
    regionKey,
};

// "AMPLITUDE_PLIST_NAME", "API_KEY", "REGION".
QString amplitudeConfigKeyText(AmplitudeConfigKeys key);
std::optional<AmplitudeConfigKeys> amplitudeConfigKeyFromText(const QString& text);

// The product-analytics adapter ("VantorAmplitudeAdapter.VTRAmplitudeAdapter"). initialize() creates a client from
// the configuration document's amplitude block when it is switched on (flush after 30 events or 30 s); without it
// the bundle's property list is only checked and no client is made, so events are then dropped with a line.
// Property values are never printed.
class VTRAmplitudeAdapter final : public VTRAmplitudeProvider
{
public:
    void initialize() override;
    void setDeviceId(std::optional<QString> deviceId) override;
    void setUserId(std::optional<QString> userId) override;
    void track(const QString& event, const VTROptionalDictionary& properties) override;

    // The client, once a switched-on block created one.
    std::shared_ptr<AmplitudeClient> amplitude() const { return m_amplitude; }

    // The client configuration a switched-on block gives.
    static AmplitudeClientConfiguration clientConfiguration(const AmplitudeConfiguration& block);

    // How clients are created: the Linux client unless a test installed another factory (empty: back to it).
    static void setClientFactory(AmplitudeClientFactory factory);

private:
    static void checkPropertyList();

    std::shared_ptr<AmplitudeClient> m_amplitude;
};
