#include "PresentationInput.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSet>

namespace {

struct PresentationRegistry
{
    QList<PresentationInput*> presentations;
    // The items this registry disabled, each to be enabled again once nothing above it is up.
    QHash<QQuickItem*, QPointer<QQuickItem>> shut;
};

PresentationRegistry& presentationRegistry()
{
    static PresentationRegistry instance;
    return instance;
}

// Whether `sibling` is painted beneath `item`, both children of one parent: a lower z, or the same z and earlier
// among the children.
bool paintedBeneath(const QQuickItem* sibling, const QQuickItem* item, const QList<QQuickItem*>& children)
{
    if (sibling->z() != item->z()) {
        return sibling->z() < item->z();
    }
    return children.indexOf(const_cast<QQuickItem*>(sibling)) < children.indexOf(const_cast<QQuickItem*>(item));
}

// Every item painted beneath `top`, level by level up to `scope` (or the window's root).
void collectBeneath(QQuickItem* top, const QQuickItem* scope, QSet<QQuickItem*>& beneath)
{
    QQuickItem* child = top;
    for (QQuickItem* parent = top->parentItem(); parent && child != scope; parent = parent->parentItem()) {
        const QList<QQuickItem*> children = parent->childItems();
        const bool overlay = parent->inherits("QQuickOverlay");
        for (QQuickItem* sibling : children) {
            if (sibling == child || !paintedBeneath(sibling, child, children)) {
                continue;
            }
            // In the overlay only the popups beneath; its dimming layers hand a press to the overlay itself.
            if (overlay && !sibling->inherits("QQuickPopupItem")) {
                continue;
            }
            beneath.insert(sibling);
        }
        child = parent;
    }
}

} // namespace

void PresentationInput::reshut()
{
    PresentationRegistry& r = presentationRegistry();
    QSet<QQuickItem*> beneath;
    for (PresentationInput* presentation : std::as_const(r.presentations)) {
        if (QQuickItem* top = presentation->shownItem()) {
            collectBeneath(top, presentation->m_scope, beneath);
        }
    }
    for (auto it = r.shut.begin(); it != r.shut.end();) {
        if (!it.value() || !beneath.contains(it.key())) {
            if (it.value()) {
                it.value()->setEnabled(true);
            }
            it = r.shut.erase(it);
        } else {
            ++it;
        }
    }
    // Only an item that is enabled is shut (and so enabled again later): one disabled already, by its own rule or
    // inside a shut item, takes no input as it is, and is looked at again at the next change.
    for (QQuickItem* item : std::as_const(beneath)) {
        if (!r.shut.contains(item) && item->isEnabled()) {
            r.shut.insert(item, item);
            item->setEnabled(false);
        }
    }
}

PresentationInput::PresentationInput(QObject* parent) : QObject(parent)
{
    presentationRegistry().presentations.append(this);
}

PresentationInput::~PresentationInput()
{
    presentationRegistry().presentations.removeOne(this);
    reshutSoon();
}

void PresentationInput::reshutSoon()
{
    // What goes away may be in the middle of its own destruction, with other presentations inside it: the items
    // beneath are given back once the event loop is back, when everything has settled.
    static bool scheduled = false;
    if (scheduled || !QCoreApplication::instance()) {
        return;
    }
    scheduled = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            scheduled = false;
            reshut();
        },
        Qt::QueuedConnection);
}

void PresentationInput::setPopup(QObject* popup)
{
    if (m_popup == popup) {
        return;
    }
    if (m_popup) {
        disconnect(m_popup, nullptr, this, nullptr);
    }
    m_popup = popup;
    if (popup) {
        connect(popup, SIGNAL(visibleChanged()), this, SLOT(update()));
        connect(popup, &QObject::destroyed, this, &PresentationInput::update, Qt::QueuedConnection);
    }
    Q_EMIT popupChanged();
    update();
}

void PresentationInput::setItem(QQuickItem* item)
{
    if (m_item == item) {
        return;
    }
    if (m_item) {
        disconnect(m_item, nullptr, this, nullptr);
    }
    m_item = item;
    if (item) {
        connect(item, &QQuickItem::visibleChanged, this, &PresentationInput::update);
        connect(item, &QObject::destroyed, this, &PresentationInput::update, Qt::QueuedConnection);
    }
    Q_EMIT itemChanged();
    update();
}

void PresentationInput::setScope(QQuickItem* scope)
{
    if (m_scope == scope) {
        return;
    }
    m_scope = scope;
    Q_EMIT scopeChanged();
    update();
}

void PresentationInput::setActive(bool active)
{
    if (m_active == active) {
        return;
    }
    m_active = active;
    Q_EMIT activeChanged();
    update();
}

void PresentationInput::componentComplete()
{
    m_complete = true;
    update();
}

void PresentationInput::update()
{
    if (m_complete) {
        reshut();
    }
}

QQuickItem* PresentationInput::shownItem() const
{
    if (!m_complete || !m_active) {
        return nullptr;
    }
    if (m_item) {
        return m_item->isVisible() ? m_item.data() : nullptr;
    }
    if (!m_popup || !m_popup->property("visible").toBool()) {
        return nullptr;
    }
    return popupItemOf(m_popup);
}

QQuickItem* PresentationInput::popupItemOf(QObject* popup)
{
    for (const char* part : {"contentItem", "background"}) {
        for (auto* item = popup->property(part).value<QQuickItem*>(); item; item = item->parentItem()) {
            if (item->inherits("QQuickPopupItem")) {
                return item;
            }
        }
    }
    return nullptr;
}
