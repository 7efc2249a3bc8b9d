/*
 * Adapter tests hand these clients to the code under test, let it run, and then read the public
 * lists and fields to see which calls arrived and with what values. The rig's constructor puts its
 * console, bundle and resource path into the global adapter host and its destructor takes them out
 * again, so one rig should live at a time. Replies to the code under test come from public fields
 * that a test fills in beforehand, and they are given inside the call itself. Nothing here locks,
 * so calls and checks belong on one thread.
 */
#pragma once

// Recording fakes of the outside clients behind the adapters, and what every adapter test sets up: a capturing
// console and bundle installed as the adapter host, and a stored configuration document.

#include "AmplitudeClient.h"
#include "AttributionClient.h"
#include "CapturingConsole.h"
#include "FakeAppBundle.h"
#include "MonitoringClient.h"
#include "PushClient.h"
#include "VTRAdapterHost.h"
#include "VTRCore.h"
#include "VTRServerConfiguration.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <mutex>
#include <optional>

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QVariantMap>)
Q_DECLARE_METATYPE(std::optional<float>)

// Installs a capturing console and a fake bundle (with a resource folder) as the adapter host; forgets the stored
// configuration document. Undone when it goes.
struct AdapterHostRig
{
    // The core is reset before the host is installed, so a test starts without what an earlier one
    // stored. The null argument stands where other tests pass their network access manager, so
    // this rig offers none.
    AdapterHostRig()
    {
        VTRCore::resetForTesting();
        VTRAdapterHost::install(bundle, resources.path(), nullptr, console);
    }
    // The body runs before the members are destroyed, so the host is reset while the console and
    // bundle it was given still exist.
    ~AdapterHostRig()
    {
        VTRAdapterHost::reset();
        VTRCore::resetForTesting();
    }

    // Writes "<name>.plist" into the resource folder with the given text entries.
    void writePlist(const QString& name, const QVariantMap& entries) const
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>");
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            xml += QStringLiteral("<key>%1</key>").arg(it.key());
            // Only a variant that holds an int becomes an integer element; other types go through
            // toString() and become string elements, so 5 and "5" are written differently. Keys
            // and values are not escaped: pass text without ampersands or angle brackets.
            xml += it.value().typeId() == QMetaType::Int
                       ? QStringLiteral("<integer>%1</integer>").arg(it.value().toInt())
                       : QStringLiteral("<string>%1</string>").arg(it.value().toString());
        }
        xml += QStringLiteral("</dict></plist>\n");
        QFile file(resources.filePath(name + QStringLiteral(".plist")));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(xml.toUtf8());
        }
    }

    CapturingConsole console;
    FakeAppBundle bundle;
    QTemporaryDir resources;
};

// Set-up calls share the one list "calls", so their relative order can be checked. Events, ad
// revenue and invite links go to lists of their own, and their order against the set-up calls is
// not kept.
class RecordingAttributionClient final : public AttributionClient
{
public:
    void setDevKey(const QString& devKey) override { calls << QStringLiteral("devKey ") + devKey; }
    void setAppleAppID(const QString& appID) override { calls << QStringLiteral("appID ") + appID; }
    void setAppInviteOneLinkID(const std::optional<QString>& oneLinkID) override
    {
        m_oneLinkID = oneLinkID;
        // A missing id is logged as "nil", which keeps it apart from an empty one, where nothing
        // follows the space.
        calls << QStringLiteral("oneLinkID ") + oneLinkID.value_or(QStringLiteral("nil"));
    }
    std::optional<QString> appInviteOneLinkID() const override { return m_oneLinkID; }
    void setDelegate(std::weak_ptr<AttributionClientDelegate> d) override
    {
        // Held weakly, as the interface hands it over: the fake does not keep the delegate alive,
        // so a test must lock() it and check the result before calling it.
        delegate = d;
        calls << QStringLiteral("delegate");
    }
    void waitForATTUserAuthorization(std::chrono::seconds timeout) override
    {
        calls << QStringLiteral("waitForATT %1").arg(timeout.count());
    }
    void setCustomerUserID(const QString& id) override { calls << QStringLiteral("customerUserID ") + id; }
    QCoro::Task<AttributionStartResult> start() override
    {
        calls << QStringLiteral("start");
        // The result is read from startResult during the call, so a test that wants another
        // outcome must set the field before the adapter starts the client.
        co_return startResult;
    }
    void logEvent(const QString& name, const VTROptionalDictionary& values) override { events.append({name, values}); }
    void logAdRevenue(const AttributionAdRevenue& revenue, const VTROptionalDictionary& additional) override
    {
        adRevenue.append({revenue, additional});
    }
    void handleOpenUrl(const QUrl& url, const VTROptionalDictionary&) override
    {
        calls << QStringLiteral("openUrl ") + url.toString();
    }
    void continueUserActivity(const VTRUserActivity& activity) override
    {
        calls << QStringLiteral("activity ") + activity.activityType;
    }
    void generateInviteUrl(const AttributionInviteLink& link,
                           std::function<void(std::optional<QUrl>)> completion) override
    {
        // Recorded before the callback runs, so a callback that looks at inviteLinks already finds
        // this link. With generatedUrl left unset, the callback is told that there is no link.
        inviteLinks.append(link);
        completion(generatedUrl);
    }
    void requestAttributionToken(std::function<void(std::optional<QString>, QString)> completion) override
    {
        completion(token, tokenError);
    }

    QStringList calls;
    std::weak_ptr<AttributionClientDelegate> delegate;
    // By default a start succeeds with an organic install, so only tests about other outcomes need
    // to touch it.
    AttributionStartResult startResult{QVariantMap{{QStringLiteral("af_status"), QStringLiteral("Organic")}}, {}};
    QList<std::pair<QString, VTROptionalDictionary>> events;
    QList<std::pair<AttributionAdRevenue, VTROptionalDictionary>> adRevenue;
    QList<AttributionInviteLink> inviteLinks;
    std::optional<QUrl> generatedUrl;
    std::optional<QString> token;
    QString tokenError;

private:
    std::optional<QString> m_oneLinkID;
};

class RecordingMonitoringClient final : public MonitoringClient
{
public:
    void initialize(const MonitoringConfiguration& configuration) override { initialized.append(configuration); }
    void enableRum(const RumConfiguration& configuration) override { rum.append(configuration); }
    void setUserInfo(const QString& id, const std::optional<QString>& name, const std::optional<QString>& email,
                     const QVariantMap& extraInfo) override
    {
        users.append(id);
        // The adapter is expected to pass the id alone. A failed check marks the running test as
        // failed but returns from this method only, and the id has been recorded by then.
        QVERIFY(!name && !email && extraInfo.isEmpty());
    }

    QList<MonitoringConfiguration> initialized;
    QList<RumConfiguration> rum;
    QStringList users;
};

class RecordingAmplitudeClient final : public AmplitudeClient
{
public:
    explicit RecordingAmplitudeClient(AmplitudeClientConfiguration c) : configuration(std::move(c)) {}

    void track(const QString& eventType, const VTROptionalDictionary& properties) override
    {
        events.append({eventType, properties});
    }
    void setDeviceId(const std::optional<QString>& id) override { deviceIds.append(id); }
    void setUserId(const std::optional<QString>& id) override { userIds.append(id); }

    AmplitudeClientConfiguration configuration;
    QList<std::pair<QString, VTROptionalDictionary>> events;
    QList<std::optional<QString>> deviceIds;
    QList<std::optional<QString>> userIds;
};

class RecordingPushClient final : public PushClient
{
public:
    void initialize(const QString& appId, const VTROptionalDictionary& launchOptions) override
    {
        started.append({appId, launchOptions});
    }
    void login(const QString& externalId) override { logins.append(externalId); }
    void requestPermission(std::function<void(bool)> answer) override
    {
        ++permissionRequests;
        // Without a set answer the callback is never called, like a permission prompt the user
        // leaves open; the request is still counted.
        if (permissionAnswer) {
            answer(*permissionAnswer);
        }
    }

    QList<std::pair<QString, VTROptionalDictionary>> started;
    QStringList logins;
    int permissionRequests = 0;
    std::optional<bool> permissionAnswer;
};
