#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// How the monitoring client is set up: its key, environment, data site and tracking consent.
struct MonitoringConfiguration
{
    QString clientToken;
    QString environment;
    QString site; // the data site's identifier, e.g. "eu1"
    bool trackingConsentGranted = false;

    bool operator==(const MonitoringConfiguration&) const = default;
};

// How real-user monitoring is switched on.
struct RumConfiguration
{
    QString applicationId;
    float sessionSampleRate = 0; // percentage of sessions recorded
    bool trackUIKitViews = false;
    bool trackUIKitActions = false;
    bool trackSwiftUIViews = false;
    bool trackSwiftUIActions = false;

    bool operator==(const RumConfiguration&) const = default;
};

// The real-user-monitoring client the monitoring adapter drives; one per process. On Linux it is
// DatadogLogsClient; tests install a recording fake.
class MonitoringClient
{
public:
    virtual ~MonitoringClient() = default;

    virtual void initialize(const MonitoringConfiguration& configuration) = 0;
    virtual void enableRum(const RumConfiguration& configuration) = 0;
    virtual void setUserInfo(const QString& id, const std::optional<QString>& name, const std::optional<QString>& email,
                             const QVariantMap& extraInfo) = 0;
};
