#pragma once

#include "VTRAdapterPrint.h"
#include "VTRFbRemoteConfig.h"

#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

// Remote configuration of the backend-as-a-service client; one per process. Tests install a recording fake.
class RemoteConfigClient
{
public:
    virtual ~RemoteConfigClient() = default;

    virtual void setMinimumFetchInterval(std::chrono::seconds interval) = 0;
    virtual void setDefaults(const QVariantMap& defaults) = 0;
    // Calls completion with nullopt or the error's description, on the client's thread, or never.
    virtual void fetchAndActivate(std::function<void(std::optional<QString> error)> completion) = 0;
    // The text of the active value, else of the default, else the empty text.
    virtual QString stringValue(const QString& key) const = 0;
};

// Linux: remote values need the service's server key, which the app does not have, so nothing is ever fetched
// (said once). The in-app defaults still answer.
class LocalRemoteConfigClient final : public RemoteConfigClient
{
public:
    void setMinimumFetchInterval(std::chrono::seconds) override {}
    void setDefaults(const QVariantMap& defaults) override;
    void fetchAndActivate(std::function<void(std::optional<QString>)>) override { m_unavailable.print(); }
    QString stringValue(const QString& key) const override;

private:
    mutable std::mutex m_mutex;
    QVariantMap m_defaults;
    VTROnceLine m_unavailable{
        QStringLiteral("[Remote Config client] Fetching remote values is not available on this platform")};
};

// The remote-configuration adapter ("VantorFbRemoteConfigAdapter.VTRFbRemoteConfigAdapter"). Created with the
// process's client and a minimum fetch interval of an hour; installs the defaults the client can take, fetches and
// activates, and answers values as the client holds them (never absent).
class VTRFbRemoteConfigAdapter final : public VTRFbRemoteConfigProvider
{
public:
    static constexpr std::chrono::seconds kMinimumFetchInterval{3600};

    VTRFbRemoteConfigAdapter();

    void initialize(const VTRDictionary& defaults) override;
    void fetch() override;
    std::optional<QString> value(const QString& key) override;

    // The entries whose values the client can keep: texts, numbers, truth values, data, dates, and lists and
    // maps made only of these.
    static QVariantMap copyableDefaults(const VTRDictionary& defaults);

    static std::shared_ptr<RemoteConfigClient> client();
    static void setClient(std::shared_ptr<RemoteConfigClient> client);

private:
    std::shared_ptr<RemoteConfigClient> m_remoteConfig;
};
