import QtQuick
import QtQuick.Controls
import QtTest
import "../../../fakes/WheelTurn.js" as WheelTurn
import Platewise.Profile
import PlatewiseTest
import "../Popups.js" as Popups

// The settings screen's sheets in a 390 x 844 window, read back from what they show: the unit sheet for each stored
// unit, its failure, the help sheet's texts and button, and what each sheet shows when it opens a second time.
Item {
    id: root

    width: 390
    height: 844

    StackView {
        id: stack
        anchors.fill: parent
    }

    Component {
        id: settingsView

        AdvancedSettingsView {
            userInfo: rig.userInfo
            foodLogs: rig.foodLogs
            services: rig.profile
        }
    }

    TestCase {
        id: test

        name: "SettingsSheets"
        when: windowShown

        function snapshot(name) {
            const path = rig.screenshotPath(name);
            if (path !== "")
                grabImage(root).save(path);
        }

        function initTestCase() {
            rig.signInAgain();
        }

        function cleanup() {
            stack.clear();
            compare(rig.unexpectedRequests(), "");
        }

        function open(fields) {
            verify(rig.publish(fields === null ? "" : JSON.stringify(fields)));
            const screen = stack.push(settingsView);
            waitForRendering(screen);
            return screen;
        }

        function openUnitSheet(screen) {
            mouseClick(findChild(screen, "settingsRow0"));
            const sheet = findChild(screen, "unitSheet");
            Popups.waitAtRest(test, sheet);
            return sheet;
        }

        // The wheel opens on the profile's unit each time the sheet comes on screen: metric in any letter case,
        // imperial for every other unit, for none and without a profile.
        function test_unitSheet_data() {
            return [
                { tag: "metric", fields: { unit: "metric", weight: 70 }, shown: "Metric (kg, cm)" },
                { tag: "Metric", fields: { unit: "Metric", weight: 70 }, shown: "Metric (kg, cm)" },
                { tag: "METRIC", fields: { unit: "METRIC", weight: 70 }, shown: "Metric (kg, cm)" },
                { tag: "imperial", fields: { unit: "imperial", weight: 154 }, shown: "Imperial (lbs, ft)" },
                { tag: "another unit", fields: { unit: "stone", weight: 11 }, shown: "Imperial (lbs, ft)" },
                { tag: "no unit", fields: { weight: 154 }, shown: "Imperial (lbs, ft)" },
                { tag: "no profile", fields: null, shown: "Imperial (lbs, ft)" }
            ];
        }

        function test_unitSheet(data) {
            const screen = open(data.fields);
            const sheet = openUnitSheet(screen);
            compare(findChild(sheet.contentItem, "unitHeading").text, "Update Unit of Measurement");
            const wheel = findChild(sheet.contentItem, "unitWheel");
            compare(wheel.currentItem.text, data.shown);
            compare(wheel.count, 2);
            compare(wheel.textAt(0), "Imperial (lbs, ft)");
            compare(wheel.textAt(1), "Metric (kg, cm)");
            verify(findChild(sheet.contentItem, "unitSave").visible);
            verify(!findChild(sheet.contentItem, "unitUpdating").visible);
        }

        // A notch of the mouse wheel turns the wheel a row either way, and no further than its ends; the sheet's
        // unit follows.
        function test_unitWheelByTheMouseWheel() {
            const screen = open({ unit: "imperial" });
            const sheet = openUnitSheet(screen);
            const wheel = findChild(sheet.contentItem, "unitWheel");
            const shown = [];
            for (const rows of [1, 1, -1, -1]) {
                WheelTurn.notches(test, wheel, rows);
                shown.push(wheel.currentItem.text + " / " + wheel.selectedIndex);
            }
            compare(shown, ["Metric (kg, cm) / 1", "Metric (kg, cm) / 1", "Imperial (lbs, ft) / 0",
                            "Imperial (lbs, ft) / 0"]);
            sheet.close();
            tryVerify(() => !sheet.visible, WaitCeiling.ms);
        }

        // The wheel turned and the sheet dragged away: nothing is sent, and the sheet opens again on the profile's
        // unit. A switch that fails keeps the sheet open under the alert, with the wheel as the person left it.
        function test_unitSheetAgainAndFailure() {
            const screen = open({ unit: "imperial" }); // no weight: nothing to convert from
            let sheet = openUnitSheet(screen);
            let wheel = findChild(sheet.contentItem, "unitWheel");
            WheelTurn.turn(test, wheel, 1);
            compare(wheel.currentItem.text, "Metric (kg, cm)");
            sheet.close();
            tryVerify(() => !sheet.visible, WaitCeiling.ms);
            sheet = openUnitSheet(screen);
            wheel = findChild(sheet.contentItem, "unitWheel");
            compare(wheel.currentItem.text, "Imperial (lbs, ft)");
            compare(rig.backendUnit(), "imperial");

            WheelTurn.turn(test, wheel, 1);
            mouseClick(findChild(sheet.contentItem, "unitSave"));
            const alert = findChild(sheet, "unitErrorAlert");
            tryVerify(() => alert.opened, WaitCeiling.ms);
            compare(alert.title, "Couldn't update units");
            compare(alert.message, "Your measurements couldn't be converted. Check your connection and try again.");
            verify(sheet.visible);
            verify(findChild(sheet.contentItem, "unitSave").visible);
            Popups.waitAtRest(test, sheet);
            Popups.waitAtRest(test, alert);
            snapshot("settings_unit_failed");
            mouseClick(findChild(alert.contentItem, "alertButton0")); // OK
            tryVerify(() => !alert.visible, WaitCeiling.ms);
            verify(sheet.visible);
            compare(wheel.currentItem.text, "Metric (kg, cm)");
        }

        // The help sheet's texts in their order and its red button; opened again, it starts at its top.
        function test_helpSheet() {
            const screen = open({ unit: "imperial" });
            const area = findChild(screen, "settingsRows");
            area.contentY = area.contentHeight - area.height;
            mouseClick(findChild(screen, "settingsRow5"));
            const sheet = findChild(screen, "helpSheet");
            tryVerify(() => sheet.opened, WaitCeiling.ms);
            compare(findChild(sheet.contentItem, "helpTitle").text, "Help");
            const questions = [];
            const answers = [];
            const column = findChild(sheet.contentItem, "helpAnswers");
            for (let i = 0; i < column.children.length; ++i) {
                const entry = column.children[i];
                if (entry.objectName === "helpEntry") {
                    questions.push(findChild(entry, "helpQuestion").text);
                    answers.push(findChild(entry, "helpAnswer").text);
                }
            }
            compare(questions, ["Nutritional Resources", "AI-Generated Responses Notice",
                                "How do I log a meal or a snack?", "How do I delete a log?",
                                "Current AI Capabilities"]);
            compare(answers[0], "The sources behind our nutritional data and calculations, and the medical disclaimer, live in Settings under Sources & Medical Disclaimer.");
            compare(answers[2], "To log food, input or tell the AI in the chat what you ate. No food database searches needed!");
            compare(answers[4], "Currently, the AI is limited to logging what you ate. We will be adding more features in the near future.");
            const button = findChild(sheet.contentItem, "deleteAccountButton");
            verify(button.visible);
            compare(findChild(button, "deleteAccountLabel").text, "Delete Account");
            verify(!findChild(button, "deleteAccountSpinner").visible);
            // The button lies inside the sheet's part of the window.
            const bottom = button.mapToItem(root, 0, button.height).y;
            verify(bottom <= root.height, "Delete Account on screen");

            const scroll = findChild(sheet.contentItem, "helpScroll");
            scroll.contentY = Math.max(0, scroll.contentHeight - scroll.height);
            sheet.close();
            tryVerify(() => !sheet.visible, WaitCeiling.ms);
            mouseClick(findChild(screen, "settingsRow5"));
            tryVerify(() => sheet.opened, WaitCeiling.ms);
            compare(scroll.contentY, 0);
        }

        // The sources sheet from its row: each opening starts at the top, at 85 % of the window, however far down the
        // last one was read.
        function test_sourcesSheetAgain() {
            const screen = open({ unit: "imperial" });
            const area = findChild(screen, "settingsRows");
            for (let round = 0; round < 2; ++round) {
                area.contentY = area.contentHeight - area.height;
                mouseClick(findChild(screen, "settingsRow4"));
                let sheet = null;
                tryVerify(() => (sheet = findChild(screen, "settingsSourcesSheet")) !== null, WaitCeiling.ms);
                Popups.waitAtRest(test, sheet);
                const scroll = findChild(sheet.contentItem, "sourcesScroll");
                compare(scroll.contentY, 0);
                fuzzyCompare(sheet.y, root.height * 0.15, 1);
                scroll.contentY = 500;
                mouseClick(findChild(sheet.contentItem, "sourcesGotIt"));
                tryVerify(() => findChild(screen, "settingsSourcesSheet") === null || !sheet.visible, WaitCeiling.ms);
            }
        }
    }
}
