import QtQuick
import QtTest
import Platewise.UI
import PlatewiseTest
import "../../fakes/WheelTurn.js" as WheelTurn

// The app's one wheel with real drags: what rows it shows, that it reports only a person's turn, and that a range
// that shrinks under the selection (a month with fewer days) keeps the owner's corrected value instead of the row
// 0 that Qt's Tumbler jumps to.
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
