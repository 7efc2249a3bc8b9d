import QtQuick
import QtQuick.Controls
import QtTest
import Platewise.Progress

// The weight history screen and the weight card over the fake backend: adding, editing and deleting a weight with
// taps and typing, the period control, the date picker, and pictures of each.
Item {
    id: root

    width: 390
    height: 844

    Component {
        id: historyScreen

        StackView {
            id: stack

            property alias screen: stack.currentItem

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
            property alias card: card

            width: root.width
            height: root.height
            color: "#F9F9FA"

            CombinedWeightGraphView {
                id: card
                x: 20
                y: 80
                width: parent.width - 40
                userInfo: rig.userInfo
                services: rig.services
            }
        }
    }

    TestCase {
        name: "WeightScreens"
        when: windowShown

        function snapshot(name) {
            const path = rig.screenshotPath(name);
            if (path !== "")
                grabImage(root).save(path);
        }

        function cleanup() {
            compare(rig.unexpectedRequests(), "");
        }

        function openHistory(weeks) {
            rig.seed(weeks, "metric");
            const stack = createTemporaryObject(historyScreen, root);
            verify(stack);
            waitForRendering(stack);
            return stack.screen;
        }

        function sheetOf(parentItem) {
            return findChild(parentItem, "weightEntrySheet");
        }

        function typeWeight(sheet, text) {
            const field = findChild(sheet.contentItem, "weightField");
            tryVerify(() => field.activeFocus);
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
            return field;
        }

        function tapSave(sheet) {
            mouseClick(findChild(sheet.contentItem, "weightSheetSave"));
        }

        function entryCards(screen) {
            const list = findChild(screen, "weightMonthList");
            const cards = [];
            for (let i = 0; i < list.children.length; ++i) {
                const item = list.children[i].item;
                if (item && item.objectName.startsWith("weightEntry_"))
                    cards.push(item);
            }
            return cards;
        }

        function test_addEditAndDeleteAWeight() {
            const screen = openHistory(3);
            compare(rig.haptics(), ["impact:Medium"]);
            const before = rig.backendWeights().length;
            compare(entryCards(screen).length, before);

            // Add: plus, type with a comma, save.
            mouseClick(findChild(screen, "weightHistoryAdd"));
            const sheet = sheetOf(screen);
            tryVerify(() => sheet.opened);
            verify(findChild(sheet.contentItem, "weightSheetDelete").visible === false);
            const field = typeWeight(sheet, "78,45");
            compare(field.text, "78,4"); // a second digit after the separator is refused
            snapshot("weight_entry_sheet");
            tapSave(sheet);
            tryVerify(() => !sheet.visible);
            const added = rig.backendWeights();
            compare(added.length, before + 1);
            compare(added[added.length - 1], "2025-03-20=78.4");
            tryVerify(() => entryCards(screen).length === before + 1);
            compare(entryCards(screen)[0].weightText, "78.4");

            // Edit today's entry: the sheet opens empty, with the delete icon; 0 is refused and the sheet stays.
            mouseClick(entryCards(screen)[0]);
            tryVerify(() => sheet.opened);
            verify(findChild(sheet.contentItem, "weightSheetDelete").visible);
            compare(findChild(sheet.contentItem, "weightField").text, "");
            typeWeight(sheet, "0");
            tapSave(sheet);
            verify(findChild(sheet.contentItem, "weightSheetError").visible);
            verify(sheet.visible);
            keyClick(Qt.Key_Backspace);
            typeWeight(sheet, "77.9");
            tapSave(sheet);
            tryVerify(() => !sheet.visible);
            compare(rig.backendWeights()[before], "2025-03-20=77.9");
            tryVerify(() => entryCards(screen)[0].weightText === "77.9");

            // Delete it.
            mouseClick(entryCards(screen)[0]);
            tryVerify(() => sheet.opened);
            mouseClick(findChild(sheet.contentItem, "weightSheetDelete"));
            tryVerify(() => !sheet.visible);
            compare(rig.backendWeights().length, before);
            tryVerify(() => entryCards(screen).length === before);

            // A save that does not reach the backend keeps the sheet open with the text, and says so.
            rig.setBackendReachable(false);
            mouseClick(findChild(screen, "weightHistoryAdd"));
            tryVerify(() => sheet.opened);
            typeWeight(sheet, "80");
            tapSave(sheet);
            tryVerify(() => findChild(sheet.contentItem, "weightSheetError").visible);
            verify(sheet.visible);
            compare(findChild(sheet.contentItem, "weightField").text, "80");
            mouseClick(findChild(sheet.contentItem, "weightSheetClose"));
            tryVerify(() => !sheet.visible);
            rig.setBackendReachable(true);
        }

        function test_datePickerKeepsThePickedDay() {
            const screen = openHistory(1);
            mouseClick(findChild(screen, "weightHistoryAdd"));
            const sheet = sheetOf(screen);
            tryVerify(() => sheet.opened);
            mouseClick(findChild(sheet.contentItem, "weightSheetDateRow"));
            const picker = findChild(sheet, "wheelDatePicker");
            tryVerify(() => picker.opened);
            const model = findChild(picker, "datePickerModel");
            model.start(new Date(2024, 1, 29, 12));
            const wheels = ["monthWheel", "dayWheel", "yearWheel"].map(name => findChild(picker.contentItem, name));
            tryVerify(() => wheels[0].currentIndex === 1 && wheels[1].currentIndex === 28
                      && wheels[2].currentIndex === model.yearIndex);
            wait(600); // the wheels' turn
            snapshot("weight_date_picker");
            mouseClick(findChild(picker.contentItem, "datePickerConfirm"));
            tryVerify(() => !picker.visible);
            compare(findChild(sheet.contentItem, "weightSheetDate").text, "29 February 2024");
            // Reopened, the wheels stand on the 29th again.
            mouseClick(findChild(sheet.contentItem, "weightSheetDateRow"));
            tryVerify(() => picker.opened);
            compare(model.day, 28);
            compare(model.month, 1);
            mouseClick(findChild(picker.contentItem, "datePickerCancel"));
            tryVerify(() => !picker.visible);
            mouseClick(findChild(sheet.contentItem, "weightSheetClose"));
            tryVerify(() => !sheet.visible);
        }

        function test_periods() {
            const screen = openHistory(30);
            const control = findChild(screen, "periodControl");
            const names = ["1w", "1m", "6m", "1y", "all"];
            for (let i = 0; i < 5; ++i) {
                mouseClick(findChild(control, "periodSegment" + i));
                compare(screen.toggleState, i);
                wait(600); // the pill slides and the chart moves to the new period
                snapshot("weight_history_" + names[i]);
            }
            const pill = findChild(control, "periodPill");
            fuzzyCompare(pill.x + pill.width / 2, control.width / 2 + 2 * control.segmentWidth, 0.5);
        }

        function test_emptyHistory() {
            const screen = openHistory(0);
            compare(entryCards(screen).length, 0);
            compare(screen.toggleState, 1);
            snapshot("weight_history_empty");
        }

        function test_weightCard() {
            rig.seed(4, "metric");
            const holder = createTemporaryObject(weightCard, root);
            waitForRendering(holder);
            compare(findChild(holder.card, "weightCardHeader").text, "80.4 kgs");
            verify(findChild(holder.card, "weightCardUpdate").visible);
            snapshot("weight_card");
            const requested = signalSpy.createObject(holder, { target: holder.card, signalName: "historyRequested" });
            mouseClick(findChild(holder.card, "weightCardHistory"), 40, 10);
            compare(requested.count, 1);

            mouseClick(findChild(holder.card, "weightCardUpdate"));
            const sheet = sheetOf(holder.card);
            tryVerify(() => sheet.opened);
            typeWeight(sheet, "79.8");
            tapSave(sheet);
            tryVerify(() => !sheet.visible);
            tryVerify(() => !findChild(holder.card, "weightCardUpdate").visible);
            snapshot("weight_card_logged_today");
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
