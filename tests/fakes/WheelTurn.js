.pragma library
.import PlatewiseTest 1.0 as PlatewiseTest

// Turns one of the app's wheels as a finger does, from a Qt Quick test (`test` is its TestCase), by `rows` rows
// (positive: towards later rows, the finger moving up), at most two rows a drag. Unless `hold`, the finger lets go
// after each drag and the test waits until the wheel rests; with `hold` the finger stays on the wheel after the last
// drag and the function returned lets it go. The C++ tests' twin is tests/fakes/WheelDrag.h.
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

// One drag by `rows` rows; returns the function that lifts the finger. The finger presses on the edge row it pushes
// from and moves slowly until the row wanted is under the middle band and half a row more, so that it sits in the
// middle, then holds still so that nothing flicks. Watching the wheel rather than counting points makes up for the
// distance the wheel needs before it follows the finger: a fixed distance leaves the date picker's day wheel a row
// short on a downward drag. At either end of the rows the finger stops at the wheel's edge.
function drag(test, wheel, rows) {
    // The finger goes down only once the wheel rests on its row: a wheel may still be gliding to its owner's
    // correction of the last turn, and a drag from there ends elsewhere.
    const centred = () => {
        const row = wheel.currentItem;
        return row !== null && Math.abs(row.mapToItem(wheel, 0, row.height / 2).y - wheel.height / 2) < 0.5;
    };
    test.tryVerify(() => !wheel.moving && centred(), PlatewiseTest.WaitCeiling.ms, "the wheel rests on its row");
    const rowHeight = wheel.height / wheel.visibleItemCount;
    const x = wheel.width / 2;
    const target = wheel.currentIndex + rows;
    const step = (rows > 0 ? -1 : 1) * rowHeight / 10;
    let y = rows > 0 ? wheel.height - rowHeight / 2 : rowHeight / 2;
    test.mousePress(wheel, x, y);
    let more = -1;
    while (more !== 0 && y + step > 0 && y + step < wheel.height) {
        y += step;
        test.mouseMove(wheel, x, y, 10, Qt.LeftButton);
        if (more < 0 && wheel.currentIndex === target)
            more = 5;
        else if (more > 0)
            --more;
    }
    for (let i = 0; i < 8; ++i)
        test.mouseMove(wheel, x, y, 20, Qt.LeftButton);
    // The finger lifts on the window, where it was: by then a tap elsewhere may have closed the sheet that held the
    // wheel, and the wheel with it.
    let root = wheel;
    while (root.parent)
        root = root.parent;
    const at = wheel.mapToItem(root, x, y);
    return () => test.mouseRelease(root, at.x, at.y, Qt.LeftButton, Qt.NoModifier, 20);
}

// The text of the row that shows in `wheel`'s middle band, centred to within half a point; "" when none does (the
// wheel is between rows, or shows no row there yet). The row is the one the wheel's list has placed there: a row it
// is still making sits unplaced at the top of the list, hidden, and does not count.
function bandText(wheel) {
    const view = wheel.contentItem;
    const middle = view.contentY + view.height / 2;
    const index = view.indexAt(view.width / 2, middle);
    const row = index >= 0 ? view.itemAtIndex(index) : null;
    if (!row || !row.visible || row.opacity <= 0 || Math.abs(row.y + row.height / 2 - middle) >= 0.5)
        return "";
    return row.text;
}

// Turns `wheel` by `rows` rows with a mouse wheel over its middle, one notch (an angle of 120) a row, from a Qt Quick
// test (`test` is its TestCase). Positive: towards later rows, which is the wheel turned towards the person, a
// negative angle. The C++ tests' twin is tests/fakes/WheelScroll.h.
function notches(test, wheel, rows) {
    for (let i = 0; i < Math.abs(rows); ++i)
        test.mouseWheel(wheel, wheel.width / 2, wheel.height / 2, 0, rows > 0 ? -120 : 120);
}
