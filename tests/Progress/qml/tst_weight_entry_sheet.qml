import QtQuick
import QtQuick.Controls
import QtTest
import Platewise.UI
import Platewise.Progress
import PlatewiseTest

// The weight entry sheet read back from the screen, opened from each of its three places: what it shows, which
// controls it offers, that a second opening starts fresh, and what typing leaves in the field and sends. Today is
// Thursday 20 March 2025, 15:30 UTC.
Item {
    id: root

    width: 390
    height: 844

    Component {
        id: historyScreen

        StackView {
            width: root.width
            height: root.height
            initialItem: WeightDetailedView {
                userInfo: rig.userInfo
                services: rig.services
            }
        }
    }

    Component {
        id: weightCard

        Rectangle {
            width: root.width
            height: root.height
            color: Theme.periodTrack

            CombinedWeightGraphView {
                x: 20
                y: 80
                width: parent.width - 40
                userInfo: rig.userInfo
                services: rig.services
            }
        }
    }

    WeightScreenCase {
        name: "WeightEntrySheet"

        function cleanup() {
            compare(rig.unexpectedRequests(), "");
        }

        // Shows the screen `opener` belongs to and taps it: "plus" (the history's header), "entry" (the history's
        // newest card) or "update" (the weight card's button). Returns the opened sheet and a function that opens it
        // again the same way.
        function openSheet(opener) {
            const screen = createTemporaryObject(opener === "update" ? weightCard : historyScreen, root);
            verify(screen);
            waitForRendering(screen);
            const sheet = findChild(screen, "weightEntrySheet");
            const open = () => {
                if (opener === "entry")
                    mouseClick(allMatching(screen, item => item.objectName.startsWith("weightEntry_"))[0]);
                else
                    tapIn(screen, opener === "plus" ? "weightHistoryAdd" : "weightCardUpdate");
                tryVerify(() => sheet.opened, WaitCeiling.ms);
                waitForRendering(sheet.contentItem);
            };
            open();
            return { sheet: sheet, open: open };
        }

        function pickerOf(sheet) {
            return findChild(sheet, "wheelDatePicker");
        }

        function test_sheet_data() {
            return [
                { tag: "a new entry from the history's plus", profile: { unit: "metric" },
                  weights: [["2025-03-19", 72]], opener: "plus", unit: "kgs", date: "20 March 2025", newEntry: true },
                { tag: "a new entry from the weight card", profile: { weight: 72, unit: "imperial" },
                  weights: [["2025-03-19", 72]], opener: "update", unit: "lbs", date: "20 March 2025", newEntry: true },
                { tag: "an entry from its card", profile: { unit: "Imperial" }, weights: [["2025-03-19", 72]],
                  opener: "entry", unit: "kgs", date: "19 March 2025", newEntry: false },
                { tag: "no profile yet", profile: null, weights: [["2025-03-19", 72]], opener: "plus", unit: "kgs",
                  date: "20 March 2025", newEntry: true }
            ];
        }

        function test_sheet(data) {
            rig.show(data.profile, data.weights);
            const opened = openSheet(data.opener);
            const sheet = opened.sheet;
            const picker = pickerOf(sheet);
            const requests = rig.weightRequests().length;
            for (let opening = 0; opening < 2; ++opening) {
                compare(shownTexts(sheet, "weightSheetTitle"), ["Update Weight"]);
                compare(shownCount(sheet, "weightSheetClose"), 1);
                compare(shownCount(sheet, "weightSheetDelete"), data.newEntry ? 0 : 1);
                compare(shownCount(sheet, "weightSheetChevron"), data.newEntry ? 1 : 0);
                compare(shownTexts(sheet, "weightSheetDate"), [data.date]);
                compare(shownTexts(sheet, "weightSheetUnit"), [data.unit]);
                compare(shownTexts(sheet, "weightField"), [""]);
                compare(shownCount(sheet, "weightSheetError"), 0);
                const save = shownItem(sheet, "weightSheetSave");
                compare(save.title, "Save");
                compare(save.isDisabled, false);
                if (opening === 1)
                    break;

                // A date row that can change opens the picker on the sheet's day; the picked day shows.
                tapIn(sheet, "weightSheetDateRow");
                compare(picker.visible, data.newEntry);
                if (data.newEntry) {
                    tryVerify(() => picker.opened, WaitCeiling.ms);
                    compare(findChild(picker, "datePickerModel").day, 19);
                    findChild(picker.contentItem, "dayWheel").turnTo(9);
                    tapIn(picker, "datePickerConfirm");
                    tryVerify(() => !picker.visible, WaitCeiling.ms);
                    compare(shownTexts(sheet, "weightSheetDate"), ["10 March 2025"]);
                }
                // Text that does not read stays, with the error, and nothing is sent.
                typeWeight(sheet, ".");
                tapIn(sheet, "weightSheetSave");
                compare(shownCount(sheet, "weightSheetError"), 1);
                compare(rig.consoleLines().slice(-1), ["Invalid weight input"]);
                compare(shownTexts(sheet, "weightField"), ["."]);
                verify(sheet.opened);
                snapshot(root, "weight_entry_sheet_" + data.opener + "_error");
                tapIn(sheet, "weightSheetClose");
                tryVerify(() => !sheet.visible, WaitCeiling.ms);
                opened.open();
            }
            compare(rig.weightRequests().length, requests);
            // The picker of the second opening starts from the sheet's own day again.
            if (data.newEntry) {
                tapIn(sheet, "weightSheetDateRow");
                tryVerify(() => picker.opened, WaitCeiling.ms);
                compare(findChild(picker, "datePickerModel").day, 19);
                tapIn(picker, "datePickerCancel");
                tryVerify(() => !picker.visible, WaitCeiling.ms);
                compare(shownTexts(sheet, "weightSheetDate"), [data.date]);
            }
            snapshot(root, "weight_entry_sheet_" + data.opener);
            tapIn(sheet, "weightSheetClose");
            tryVerify(() => !sheet.visible, WaitCeiling.ms);
        }

        function test_typing_data() {
            return [
                { tag: "a comma as the separator", typed: "78,45", keys: [], shows: "78,4", sends: "78.4" },
                { tag: "a point at the end", typed: "12.", keys: [], shows: "12.", sends: "12" },
                { tag: "a point at the start", typed: ".5", keys: [], shows: ".5", sends: "0.5" },
                { tag: "a fourth digit before the point", typed: "1234", keys: [], shows: "123", sends: "123" },
                { tag: "a second point and a second decimal", typed: "12.3.4", keys: [], shows: "12.3",
                  sends: "12.3" },
                { tag: "a letter", typed: "7a8", keys: [], shows: "78", sends: "78" },
                { tag: "deleting the point of 123.4", typed: "123.4", keys: [Qt.Key_Left, Qt.Key_Backspace],
                  shows: "123.4", sends: "123.4" },
                { tag: "a lone point", typed: ".", keys: [], shows: ".", sends: null },
                { tag: "nothing", typed: "", keys: [], shows: "", sends: null },
                { tag: "zero", typed: "000", keys: [], shows: "000", sends: null }
            ];
        }

        // What typing leaves in the field and what Save sends for it: the weight goes out for today at noon, and
        // a text that does not stand for a weight above 0 stays in the open sheet with the error.
        function test_typing(data) {
            rig.show({ unit: "metric" }, []);
            const sheet = openSheet("plus").sheet;
            const requests = rig.weightRequests().length;
            typeWeight(sheet, data.typed);
            for (const key of data.keys)
                keyClick(key);
            compare(shownTexts(sheet, "weightField"), [data.shows]);
            tapIn(sheet, "weightSheetSave");
            if (data.sends === null) {
                compare(shownCount(sheet, "weightSheetError"), 1);
                compare(rig.consoleLines().slice(-1), ["Invalid weight input"]);
                verify(sheet.opened);
                compare(rig.weightRequests().length, requests);
                tapIn(sheet, "weightSheetClose");
            } else {
                tryVerify(() => rig.weightRequests().length === requests + 1, WaitCeiling.ms);
                compare(rig.weightRequests()[requests], "PUT 2025-03-20 12:00:00=" + data.sends);
            }
            tryVerify(() => !sheet.visible, WaitCeiling.ms);
        }
    }
}
