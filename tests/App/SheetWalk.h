#pragma once

// What the sheet walks share: a sheet or full-screen cover of the real root window opened the person's way, then
// closed the ways a person closes it. Escape (the desktop's way) closes each one; a finger drawn down from its top
// edge closes a sheet but leaves a cover where it is. Either way the flag it is bound to reads false again, and what
// it was shown over stays open. While it is up, it owns every press and drag: clicks and drags all over its surface
// leave what lies beneath as it was, and a drag from any band of a sheet moves the sheet.

#include "PresentationInput.h"
#include "QuickDriver.h"
#include "RootWindow.h"
#include "WaitCeiling.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>

namespace SheetWalk {

// How a drag down from the top edge ends: a sheet goes, a full-screen cover stays.
enum class Drag
{
    Closes,
    Stays
};

struct Presentation
{
    QString popup{}; // its objectName; empty for one without a name, then the only presentation open
    Drag drag = Drag::Closes;
    // The person's way to open it from where the walk rests; each call opens it once.
    std::function<void()> open{};
    // The Boolean its presenter binds it to, read back; unset where a call alone opens it.
    std::function<bool(QObject* popup)> flag{};
    // A presentation it is shown over, which stays open when it closes.
    QString beneath{};
    // Back to where the walk rests, once it was closed both ways.
    std::function<void()> leave{};
    // Whether its surface has plain parts to press and drag; a rating card is all overlay and card, each a control
    // of its own (a press on the overlay closes it).
    bool plain = true;
};

// One row per presentation, named after it.
inline void addRows(const std::map<QString, Presentation>& presentations)
{
    QTest::addColumn<QString>("name");
    for (const auto& [name, presentation] : presentations) {
        QTest::newRow(qPrintable(name)) << name;
    }
}

// The name of a row's picture: "sheet_" and the row's name in lower case, words joined by "_".
inline QString pictureName(const QString& row)
{
    return QStringLiteral("sheet_") +
           row.toLower().replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
}

// The opened popup of that name (a name may be given to several, in screens that are not on show), or null; with no
// name, any opened popup. A popup belongs to the item that declares it, which may have no owner object of its own (a
// list's delegate): the search goes through the window's items as well as through its objects.
inline QObject* openedPopup(QQuickWindow& window, const QString& name)
{
    QList<QObject*> popups = window.findChildren<QObject*>(name);
    QQuickItem* top = window.contentItem();
    while (top->parentItem()) {
        top = top->parentItem();
    }
    QList<QQuickItem*> pending{top};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        popups << item->findChildren<QObject*>(name, Qt::FindDirectChildrenOnly);
        pending << item->childItems();
    }
    for (QObject* popup : std::as_const(popups)) {
        if (popup->inherits("QQuickPopup") && popup->property("opened").toBool()) {
            return popup;
        }
    }
    return nullptr;
}

// What a press at a point may start on a presentation: a click, or a drag as well.
enum class Gesture
{
    Click,
    Drag
};

// Whether a list scrolls up and down, so that a vertical drag on it moves its rows, not the sheet.
inline bool scrollsVertically(const QQuickItem* item)
{
    if (!item->inherits("QQuickFlickable") || !item->property("interactive").toBool()) {
        return false;
    }
    // Flickable.flickableDirection: a list sets it from its orientation; a plain Flickable decides by its content.
    constexpr int kAuto = 0x0;
    constexpr int kVertical = 0x2;
    constexpr int kAutoIfNeeded = 0xc;
    const int direction = item->property("flickableDirection").toInt();
    if (direction == kAuto || direction == kAutoIfNeeded) {
        return item->property("contentHeight").toReal() > item->height() + 0.5;
    }
    return (direction & kVertical) != 0;
}

// The control of the presentation's own, within `item`, that a press at `point` (in the window) lands on, or null
// where its surface is plain for that gesture. A control takes presses (a button, a text field, an item with a
// pointer handler other than the sheet's own drag); a list that scrolls up and down also takes a drag. A list that
// only pages sideways lets a click through and hands a vertical drag on.
inline QQuickItem* ownControlAt(QQuickItem* item, QPointF point, const QQuickItem* surface, Gesture gesture)
{
    if (!item->isVisible() || !item->isEnabled()) {
        return nullptr;
    }
    const bool inside = item->contains(item->mapFromScene(point));
    if (item->clip() && !inside) {
        return nullptr;
    }
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* control = ownControlAt(child, point, surface, gesture)) {
            return control;
        }
    }
    if (!inside || item == surface) {
        return nullptr;
    }
    if (item->inherits("QQuickFlickable")) {
        return gesture == Gesture::Drag && scrollsVertically(item) ? item : nullptr;
    }
    // An item with pointer handlers takes presses through them (Qt sets its accepted buttons for them).
    const QObjectList objects = item->children();
    const auto isHandler = [](QObject* object) { return object->inherits("QQuickPointerHandler"); };
    if (std::any_of(objects.begin(), objects.end(), isHandler)) {
        const bool ownHandler = std::any_of(objects.begin(), objects.end(), [&](QObject* object) {
            return isHandler(object) && object->objectName() != QStringLiteral("sheetDrag");
        });
        return ownHandler ? item : nullptr;
    }
    return item->acceptedMouseButtons() != Qt::NoButton || item->acceptTouchEvents() ? item : nullptr;
}

// The points of a grid (every 40 across and down) over what shows of the presentation, where its surface is plain
// for the gesture: no control of its own lies there. One list per 40-point band, top to bottom.
inline QList<QList<QPoint>> plainBands(QQuickWindow& window, QQuickItem* surface, Gesture gesture)
{
    constexpr int kStep = 40;
    const QRectF shown = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()))
                             .intersected(QRectF(0, 0, window.width(), window.height()));
    QList<QList<QPoint>> bands;
    for (int y = qCeil(shown.top()) + kStep / 2; y < shown.bottom() - 2; y += kStep) {
        QList<QPoint> band;
        for (int x = kStep / 2; x < window.width(); x += kStep) {
            QQuickItem* control = ownControlAt(surface, QPointF(x, y), surface, gesture);
            if (!control) {
                band << QPoint(x, y);
            } else if (qEnvironmentVariableIsSet("PLATEWISE_SHOW_CONTROLS")) {
                qDebug() << x << y << control;
            }
        }
        if (!band.isEmpty()) {
            bands << band;
        }
    }
    return bands;
}

// What the window shows beneath `top`, as far as a stray press or drag could change it: the depth of every
// navigation stack, the position of every list, page and scroll, and where every other open popup stands.
inline QString windowState(QQuickWindow& window, const QQuickItem* top)
{
    QStringList facts;
    QList<QQuickItem*> pending{window.contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item == top || !item->isVisible()) {
            continue;
        }
        if (item->inherits("QQuickStackView")) {
            facts << QStringLiteral("stack %1 depth %2").arg(item->objectName()).arg(item->property("depth").toInt());
        } else if (item->inherits("QQuickFlickable")) {
            facts << QStringLiteral("%1 at %2, %3")
                         .arg(item->objectName())
                         .arg(item->property("contentX").toReal())
                         .arg(item->property("contentY").toReal());
        } else if (item->inherits("QQuickPopupItem")) {
            facts << QStringLiteral("popup at %1").arg(item->y());
        }
        pending << item->childItems();
    }
    return facts.join(QStringLiteral("; "));
}

// Clicks and drags all over the open presentation with real mouse events. `beneath` describes what lies beneath
// (the chosen day, the tab, the navigation depth, every presentation's flag): no press or drag may change it. A drag
// from each band of a sheet moves the sheet with the finger (a cover stays put); the finger goes back before it lets
// go, so the presentation stays open.
inline void checkInputStaysOnTop(QQuickWindow& window, const Presentation& presentation, QObject* popup,
                                 const std::function<QString()>& beneath)
{
    QQuickItem* surface = PresentationInput::popupItemOf(popup);
    QVERIFY2(surface, "the popup has no item");
    const auto state = [&] { return beneath() + QStringLiteral("; ") + windowState(window, surface); };
    // A sheet springs up to its detent as it opens: the grid is laid once it rests there.
    if (const QVariant resting = popup->property("restingHeight"); resting.isValid()) {
        const qreal screen = popup->property("screenHeight").toReal();
        QTRY_VERIFY2_WITH_TIMEOUT(std::abs(popup->property("y").toReal() - (screen - resting.toReal())) < 0.5,
                                  "the sheet rests", WaitCeiling::kMs);
    }
    const QString before = state();
    const qreal rest = surface->y();
    const QList<QList<QPoint>> bands = plainBands(window, surface, Gesture::Click);
    QVERIFY2(!bands.isEmpty(), "no plain point on the presentation");
    for (const QList<QPoint>& band : bands) {
        for (const QPoint& point : band) {
            QTest::mouseClick(&window, Qt::LeftButton, {}, point);
            QVERIFY2(popup->property("opened").toBool(),
                     qPrintable(QStringLiteral("a click at %1, %2 closed it").arg(point.x()).arg(point.y())));
            QCOMPARE(state(), before);
        }
    }
    // Each drag goes 60 down and back: only from bands with that much window below them.
    constexpr int kSteps = 6;
    constexpr int kStepLength = 10;
    QList<QList<QPoint>> dragBands = plainBands(window, surface, Gesture::Drag);
    dragBands.removeIf(
        [&](const QList<QPoint>& band) { return band.first().y() + kSteps * kStepLength >= window.height(); });
    // A sheet that is one scrolling list all over (the sources) scrolls under a drag; it has no band to drag from.
    for (int i = 0; i < dragBands.size(); ++i) {
        const QPoint from = dragBands.at(i).at(i % dragBands.at(i).size());
        QTest::mousePress(&window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= kSteps; ++step) {
            QTest::mouseMove(&window, from + QPoint(0, step * kStepLength), 10);
        }
        const qreal moved = surface->y() - rest;
        const QString where =
            QStringLiteral("a drag from %1, %2 moved it by %3").arg(from.x()).arg(from.y()).arg(moved);
        for (int step = kSteps - 1; step >= 0; --step) {
            QTest::mouseMove(&window, from + QPoint(0, step * kStepLength), 10);
        }
        for (int still = 0; still < 5; ++still) {
            QTest::mouseMove(&window, from, 20);
        }
        QTest::mouseRelease(&window, Qt::LeftButton, {}, from, 20);
        if (presentation.drag == Drag::Closes) {
            // The handler takes the drag past a threshold; from there the sheet follows the finger.
            QVERIFY2(moved > 2 * kStepLength, qPrintable(where));
        } else {
            QVERIFY2(std::abs(moved) < 0.5, qPrintable(where));
        }
        QVERIFY2(popup->property("opened").toBool(), qPrintable(where + QStringLiteral(" and closed it")));
        QTRY_VERIFY2_WITH_TIMEOUT(std::abs(surface->y() - rest) < 0.5, qPrintable(where), WaitCeiling::kMs);
        QCOMPARE(state(), before);
    }
}

// Opens the presentation and waits until it is open; null when it did not open.
inline QObject* open(QQuickWindow& window, const Presentation& presentation)
{
    presentation.open();
    QPointer<QObject> popup;
    if (!QTest::qWaitFor([&] { return (popup = openedPopup(window, presentation.popup)) != nullptr; },
                         WaitCeiling::kMs)) {
        return nullptr;
    }
    return popup;
}

// A finger put on the popup's top edge, drawn down by nearly half of what shows of it, held still, then lifted.
inline void dragDown(QQuickWindow& window, QObject* popup)
{
    QQuickItem* edge = popup->property("background").value<QQuickItem*>();
    if (!edge) {
        edge =
            PresentationInput::popupItemOf(popup); // a layer without a background of its own, such as the rating cards'
    }
    QVERIFY(edge);
    const qreal top = edge->mapToScene(QPointF(0, 0)).y();
    const QPoint from(qRound(window.width() / 2.0), qRound(top) + 12);
    const QPoint to = from + QPoint(0, qRound((window.height() - top) * 0.45));
    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    constexpr int kSteps = 15;
    for (int step = 1; step <= kSteps; ++step) {
        QTest::mouseMove(&window, from + (to - from) * step / kSteps, 10);
    }
    for (int i = 0; i < 5; ++i) {
        QTest::mouseMove(&window, to, 20);
    }
    QTest::mouseRelease(&window, Qt::LeftButton, {}, to, 20);
}

// The popup has closed, its flag reads false and what it was shown over is still open.
inline void checkClosed(QQuickWindow& window, const Presentation& presentation, QObject* popup, const char* how)
{
    QTRY_VERIFY2_WITH_TIMEOUT(!popup->property("visible").toBool(), how, WaitCeiling::kMs);
    QVERIFY2(!popup->property("opened").toBool(), how);
    if (presentation.flag) {
        QVERIFY2(!presentation.flag(popup), how);
    }
    if (!presentation.beneath.isEmpty()) {
        QVERIFY2(openedPopup(window, presentation.beneath), how);
    }
}

// Opens the presentation, clicks and drags all over it (checkInputStaysOnTop), closes it with Escape, opens it
// again and drags it down from its top edge: a sheet closes, a cover stays and is then closed with Escape.
// `picture(name)` keeps a picture of it open.
inline void check(QQuickWindow& window, const Presentation& presentation, const std::function<void()>& picture,
                  const std::function<QString()>& beneath)
{
    QPointer<QObject> popup = open(window, presentation);
    QVERIFY2(popup, "it did not open");
    if (presentation.flag) {
        QVERIFY(presentation.flag(popup));
    }
    picture();
    if (presentation.plain) {
        checkInputStaysOnTop(window, presentation, popup, beneath);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    QTest::keyClick(&window, Qt::Key_Escape);
    checkClosed(window, presentation, popup, "after Escape");
    if (QTest::currentTestFailed()) {
        return;
    }

    popup = open(window, presentation);
    QVERIFY2(popup, "it did not open again");
    dragDown(window, popup);
    if (QTest::currentTestFailed()) {
        return;
    }
    if (presentation.drag == Drag::Stays) {
        QVERIFY2(popup->property("opened").toBool(), "a cover went with a drag");
        if (presentation.flag) {
            QVERIFY(presentation.flag(popup));
        }
        QTest::keyClick(&window, Qt::Key_Escape);
    }
    checkClosed(window, presentation, popup, presentation.drag == Drag::Stays ? "after Escape" : "after a drag down");
    if (QTest::currentTestFailed()) {
        return;
    }
    if (presentation.leave) {
        presentation.leave();
    }
}

} // namespace SheetWalk
