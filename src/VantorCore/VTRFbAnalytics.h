#pragma once

#include "VTRServiceTypes.h"

#include <memory>
#include <optional>

class VTRAdapterRegistry;
class VTRCollectionGate;

// What an adapter for the analytics of the backend-as-a-service client (Firebase Analytics) implements. Created
// without arguments. The last two operations have default bodies for adapters without consent or collection
// support: they log that nothing was changed.
class VTRFbAnalyticsProvider
{
public:
    virtual ~VTRFbAnalyticsProvider() = default;

    virtual std::optional<QString> appInstanceId() = 0;
    virtual void log(const QString& key, const VTROptionalDictionary& params) = 0;
    virtual void setUserId(std::optional<QString> userId) = 0;
    virtual void clearUser() = 0;
    // Default: a warning "Firebase Analytics adapter without consent support, CMP consent not applied".
    virtual void setCMPConsent(bool analyticsGranted, bool adsGranted);
    // Default: an error line "Firebase Analytics adapter without collection support, collection state not changed".
    virtual void setCollectionEnabled(bool enabled);
};

// Installed while no Firebase Analytics adapter is linked: events and collection changes are dropped with a
// warning, the instance id is absent, everything else does nothing.
class EmptyVTRFbAnalyticsAdapter final : public VTRFbAnalyticsProvider
{
public:
    std::optional<QString> appInstanceId() override { return std::nullopt; }
    void log(const QString& key, const VTROptionalDictionary& params) override;
    void setUserId(std::optional<QString>) override {}
    void clearUser() override {}
    void setCMPConsent(bool, bool) override {}
    void setCollectionEnabled(bool enabled) override;
};

// The library's only way to reach Firebase Analytics. Static only; every call reads the shared slot afresh.
// Within the library, log() is only ever the send action handed to the collection gate.
class VTRFbAnalytics
{
public:
    VTRFbAnalytics() = delete;

    static std::shared_ptr<VTRFbAnalyticsProvider> shared();
    static void setShared(std::shared_ptr<VTRFbAnalyticsProvider> adapter);
    // Whether the slot still holds the fallback adapter.
    static bool holdsFallback();
    // Candidates: "VantorFbAnalyticsAdapter.VTRFbAnalyticsAdapter", then the "_v10_0_0" and "_v12_0_0" modules.
    // Afterwards, whatever was found, arms the collection gate (VTRCollectionGate::armIfConfigured).
    static void linkToAdapter(VTRCollectionGate& gate);
    static void linkToAdapter(VTRCollectionGate& gate, const VTRAdapterRegistry& registry);

    static std::optional<QString> appInstanceId();
    static void log(const QString& key, const VTROptionalDictionary& params);
    static void setUserId(std::optional<QString> userId);
    static void clearUser();
    static void setCMPConsent(bool analyticsGranted, bool adsGranted);
};
