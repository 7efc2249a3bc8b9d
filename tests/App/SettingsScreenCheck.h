#pragma once

// The settings screen as a person finds it in the app's window, whichever gear pushed it: the header, the rows and
// "Logout" one above the other, nothing of the tab bar over them, every row reachable, no row's text cut by the
// header or "Logout" wherever the rows rest and a scroll bar that shows there is more; and the rows' scroll driven
// by a finger, and "Help" opened from the end of them.

#include "QuickDriver.h"
#include "WaitCeiling.h"

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QTest>

#include <algorithm>
#include <functional>

namespace SettingsScreenCheck {

inline QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Scrolls the rows so that `row` lies wholly in view.
inline void bringIntoView(QQuickItem* area, QQuickItem* row)
{
    auto* content = area->property("contentItem").value<QQuickItem*>();
    const qreal top = row->mapToItem(content, QPointF()).y();
    const qreal contentY = area->property("contentY").toReal();
    if (top < contentY) {
        area->setProperty("contentY", top);
    } else if (top + row->height() > contentY + area->height()) {
        area->setProperty("contentY", top + row->height() - area->height());
    }
}

// Every row and "Logout" inside the window and clear of each other and of the header; the tab bar not shown.
inline void checkLayout(QQuickWindow& window)
{
    QQuickItem* back = QuickDriver::find(window, QStringLiteral("settingsBack"));
    QQuickItem* area = QuickDriver::find(window, QStringLiteral("settingsRows"));
    QQuickItem* logout = QuickDriver::find(window, QStringLiteral("logoutButton"));
    QVERIFY(back && area && logout);
    QVERIFY2(!QuickDriver::find(window, QStringLiteral("tabBar")), "the tab bar lies over the settings screen");
    const QRectF shown(0, 0, window.width(), window.height());
    QVERIFY2(shown.contains(sceneRect(logout)), "Logout lies outside the window");
    QVERIFY2(sceneRect(area).top() >= sceneRect(back).bottom(), "the rows reach into the header");
    QVERIFY2(sceneRect(area).bottom() <= sceneRect(logout).top(), "the rows reach under Logout");
    QVERIFY(shown.contains(sceneRect(area)));
    qreal previousBottom = -1;
    for (int index = 0; index < 6; ++index) {
        QQuickItem* row = QuickDriver::findAny(window, QStringLiteral("settingsRow%1").arg(index));
        QVERIFY(row && row->isVisible());
        bringIntoView(area, row);
        const QRectF rect = sceneRect(row);
        QVERIFY2(rect.top() >= sceneRect(area).top() - 0.5 && rect.bottom() <= sceneRect(area).bottom() + 0.5,
                 qPrintable(QStringLiteral("row %1 cannot be brought into view").arg(index)));
        QVERIFY(rect.left() >= 0 && rect.right() <= window.width());
        if (previousBottom >= 0) {
            const QQuickItem* above = QuickDriver::findAny(window, QStringLiteral("settingsRow%1").arg(index - 1));
            QVERIFY2(rect.top() >= sceneRect(above).bottom(), qPrintable(QStringLiteral("row %1 overlaps").arg(index)));
        }
        previousBottom = rect.bottom();
    }
    area->setProperty("contentY", 0);
}

// Each visible text of `item` and its children, depth first.
inline void collectTexts(QQuickItem* item, QList<QQuickItem*>& texts)
{
    if (!item->isVisible()) {
        return;
    }
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) {
        texts.append(item);
    }
    for (QQuickItem* child : item->childItems()) {
        collectTexts(child, texts);
    }
}

// The rows as they rest: no text of a row is cut by the header or "Logout" (each lies wholly inside the rows' area
// or wholly outside it), and while the rows are taller than their area the scroll bar shows that there is more.
inline void checkAtRest(QQuickWindow& window, const QString& where)
{
    QQuickItem* area = QuickDriver::find(window, QStringLiteral("settingsRows"));
    QVERIFY(area);
    QVERIFY2(!area->property("moving").toBool(), qPrintable(where));
    const QRectF shown = sceneRect(area);
    QList<QQuickItem*> texts;
    collectTexts(area->property("contentItem").value<QQuickItem*>(), texts);
    QVERIFY(!texts.isEmpty());
    for (QQuickItem* text : std::as_const(texts)) {
        const QRectF rect = sceneRect(text);
        const bool inside = rect.top() >= shown.top() - 0.5 && rect.bottom() <= shown.bottom() + 0.5;
        const bool outside = rect.bottom() <= shown.top() + 0.5 || rect.top() >= shown.bottom() - 0.5;
        QVERIFY2(inside || outside, qPrintable(QStringLiteral("%1: \"%2\" is cut (%3 to %4, the rows show %5 to %6)")
                                                   .arg(where, text->property("text").toString())
                                                   .arg(rect.top())
                                                   .arg(rect.bottom())
                                                   .arg(shown.top())
                                                   .arg(shown.bottom())));
    }
    if (area->property("contentHeight").toReal() > area->height()) {
        auto* bar = area->findChild<QQuickItem*>(QStringLiteral("settingsRowsBar"));
        QVERIFY2(bar && bar->isVisible(), qPrintable(where + QStringLiteral(": no scroll bar")));
        auto* thumb = bar->property("contentItem").value<QQuickItem*>();
        QVERIFY2(thumb && thumb->opacity() > 0 && thumb->height() > 0,
                 qPrintable(where + QStringLiteral(": the scroll bar is hidden at rest")));
    }
}

// Every place the rows can be left at, from the top to their end, checked as at rest.
inline void checkEveryRest(QQuickWindow& window)
{
    QQuickItem* area = QuickDriver::find(window, QStringLiteral("settingsRows"));
    QVERIFY(area);
    const qreal end = std::max<qreal>(0, area->property("contentHeight").toReal() - area->height());
    for (qreal contentY = 0;; contentY = std::min(contentY + 1, end)) {
        area->setProperty("contentY", contentY);
        checkAtRest(window, QStringLiteral("left at %1").arg(contentY));
        if (QTest::currentTestFailed() || contentY >= end) {
            break;
        }
    }
    area->setProperty("contentY", 0);
}

// A finger's drag up the rows to their end, held still before it lets go.
inline void scrollRowsToEnd(QQuickWindow& window)
{
    QQuickItem* area = QuickDriver::find(window, QStringLiteral("settingsRows"));
    QVERIFY(area);
    const QPoint from = sceneRect(area).center().toPoint() + QPoint(0, 150);
    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 15; ++step) {
        QTest::mouseMove(&window, from - QPoint(0, 20 * step), 10);
    }
    for (int i = 0; i < 5; ++i) {
        QTest::mouseMove(&window, from - QPoint(0, 300), 20);
    }
    QTest::mouseRelease(&window, Qt::LeftButton, {}, from - QPoint(0, 300), 20);
    QTRY_VERIFY_WITH_TIMEOUT(!area->property("moving").toBool(), WaitCeiling::kMs);
    QCOMPARE(area->property("contentY").toReal(), area->property("contentHeight").toReal() - area->height());
}

// Taps "Help" (scrolled into view already) and waits for its sheet to open; null when it did not.
inline QObject* openHelp(QQuickWindow& window, QObject* root)
{
    QuickDriver::click(window, QuickDriver::find(window, QStringLiteral("settingsRow5")));
    auto* help = root->findChild<QObject*>(QStringLiteral("helpSheet"));
    if (!help || !QTest::qWaitFor([help] { return help->property("opened").toBool(); }, WaitCeiling::kMs)) {
        return nullptr;
    }
    return help;
}

// Taps "Help" (scrolled into view already), waits for its sheet and closes it again.
inline void openAndCloseHelp(QQuickWindow& window, QObject* root)
{
    QObject* help = openHelp(window, root);
    QVERIFY2(help, "the help sheet did not open");
    QMetaObject::invokeMethod(help, "close");
    QTRY_VERIFY_WITH_TIMEOUT(!help->property("visible").toBool(), WaitCeiling::kMs);
}

// The whole check of a settings screen just pushed: its layout, a finger's scroll to the end of the rows, and "Help"
// opened and closed there. `picture(name)` keeps a picture of the screen before the scroll (`name`) and after it.
inline void check(QQuickWindow& window, QObject* root, const std::function<void(const QString&)>& picture,
                  const QString& name)
{
    checkAtRest(window, QStringLiteral("first view"));
    if (QTest::currentTestFailed()) {
        picture(name);
        return;
    }
    checkLayout(window);
    if (QTest::currentTestFailed()) {
        return;
    }
    checkEveryRest(window);
    if (QTest::currentTestFailed()) {
        return;
    }
    picture(name);
    scrollRowsToEnd(window);
    if (QTest::currentTestFailed()) {
        return;
    }
    picture(name + QStringLiteral("_scrolled"));
    checkAtRest(window, QStringLiteral("scrolled to the end"));
    if (QTest::currentTestFailed()) {
        return;
    }
    openAndCloseHelp(window, root);
}

} // namespace SettingsScreenCheck
