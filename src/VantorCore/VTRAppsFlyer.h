#pragma once

#include "VTRServiceTypes.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class VTRAdapterRegistry;

// Called with the generated link, or nullopt when none could be made.
using VTRGeneratedLinkCallback = std::function<void(std::optional<QString>)>;

// What an adapter for the install-attribution client (AppsFlyer) implements. Created without arguments.
class VTRAppsFlyerProvider
{
public:
    virtual ~VTRAppsFlyerProvider() = default;

    virtual void checkAttributionToken() = 0;
    virtual void initialize(VTRDynamicLinksDelegate* dynamicLinksDelegate) = 0;
    virtual QCoro::Task<> start(QString customerUserId) = 0;
    virtual void track(const QString& event, const VTROptionalDictionary& values) = 0;
    virtual void logAdRevenue(const QString& monetizationNetwork, VTRAdMediationNetwork mediationNetwork, double amount,
                              const QString& currency, const VTROptionalDictionary& additionalParameters) = 0;
    virtual void handleOpenUrl(const QUrl& url, const VTROptionalDictionary& options) = 0;
    virtual void continueUserActivity(const VTRUserActivity& userActivity) = 0;
    // Calls generatedLink later, on a thread of its choosing, or never.
    virtual void generateDynamicLink(const QString& referrerName, const QString& referrerId,
                                     const VTROptionalDictionary& params, VTRGeneratedLinkCallback generatedLink) = 0;
};

// Installed while no AppsFlyer adapter is linked: events and ad revenue are dropped with a warning, everything
// else does nothing (a link request never calls back).
class EmptyVTRAppsFlyerAdapter final : public VTRAppsFlyerProvider
{
public:
    void checkAttributionToken() override {}
    void initialize(VTRDynamicLinksDelegate*) override {}
    QCoro::Task<> start(QString customerUserId) override;
    void track(const QString& event, const VTROptionalDictionary& values) override;
    void logAdRevenue(const QString& monetizationNetwork, VTRAdMediationNetwork mediationNetwork, double amount,
                      const QString& currency, const VTROptionalDictionary& additionalParameters) override;
    void handleOpenUrl(const QUrl&, const VTROptionalDictionary&) override {}
    void continueUserActivity(const VTRUserActivity&) override {}
    void generateDynamicLink(const QString&, const QString&, const VTROptionalDictionary&,
                             VTRGeneratedLinkCallback) override
    {}
};

// The library's only way to reach AppsFlyer. Static only; every call reads the shared slot afresh.
class VTRAppsFlyer
{
public:
    VTRAppsFlyer() = delete;

    static std::shared_ptr<VTRAppsFlyerProvider> shared();
    static void setShared(std::shared_ptr<VTRAppsFlyerProvider> adapter);
    // Candidates: "VantorAppsflyerAdapter.VTRAppsflyerAdapter", then the "_v6_18_0" module.
    static void linkToAdapter();
    static void linkToAdapter(const VTRAdapterRegistry& registry);

    static void checkAttributionToken();
    static void initialize(VTRDynamicLinksDelegate* dynamicLinksDelegate);
    // Fire and forget: returns at once; the adapter's start runs later as a task of its own on the application's
    // main event loop (at once, in place, when there is no application object). Calls may overlap.
    static void start(const QString& customerUserId);
    static void logEvent(const QString& event, const VTROptionalDictionary& values);
    static void logAdRevenue(const QString& monetizationNetwork, VTRAdMediationNetwork mediationNetwork, double amount,
                             const QString& currency, const VTROptionalDictionary& additionalParameters);
    static void handleOpenUrl(const QUrl& url, const VTROptionalDictionary& options);
    static void continueUserActivity(const VTRUserActivity& userActivity);
    // The caller's callback gets what the adapter reports, on the adapter's thread, after a log line.
    static void generateDynamicLink(const QString& referrerName, const QString& referrerId,
                                    const VTROptionalDictionary& params, VTRGeneratedLinkCallback generatedLink);
};
