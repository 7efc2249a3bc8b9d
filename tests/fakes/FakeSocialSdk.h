/*
 * Stores the last value given to each setter and appends one text entry per call to a single log,
 * so a test can check both the final state and the order of calls. Clearing the log leaves the
 * stored values and the scripted openUrl() answer untouched.
 */
#pragma once

#include "SocialSdk.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

// A SocialSdk that records every call in order ("autoLog=true", "advertiserId=false", "launch", "openUrl <url>") and
// the last value of each switch (nullopt until set). openUrl answers what the test scripted.
class FakeSocialSdk final : public SocialSdk
{
public:
    void setAutoLogAppEventsEnabled(bool enabled) override
    {
        m_autoLog = enabled;
        m_calls.append(QStringLiteral("autoLog=") + boolText(enabled));
    }
    void setAdvertiserIdCollectionEnabled(bool enabled) override
    {
        m_advertiserId = enabled;
        m_calls.append(QStringLiteral("advertiserId=") + boolText(enabled));
    }
    void applicationDidFinishLaunching(const QVariantMap& launchOptions) override
    {
        m_launchOptions = launchOptions;
        m_calls.append(QStringLiteral("launch"));
    }
    bool openUrl(const QUrl& url, const QVariantMap&) override
    {
        // The URL is logged whatever the answer will be; the options are not kept.
        m_calls.append(QStringLiteral("openUrl ") + url.toString());
        return m_handlesUrls;
    }

    void setHandlesUrls(bool handles) { m_handlesUrls = handles; }

    std::optional<bool> autoLogAppEvents() const { return m_autoLog; }
    std::optional<bool> advertiserIdCollection() const { return m_advertiserId; }
    // An empty map can mean no launch yet or a launch without options; the "launch" log entry
    // tells them apart.
    QVariantMap launchOptions() const { return m_launchOptions; }
    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    static QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

    std::optional<bool> m_autoLog;
    std::optional<bool> m_advertiserId;
    QVariantMap m_launchOptions;
    QStringList m_calls;
    // Until a test changes this, openUrl() reports each URL as not handled.
    bool m_handlesUrls = false;
};
