.pragma library
.import PlatewiseTest 1.0 as PlatewiseTest

// Turns one of the app's wheels as a finger does, from a Qt Quick test (`test` is its TestCase), by `rows` rows
// (positive: towards later rows, the finger moving up), at most two rows a drag so that the finger stays on the
// wheel. Each drag presses on the wheel's middle row, moves in small steps past the drag threshold and then by whole
// rows, and holds still so that nothing flicks. Unless `hold`, the finger lets go and the test waits until the wheel
// rests; with `hold` the finger stays on the wheel after the last drag and the function returned lets it go.
// The C++ tests' twin is tests/fakes/WheelDrag.h.
function turn(test, wheel, rows, hold) {
    let letGo = null;
    while (rows !== 0) {
        const now = Math.max(-2, Math.min(2, rows));
        rows -= now;
        letGo = drag(test, wheel, now);
        if (rows !== 0 || !hold) {
            letGo();
            letGo = null;
            test.tryCompare(wheel, "moving", false, PlatewiseTest.WaitCeiling.ms);
        }
    }
    return letGo;
}

// One drag by `rows` rows; returns the function that lifts the finger.
function drag(test, wheel, rows) {
    // The finger goes down only once the wheel rests on its row: a wheel that has just come on screen may still be
    // gliding to its selection, and a drag from there ends elsewhere.
    const centred = () => {
        const row = wheel.currentItem;
        return row !== null && Math.abs(row.mapToItem(wheel, 0, row.height / 2).y - wheel.height / 2) < 0.5;
    };
    test.tryVerify(() => !wheel.moving && centred(), PlatewiseTest.WaitCeiling.ms, "the wheel rests on its row");
    const rowHeight = wheel.height / wheel.visibleItemCount;
    const x = wheel.width / 2;
    const y = wheel.height / 2;
    const to = y - rows * rowHeight - Math.sign(rows) * Qt.styleHints.startDragDistance;
    test.mousePress(wheel, x, y);
    for (let i = 1; i <= 20; ++i)
        test.mouseMove(wheel, x, y + (to - y) * i / 20, 10, Qt.LeftButton);
    for (let i = 0; i < 8; ++i)
        test.mouseMove(wheel, x, to, 20, Qt.LeftButton);
    return () => test.mouseRelease(wheel, x, to, Qt.LeftButton, Qt.NoModifier, 20);
}
