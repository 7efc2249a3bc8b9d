#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Gives a presentation (a sheet, cover, alert or menu, or a layer such as the add menu's dim) all the pointer
// input of its window while it is up: nothing painted beneath it receives a press, tap, drag, wheel turn or hover.
//
// Qt Quick delivers a press to every item under the point, top first, and once an item has accepted it, goes on
// offering it to the pointer handlers of the items beneath: a TapHandler under a modal sheet still takes a passive
// grab and fires on release. So what lies beneath is taken out of delivery altogether: each item painted beneath the
// presentation, at every level from it up to its scope (the window by default), is disabled, which makes the window
// skip it and everything in it, and is enabled again as soon as no presentation above it is up. The app's controls
// draw their inert state from their own flags, not from `enabled`, so nothing changes on screen. Within a window's
// overlay only the popups beneath are taken out: the overlay's dimming layers stay, so a press on the dim still
// reaches the overlay, which closes a sheet tapped outside.
//
// Put one inside each presentation: `PresentationInput { popup: sheet }` follows the popup's visibility;
// `PresentationInput { item: layer; scope: view; active: shown }` guards a layer of the items within `scope`.
class PresentationInput : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QObject* popup READ popup WRITE setPopup NOTIFY popupChanged)
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QQuickItem* scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit PresentationInput(QObject* parent = nullptr);
    ~PresentationInput() override;

    QObject* popup() const { return m_popup; }
    void setPopup(QObject* popup);
    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    QQuickItem* scope() const { return m_scope; }
    void setScope(QQuickItem* scope);
    bool active() const { return m_active; }
    void setActive(bool active);

    // The item a popup (Popup, Drawer, Menu) shows its background and content in; null when it has neither.
    static QQuickItem* popupItemOf(QObject* popup);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void popupChanged();
    void itemChanged();
    void scopeChanged();
    void activeChanged();

private Q_SLOTS:
    void update();

private:
    // Shuts what lies beneath every presentation that is up, and gives back what no longer is.
    static void reshut();
    static void reshutSoon();
    // The item that stands for the presentation while it is up; null while it is not.
    QQuickItem* shownItem() const;

    QPointer<QObject> m_popup;
    QPointer<QQuickItem> m_item;
    QPointer<QQuickItem> m_scope;
    bool m_active = true;
    bool m_complete = false;
};
