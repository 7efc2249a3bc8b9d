import QtQuick
import QtTest
import Platewise.UI
import PlatewiseTest
import "../../fakes/WheelTurn.js" as WheelTurn

// The app's one wheel with real drags: what rows it shows, that it reports only a person's turn, that it stands on
// its selection as it comes on screen and when its rows change and jumps to an owner's change unless asked to
// glide, and that a range that shrinks under the selection (a month with fewer days) keeps the owner's corrected
// value instead of the row 0 that Qt's Tumbler jumps to.
Item {
    id: top

    width: 400
    height: 600

    // An owner that clamps the day to the month's length, as the birth-date and date pickers do.
    property int days: 31
    property int day: 1 // 1-based
    property var picks: []

    function pick(index) {
        top.picks.push(index);
        top.day = Math.min(index + 1, top.days);
    }

    WheelPicker {
        id: dayWheel

        width: 80
        height: 200
        from: 1
        to: top.days
        format: "%1"
        selectedIndex: top.day - 1
        onPicked: index => top.pick(index)
    }

    WheelPicker {
        id: labelWheel

        x: 100
        width: 120
        height: 200
        labels: ["January", "February", "March"]
        selectedIndex: 0
    }

    WheelPicker {
        id: emptyWheel

        x: 240
        width: 80
        height: 200
        // A range whose data has not arrived yet: no rows, no warning.
        from: 50
        to: 47
    }

    Component {
        id: longWheel

        WheelPicker {
            width: 80
            height: 200
            from: 1
            to: 100
        }
    }

    TestCase {
        id: test
        name: "WheelPicker"
        when: windowShown

        function init() {
            top.days = 31;
            top.day = 1;
            top.picks = [];
            tryCompare(dayWheel, "currentIndex", 0, WaitCeiling.ms);
        }

        function test_rows_data() {
            return [
                { tag: "number range", wheel: dayWheel, count: 31, first: "1", last: "31" },
                { tag: "labels", wheel: labelWheel, count: 3, first: "January", last: "March" },
                { tag: "range not there yet", wheel: emptyWheel, count: 0 }
            ];
        }

        function test_rows(data) {
            compare(data.wheel.count, data.count);
            if (data.count > 0) {
                compare(data.wheel.textAt(0), data.first);
                compare(data.wheel.textAt(data.count - 1), data.last);
            }
        }

        // A wheel comes on screen standing on its selection, far down its rows or at their top, and stays there.
        function test_createdOnItsSelection_data() {
            return [
                { tag: "far down", selectedIndex: 57, shows: "58" },
                { tag: "the last row", selectedIndex: 99, shows: "100" },
                { tag: "the first row", selectedIndex: 0, shows: "1" }
            ];
        }

        function test_createdOnItsSelection(data) {
            const wheel = createTemporaryObject(longWheel, top, { selectedIndex: data.selectedIndex });
            verify(wheel);
            compare(WheelTurn.bandText(wheel), data.shows);
            compare(wheel.currentIndex, data.selectedIndex);
            waitForRendering(wheel);
            compare(WheelTurn.bandText(wheel), data.shows);
            verify(!wheel.moving);
        }

        // Rows that arrive or are replaced under a selection show it at once, not row 0 first.
        function test_newRowsShowTheSelectionAtOnce_data() {
            const letters = [];
            for (let i = 0; i < 40; ++i)
                letters.push("row " + i);
            return [
                { tag: "a range that arrives", start: { to: 0 }, change: { to: 100 }, shows: "31" },
                { tag: "a range that shrinks below the selection", start: {}, change: { to: 50 }, shows: "31" },
                { tag: "labels in place of numbers", start: {}, change: { labels: letters }, shows: "row 30" }
            ];
        }

        function test_newRowsShowTheSelectionAtOnce(data) {
            const wheel = createTemporaryObject(longWheel, top, Object.assign({ selectedIndex: 30 }, data.start));
            verify(wheel);
            waitForRendering(wheel);
            for (const name in data.change)
                wheel[name] = data.change[name];
            compare(WheelTurn.bandText(wheel), data.shows);
            compare(wheel.currentIndex, 30);
            waitForRendering(wheel);
            compare(WheelTurn.bandText(wheel), data.shows);
        }

        // An owner's change shows at once; while the owner asks for a glide it eases there instead, from the row
        // shown. Neither is reported as a pick.
        function test_followsTheOwner_data() {
            return [
                { tag: "a jump", glide: false, day: 21, atOnce: "21" },
                { tag: "a glide", glide: true, day: 21, atOnce: "1" }
            ];
        }

        function test_followsTheOwner(data) {
            compare(WheelTurn.bandText(dayWheel), "1");
            dayWheel.glide = data.glide;
            top.day = data.day;
            compare(WheelTurn.bandText(dayWheel), data.atOnce);
            tryVerify(() => WheelTurn.bandText(dayWheel) === String(data.day) && !dayWheel.moving, WaitCeiling.ms);
            compare(dayWheel.currentIndex, data.day - 1);
            dayWheel.glide = false;
            compare(top.picks, []);
        }

        function test_aTurnIsReportedOnceAtRest() {
            WheelTurn.turn(test, dayWheel, 2);
            compare(top.picks, [2]);
            compare(top.day, 3);
            compare(dayWheel.currentIndex, 2);
        }

        function test_theOwnersChangesAreNeverReported() {
            top.day = 20;
            tryCompare(dayWheel, "currentIndex", 19, WaitCeiling.ms);
            top.day = 31;
            tryCompare(dayWheel, "currentIndex", 30, WaitCeiling.ms);
            // The rows shrink under the selection first, and the owner clamps after.
            top.days = 28;
            top.day = 28;
            tryCompare(dayWheel, "currentIndex", 27, WaitCeiling.ms);
            compare(dayWheel.count, 28);
            compare(top.picks, []);
            compare(top.day, 28);
        }

        function test_aShrinkingRangeKeepsTheClampedValue() {
            top.day = 31;
            tryCompare(dayWheel, "currentIndex", 30, WaitCeiling.ms);
            // A turn elsewhere shortens the month (as a month wheel does); the owner clamps before the rows shrink.
            top.day = 28;
            top.days = 28;
            tryCompare(dayWheel, "currentIndex", 27, WaitCeiling.ms);
            compare(dayWheel.count, 28);
            compare(top.picks, []);
            // And the next turn starts from the row on screen.
            WheelTurn.turn(test, dayWheel, -1);
            compare(top.picks, [26]);
            compare(top.day, 27);
        }
    }
}
