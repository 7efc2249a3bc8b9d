#pragma once

#include "UrlOpener.h"

#include <QList>
#include <QSet>
#include <QString>

// A UrlOpener that records every link handed to it. It takes the schemes the test lets it take (https, http and
// mailto unless told otherwise), as the desktop's opener does; open() refuses a link canOpen() refuses.
class RecordingUrlOpener final : public UrlOpener
{
public:
    bool canOpen(const QUrl& url) const override
    {
        m_asked.append(url);
        return url.isValid() && m_schemes.contains(url.scheme().toLower());
    }

    bool open(const QUrl& url) override
    {
        if (!url.isValid() || !m_schemes.contains(url.scheme().toLower())) {
            return false;
        }
        m_opened.append(url);
        return true;
    }

    // The schemes this opener takes, in lower case.
    void setSchemes(QSet<QString> schemes) { m_schemes = std::move(schemes); }

    QList<QUrl> opened() const { return m_opened; }
    QList<QUrl> asked() const { return m_asked; }
    void clear()
    {
        m_opened.clear();
        m_asked.clear();
    }

private:
    QSet<QString> m_schemes{QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("mailto")};
    QList<QUrl> m_opened;
    mutable QList<QUrl> m_asked;
};
