import QtQuick
import QtTest
import Platewise.UI
import Platewise.Progress
import PlatewiseTest
import "../../fakes/WheelTurn.js" as WheelTurn

// The entry sheet's date picker read back from the screen: the rows each wheel shows and greys for a start day, its
// first and last rows, the wheels standing on the start day from the first frame the picker shows, and real turns
// of the wheels with a finger, which keep the day within its month and roll a day after today back to today. Today
// is Thursday 20 March 2025, 15:30 UTC.
Item {
    id: root

    width: 390
    height: 844

    Component {
        id: entrySheet

        UpdateWeightPickerView {
            userInfo: rig.userInfo
            services: rig.services
        }
    }

    // While `test.watched` holds wheels: what their middle bands show at each frame, before it is drawn.
    Connections {
        target: root.Window.window
        function onAfterAnimating() {
            if (test.watched.length > 0)
                test.frames.push(test.watched.map(WheelTurn.bandText));
        }
    }

    WeightScreenCase {
        id: test
        name: "DatePickerWheels"

        readonly property var wheelNames: ["monthWheel", "dayWheel", "yearWheel"]
        property var watched: []
        property var frames: []

        function cleanup() {
            compare(rig.unexpectedRequests(), "");
        }

        // The entry sheet for a new weight, opened now.
        function openSheet() {
            rig.show({ unit: "metric" }, []);
            const sheet = createTemporaryObject(entrySheet, root);
            verify(sheet);
            sheet.openFor(rig.services.now(), "");
            tryVerify(() => sheet.opened, WaitCeiling.ms);
            return sheet;
        }

        // Opens the picker from the sheet's date row, or on `start` when one is given.
        function openPicker(sheet, start) {
            const picker = findChild(sheet, "wheelDatePicker");
            if (start)
                picker.openAt(start);
            else
                tapIn(sheet, "weightSheetDateRow");
            tryVerify(() => picker.opened, WaitCeiling.ms);
            const wheels = wheelNames.map(name => findChild(picker.contentItem, name));
            waitUntilStill(wheels[0]);
            const model = findChild(picker, "datePickerModel");
            followsModel(wheels, model);
            return { picker: picker, wheels: wheels, model: model };
        }

        // Waits for the wheels to stand on the model's selection, each with its selected row in the middle band (to
        // within 2 points: a busy machine can leave a wheel a fraction of a point off): a wheel whose rows change under
        // it follows once Qt's Tumbler has moved it.
        function followsModel(wheels, model) {
            const centred = wheel => {
                const row = wheel.currentItem;
                return row && !wheel.moving
                    && Math.abs(row.mapToItem(wheel, 0, row.height / 2).y - wheel.height / 2) < 2;
            };
            tryVerify(() => wheels[0].currentIndex === model.month && wheels[1].currentIndex === model.day
                      && wheels[2].currentIndex === model.yearIndex && wheels.every(centred), WaitCeiling.ms);
        }

        // What each wheel shows at its selection: [month, day, year].
        function shownSelection(wheels) {
            return wheels.map(wheel => wheel.currentItem ? wheel.currentItem.text : "");
        }

        function rowTexts(wheel) {
            return wheelRows(wheel, Theme.dimmedRow).map(row => row.text);
        }

        function greyRows(wheel) {
            return wheelRows(wheel, Theme.dimmedRow).filter(row => row.dimmed).map(row => row.text);
        }

        // The rows a wheel shows once its list has laid them out for the row it stands on: after a jump, a row that
        // went out of reach stays where it was until the list's next layout pass, which a busy machine runs later.
        function compareRows(wheel, texts, grey) {
            const shown = () => JSON.stringify(rowTexts(wheel)) === JSON.stringify(texts);
            if (!shown())
                tryVerify(shown, WaitCeiling.ms, "rows " + JSON.stringify(rowTexts(wheel)));
            compare(rowTexts(wheel), texts);
            compare(greyRows(wheel), grey);
        }

        function test_wheels_data() {
            return [
                { tag: "today", start: null, shows: ["March", "20", "2025"], indices: [2, 19, 100], days: 31,
                  monthRows: ["January", "February", "March", "April", "May"], greyMonths: ["April", "May"],
                  dayRows: ["18", "19", "20", "21", "22"], greyDays: ["21", "22"],
                  yearRows: ["2023", "2024", "2025"], greyYears: [] },
                { tag: "the first row of every wheel", start: new Date(1925, 0, 1, 12), shows: ["January", "1", "1925"],
                  indices: [0, 0, 0], days: 31, monthRows: ["January", "February", "March"], greyMonths: [],
                  dayRows: ["1", "2", "3"], greyDays: [], yearRows: ["1925", "1926", "1927"], greyYears: [] },
                { tag: "the last month and day", start: new Date(2024, 11, 31, 12), shows: ["December", "31", "2024"],
                  indices: [11, 30, 99], days: 31, monthRows: ["October", "November", "December"], greyMonths: [],
                  dayRows: ["29", "30", "31"], greyDays: [], yearRows: ["2022", "2023", "2024", "2025"],
                  greyYears: ["2025"] },
                { tag: "29 February of a leap year", start: new Date(2024, 1, 29, 12), shows: ["February", "29", "2024"],
                  indices: [1, 28, 99], days: 29, monthRows: ["January", "February", "March", "April"], greyMonths: [],
                  dayRows: ["27", "28", "29"], greyDays: [], yearRows: ["2022", "2023", "2024", "2025"],
                  greyYears: [] },
                { tag: "28 February of this year", start: new Date(2025, 1, 28, 12), shows: ["February", "28", "2025"],
                  indices: [1, 27, 100], days: 28, monthRows: ["January", "February", "March", "April"],
                  greyMonths: ["March", "April"], dayRows: ["26", "27", "28"], greyDays: [],
                  yearRows: ["2023", "2024", "2025"], greyYears: [] },
                { tag: "30 April of last year", start: new Date(2024, 3, 30, 12), shows: ["April", "30", "2024"],
                  indices: [3, 29, 99], days: 30, monthRows: ["February", "March", "April", "May", "June"],
                  greyMonths: [], dayRows: ["28", "29", "30"], greyDays: [], yearRows: ["2022", "2023", "2024", "2025"],
                  greyYears: ["2025"] }
            ];
        }

        // Each wheel stands on the start day; the month wheel holds 12 rows, the day wheel the month's days and the
        // year wheel the 101 years up to this one; rows that stand for a day after today are grey.
        function test_wheels(data) {
            const sheet = openSheet();
            const opened = openPicker(sheet, data.start);
            const wheels = opened.wheels;
            compare(shownTexts(opened.picker, "datePickerTitle"), ["Select Date"]);
            compare(shownCount(opened.picker, "datePickerCancel"), 1);
            compare(shownCount(opened.picker, "datePickerConfirm"), 1);
            compare(shownSelection(wheels), data.shows);
            compare(wheels.map(wheel => wheel.currentIndex), data.indices);
            compare(wheels.map(wheel => wheel.count), [12, data.days, 101]);
            compareRows(wheels[0], data.monthRows, data.greyMonths);
            compareRows(wheels[1], data.dayRows, data.greyDays);
            compareRows(wheels[2], data.yearRows, data.greyYears);
            snapshot(root, "date_picker_" + data.tag.replace(/[^A-Za-z0-9]+/g, "_"));
            tapIn(opened.picker, "datePickerCancel");
            tryVerify(() => !opened.picker.visible, WaitCeiling.ms);
            compare(shownTexts(sheet, "weightSheetDate"), ["20 March 2025"]);
        }

        function test_opensOnItsSelection_data() {
            return [
                { tag: "today, from the date row", start: null, shows: ["March", "20", "2025"] },
                { tag: "the first row of every wheel", start: new Date(1925, 0, 1, 12), shows: ["January", "1", "1925"] },
                { tag: "29 February of a leap year", start: new Date(2024, 1, 29, 12), shows: ["February", "29", "2024"] },
                { tag: "30 April of last year", start: new Date(2024, 3, 30, 12), shows: ["April", "30", "2024"] }
            ];
        }

        // A wheel opens standing on its selection: from the first frame the picker shows to the moment it stands still,
        // every wheel's middle band holds the selected row, centred, and no wheel glides.
        function test_opensOnItsSelection(data) {
            const sheet = openSheet();
            const picker = findChild(sheet, "wheelDatePicker");
            const wheels = wheelNames.map(name => findChild(picker.contentItem, name));
            frames = [];
            watched = wheels;
            if (data.start)
                picker.openAt(data.start);
            else
                tapIn(sheet, "weightSheetDateRow");
            tryVerify(() => picker.opened, WaitCeiling.ms);
            waitUntilStill(wheels[0]);
            watched = [];
            verify(frames.length > 0);
            const off = frames.filter(frame => JSON.stringify(frame) !== JSON.stringify(data.shows));
            compare(off.length, 0, "frames off the selection: " + JSON.stringify(off.slice(0, 5)) + " of "
                    + frames.length);
            verify(wheels.every(wheel => !wheel.moving));
            tapIn(picker, "datePickerCancel");
            tryVerify(() => !picker.visible, WaitCeiling.ms);
        }

        function test_turns_data() {
            return [
                { tag: "31 January to February of a common year", start: new Date(2023, 0, 31, 12), wheel: 0, rows: 1,
                  shows: ["February", "28", "2023"], days: 28, rollsBack: false, date: "28 February 2023" },
                { tag: "31 January to February of a leap year", start: new Date(2024, 0, 31, 12), wheel: 0, rows: 1,
                  shows: ["February", "29", "2024"], days: 29, rollsBack: false, date: "29 February 2024" },
                { tag: "29 February 2024 to the next year", start: new Date(2024, 1, 29, 12), wheel: 2, rows: 1,
                  shows: ["February", "28", "2025"], days: 28, rollsBack: false, date: "28 February 2025" },
                { tag: "31 March to April", start: new Date(2024, 2, 31, 12), wheel: 0, rows: 1,
                  shows: ["April", "30", "2024"], days: 30, rollsBack: false, date: "30 April 2024" },
                { tag: "31 December back three months", start: new Date(2024, 11, 31, 12), wheel: 0, rows: -3,
                  shows: ["September", "30", "2024"], days: 30, rollsBack: false, date: "30 September 2024" },
                { tag: "an earlier day this month", start: null, wheel: 1, rows: -2,
                  shows: ["March", "18", "2025"], days: 31, rollsBack: false, date: "18 March 2025" },
                { tag: "a day after today rolls back", start: null, wheel: 1, rows: 2,
                  shows: ["March", "20", "2025"], days: 31, rollsBack: true, date: "20 March 2025" },
                { tag: "the next month, a day shorter, rolls back", start: null, wheel: 0, rows: 1,
                  shows: ["March", "20", "2025"], days: 31, rollsBack: true, date: "20 March 2025" },
                { tag: "a later month rolls back", start: null, wheel: 0, rows: 2,
                  shows: ["March", "20", "2025"], days: 31, rollsBack: true, date: "20 March 2025" },
                { tag: "a later year rolls back", start: new Date(2024, 4, 10, 12), wheel: 2, rows: 1,
                  shows: ["March", "20", "2025"], days: 31, rollsBack: true, date: "20 March 2025" }
            ];
        }

        // A turn with a finger: the wheels show the day the picker keeps, the model holds it, and confirming it puts
        // that day on the sheet; the next opening starts from it.
        function test_turns(data) {
            checkTurn(data, wheel => WheelTurn.turn(test, wheel, data.rows));
        }

        // The same turns with a mouse wheel, a notch a row, end the same way.
        function test_turnsByTheMouseWheel_data() {
            return test_turns_data();
        }

        function test_turnsByTheMouseWheel(data) {
            checkTurn(data, wheel => WheelTurn.notches(test, wheel, data.rows));
        }

        function checkTurn(data, turn) {
            const sheet = openSheet();
            const opened = openPicker(sheet, data.start);
            const model = opened.model;
            turn(opened.wheels[data.wheel]);
            compare(model.isAnimating, data.rollsBack);
            followsModel(opened.wheels, model);
            compare(shownSelection(opened.wheels), data.shows);
            compare(opened.wheels[1].count, data.days);
            if (data.rollsBack) {
                // The wheels ignore turns while they roll back; half a second later they take them again.
                snapshot(root, "date_picker_rolled_back");
                rig.advanceClock(500);
                compare(model.isAnimating, false);
            }
            tapIn(opened.picker, "datePickerConfirm");
            tryVerify(() => !opened.picker.visible, WaitCeiling.ms);
            compare(shownTexts(sheet, "weightSheetDate"), [data.date]);

            const again = openPicker(sheet, null);
            compare(shownSelection(again.wheels), data.shows);
            tapIn(again.picker, "datePickerCancel");
            tryVerify(() => !again.picker.visible, WaitCeiling.ms);
            compare(shownTexts(sheet, "weightSheetDate"), [data.date]);
        }
    }
}
