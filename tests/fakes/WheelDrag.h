#pragma once

// Turning one of the app's wheels with a finger: press on its middle row, drag slowly by whole rows, hold still so
// that nothing flicks, let go, and wait for the wheel to come to rest. What the wheel reports is then exactly what
// a person's turn makes it report.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace WheelDrag {

// One drag of at most two rows, so the finger stays on the wheel, then the wait for rest.
inline bool dragOnce(QQuickWindow& window, QQuickItem* wheel, int rows)
{
    const int visibleRows = wheel->property("visibleItemCount").toInt();
    const qreal rowHeight = wheel->height() / (visibleRows > 0 ? visibleRows : 5);
    const QPoint from = wheel->mapToScene(wheel->boundingRect().center()).toPoint();
    const QPoint by(0, qRound(-rows * rowHeight));

    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    constexpr int steps = 20;
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(&window, from + by * i / steps, 10);
    }
    // Held still before the release, so the wheel sees no speed and snaps to the row under the finger.
    for (int i = 0; i < 8; ++i) {
        QTest::mouseMove(&window, from + by, 20);
    }
    QTest::mouseRelease(&window, Qt::LeftButton, {}, from + by, 20);
    return QTest::qWaitFor([wheel] { return !wheel->property("moving").toBool(); }, 60000);
}

// Drags `wheel` by `rows` rows (positive: towards later rows, the finger moving up), a few rows per drag as a
// person turns a wheel far, and waits until it rests after each. Fails when the wheel does not come to rest within
// a minute, which only a hang reaches.
inline bool turnBy(QQuickWindow& window, QQuickItem* wheel, int rows)
{
    if (!wheel) {
        return false;
    }
    while (rows != 0) {
        const int now = std::clamp(rows, -2, 2);
        if (!dragOnce(window, wheel, now)) {
            return false;
        }
        rows -= now;
    }
    return true;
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
