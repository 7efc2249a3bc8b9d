#pragma once

#include <QUrl>

// Hands a link to whatever the system opens it with (the browser, the mail program, a store app). canOpen() says
// whether a link of that kind would be taken; open() hands it over and says whether it was.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    virtual bool canOpen(const QUrl& url) const = 0;
    // False when the link was not handed over (a scheme this opener does not take, or the system refused it).
    virtual bool open(const QUrl& url) = 0;
};

// The desktop's opener (QDesktopServices). It takes only https, http and mailto links: another scheme could start a
// program of the desktop's choosing, and phone-only schemes (store apps) have no handler here.
class DesktopUrlOpener final : public UrlOpener
{
public:
    bool canOpen(const QUrl& url) const override;
    bool open(const QUrl& url) override;

    static bool hasOpenableScheme(const QUrl& url);
};
