#pragma once

// What the sheet walks share: a sheet or full-screen cover of the real root window opened the person's way, then
// closed the ways a person closes it. Escape (the desktop's way) closes each one; a finger drawn down from its top
// edge closes a sheet but leaves a cover where it is. Either way the flag it is bound to reads false again, and what
// it was shown over stays open.

#include "QuickDriver.h"
#include "RootWindow.h"
#include "WaitCeiling.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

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
    auto* background = popup->property("background").value<QQuickItem*>();
    QVERIFY(background);
    const qreal top = background->mapToScene(QPointF(0, 0)).y();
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

// Opens the presentation, closes it with Escape, opens it again and drags it down from its top edge: a sheet closes,
// a cover stays and is then closed with Escape. `picture(name)` keeps a picture of it open.
inline void check(QQuickWindow& window, const Presentation& presentation, const std::function<void()>& picture)
{
    QPointer<QObject> popup = open(window, presentation);
    QVERIFY2(popup, "it did not open");
    if (presentation.flag) {
        QVERIFY(presentation.flag(popup));
    }
    picture();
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
