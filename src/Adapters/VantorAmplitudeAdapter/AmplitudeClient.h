#pragma once

#include "VTRServiceTypes.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

enum class AmplitudeServerZone
{
    US,
    EU
};

// What a product-analytics client is created with.
struct AmplitudeClientConfiguration
{
    QString apiKey;
    AmplitudeServerZone serverZone = AmplitudeServerZone::US;
    int flushQueueSize = 30;
    int flushIntervalMillis = 30000;
    bool consoleLogging = true;

    bool operator==(const AmplitudeClientConfiguration&) const = default;
};

// A product-analytics client: the product-analytics adapter creates one from the configuration document and sends
// the library's events to it. On Linux it is AmplitudeHttpClient; tests install a factory of recording fakes.
class AmplitudeClient
{
public:
    virtual ~AmplitudeClient() = default;

    virtual void track(const QString& eventType, const VTROptionalDictionary& eventProperties) = 0;
    virtual void setDeviceId(const std::optional<QString>& deviceId) = 0;
    virtual void setUserId(const std::optional<QString>& userId) = 0;
};

using AmplitudeClientFactory = std::function<std::shared_ptr<AmplitudeClient>(const AmplitudeClientConfiguration&)>;
