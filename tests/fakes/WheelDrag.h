#pragma once

// Turning one of the app's wheels with a finger: press on its middle row, drag slowly by whole rows, hold still so
// that nothing flicks, let go, and wait for the wheel to come to rest. What the wheel reports is then exactly what
// a person's turn makes it report.

#include "WaitCeiling.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace WheelDrag {

// One drag of a few rows, then the wait for rest.
inline bool dragOnce(QQuickWindow& window, QQuickItem* wheel, int rows)
{
    const int visibleRows = wheel->property("visibleItemCount").toInt();
    const qreal rowHeight = wheel->height() / (visibleRows > 0 ? visibleRows : 5);
    const QPoint from = wheel->mapToScene(wheel->boundingRect().center()).toPoint();
    // The wheel only starts to follow the finger once it has gone the drag threshold.
    const int threshold = QGuiApplication::styleHints()->startDragDistance();
    const QPoint by(0, qRound(-rows * rowHeight) + (rows > 0 ? -threshold : threshold));

    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(&window, from + by * i / steps, 10);
    }
    // Held still before the release, so the wheel sees no speed and snaps to the row under the finger.
    for (int i = 0; i < 5; ++i) {
        QTest::mouseMove(&window, from + by, 20);
    }
    QTest::mouseRelease(&window, Qt::LeftButton, {}, from + by, 20);
    return QTest::qWaitFor([wheel] { return !wheel->property("moving").toBool(); }, WaitCeiling::kMs);
}

// Drags `wheel` by `rows` rows (positive: towards later rows, the finger moving up), at most four rows per drag
// (the finger stays within the window), as a person turns a wheel far: after each drag, the next one goes the rest
// of the way from where the wheel came to rest. Fails when the wheel does not come to rest within a minute, which
// only a hang reaches, or does not get there at all.
inline bool turnBy(QQuickWindow& window, QQuickItem* wheel, int rows)
{
    if (!wheel) {
        return false;
    }
    const int target = wheel->property("currentIndex").toInt() + rows;
    for (int drags = 0; drags < 4 * std::abs(rows) + 4; ++drags) {
        const int left = target - wheel->property("currentIndex").toInt();
        if (left == 0) {
            return true;
        }
        if (!dragOnce(window, wheel, std::clamp(left, -4, 4))) {
            return false;
        }
    }
    qWarning("the wheel %s stays at row %d, not %d", qPrintable(wheel->objectName()),
             wheel->property("currentIndex").toInt(), target);
    return false;
}

// Drags `wheel` until row `row` is its current row.
inline bool turnTo(QQuickWindow& window, QQuickItem* wheel, int row)
{
    if (!wheel) {
        return false;
    }
    return turnBy(window, wheel, row - wheel->property("currentIndex").toInt()) &&
           wheel->property("currentIndex").toInt() == row;
}

} // namespace WheelDrag
