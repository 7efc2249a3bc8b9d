#pragma once

// Finding items of a window by objectName and tapping them, as a person would.

#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace QuickDriver {

// The first item of that name that is on screen (itself and all its ancestors visible).
inline QQuickItem* findVisible(QQuickItem* root, const QString& objectName)
{
    if (!root->isVisible()) {
        return nullptr;
    }
    if (root->objectName() == objectName) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findVisible(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

// The window's whole tree, popups included.
inline QQuickItem* find(QQuickWindow& window, const QString& objectName)
{
    QQuickItem* top = window.contentItem();
    while (top->parentItem()) {
        top = top->parentItem();
    }
    return findVisible(top, objectName);
}

// The item of that name anywhere in the window, shown or hidden.
inline QQuickItem* findAny(QQuickWindow& window, const QString& objectName)
{
    QList<QQuickItem*> pending{window.contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == objectName) {
            return item;
        }
        pending << item->childItems();
    }
    return nullptr;
}

// What a popup of the window (a sheet, an alert) shows, found by the popup's objectName; hidden while it is closed.
inline QQuickItem* popupContent(QQuickWindow& window, const QString& objectName)
{
    QObject* popup = window.findChild<QObject*>(objectName);
    return popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
}

// The texts on screen under root (each visible text item with something to show), from the top of the window down
// and, on one line, from left to right: what a person reads there.
inline QStringList visibleTexts(QQuickItem* root)
{
    QList<QQuickItem*> texts;
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (!item->isVisible() || item->opacity() == 0) {
            continue;
        }
        if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) {
            texts << item;
        }
        pending << item->childItems();
    }
    std::stable_sort(texts.begin(), texts.end(), [](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToScene(QPointF(0, 0));
        const QPointF pb = b->mapToScene(QPointF(0, 0));
        return qRound(pa.y()) != qRound(pb.y()) ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList result;
    for (QQuickItem* item : std::as_const(texts)) {
        result << item->property("text").toString();
    }
    return result;
}

inline void click(QQuickWindow& window, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace QuickDriver
