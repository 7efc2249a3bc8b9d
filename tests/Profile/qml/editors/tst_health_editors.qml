import QtQuick
import QtQuick.Controls
import QtTest
import Platewise.Profile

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
            tryVerify(() => !stack.busy);
            wait(50); // the last frame of the transition drawn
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
            tryCompare(stack, "depth", 3);
            settled();
            compare(rig.haptics().filter(call => call === "impact:Medium").length, 1);
            compare(rig.haptics()[0], "impact:Medium");
            return stack.currentItem;
        }

        function cleanup() {
            compare(rig.unexpectedRequests(), "");
        }

        function test_menuLeavesOutThePaceRowWhileMaintaining() {
            let menu = openMenu({ goal: "Maintain weight" });
            verify(!findChild(menu, "paceRow").visible);
            // "Height" moves up into the pace row's place, 15 points below "Goal Weight".
            compare(findChild(menu, "heightRow").y, findChild(menu, "goalWeightRow").y + 60 + 15);

            menu = openMenu({ goal: "lose weight", unit: "imperial" });
            verify(findChild(menu, "paceRow").visible);
            compare(findChild(menu, "paceRow").y, findChild(menu, "goalWeightRow").y + 60 + 15);
            snapshot("health_profile_menu");

            mouseClick(findChild(menu, "backButton"));
            tryCompare(stack, "depth", 1);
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
            tryCompare(stack, "depth", 2);
            tryVerify(() => rig.goalWeight() === 160, 5000, "the refetched profile holds the new goal");
            verify(stack.currentItem === menu);
        }

        function test_goalWeightInKilograms() {
            const menu = openMenu({ unit: "metric", weight: 82.0, goal_weight: 82.0 });
            const editor = openEditor(menu, "goalWeightRow");
            compare(findChild(editor, "goalUnit").text, "kg");
            compare(findChild(editor, "changeVerb").text, "You will maintain");
            snapshot("health_goal_weight_metric");
            mouseClick(findChild(editor, "backButton"));
            tryCompare(stack, "depth", 2);
            compare(rig.profileUpdates(), 0);
        }

        function test_activityLevel() {
            const menu = openMenu({ fitness_level: "3-5" });
            const editor = openEditor(menu, "activityRow");
            const update = findChild(editor, "updateButton");
            verify(update.isDisabled);
            mouseClick(findChild(editor, "card1"));
            verify(!update.isDisabled);
            settled();
            snapshot("health_activity_level");
            mouseClick(update);
            tryCompare(stack, "depth", 2);
            tryVerify(() => rig.profileUpdates() === 1);
        }

        function test_weeklyPace_data() {
            return [
                { tag: "kilograms", fields: { unit: "metric", goal: "lose weight", weight_change_per_week: 0.5 },
                  pace: "0.5", unit: "kgs", question: "How much weight would you like to lose each week?",
                  picture: "health_weekly_pace_metric" },
                { tag: "pounds", fields: { unit: "imperial", goal: "Gain" }, pace: "1.6", unit: "lbs",
                  question: "How much weight would you like to gain each week?",
                  picture: "health_weekly_pace_imperial" }
            ];
        }

        function test_weeklyPace(data) {
            const menu = openMenu(data.fields);
            const editor = openEditor(menu, "paceRow");
            compare(findChild(editor, "paceText").text, data.pace);
            compare(findChild(editor, "paceQuestion").text, data.question);
            compare(editor.model.unitText, data.unit);
            snapshot(data.picture);

            // Two drags of the knob: the second goes on from where the first left it.
            const knob = findChild(editor, "dialKnob");
            const before = editor.model.yOffset;
            mouseDrag(knob, knob.width / 2, knob.height / 2, 0, 40);
            wait(400); // the knob's move
            mouseDrag(knob, knob.width / 2, knob.height / 2, 0, 40);
            wait(400);
            fuzzyCompare(editor.model.yOffset, Math.min(150, before + 80), 1);

            mouseClick(findChild(editor, "backButton"));
            tryCompare(stack, "depth", 2);
            compare(rig.profileUpdates(), 0);
        }

        function test_height_data() {
            return [
                { tag: "centimetres", fields: { unit: "metric", height_centimeters: 182 }, readout: "182",
                  picture: "health_height_metric" },
                { tag: "feet and inches", fields: { unit: "imperial", height_feet: 5, height_inches: 11 },
                  readout: "5' 11\"", picture: "health_height_imperial" }
            ];
        }

        function test_height(data) {
            const menu = openMenu(data.fields);
            const editor = openEditor(menu, "heightRow");
            compare(findChild(editor, "heightReadout").text, data.readout);
            snapshot(data.picture);
            mouseClick(findChild(editor, "updateButton"));
            tryCompare(stack, "depth", 2);
            tryVerify(() => rig.profileUpdates() === 1);
        }
    }
}
