#pragma once

// Turning one of the app's wheels with a mouse wheel or a touchpad: wheel events sent to the window over the
// wheel's middle, as the windowing system sends them. The twin of WheelDrag.h, which turns a wheel with a finger.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>

namespace WheelScroll {

// One event over the middle of `item`: `angle` in eighths of a degree as a mouse wheel reports it (a notch is 120;
// negative: turned towards the person), `pixels` as a touchpad reports it (zero for a mouse wheel). Whether the
// window took the event.
inline bool scroll(QQuickWindow& window, QQuickItem* item, int angle, int pixels = 0)
{
    if (!item) {
        return false;
    }
    const QPointF at = item->mapToScene(item->boundingRect().center());
    QWheelEvent event(at, window.mapToGlobal(at), QPoint(0, pixels), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(&window, &event);
    return event.isAccepted();
}

} // namespace WheelScroll
