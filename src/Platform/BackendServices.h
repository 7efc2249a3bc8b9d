#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class AppBundle;
class Console;
class QNetworkAccessManager;

// The backend-as-a-service client: its one-time configuration, remote configuration (fetch, then activate, then
// typed reads of the active values), the analytics-collection and performance-monitoring switches and the crash
// reporter's user id. Completions are called exactly once, on the calling thread (possibly before returning).
class BackendServices
{
public:
    // How a fetch of the remote configuration ended.
    enum class FetchStatus
    {
        NoFetchYet,
        Success,
        Failure,
        Throttled
    };

    using FetchCompletion = std::function<void(FetchStatus status, std::optional<QString> error)>;
    using ActivateCompletion = std::function<void(bool changed, std::optional<QString> error)>;

    virtual ~BackendServices() = default;

    // Starts the client; called once at launch.
    virtual void configure() = 0;

    // Remote configuration. A fetch brings the latest values but leaves the active ones in place until activate().
    virtual void setMinimumFetchInterval(std::chrono::seconds interval) = 0;
    virtual void fetchRemoteConfig(FetchCompletion completion) = 0;
    virtual void activateRemoteConfig(ActivateCompletion completion) = 0;
    // Fetch, and activate when the fetch succeeded; the completion gets the fetch's status and the first error.
    void fetchAndActivateRemoteConfig(FetchCompletion completion);

    // Typed reads of the active values. A key without a value reads as false, as empty text.
    virtual bool remoteConfigBool(const QString& key) const = 0;
    virtual QString remoteConfigString(const QString& key) const = 0;

    // Switches. Each one keeps the client from collecting while it is off.
    virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void setPerformanceInstrumentationEnabled(bool enabled) = 0;
    virtual void setPerformanceDataCollectionEnabled(bool enabled) = 0;
    virtual void setCrashReporterUserId(const QString& userId) = 0;

    // The rules of the typed reads, shared by every implementation: a Boolean reads as itself, a number as
    // non-zero, text as true when it is "true", "yes", "on" or "1" (any case); text reads as itself, a Boolean as
    // "true"/"false", a number in decimal, an object or array as compact JSON; a missing key as false / "".
    static bool boolFromValue(const std::optional<QJsonValue>& value);
    static QString stringFromValue(const std::optional<QJsonValue>& value);
};

// The Linux client. Remote configuration comes from the HTTP endpoint named by the Info.plist key
// "REMOTE_CONFIG_URL": a GET answered by a JSON object whose members are the values (a 2xx status is a success,
// 15 s timeout). Without that key, every fetch fails with "not available". The switches and the user id have no
// service behind them: they are kept, and the first one set says so on the console.
class LinuxBackendServices final : public BackendServices
{
public:
    LinuxBackendServices(const AppBundle& bundle, Console& console, QNetworkAccessManager& network);

    void configure() override;
    void setMinimumFetchInterval(std::chrono::seconds interval) override { m_minimumFetchInterval = interval; }
    void fetchRemoteConfig(FetchCompletion completion) override;
    void activateRemoteConfig(ActivateCompletion completion) override;
    bool remoteConfigBool(const QString& key) const override;
    QString remoteConfigString(const QString& key) const override;

    void setAnalyticsCollectionEnabled(bool enabled) override;
    void setPerformanceInstrumentationEnabled(bool enabled) override;
    void setPerformanceDataCollectionEnabled(bool enabled) override;
    void setCrashReporterUserId(const QString& userId) override;

    // What was last set, for the developer who looks.
    std::optional<bool> analyticsCollectionEnabled() const { return m_analytics; }
    std::optional<bool> performanceInstrumentationEnabled() const { return m_instrumentation; }
    std::optional<bool> performanceDataCollectionEnabled() const { return m_performanceData; }
    QString crashReporterUserId() const { return m_userId; }

    // Parses a fetched body: a JSON object, else nullopt.
    static std::optional<QMap<QString, QJsonValue>> parseValues(const QByteArray& body);

private:
    void noteSwitch();

    const AppBundle& m_bundle;
    Console& m_console;
    QNetworkAccessManager& m_network;
    std::chrono::seconds m_minimumFetchInterval{43200};
    std::optional<QMap<QString, QJsonValue>> m_fetched;
    QMap<QString, QJsonValue> m_active;
    std::optional<bool> m_analytics;
    std::optional<bool> m_instrumentation;
    std::optional<bool> m_performanceData;
    QString m_userId;
    bool m_configured = false;
    bool m_toldSwitches = false;
};
