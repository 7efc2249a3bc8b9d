import QtQuick
import QtQuick.Controls
import QtTest
import Platewise.UI
import Platewise.Progress
import PlatewiseTest

// The weight history screen read back from the screen, over the fake backend: its header, the period control, the
// chart's marks and selection label, and the entries by month for each kind of history; choosing each period;
// adding, editing and deleting a weight with taps and typing. Today is Thursday 20 March 2025, 15:30 UTC.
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

    WeightScreenCase {
        name: "WeightHistory"

        readonly property var periodLabels: ["1W", "1M", "6M", "1Y", "All"]

        function cleanup() {
            compare(rig.unexpectedRequests(), "");
        }

        function openHistory(profile, weights) {
            rig.show(profile, weights);
            return pushHistory();
        }

        function pushHistory() {
            const stack = createTemporaryObject(historyScreen, root);
            verify(stack);
            waitForRendering(stack);
            return stack.screen;
        }

        function sheetOf(screen) {
            return findChild(screen, "weightEntrySheet");
        }

        // The entry cards in the order they are shown.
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

        // Taps the newest entry's card once the list has been laid out again: the cards of a history that changed
        // all stand at the top of the list until then, the oldest over the others.
        function tapNewestCard(screen) {
            waitForItemPolished(findChild(screen, "weightMonthList"));
            mouseClick(entryCards(screen)[0]);
        }

        // The period labels' colours: "black" for the chosen one, "grey" for the others.
        function periodColours(screen) {
            return allNamed(findChild(screen, "periodControl"), "periodLabel").map(
                label => Qt.colorEqual(label.color, Theme.black) ? "black"
                    : Qt.colorEqual(label.color, Theme.inactive) ? "grey" : String(label.color));
        }

        // Presses on the newest entry's dot and reads the selection label; lifting the finger removes it. With no
        // entries it presses on the middle of the chart. Null when no label shows.
        function selectionAtNewest(screen) {
            const graph = findChild(screen, "weightHistoryGraph");
            const dots = allNamed(graph, "weightDot").filter(dot => dot.visible);
            dots.sort((a, b) => a.x - b.x);
            const at = dots.length > 0 ? dots[dots.length - 1] : Qt.point(graph.width / 2, graph.height / 2);
            mousePress(graph, at.x, at.y);
            const label = shownItem(graph, "weightSelectionLabel");
            const texts = label ? [shownTexts(label, "weightSelectionWeight")[0], shownTexts(label, "weightSelectionDate")[0]]
                                : null;
            mouseRelease(graph, at.x, at.y);
            compare(shownItem(graph, "weightSelectionLabel"), null);
            return texts;
        }

        function test_history_data() {
            const noMarks = ["0", "2", "4", "6"];
            return [
                { tag: "metric, two years", profile: { unit: "metric", goal_weight: 75 },
                  weights: [["2024-03-10", 80], ["2025-03-02", 72.46], ["2025-03-19", 72]],
                  titles: ["March 2025", "March 2024"], cardWeights: ["72.0", "72.5", "80.0"],
                  cardDates: ["19 March 2025", "2 March 2025", "10 March 2024"],
                  marks: ["66", "68", "70", "72", "74", "76", "78", "80", "82", "84", "86"],
                  selection: ["72.0 kgs", "19 March 2025"] },
                { tag: "imperial, halves", profile: { unit: "imperial", goal_weight: 150 },
                  weights: [["2025-03-10", 1.25], ["2025-03-11", 2.45], ["2025-03-12", 0.35], ["2025-03-18", 180.25],
                            ["2025-03-19", 0.25]],
                  titles: ["March 2025"], cardWeights: ["0.2", "180.2", "0.3", "2.5", "1.2"],
                  cardDates: ["19 March 2025", "18 March 2025", "12 March 2025", "11 March 2025", "10 March 2025"],
                  marks: ["0", "50", "100", "150", "200", "250"], selection: ["0.2 lbs", "19 March 2025"] },
                { tag: "Imperial is not imperial", profile: { unit: "Imperial" }, weights: [["2025-03-19", 165]],
                  titles: ["March 2025"], cardWeights: ["165.0"], cardDates: ["19 March 2025"],
                  marks: ["160", "162", "164", "166", "168", "170"], selection: ["165.0 kgs", "19 March 2025"] },
                { tag: "no profile, the first of each month", profile: null,
                  weights: [["2025-02-01", 75], ["2025-03-01", 74]],
                  titles: ["March 2025", "February 2025"], cardWeights: ["74.0", "75.0"],
                  cardDates: ["1 March 2025", "1 February 2025"],
                  marks: ["68", "70", "72", "74", "76", "78", "80"], selection: ["74.0 kgs", "1 March 2025"] },
                { tag: "empty history", profile: { unit: "metric" }, weights: [], titles: [], cardWeights: [],
                  cardDates: [], marks: noMarks, selection: null },
                { tag: "history not fetched", profile: { unit: "imperial" }, weights: null, titles: [],
                  cardWeights: [], cardDates: [], marks: noMarks, selection: null }
            ];
        }

        function test_history(data) {
            const screen = openHistory(data.profile, data.weights);
            compare(shownTexts(screen, "weightHistoryTitle"), ["Weight History"]);
            compare(shownCount(screen, "weightHistoryBack"), 1);
            compare(shownCount(screen, "weightHistoryAdd"), 1);
            compare(shownTexts(screen, "periodLabel"), periodLabels);
            compare(periodColours(screen), ["grey", "black", "grey", "grey", "grey"]);
            compare(shownTexts(screen, "weightMonthTitle"), data.titles);
            compare(shownTexts(screen, "weightEntryWeight"), data.cardWeights);
            compare(shownTexts(screen, "weightEntryDate"), data.cardDates);
            compare(shownTexts(screen, "weightMarkLabel"), data.marks);
            const dates = shownTexts(screen, "dateMarkLabel");
            verify(dates.length <= Math.min(7, data.cardWeights.length), dates);
            for (const date of dates)
                verify(/^[A-Z][a-z]{2} \d{1,2}$/.test(date), date);
            compare(shownCount(screen, "weightLine"), data.cardWeights.length > 1 ? 1 : 0);
            compare(selectionAtNewest(screen), data.selection);
            snapshot(root, "weight_history_" + data.tag.replace(/[^A-Za-z0-9]+/g, "_"));
        }

        function test_periods_data() {
            return [
                { tag: "1W", index: 0, dates: /^[A-Z][a-z]{2}$/ },
                { tag: "1M (already chosen)", index: 1, dates: /^[A-Z][a-z]{2} \d{1,2}$/ },
                { tag: "6M", index: 2, dates: /^[A-Z][a-z]{2} \d{1,2}$/ },
                { tag: "1Y", index: 3, dates: /^[A-Z][a-z]{2} \d{1,2}$/ },
                { tag: "All", index: 4, dates: /^[A-Z][a-z]{2} \d{1,2}$/ }
            ];
        }

        // A tap on a segment chooses its period: the pill slides under it, its label turns black, the others grey,
        // and the chart's date marks follow; the list below keeps every entry.
        function test_periods(data) {
            rig.seed(30, "metric");
            const screen = pushHistory();
            const control = findChild(screen, "periodControl");
            const pill = findChild(control, "periodPill");
            const chart = findChild(screen, "historyChartModel");
            const cards = entryCards(screen).length;
            tapIn(control, "periodSegment" + data.index);
            compare(screen.toggleState, data.index);
            const colours = ["grey", "grey", "grey", "grey", "grey"];
            colours[data.index] = "black";
            tryCompare(chart, "transition", 1, WaitCeiling.ms);
            tryVerify(() => Math.abs(pill.x + pill.width / 2 - control.width / 2
                                     - (data.index - 2) * control.segmentWidth) < 0.5, WaitCeiling.ms);
            tryVerify(() => periodColours(screen).join() === colours.join(), WaitCeiling.ms);
            compare(pill.width, 60);
            const dates = shownTexts(screen, "dateMarkLabel");
            verify(dates.length > 0 && dates.length <= 7, dates);
            for (const date of dates)
                verify(data.dates.test(date), date);
            compare(entryCards(screen).length, cards);
            snapshot(root, "weight_history_period_" + data.tag.split(" ")[0]);
        }

        // Adding, editing and deleting a weight through the screen. Each step waits for the backend's record of the
        // request and then for its answer (the route has run once the reply is back) before it reads what the
        // backend holds.
        function test_addEditAndDeleteAWeight() {
            rig.seed(3, "metric");
            const screen = pushHistory();
            compare(rig.haptics(), ["impact:Medium"]);
            const before = rig.backendWeights().length;
            compare(entryCards(screen).length, before);

            // Add: plus, type with a comma, save.
            tapIn(screen, "weightHistoryAdd");
            const sheet = sheetOf(screen);
            tryVerify(() => sheet.opened, WaitCeiling.ms);
            compare(shownCount(sheet, "weightSheetDelete"), 0);
            const field = typeWeight(sheet, "78,45");
            compare(field.text, "78,4"); // a second digit after the separator is refused
            snapshot(root, "weight_entry_sheet");
            tapIn(sheet, "weightSheetSave");
            tryVerify(() => !sheet.visible, WaitCeiling.ms);
            tryVerify(() => rig.weightRequests().length === 1, WaitCeiling.ms);
            compare(rig.weightRequests(), ["PUT 2025-03-20 12:00:00=78.4"]);
            tryVerify(() => rig.nothingInFlight(), WaitCeiling.ms);
            const added = rig.backendWeights();
            compare(added.length, before + 1);
            compare(added[added.length - 1], "2025-03-20=78.4");
            tryVerify(() => entryCards(screen).length === before + 1, WaitCeiling.ms);
            compare(shownTexts(screen, "weightEntryWeight")[0], "78.4");

            // Edit today's entry: the sheet opens empty, with the delete icon; 0 is refused and the sheet stays.
            tapNewestCard(screen);
            tryVerify(() => sheet.opened, WaitCeiling.ms);
            compare(shownCount(sheet, "weightSheetDelete"), 1);
            compare(shownTexts(sheet, "weightField"), [""]);
            typeWeight(sheet, "0");
            tapIn(sheet, "weightSheetSave");
            compare(shownCount(sheet, "weightSheetError"), 1);
            verify(sheet.visible);
            keyClick(Qt.Key_Backspace);
            typeWeight(sheet, "77.9");
            tapIn(sheet, "weightSheetSave");
            tryVerify(() => !sheet.visible, WaitCeiling.ms);
            tryVerify(() => rig.weightRequests().length === 2, WaitCeiling.ms);
            compare(rig.weightRequests()[1], "PUT 2025-03-20 12:00:00=77.9");
            tryVerify(() => rig.nothingInFlight(), WaitCeiling.ms);
            compare(rig.backendWeights()[before], "2025-03-20=77.9");
            tryVerify(() => shownTexts(screen, "weightEntryWeight")[0] === "77.9", WaitCeiling.ms);

            // Delete it.
            tapNewestCard(screen);
            tryVerify(() => sheet.opened, WaitCeiling.ms);
            tapIn(sheet, "weightSheetDelete");
            tryVerify(() => !sheet.visible, WaitCeiling.ms);
            tryVerify(() => rig.weightRequests().length === 3, WaitCeiling.ms);
            compare(rig.weightRequests()[2], "DELETE 2025-03-20");
            tryVerify(() => rig.nothingInFlight(), WaitCeiling.ms);
            compare(rig.backendWeights().length, before);
            tryVerify(() => entryCards(screen).length === before, WaitCeiling.ms);

            // A save that does not reach the backend keeps the sheet open with the text, and says so.
            rig.setBackendReachable(false);
            tapIn(screen, "weightHistoryAdd");
            tryVerify(() => sheet.opened, WaitCeiling.ms);
            typeWeight(sheet, "80");
            tapIn(sheet, "weightSheetSave");
            tryVerify(() => shownCount(sheet, "weightSheetError") === 1, WaitCeiling.ms);
            verify(sheet.visible);
            compare(shownTexts(sheet, "weightField"), ["80"]);
            tapIn(sheet, "weightSheetClose");
            tryVerify(() => !sheet.visible, WaitCeiling.ms);
            rig.setBackendReachable(true);
        }

        // The back button pops the screen.
        function test_back() {
            rig.show({ unit: "metric" }, []);
            const stack = createTemporaryObject(historyScreen, root);
            stack.push(historyPage);
            tryCompare(stack, "busy", false, WaitCeiling.ms);
            compare(stack.depth, 2);
            tapIn(stack.currentItem, "weightHistoryBack");
            tryCompare(stack, "depth", 1, WaitCeiling.ms);
        }
    }

    Component {
        id: historyPage

        WeightDetailedView {
            userInfo: rig.userInfo
            services: rig.services
        }
    }
}
