#pragma once

#include "VTRServiceTypes.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// One ad-revenue report as the attribution client takes it; the mediation network is the client's number for it.
struct AttributionAdRevenue
{
    QString monetizationNetwork;
    int mediationNetwork = 0;
    QString currency;
    double amount = 0;

    bool operator==(const AttributionAdRevenue&) const = default;
};

// What an invite link is made of.
struct AttributionInviteLink
{
    std::optional<QString> appID; // nullopt: the link keeps the application id the client holds
    QString referrerName;
    QString referrerCustomerId;
    QString referrerUID;
    QVariantMap customParameters;

    bool operator==(const AttributionInviteLink&) const = default;
};

// How a client's start ended: the result dictionary, or the error's description.
struct AttributionStartResult
{
    std::optional<QVariantMap> result;
    QString errorDescription;
};

// A deep link the client resolved.
struct AttributionDeepLink
{
    QVariantMap clickEvent;
    std::optional<QString> deeplinkValue;
    bool isDeferred = false;
};

struct AttributionDeepLinkResult
{
    enum class Status
    {
        Found,
        NotFound,
        Failure
    };
    Status status = Status::NotFound;
    std::optional<AttributionDeepLink> deepLink;
};

// Told what the client learns about where the install came from. Called on the client's threads.
class AttributionClientDelegate
{
public:
    virtual ~AttributionClientDelegate() = default;

    virtual void onConversionDataSuccess(const QVariantMap& conversionInfo) = 0;
    virtual void onConversionDataFail(const QString& errorDescription) = 0;
    virtual void onAppOpenAttribution(const QVariantMap& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const QString& errorDescription) = 0;
    virtual void didResolveDeepLink(const AttributionDeepLinkResult& result) = 0;
};

// The install-attribution client the attribution adapter drives; one per process. On Linux it is
// AppsflyerHttpClient; tests install a recording fake.
class AttributionClient
{
public:
    virtual ~AttributionClient() = default;

    virtual void setDevKey(const QString& devKey) = 0;
    virtual void setAppleAppID(const QString& appID) = 0;
    virtual void setAppInviteOneLinkID(const std::optional<QString>& oneLinkID) = 0;
    virtual std::optional<QString> appInviteOneLinkID() const = 0;
    // The delegate for conversion data and for deep links; held weakly.
    virtual void setDelegate(std::weak_ptr<AttributionClientDelegate> delegate) = 0;
    virtual void waitForATTUserAuthorization(std::chrono::seconds timeout) = 0;

    virtual void setCustomerUserID(const QString& customerUserID) = 0;
    virtual QCoro::Task<AttributionStartResult> start() = 0;

    virtual void logEvent(const QString& name, const VTROptionalDictionary& values) = 0;
    virtual void logAdRevenue(const AttributionAdRevenue& revenue,
                              const VTROptionalDictionary& additionalParameters) = 0;
    virtual void handleOpenUrl(const QUrl& url, const VTROptionalDictionary& options) = 0;
    virtual void continueUserActivity(const VTRUserActivity& userActivity) = 0;
    // Calls completion once, with the link or nullopt, on a thread of the client's choosing.
    virtual void generateInviteUrl(const AttributionInviteLink& link,
                                   std::function<void(std::optional<QUrl>)> completion) = 0;
    // Calls completion once, with the token or with nullopt and the error's description.
    virtual void
    requestAttributionToken(std::function<void(std::optional<QString> token, QString errorDescription)> completion) = 0;
};
