import QtQuick
import QtQuick.Controls
import QtTest
import Platewise.Profile
import PlatewiseTest

// The health-profile menu pushed on a navigation stack, each editor pushed from its row, driven by taps and saving
// against the loopback backend.
Item {
    id: root

    width: 390
    height: 844

    StackView {
        id: stack
        anchors.fill: parent
    }

    Component {
        id: planStandIn

        Rectangle {
            color: "white"
        }
    }

    Component {
        id: menuScreen

        HealthProfileListView {
            userInfo: rig.userInfo
            services: rig.services
        }
    }

    TestCase {
        name: "HealthEditors"
        when: windowShown

        function snapshot(name) {
            const path = rig.screenshotPath(name);
            if (path !== "")
                grabImage(root).save(path);
        }

        function settled() {
            tryVerify(() => !stack.busy, WaitCeiling.ms);
        }

        // The menu over the given profile fields, on top of a stand-in for the Plan tab.
        function openMenu(fields) {
            verify(rig.publish(JSON.stringify(fields)));
            stack.clear(StackView.Immediate);
            stack.push(planStandIn, {}, StackView.Immediate);
            const menu = stack.push(menuScreen, {}, StackView.Immediate);
            verify(menu);
            settled();
            return menu;
        }

        // Taps a row and waits for its editor; exactly one medium tap plays as it comes into view (the goal-weight
        // ruler's opening move may add a light one).
        function openEditor(menu, row) {
            rig.clearHaptics();
            mouseClick(findChild(menu, row));
            tryCompare(stack, "depth", 3, WaitCeiling.ms);
            settled();
            compare(rig.haptics().filter(call => call === "impact:Medium").length, 1);
            compare(rig.haptics()[0], "impact:Medium");
            return stack.currentItem;
        }

        function cleanup() {
            compare(rig.unexpectedRequests(), "");
        }

        // The rows the menu offers, top to bottom: no weekly pace for a goal to maintain weight (in any of the
        // goal's spellings); "Height" moves up into its place, 15 points below "Goal Weight".
        function test_menuRows_data() {
            const all = ["Activity Level", "Goal Weight", "Weight Change Per Week", "Height"];
            return [
                { tag: "Maintain weight", fields: { goal: "Maintain weight" },
                  rows: ["Activity Level", "Goal Weight", "Height"] },
                { tag: "maintain, as the backend may spell it", fields: { goal: "maintain" },
                  rows: ["Activity Level", "Goal Weight", "Height"] },
                { tag: "lose weight", fields: { goal: "lose weight", unit: "imperial" }, rows: all },
                { tag: "gain weight", fields: { goal: "gain weight" }, rows: all },
                { tag: "no goal", fields: {}, rows: all }
            ];
        }

        function test_menuRows(data) {
            const menu = openMenu(data.fields);
            compare(findChild(menu, "healthProfileTitle").text, "Edit Health Profile");
            const rows = ["activityRow", "goalWeightRow", "paceRow", "heightRow"].map(name => findChild(menu, name))
                .filter(row => row.visible);
            compare(rows.map(row => findChild(row, "healthNavigatorLabel").text), data.rows);
            for (let i = 1; i < rows.length; ++i)
                compare(rows[i].y, rows[i - 1].y + 60 + 15);
            verify(findChild(menu, "sourcesLink").visible);
            if (data.tag === "lose weight")
                snapshot("health_profile_menu");

            mouseClick(findChild(menu, "backButton"));
            tryCompare(stack, "depth", 1, WaitCeiling.ms);
        }

        function test_goalWeightEditRefetchesTheProfile() {
            const menu = openMenu({ unit: "imperial", weight: 180.9, goal_weight: 170.6 });
            const editor = openEditor(menu, "goalWeightRow");
            // The ruler opened at the stored goal, its start marker at the current weight.
            compare(editor.model.startingPosition, 180);
            compare(editor.model.currentPosition, 170);
            compare(findChild(editor, "goalNumber").text, "170");
            compare(findChild(editor, "goalUnit").text, "lb");
            compare(findChild(editor, "changeVerb").text, "You will lose");
            compare(findChild(editor, "changeAmount").text, "10lb");
            snapshot("health_goal_weight_imperial");

            editor.model.currentPosition = 160;
            compare(findChild(editor, "changeAmount").text, "20lb");
            mouseClick(findChild(editor, "updateButton"));
            tryCompare(stack, "depth", 2, WaitCeiling.ms);
            tryVerify(() => rig.goalWeight() === 160, WaitCeiling.ms, "the refetched profile holds the new goal");
            verify(stack.currentItem === menu);
        }

        // What the goal weight editor opens with: the stored goal as the number, cut to a whole number within 0 to
        // 699, the unit of the profile, and the sentence from the goal against the current weight.
        function test_goalWeightOpening_data() {
            return [
                { tag: "kilograms, the goal kept", fields: { unit: "metric", weight: 82.0, goal_weight: 82.0 },
                  number: "82", unit: "kg", verb: "You will maintain", amount: " " },
                { tag: "kilograms, a goal above", fields: { unit: "metric", weight: 70.4, goal_weight: 75.9 },
                  number: "75", unit: "kg", verb: "You will gain", amount: "5kg" },
                { tag: "pounds, a goal below", fields: { unit: "imperial", weight: 180.9, goal_weight: 170.6 },
                  number: "170", unit: "lb", verb: "You will lose", amount: "10lb" },
                { tag: "neither weight nor goal", fields: { unit: "imperial" },
                  number: "150", unit: "lb", verb: "You will maintain", amount: " " },
                { tag: "beyond the ruler", fields: { unit: "metric", weight: -5, goal_weight: 750 },
                  number: "699", unit: "kg", verb: "You will gain", amount: "699kg" }
            ];
        }

        function test_goalWeightOpening(data) {
            const menu = openMenu(data.fields);
            const editor = openEditor(menu, "goalWeightRow");
            compare(findChild(editor, "goalNumber").text, data.number);
            compare(findChild(editor, "goalUnit").text, data.unit);
            compare(findChild(editor, "changeVerb").text, data.verb);
            compare(findChild(editor, "changeAmount").text, data.amount);
            verify(findChild(editor, "updateButton").visible);
            verify(!findChild(editor, "updateButton").isDisabled);
            if (data.tag === "kilograms, the goal kept")
                snapshot("health_goal_weight_metric");
            mouseClick(findChild(editor, "backButton"));
            tryCompare(stack, "depth", 2, WaitCeiling.ms);
            compare(rig.profileUpdates(), 0);
        }

        // No card chosen and "Update" disabled whatever the profile holds; a card enables it and sends its level.
        function test_activityLevel_data() {
            return [
                { tag: "Minimal", card: 0, level: 1 },
                { tag: "Moderate", card: 1, level: 2 },
                { tag: "Very Active", card: 2, level: 3 }
            ];
        }

        function test_activityLevel(data) {
            const menu = openMenu({ fitness_level: "3-5" });
            const editor = openEditor(menu, "activityRow");
            const update = findChild(editor, "updateButton");
            verify(update.visible);
            verify(update.isDisabled);
            mouseClick(update);
            compare(stack.depth, 3);
            mouseClick(findChild(editor, "card" + data.card));
            verify(!update.isDisabled);
            if (data.card === 1) {
                settled();
                snapshot("health_activity_level");
            }
            mouseClick(update);
            tryCompare(stack, "depth", 2, WaitCeiling.ms);
            tryVerify(() => rig.profileUpdates() === 1, WaitCeiling.ms);
            compare(JSON.parse(rig.sentFields()).activity_level, data.level);
        }

        // The pace the dial opens at ("%.1f" as printf rounds it), its unit, the word for it, the question and the
        // caption from the goal, and the knob's place.
        function test_weeklyPaceOpening_data() {
            const lose = "How much weight would you like to lose each week?";
            const gain = "How much weight would you like to gain each week?";
            return [
                { tag: "kilograms, none stored", fields: { unit: "metric", goal: "lose weight" },
                  pace: "0.8", unit: "kgs", verdict: "Recommended", offset: 0, question: lose,
                  caption: "Weight Lost Per Week" },
                { tag: "pounds, none stored", fields: { unit: "imperial", goal: "gain weight" },
                  pace: "1.6", unit: "lbs", verdict: "Recommended", offset: 0, question: gain,
                  caption: "Weight Gained Per Week" },
                { tag: "kilograms, below the dial", fields: { unit: "metric", weight_change_per_week: 0.05 },
                  pace: "0.1", unit: "kgs", verdict: "Slow", offset: -150, question: gain,
                  caption: "Weight Lost Per Week" },
                { tag: "kilograms, above the dial", fields: { unit: "metric", weight_change_per_week: 2.0 },
                  pace: "1.5", unit: "kgs", verdict: "Fast", offset: 150, question: gain,
                  caption: "Weight Lost Per Week" },
                { tag: "pounds, above the dial", fields: { unit: "imperial", weight_change_per_week: 5.0 },
                  pace: "3.0", unit: "lbs", verdict: "Fast", offset: 150, question: gain,
                  caption: "Weight Lost Per Week" },
                { tag: "kilograms, an exact half", fields: { unit: "metric", weight_change_per_week: 0.25 },
                  pace: "0.2", unit: "kgs", verdict: "Slow", offset: -150 + 0.15 / 1.4 * 300, question: gain,
                  caption: "Weight Lost Per Week" },
                { tag: "kilograms, 0.75", fields: { unit: "metric", goal: "Lose Weight", weight_change_per_week: 0.75 },
                  pace: "0.8", unit: "kgs", verdict: "Recommended", offset: -150 + 0.65 / 1.4 * 300, question: lose,
                  caption: "Weight Lost Per Week" },
                { tag: "pounds, an exact half", fields: { unit: "imperial", goal: "Gain Weight", weight_change_per_week: 1.25 },
                  pace: "1.2", unit: "lbs", verdict: "Recommended", offset: -150 + 1.05 / 2.8 * 300, question: gain,
                  caption: "Weight Gained Per Week" },
                { tag: "zero counts as none", fields: { unit: "imperial", weight_change_per_week: 0 },
                  pace: "1.6", unit: "lbs", verdict: "Recommended", offset: 0, question: gain,
                  caption: "Weight Lost Per Week" }
            ];
        }

        function test_weeklyPaceOpening(data) {
            const menu = openMenu(data.fields);
            const editor = openEditor(menu, "paceRow");
            compare(findChild(editor, "paceText").text, data.pace);
            compare(findChild(editor, "paceUnit").text, data.unit);
            compare(findChild(editor, "rateLabel").text, data.verdict);
            compare(findChild(editor, "paceQuestion").text, data.question);
            compare(findChild(editor, "paceCaption").text, data.caption);
            fuzzyCompare(editor.model.yOffset, data.offset, 0.001);
            verify(findChild(editor, "updateButton").visible);
            verify(findChild(editor, "sourcesLink").visible);
            if (data.tag === "kilograms, none stored")
                snapshot("health_weekly_pace_metric");
            if (data.tag === "pounds, none stored")
                snapshot("health_weekly_pace_imperial");
            mouseClick(findChild(editor, "backButton"));
            tryCompare(stack, "depth", 2, WaitCeiling.ms);
            compare(rig.profileUpdates(), 0);
        }

        // A finger pressed on the knob where it stands and moved `dy` points down in steps. The moves are placed in
        // the dial's own frame, which stays put while the knob follows the finger, so the drag is `dy` however far
        // the knob's animation has got between the moves.
        function dragKnob(knob, dy) {
            const dial = knob.parent;
            const x = knob.x + knob.width / 2;
            const y = knob.y + knob.height / 2;
            mousePress(dial, x, y);
            for (let i = 1; i <= 4; ++i)
                mouseMove(dial, x, y + dy * i / 4, -1, Qt.LeftButton);
            mouseRelease(dial, x, y + dy);
        }

        // Two drags of the knob: the second goes on from where the first left it; the readout and the word follow,
        // and "Update" sends the pace shown.
        function test_weeklyPaceDragged() {
            const menu = openMenu({ unit: "metric", goal: "lose weight" });
            const editor = openEditor(menu, "paceRow");
            const knob = findChild(editor, "dialKnob");
            dragKnob(knob, 40);
            dragKnob(knob, 40);
            fuzzyCompare(editor.model.yOffset, 80, 1);
            compare(findChild(editor, "paceText").text, "1.2");
            compare(findChild(editor, "rateLabel").text, "Fast");
            mouseClick(findChild(editor, "updateButton"));
            tryCompare(stack, "depth", 2, WaitCeiling.ms);
            tryVerify(() => rig.profileUpdates() === 1, WaitCeiling.ms);
            compare(JSON.parse(rig.sentFields()).weight_change_per_week, 1.2);
        }

        // The height read out in the profile's own unit, and the same height in all three figures on "Update".
        function test_height_data() {
            return [
                { tag: "centimetres", fields: { unit: "metric", height_centimeters: 182 }, readout: "182", unit: "cm",
                  sent: { feet: 6, inches: 0, centimeters: 182 }, picture: "health_height_metric" },
                { tag: "Metric in capitals", fields: { unit: "Metric" }, readout: "170", unit: "cm",
                  sent: { feet: 5, inches: 7, centimeters: 170 } },
                { tag: "feet and inches", fields: { unit: "imperial", height_feet: 5, height_inches: 11 },
                  readout: "5' 11\"", unit: "", sent: { feet: 5, inches: 11, centimeters: 180 },
                  picture: "health_height_imperial" },
                { tag: "feet without inches", fields: { unit: "imperial", height_feet: 6 }, readout: "6' 0\"",
                  unit: "", sent: { feet: 6, inches: 0, centimeters: 183 } },
                { tag: "no unit", fields: {}, readout: "5' 6\"", unit: "",
                  sent: { feet: 5, inches: 6, centimeters: 168 } }
            ];
        }

        function test_height(data) {
            const menu = openMenu(data.fields);
            const editor = openEditor(menu, "heightRow");
            compare(findChild(editor, "heightReadout").text, data.readout);
            compare(findChild(editor, "heightUnit").text, data.unit);
            compare(findChild(editor, "heightUnit").visible, data.unit !== "");
            compare(findChild(editor, "heightTitle").text, "What's Your Height?");
            if (data.picture)
                snapshot(data.picture);
            mouseClick(findChild(editor, "updateButton"));
            tryCompare(stack, "depth", 2, WaitCeiling.ms);
            tryVerify(() => rig.profileUpdates() === 1, WaitCeiling.ms);
            const sent = JSON.parse(rig.sentFields());
            compare([sent.feet, sent.inches, sent.centimeters],
                    [data.sent.feet, data.sent.inches, data.sent.centimeters]);
        }
    }
}
