#pragma once

#include "BackendServices.h"

#include <QJsonValue>
#include <QMap>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// A BackendServices whose remote configuration a test scripts and whose switches it reads back. The fetch answers
// at once with the scripted outcome, or waits for finishFetch() when the test holds fetches (holdFetches(true)).
// A successful fetch takes the scripted server values; activate() makes them active. Every call is recorded in
// order ("configure", "fetch", "activate", "analytics=true", "instrumentation=false", "performanceData=false",
// "userId=<id>").
class FakeBackendServices final : public BackendServices
{
public:
    void configure() override { m_calls.append(QStringLiteral("configure")); }

    void setMinimumFetchInterval(std::chrono::seconds interval) override { m_minimumFetchInterval = interval; }
    void fetchRemoteConfig(FetchCompletion completion) override
    {
        m_calls.append(QStringLiteral("fetch"));
        if (m_hold) {
            m_waiting.push_back(std::move(completion));
            return;
        }
        answer(completion);
    }
    void activateRemoteConfig(ActivateCompletion completion) override
    {
        m_calls.append(QStringLiteral("activate"));
        const bool changed = m_active != m_fetched;
        m_active = m_fetched;
        completion(changed, m_activateError);
    }
    bool remoteConfigBool(const QString& key) const override { return boolFromValue(lookup(key)); }
    QString remoteConfigString(const QString& key) const override { return stringFromValue(lookup(key)); }

    void setAnalyticsCollectionEnabled(bool enabled) override
    {
        m_analytics = enabled;
        m_calls.append(QStringLiteral("analytics=") + boolText(enabled));
    }
    void setPerformanceInstrumentationEnabled(bool enabled) override
    {
        m_instrumentation = enabled;
        m_calls.append(QStringLiteral("instrumentation=") + boolText(enabled));
    }
    void setPerformanceDataCollectionEnabled(bool enabled) override
    {
        m_performanceData = enabled;
        m_calls.append(QStringLiteral("performanceData=") + boolText(enabled));
    }
    void setCrashReporterUserId(const QString& userId) override
    {
        m_userId = userId;
        m_calls.append(QStringLiteral("userId=") + userId);
    }

    // Scripting. Server values are what a successful fetch brings; active values can also be set directly (as if
    // activated in an earlier run).
    void setServerValue(const QString& key, const QJsonValue& value) { m_server.insert(key, value); }
    void setActiveValue(const QString& key, const QJsonValue& value) { m_active.insert(key, value); }
    void failFetches(std::optional<QString> error, FetchStatus status = FetchStatus::Failure)
    {
        m_fetchStatus = status;
        m_fetchError = std::move(error);
    }
    void succeedFetches()
    {
        m_fetchStatus = FetchStatus::Success;
        m_fetchError.reset();
    }
    void failActivation(std::optional<QString> error) { m_activateError = std::move(error); }
    void holdFetches(bool hold) { m_hold = hold; }
    // Answers every held fetch with the scripted outcome.
    void finishFetch()
    {
        for (auto& completion : std::exchange(m_waiting, {}))
            answer(completion);
    }

    std::chrono::seconds minimumFetchInterval() const { return m_minimumFetchInterval; }
    std::optional<bool> analyticsCollection() const { return m_analytics; }
    std::optional<bool> performanceInstrumentation() const { return m_instrumentation; }
    std::optional<bool> performanceDataCollection() const { return m_performanceData; }
    QString crashReporterUserId() const { return m_userId; }
    QStringList calls() const { return m_calls; }
    int heldFetchCount() const { return static_cast<int>(m_waiting.size()); }

private:
    static QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

    void answer(const FetchCompletion& completion)
    {
        if (m_fetchStatus == FetchStatus::Success)
            m_fetched = m_server;
        completion(m_fetchStatus, m_fetchError);
    }
    std::optional<QJsonValue> lookup(const QString& key) const
    {
        const auto found = m_active.constFind(key);
        if (found == m_active.constEnd())
            return std::nullopt;
        return *found;
    }

    std::chrono::seconds m_minimumFetchInterval{43200};
    QMap<QString, QJsonValue> m_server;
    QMap<QString, QJsonValue> m_fetched;
    QMap<QString, QJsonValue> m_active;
    FetchStatus m_fetchStatus = FetchStatus::Success;
    std::optional<QString> m_fetchError;
    std::optional<QString> m_activateError;
    bool m_hold = false;
    std::vector<FetchCompletion> m_waiting;
    std::optional<bool> m_analytics;
    std::optional<bool> m_instrumentation;
    std::optional<bool> m_performanceData;
    QString m_userId;
    QStringList m_calls;
};
