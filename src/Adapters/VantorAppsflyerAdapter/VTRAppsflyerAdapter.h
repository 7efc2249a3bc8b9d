#pragma once

#include "AttributionClient.h"
#include "VTRAppsFlyer.h"

#include <memory>

// One ad-revenue report held back until the adapter is configured.
struct PendingAdRevenue
{
    QString monetizationNetwork;
    VTRAdMediationNetwork mediationNetwork = VTRAdMediationNetwork::googleAdMob;
    double amount = 0;
    QString currency;
    VTROptionalDictionary additionalParameters;
};

// The install-attribution adapter ("VantorAppsflyerAdapter.VTRAppsflyerAdapter"). It configures the process's
// attribution client from the configuration document's appsFlyer block, holds back starts (the last customer id)
// and ad revenue until then, prefixes event names and value keys with "af_", makes invite links whose parameters
// travel as one JSON text, and turns the client's attribution data into resolved deep links for the host's
// delegate. Its state is process-wide, like the client's: every instance shares it. It is also the client's
// delegate.
//
// Lines go to the host's console (quoted); attribution data, tokens and event values are never printed.
class VTRAppsflyerAdapter final : public VTRAppsFlyerProvider,
                                  public AttributionClientDelegate,
                                  public std::enable_shared_from_this<VTRAppsflyerAdapter>
{
public:
    // At most this many ad-revenue reports wait for configuration; later ones are dropped with one line.
    static constexpr int kMaxPendingAdRevenue = 500;

    void checkAttributionToken() override;
    void initialize(VTRDynamicLinksDelegate* dynamicLinksDelegate) override;
    QCoro::Task<> start(QString customerUserId) override;
    void track(const QString& event, const VTROptionalDictionary& values) override;
    void logAdRevenue(const QString& monetizationNetwork, VTRAdMediationNetwork mediationNetwork, double amount,
                      const QString& currency, const VTROptionalDictionary& additionalParameters) override;
    void handleOpenUrl(const QUrl& url, const VTROptionalDictionary& options) override;
    void continueUserActivity(const VTRUserActivity& userActivity) override;
    void generateDynamicLink(const QString& referrerName, const QString& referrerId,
                             const VTROptionalDictionary& params, VTRGeneratedLinkCallback generatedLink) override;

    void onConversionDataSuccess(const QVariantMap& conversionInfo) override;
    void onConversionDataFail(const QString& errorDescription) override;
    void onAppOpenAttribution(const QVariantMap& attributionData) override;
    void onAppOpenAttributionFailure(const QString& errorDescription) override;
    void didResolveDeepLink(const AttributionDeepLinkResult& result) override;

    // The client's number for a mediation network: its position in the enumeration, counting from 1.
    static int mediationNetworkCode(VTRAdMediationNetwork network);
    // "af_" in front of a name that does not start with it.
    static QString prefixed(const QString& name);

    // The process's client: the Linux client unless a test installed another (null: the Linux client again).
    static std::shared_ptr<AttributionClient> client();
    static void setClient(std::shared_ptr<AttributionClient> client);
    // For tests: back to unconfigured, with nothing held back.
    static void resetForTesting();

private:
    void report(const PendingAdRevenue& revenue);
    void deliver(const QVariantMap& data, bool isDeferred);
};
