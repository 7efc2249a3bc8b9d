/*
 * Gives the QML engine the clock, image loader, link actions and navigation object, then loads the
 * root view and reports whether it was created.
 */
#include "AppWindow.h"

#include "AppServices.h"
#include "EngineClock.h"
#include "LinkActions.h"
#include "RemoteImageLoader.h"
#include "RootNavigation.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QUrl>

namespace AppWindow {

void configureAppearance()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

QString rootUrl()
{
    return QStringLiteral("qrc:/qt/qml/Platewise/App/Main.qml");
}

bool load(QQmlApplicationEngine& engine, AppServices& services)
{
    EngineClock::attach(engine, services.clock);
    RemoteImages::attach(engine, services.images);
    LinkActions::attach(engine, services.urlOpener, &services.haptics);
    // The engine is the parent and so deletes the navigation object. The property has to be set
    // before load(), which creates the root object.
    auto* navigation = new RootNavigation(services, &engine);
    engine.setInitialProperties({{QStringLiteral("navigation"), QVariant::fromValue(navigation)}});
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(rootUrl()));
    return !engine.rootObjects().isEmpty();
}

} // namespace AppWindow
