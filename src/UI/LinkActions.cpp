/*
 * Hands a browser opener and haptics to QML through a child object of the engine: attach() plants
 * it, and create() copies its two pointers into the singleton. attach() therefore has to run
 * before QML first uses the singleton. Either pointer may be null, which turns the matching calls
 * into no-ops.
 */
#include "LinkActions.h"

#include "Haptics.h"
#include "UrlOpener.h"

#include <QQmlEngine>

namespace {

// Rides along as a child of the engine, so the services are found without any global table.
class LinkServicesHolder final : public QObject
{
    Q_OBJECT

public:
    LinkServicesHolder(UrlOpener* opener, Haptics* haptics, QObject* parent)
        : QObject(parent), opener(opener), haptics(haptics)
    {}

    UrlOpener* opener;
    Haptics* haptics;
};

} // namespace

void LinkActions::attach(QQmlEngine& engine, UrlOpener* opener, Haptics* haptics)
{
    // Removes any earlier holder first, so create() cannot find outdated pointers; deleting null
    // is harmless.
    delete engine.findChild<LinkServicesHolder*>(QString(), Qt::FindDirectChildrenOnly);
    new LinkServicesHolder(opener, haptics, &engine);
}

LinkActions* LinkActions::create(QQmlEngine* engine, QJSEngine*)
{
    const auto* holder = engine->findChild<LinkServicesHolder*>(QString(), Qt::FindDirectChildrenOnly);
    return new LinkActions(holder ? holder->opener : nullptr, holder ? holder->haptics : nullptr);
}

LinkActions::LinkActions(UrlOpener* opener, Haptics* haptics, QObject* parent)
    : QObject(parent), m_opener(opener), m_haptics(haptics)
{}

bool LinkActions::openPage(const QUrl& url)
{
    // QUrl lowercases the scheme, so "HTTPS" passes too.
    if (!m_opener || !url.isValid() || url.scheme() != QLatin1String("https")) {
        return false;
    }
    return m_opener->open(url);
}

void LinkActions::lightImpact()
{
    if (m_haptics) {
        m_haptics->impact(HapticImpact::Light);
    }
}

void LinkActions::mediumImpact()
{
    if (m_haptics) {
        m_haptics->impact(HapticImpact::Medium);
    }
}

#include "LinkActions.moc"
