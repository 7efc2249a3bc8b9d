#pragma once

#include "VTRAdapterPrint.h"
#include "VTRFbAnalytics.h"

#include <memory>

// Analytics of the backend-as-a-service client; one per process. Tests install a recording fake.
class AnalyticsClient
{
public:
    virtual ~AnalyticsClient() = default;

    virtual std::optional<QString> appInstanceID() const = 0;
    virtual void logEvent(const QString& name, const VTROptionalDictionary& parameters) = 0;
    // nullopt clears the user id.
    virtual void setUserID(const std::optional<QString>& userId) = 0;
};

// Linux: the analytics service's own collection interface needs a server secret the app does not have. Says so
// once; has no instance id and sends nothing.
class UnavailableAnalyticsClient final : public AnalyticsClient
{
public:
    std::optional<QString> appInstanceID() const override { return std::nullopt; }
    void logEvent(const QString&, const VTROptionalDictionary&) override { m_unavailable.print(); }
    void setUserID(const std::optional<QString>&) override { m_unavailable.print(); }

private:
    VTROnceLine m_unavailable{
        QStringLiteral("[Firebase Analytics client] Analytics events are not available on this platform")};
};

// The analytics adapter ("VantorFbAnalyticsAdapter.VTRFbAnalyticsAdapter"). Consent and collection switching keep
// the provider's default bodies: the client's own consent and collection state stay as the host set them.
class VTRFbAnalyticsAdapter final : public VTRFbAnalyticsProvider
{
public:
    std::optional<QString> appInstanceId() override;
    void log(const QString& key, const VTROptionalDictionary& params) override;
    void setUserId(std::optional<QString> userId) override;
    void clearUser() override;

    static std::shared_ptr<AnalyticsClient> client();
    static void setClient(std::shared_ptr<AnalyticsClient> client);
};
