import QtQuick
import QtTest
import Platewise.UI
import Platewise.Progress
import PlatewiseTest

// The Plan tab's weight card read back from the screen: its header for each kind of profile, the recent chart's
// dots, lines and labels for each kind of history, the "Update Todays Weight" button, and the entry sheet it opens,
// fresh each time. Today is Thursday 20 March 2025, 15:30 UTC.
Item {
    id: root

    width: 390
    height: 844

    Component {
        id: cardHolder

        Rectangle {
            property alias card: card

            width: root.width
            height: root.height
            color: Theme.periodTrack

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

    WeightScreenCase {
        name: "WeightCard"

        function cleanup() {
            compare(rig.unexpectedRequests(), "");
        }

        function openCard(profile, weights) {
            rig.show(profile, weights);
            const holder = createTemporaryObject(cardHolder, root);
            verify(holder);
            waitForRendering(holder);
            return holder.card;
        }

        // Ten entries: the three oldest span 130, the seven newest (12 to 18 March) span 30.
        readonly property var tenEntries: [
            ["2025-03-09", 200], ["2025-03-10", 70], ["2025-03-11", 150], ["2025-03-12", 80], ["2025-03-13", 85],
            ["2025-03-14", 90], ["2025-03-15", 95], ["2025-03-16", 100], ["2025-03-17", 105], ["2025-03-18", 110]
        ]
        // No history: the last seven days, weights 0 to 6.
        readonly property var emptyDates: ["Mar 13", "Mar 15", "Mar 18", "Mar 20"]
        readonly property var emptyWeights: ["0", "2", "4", "6"]

        function test_card_data() {
            return [
                { tag: "metric, ten entries", profile: { weight: 72.46, unit: "metric", goal_weight: 75 },
                  weights: tenEntries, header: "72.5 kgs", update: true, dots: 7, centres: 7, line: true, goal: true,
                  // From 11 to 19 March, marks 64 hours apart; the scale of the seven newest, every 10.
                  dates: ["Mar 11", "Mar 13", "Mar 16", "Mar 19"], marks: ["70", "80", "90", "100", "110", "120"] },
                { tag: "imperial, logged today", profile: { weight: 165, unit: "imperial", goal_weight: 160 },
                  weights: [["2025-03-20", 165]], header: "165.0 lbs", update: false, dots: 1, centres: 1,
                  line: false, goal: true,
                  // Two days centred on the entry, marks 16 hours apart.
                  dates: ["Mar 19", "Mar 19", "Mar 20", "Mar 21"],
                  marks: ["160", "162", "164", "166", "168", "170"] },
                { tag: "no unit, history not fetched", profile: { weight: 80, goal_weight: 75 }, weights: null,
                  header: "80.0 kgs", update: true, dots: 0, centres: 0, line: false, goal: false,
                  dates: emptyDates, marks: emptyWeights },
                { tag: "Imperial is not imperial", profile: { weight: 80, unit: "Imperial" }, weights: [],
                  header: "80.0 kgs", update: true, dots: 0, centres: 0, line: false, goal: false,
                  dates: emptyDates, marks: emptyWeights },
                { tag: "an exact half rounds to even", profile: { weight: 180.25, unit: "metric" }, weights: [],
                  header: "180.2 kgs", update: true, dots: 0, centres: 0, line: false, goal: false,
                  dates: emptyDates, marks: emptyWeights },
                { tag: "a quarter pound", profile: { weight: 0.25, unit: "imperial" }, weights: [],
                  header: "0.2 lbs", update: true, dots: 0, centres: 0, line: false, goal: false,
                  dates: emptyDates, marks: emptyWeights },
                { tag: "a profile without a weight", profile: { unit: "metric" }, weights: [["2025-03-19", 71]],
                  header: "Loading Weight", update: true, dots: 1, centres: 1, line: false, goal: true,
                  dates: ["Mar 18", "Mar 18", "Mar 19", "Mar 20"],
                  marks: ["66", "68", "70", "72", "74", "76"] },
                { tag: "no profile yet", profile: null, weights: null, header: "Loading Weight", update: true,
                  dots: 0, centres: 0, line: false, goal: false, dates: emptyDates, marks: emptyWeights }
            ];
        }

        function test_card(data) {
            const card = openCard(data.profile, data.weights);
            compare(shownTexts(card, "weightCardHeader"), [data.header]);
            compare(shownCount(card, "weightCardUpdate"), data.update ? 1 : 0);
            if (data.update)
                compare(shownTexts(card, "weightCardUpdateTitle"), ["Update Todays Weight"]);
            compare(shownCount(card, "weightDot"), data.dots);
            compare(shownCount(card, "weightDotCentre"), data.centres);
            compare(shownCount(card, "weightLine"), data.line ? 1 : 0);
            compare(shownCount(card, "goalLine"), data.goal ? 1 : 0);
            compare(shownTexts(card, "dateMarkLabel"), data.dates);
            compare(shownTexts(card, "weightMarkLabel"), data.marks);
            snapshot(root, "weight_card_" + data.tag.replace(/[^A-Za-z0-9]+/g, "_"));
        }

        // The update button opens the entry sheet for a new entry today; a second opening starts fresh. Saving a
        // weight for today removes the button and puts the entry on the chart.
        function test_updateButtonOpensAFreshSheet() {
            const card = openCard({ weight: 80.4, unit: "metric", goal_weight: 75 }, [["2025-03-18", 80.4]]);
            const sheet = findChild(card, "weightEntrySheet");
            for (let opening = 0; opening < 2; ++opening) {
                tapIn(card, "weightCardUpdate");
                tryVerify(() => sheet.opened, WaitCeiling.ms);
                compare(shownTexts(sheet, "weightField"), [""]);
                compare(shownTexts(sheet, "weightSheetDate"), ["20 March 2025"]);
                compare(shownCount(sheet, "weightSheetChevron"), 1);
                compare(shownCount(sheet, "weightSheetDelete"), 0);
                compare(shownTexts(sheet, "weightSheetUnit"), ["kgs"]);
                typeWeight(sheet, "79.8");
                tapIn(sheet, "weightSheetClose");
                tryVerify(() => !sheet.visible, WaitCeiling.ms);
            }
            compare(rig.weightRequests(), []);

            tapIn(card, "weightCardUpdate");
            tryVerify(() => sheet.opened, WaitCeiling.ms);
            typeWeight(sheet, "79.8");
            tapIn(sheet, "weightSheetSave");
            tryVerify(() => !sheet.visible, WaitCeiling.ms);
            compare(rig.weightRequests(), ["PUT 2025-03-20 12:00:00=79.8"]);
            tryVerify(() => shownCount(card, "weightCardUpdate") === 0, WaitCeiling.ms);
            compare(shownCount(card, "weightDot"), 2);
            compare(shownTexts(card, "weightCardHeader"), ["80.4 kgs"]); // until the profile is fetched again
            snapshot(root, "weight_card_logged_today");
        }

        // The card's header and chart follow the view model: a profile fetched later fills the header, and a history
        // fetched again without today's entry brings the button back.
        function test_followsTheViewModel() {
            const card = openCard(null, [["2025-03-20", 81]]);
            compare(shownTexts(card, "weightCardHeader"), ["Loading Weight"]);
            compare(shownCount(card, "weightCardUpdate"), 0);
            rig.show({ weight: 81, unit: "imperial" }, [["2025-03-19", 81]]);
            compare(shownTexts(card, "weightCardHeader"), ["81.0 lbs"]);
            compare(shownCount(card, "weightCardUpdate"), 1);
        }

        // A tap on the card outside the button asks for the weight history.
        function test_tapAsksForTheHistory() {
            const card = openCard({ weight: 80.4, unit: "metric" }, []);
            const requested = signalSpy.createObject(card, { target: card, signalName: "historyRequested" });
            mouseClick(findChild(card, "weightCardHistory"), 40, 10);
            compare(requested.count, 1);
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
