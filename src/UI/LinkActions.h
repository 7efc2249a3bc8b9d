#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class Haptics;
class QQmlEngine;
class QJSEngine;
class UrlOpener;

// What the shared controls of the UI kit do beyond drawing: open a web page in the system's browser and play a
// haptic. The app attaches its opener and haptics to its QML engine; a test attaches fakes to its own. Without
// them nothing opens and nothing plays.
class LinkActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // `opener` and `haptics` must outlive the engine's QML objects.
    static void attach(QQmlEngine& engine, UrlOpener* opener, Haptics* haptics);
    static LinkActions* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    explicit LinkActions(UrlOpener* opener, Haptics* haptics, QObject* parent = nullptr);

    // Opens an https page; any other link opens nothing. True when the page was handed to the browser.
    Q_INVOKABLE bool openPage(const QUrl& url);
    Q_INVOKABLE void lightImpact();
    Q_INVOKABLE void mediumImpact();

private:
    UrlOpener* m_opener;
    Haptics* m_haptics;
};
