#pragma once

#include "VTRAppsFlyer.h" // VTRGeneratedLinkCallback
#include "VTRServiceTypes.h"

#include <QCoro/QCoroTask>

#include <memory>

class VTRAdapterRegistry;

// What an adapter for the second install-attribution client (Singular) implements. Created without arguments.
class VTRSingularProvider
{
public:
    virtual ~VTRSingularProvider() = default;

    virtual void initializeServices(const VTROptionalDictionary& launchOptions,
                                    VTRDynamicLinksDelegate* dynamicLinksDelegate) = 0;
    virtual QCoro::Task<> initializeServicesAsync(VTROptionalDictionary launchOptions,
                                                  VTRDynamicLinksDelegate* dynamicLinksDelegate) = 0;
    virtual void setUserId(const QString& userId) = 0;
    virtual void handleOpenUrl(const QUrl& url) = 0;
    virtual void continueUserActivity(const VTRUserActivity& userActivity) = 0;
    // Calls generatedLink later, on a thread of its choosing, or never.
    virtual void generateDynamicLink(const QString& baseLink, const QString& referrerName, const QString& referrerId,
                                     const VTROptionalDictionary& params, VTRGeneratedLinkCallback generatedLink) = 0;
};

// Installed while no Singular adapter is linked (as in this app): does nothing; a link request never calls back.
class EmptyVTRSingularAdapter final : public VTRSingularProvider
{
public:
    void initializeServices(const VTROptionalDictionary&, VTRDynamicLinksDelegate*) override {}
    QCoro::Task<> initializeServicesAsync(VTROptionalDictionary launchOptions,
                                          VTRDynamicLinksDelegate* dynamicLinksDelegate) override;
    void setUserId(const QString&) override {}
    void handleOpenUrl(const QUrl&) override {}
    void continueUserActivity(const VTRUserActivity&) override {}
    void generateDynamicLink(const QString&, const QString&, const QString&, const VTROptionalDictionary&,
                             VTRGeneratedLinkCallback) override
    {}
};

// The library's only way to reach Singular. Static only; every call reads the shared slot afresh.
class VTRSingular
{
public:
    VTRSingular() = delete;

    static std::shared_ptr<VTRSingularProvider> shared();
    static void setShared(std::shared_ptr<VTRSingularProvider> adapter);
    // Candidates: "VantorSingularAdapter.VTRSingularAdapter", then the "_v12_10_0" module. There is no setUserId
    // here: set-up calls shared()->setUserId() on the installed adapter itself.
    static void linkToAdapter();
    static void linkToAdapter(const VTRAdapterRegistry& registry);

    static void initializeServices(const VTROptionalDictionary& launchOptions,
                                   VTRDynamicLinksDelegate* dynamicLinksDelegate);
    static QCoro::Task<> initializeServicesAsync(VTROptionalDictionary launchOptions,
                                                 VTRDynamicLinksDelegate* dynamicLinksDelegate);
    static void handleOpenUrl(const QUrl& url);
    static void continueUserActivity(const VTRUserActivity& userActivity);
    static void generateDynamicLink(const QString& baseLink, const QString& referrerName, const QString& referrerId,
                                    const VTROptionalDictionary& params, VTRGeneratedLinkCallback generatedLink);
};
