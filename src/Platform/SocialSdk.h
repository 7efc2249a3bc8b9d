#pragma once

#include "Console.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

// The social-platform SDK's shared settings and the app hooks it wants: automatic app-event logging and
// advertiser-identifier collection (each keeps the SDK from collecting while off), the launch hand-over and the
// forwarding of opened URLs.
class SocialSdk
{
public:
    virtual ~SocialSdk() = default;

    virtual void setAutoLogAppEventsEnabled(bool enabled) = 0;
    virtual void setAdvertiserIdCollectionEnabled(bool enabled) = 0;

    // Called once when the app has finished launching, with the launch options.
    virtual void applicationDidFinishLaunching(const QVariantMap& launchOptions) = 0;
    // Offers an opened URL to the SDK; true when the SDK handled it.
    virtual bool openUrl(const QUrl& url, const QVariantMap& options = {}) = 0;
};

// Linux has no such SDK: the switches are kept and nothing is sent; the first call says so on the console.
class LinuxSocialSdk final : public SocialSdk
{
public:
    explicit LinuxSocialSdk(Console& console) : m_console(console) {}

    void setAutoLogAppEventsEnabled(bool enabled) override
    {
        tell();
        m_autoLog = enabled;
    }
    void setAdvertiserIdCollectionEnabled(bool enabled) override
    {
        tell();
        m_advertiserId = enabled;
    }
    void applicationDidFinishLaunching(const QVariantMap&) override { tell(); }
    bool openUrl(const QUrl&, const QVariantMap&) override { return false; }

    bool autoLogAppEventsEnabled() const { return m_autoLog; }
    bool advertiserIdCollectionEnabled() const { return m_advertiserId; }

private:
    void tell()
    {
        if (m_told)
            return;
        m_told = true;
        m_console.print(QStringLiteral("[SocialSdk] No social-platform SDK on this platform; its switches are kept and "
                                       "nothing is sent"));
    }

    Console& m_console;
    bool m_autoLog = false;
    bool m_advertiserId = false;
    bool m_told = false;
};
