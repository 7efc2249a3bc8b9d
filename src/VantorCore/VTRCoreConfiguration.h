#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

// The host object told when Vantor's set-up has finished. Set-up awaits didFinishSetup() as its last step, from
// its own task rather than on the main thread.
class VTRCoreDelegate
{
public:
    virtual ~VTRCoreDelegate() = default;
    virtual QCoro::Task<> didFinishSetup() = 0;
};

// A deep link resolved by the install-attribution service for the host app. Shared and never changed, so a
// delegate may keep it.
class VTRDynamicLinkParams
{
public:
    VTRDynamicLinkParams(QString deeplink, std::optional<QString> passthrough, bool isDeferred, std::optional<QUrl> url,
                         QVariantMap urlParameters);

    // The deep-link value resolved for the app.
    QString deeplink() const { return m_deeplink; }
    // An extra value carried through the link unchanged.
    std::optional<QString> passthrough() const { return m_passthrough; }
    // True when the link was resolved after install rather than on open.
    bool isDeferred() const { return m_isDeferred; }
    // The deep link as a URL, when it parses as one.
    std::optional<QUrl> url() const { return m_url; }
    QVariantMap urlParameters() const { return m_urlParameters; }

private:
    QString m_deeplink;
    std::optional<QString> m_passthrough;
    bool m_isDeferred;
    std::optional<QUrl> m_url;
    QVariantMap m_urlParameters;
};

// The host object that receives resolved deep links.
class VTRDynamicLinksDelegate
{
public:
    virtual ~VTRDynamicLinksDelegate() = default;
    virtual void didReceiveDynamicLink(std::shared_ptr<const VTRDynamicLinkParams> params) = 0;
};

// What the host app hands to Vantor's set-up. The delegates are held strongly for as long as this record, and
// after set-up the library's own storage, lives.
struct VTRCoreConfiguration
{
    // The options the app was launched with; passed on to the push-notification and second install-attribution
    // services during set-up.
    std::optional<QVariantMap> launchOptions;
    std::shared_ptr<VTRCoreDelegate> delegate;
    std::shared_ptr<VTRDynamicLinksDelegate> dynamicLinksDelegate;
    // Whether set-up asks for tracking permission by itself.
    bool autoRequestsATT = false;
    // How long analytics sends held back for the tracking-permission answer wait at most before they are released.
    std::chrono::duration<double> attReleaseTimeout{8.0};
    // Whether set-up starts the outside services (attribution, monitoring, product analytics, push identity, the
    // event services) and releases the events it held only once the host has reported an adult
    // (VTRCore::reportAdultVerdict). Until then they stay unstarted and the events wait, at most 500 of them.
    bool holdsTrackersUntilAdult = false;
};
