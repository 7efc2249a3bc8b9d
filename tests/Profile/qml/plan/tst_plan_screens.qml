import QtQuick
import QtQuick.Controls
import QtTest
import "../../../fakes/WheelTurn.js" as WheelTurn
import Platewise.Profile
import PlatewiseTest
import "../Popups.js" as Popups

// The Plan tab in a 390 x 844 window, read back from what it shows for a given profile: its sections, the health
// profile card's rows, the macro tiles, the goal editor sheet (its wheel turned by real drags) and the sources sheet
// opened from the footer.
Item {
    id: root

    width: 390
    height: 844

    Loader {
        id: tab

        anchors.fill: parent
        active: false
        sourceComponent: ProfileView {
            userInfo: rig.userInfo
            foodLogs: null
            services: rig.services
        }
    }

    TestCase {
        id: test

        name: "PlanScreens"
        when: windowShown

        function snapshot(name) {
            const path = rig.screenshotPath(name);
            if (path !== "")
                grabImage(root).save(path);
        }

        // The tab built afresh over a profile with these fields (null: no profile at all), scrolled to the top.
        function openTab(fields) {
            verify(rig.publish(fields === null ? "" : JSON.stringify(fields)));
            tab.active = false;
            tab.active = true;
            verify(tab.item);
            waitForRendering(tab.item);
            return tab.item;
        }

        function scrollTo(item) {
            const scroll = findChild(tab.item, "planScroll");
            const y = item.mapToItem(scroll.contentItem, 0, 0).y;
            scroll.contentY = Math.max(0, Math.min(y - 120, scroll.contentHeight - scroll.height));
            waitForRendering(tab.item);
        }

        // The visible items of that name under `parent`, top to bottom.
        function visibleItems(parent, name) {
            const found = [];
            const pending = [parent];
            while (pending.length > 0) {
                const item = pending.shift();
                if (!item.visible)
                    continue;
                if (item.objectName === name)
                    found.push(item);
                for (let i = 0; i < item.children.length; ++i)
                    pending.push(item.children[i]);
            }
            found.sort((a, b) => a.mapToItem(root, 0, 0).y - b.mapToItem(root, 0, 0).y);
            return found;
        }

        function texts(parent, name) {
            return visibleItems(parent, name).map(item => item.text);
        }

        function tiles() {
            return ["calorie", "protein", "carbs", "fats"].map(
                key => findChild(findChild(tab.item, "macroTile_" + key), "macroTileValue").text);
        }

        function sceneY(item) {
            return item.mapToItem(root, 0, 0).y;
        }

        function cleanup() {
            const sheet = tab.item ? findChild(tab.item, "macroEditorSheet") : null;
            if (sheet && sheet.visible) {
                sheet.close();
                tryVerify(() => !sheet.visible, WaitCeiling.ms);
            }
            tab.active = false;
            compare(rig.unexpectedRequests(), "");
        }

        // The tab's sections in their order; the health profile card only for a profile whose fitness profile is set
        // up, between the macro goals and the footer.
        function test_sections_data() {
            return [
                { tag: "no profile", fields: null, health: false, tiles: ["0", "0", "0", "0"] },
                { tag: "fitness profile not set up", fields: { fitness_profile_setup: false, calorie_goal: 2150 },
                  health: false, tiles: ["2150", "0", "0", "0"] },
                { tag: "fitness profile set up",
                  fields: { fitness_profile_setup: true, calorie_goal: 2100, protein_goal: 140, carbs_goal: 220,
                            fats_goal: 70 },
                  health: true, tiles: ["2100", "140", "220", "70"] }
            ];
        }

        function test_sections(data) {
            const view = openTab(data.fields);
            compare(findChild(view, "planTitle").text, "Plan");
            compare(tiles(), data.tiles);
            const card = findChild(view, "healthProfileCard");
            compare(card.visible, data.health);
            const order = ["planGear", "weightCardSlot", "stepsCardSlot", "macroGoals", "healthProfileCard",
                           "planSourcesFooter"].map(name => findChild(view, name)).filter(item => item.visible);
            for (let i = 1; i < order.length; ++i)
                verify(sceneY(order[i]) >= sceneY(order[i - 1]) + order[i - 1].height,
                       order[i].objectName + " below " + order[i - 1].objectName);
            if (!data.health) {
                // The footer closes up under the macro goals.
                const macros = findChild(view, "macroGoals");
                compare(sceneY(findChild(view, "planSourcesFooter")),
                        sceneY(macros) + macros.height + 26);
            }
        }

        // A later fetch that finds the fitness profile set up shows the card in place, without any action here.
        function test_healthCardComesWithTheProfile() {
            const view = openTab({ fitness_profile_setup: false });
            const card = findChild(view, "healthProfileCard");
            verify(!card.visible);
            verify(rig.publish(JSON.stringify({ fitness_profile_setup: true, unit: "metric", weight: 70 })));
            tryVerify(() => card.visible, WaitCeiling.ms);
            tryVerify(() => sceneY(card) > sceneY(findChild(view, "macroGoals")), WaitCeiling.ms);
            tryVerify(() => sceneY(findChild(view, "planSourcesFooter")) > sceneY(card) + card.height - 1, WaitCeiling.ms);
            compare(texts(card, "healthRowValue")[0], "70.0 kgs");
        }

        // The seven rows as the card shows them: "%.1f" decimals as printf rounds them (an exact binary half to
        // even), the unit word and the height in the profile's own unit.
        function test_healthProfileCard_data() {
            return [
                { tag: "imperial, exact halves",
                  fields: { unit: "imperial", weight: 180.25, goal_weight: 0.25, weight_change_per_week: 1.25,
                            fitness_level: "3-5", goal: "lose weight", height_feet: 5, height_inches: 10,
                            height_centimeters: 178, sex: "female" },
                  values: ["180.2 lbs", "3-5 Days a Week", "Lose weight", "0.2 lbs", "1.2 lbs", "5' 10\"", "Female"] },
                { tag: "metric, halves that are not exact",
                  fields: { unit: "metric", weight: 70.35, goal_weight: 65.25, weight_change_per_week: 0.45,
                            fitness_level: "6+", goal: "Gain", height_feet: 5, height_inches: 10,
                            height_centimeters: 178, sex: "male" },
                  values: ["70.3 kgs", "6+ Days a Week", "Gain weight", "65.2 kgs", "0.5 kgs", "178 cm", "Male"] },
                { tag: "imperial, rounding up",
                  fields: { unit: "imperial", weight: 180.26, goal_weight: 170, weight_change_per_week: 1,
                            goal: "maintain weight", height_feet: 6 },
                  values: ["180.3 lbs", " Days a Week", "Maintain weight", "170.0 lbs", "1.0 lbs", "6' 0\"", ""] },
                { tag: "metric without values",
                  fields: { unit: "metric", goal: "bulk_up", sex: "prefer not to say" },
                  values: ["0.0 kgs", " Days a Week", "bulk_up", "0.0 kgs", "0.0 kgs", "0 cm", "prefer not to say"] }
            ];
        }

        function test_healthProfileCard(data) {
            const fields = Object.assign({ fitness_profile_setup: true }, data.fields);
            const view = openTab(fields);
            const card = findChild(view, "healthProfileCard");
            scrollTo(card);
            compare(texts(card, "healthRowLabel"),
                    ["Weight", "Activity", "Goal", "Goal Weight", "Weight Change Per Week", "Height", "Gender"]);
            compare(texts(card, "healthRowValue"), data.values);
            if (data.tag === "imperial, exact halves")
                snapshot("plan_health_profile_card");
        }

        // A tile opens the goal editor with its key in the heading and its goal on the wheel, clamped to 1...9999;
        // a sheet closed without saving and opened from another tile shows that tile's goal, not the last one's.
        function test_macroTiles_data() {
            return [
                { tag: "no profile: 0 opens at 1", fields: null, tile: "protein", heading: "Update Protein",
                  row: 0, shown: "1" },
                { tag: "a calorie goal", fields: { calorie_goal: 2150 }, tile: "calorie",
                  heading: "Update Calories", row: 2149, shown: "2150" },
                { tag: "the carbohydrate goal",
                  fields: { calorie_goal: 2000, protein_goal: 150, carbs_goal: 200, fats_goal: 60 },
                  tile: "carbs", heading: "Update Carbs", row: 199, shown: "200" },
                { tag: "a goal above the wheel", fields: { fats_goal: 12000 }, tile: "fats", heading: "Update Fats",
                  row: 9998, shown: "9999" }
            ];
        }

        function test_macroTiles(data) {
            const view = openTab(data.fields);
            const sheet = findChild(view, "macroEditorSheet");
            scrollTo(findChild(view, "macroGoals"));
            // First another tile, closed without saving.
            const other = data.tile === "fats" ? "carbs" : "fats";
            mouseClick(findChild(view, "macroTile_" + other));
            tryVerify(() => sheet.opened, WaitCeiling.ms);
            sheet.close();
            tryVerify(() => !sheet.visible, WaitCeiling.ms);

            mouseClick(findChild(view, "macroTile_" + data.tile));
            tryVerify(() => sheet.opened, WaitCeiling.ms);
            let wheel = null;
            tryVerify(() => (wheel = findChild(sheet.contentItem, "macroWheel")) !== null, WaitCeiling.ms);
            compare(findChild(sheet.contentItem, "macroEditorHeading").text, data.heading);
            compare(sheet.editor.macroKey, data.tile);
            tryCompare(wheel, "currentIndex", data.row, WaitCeiling.ms);
            compare(wheel.currentItem.text, data.shown);
            compare(sheet.editor.value, data.row + 1);
            // The wheel's first and last rows.
            compare(wheel.count, 9999);
            compare(wheel.textAt(0), "1");
            compare(wheel.textAt(wheel.count - 1), "9999");
            verify(findChild(sheet.contentItem, "macroEditorSave").visible);
            verify(!findChild(sheet.contentItem, "macroEditorUpdating").visible);
            compare(rig.goalPosts(), 0);
        }

        function openEditor(fields, tile) {
            const view = openTab(fields);
            const sheet = findChild(view, "macroEditorSheet");
            scrollTo(findChild(view, "macroGoals"));
            mouseClick(findChild(view, "macroTile_" + tile));
            tryVerify(() => sheet.opened, WaitCeiling.ms);
            let wheel = null;
            tryVerify(() => (wheel = findChild(sheet.contentItem, "macroWheel")) !== null, WaitCeiling.ms);
            tryCompare(wheel, "moving", false, WaitCeiling.ms);
            Popups.waitAtRest(test, sheet);
            return { view: view, sheet: sheet, wheel: wheel };
        }

        // The wheel turned by a person: the goal follows each turn once it has come to rest, "Save" sends the row
        // the wheel shows, and the tile shows the saved goal.
        function test_macroWheelTurnedByHand() {
            const editor = openEditor({ calorie_goal: 2100 }, "calorie");
            WheelTurn.turn(test, editor.wheel, 2);
            compare(editor.wheel.currentIndex, 2101);
            compare(editor.sheet.editor.value, 2102);
            compare(editor.wheel.currentItem.text, "2102");
            WheelTurn.turn(test, editor.wheel, -1);
            compare(editor.sheet.editor.value, 2101);
            compare(editor.wheel.currentItem.text, "2101");
            snapshot("plan_macro_editor");

            mouseClick(findChild(editor.sheet.contentItem, "macroEditorSave"));
            verify(findChild(editor.sheet.contentItem, "macroEditorUpdating").visible);
            verify(!findChild(editor.sheet.contentItem, "macroEditorSave").visible);
            rig.advanceClock(300); // the wheel has stayed on its row
            tryVerify(() => !editor.sheet.visible, WaitCeiling.ms);
            compare(rig.backendGoal("calorie_goal"), 2101);
            tryCompare(findChild(findChild(editor.view, "macroTile_calorie"), "macroTileValue"), "text", "2101", WaitCeiling.ms);
        }

        // At the ends the wheel goes no further; a goal the editor corrected (above 9999) shows as the last row. The
        // same with a finger and with a mouse wheel, a notch a row.
        function test_macroWheelEnds_data() {
            return [
                { tag: "a finger", turn: WheelTurn.turn },
                { tag: "the mouse wheel", turn: WheelTurn.notches }
            ];
        }

        function test_macroWheelEnds(data) {
            const editor = openEditor({ protein_goal: 12000 }, "protein");
            compare(editor.sheet.editor.value, 9999);
            compare(editor.wheel.currentItem.text, "9999");
            data.turn(test, editor.wheel, 2);
            compare(editor.wheel.currentIndex, 9998);
            compare(editor.sheet.editor.value, 9999);
            data.turn(test, editor.wheel, -2);
            compare(editor.sheet.editor.value, 9997);
            compare(editor.wheel.currentItem.text, "9997");
            data.turn(test, editor.wheel, 1);
            compare(editor.sheet.editor.value, 9998);
            compare(editor.wheel.currentItem.text, "9998");
        }

        // "Save" while the wheel still turns saves the row it is turned to, not the goal it opened with.
        function test_macroSaveWhileTurning() {
            const editor = openEditor({ carbs_goal: 200 }, "carbs");
            const letGo = WheelTurn.turn(test, editor.wheel, 2, true);
            verify(editor.wheel.moving);
            editor.sheet.editor.save(); // what a tap on "Save" does; the finger is still on the wheel
            rig.advanceClock(350);
            letGo();
            tryVerify(() => !editor.sheet.visible, WaitCeiling.ms);
            compare(rig.backendGoal("carbs_goal"), 202);
            compare(rig.goalPosts(), 1);
        }

        // The sources sheet from the footer: each opening starts at the top of the sheet, at 85 % of the window.
        function test_sourcesSheetFromTheFooter() {
            const view = openTab({ fitness_profile_setup: true });
            const footer = findChild(view, "planSourcesFooter");
            scrollTo(footer);
            rig.clearHaptics();
            for (let round = 0; round < 2; ++round) {
                mouseClick(findChild(footer, "sourcesFooterLink"));
                let sheet = null;
                tryVerify(() => (sheet = findChild(view, "planSourcesSheet")) !== null, WaitCeiling.ms);
                Popups.waitAtRest(test, sheet);
                const scroll = findChild(sheet.contentItem, "sourcesScroll");
                compare(scroll.contentY, 0);
                fuzzyCompare(sheet.y, root.height * 0.15, 1);
                verify(findChild(sheet.contentItem, "sourcesGotIt").visible);
                if (round === 0) {
                    snapshot("plan_sources_sheet");
                    scroll.contentY = 400;
                }
                mouseClick(findChild(sheet.contentItem, "sourcesGotIt"));
                tryVerify(() => findChild(view, "planSourcesSheet") === null || !sheet.visible, WaitCeiling.ms);
            }
            compare(rig.haptics(), ["impact:Light", "impact:Light"]);
        }
    }
}
