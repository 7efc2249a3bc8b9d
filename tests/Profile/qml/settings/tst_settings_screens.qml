import QtQuick
import QtQuick.Controls
import QtTest
import Platewise.Profile
import PlatewiseTest
import "../Popups.js" as Popups

// The settings screen pushed onto a stack, walked with taps: the unit switch, a reminder edit, the feedback alert,
// the other sheets, and logout.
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
            foodLogs: null
            services: rig.profile
        }
    }

    TestCase {
        id: test
        name: "SettingsScreens"
        when: windowShown

        function snapshot(name) {
            const path = rig.screenshotPath(name);
            if (path !== "")
                grabImage(root).save(path);
        }

        function open() {
            const screen = stack.push(settingsView);
            verify(screen);
            waitForRendering(screen);
            return screen;
        }

        // A popup at rest, for its picture.
        function settle(popup) {
            Popups.waitAtRest(test, popup);
        }

        function cleanup() {
            stack.clear();
            compare(rig.unexpectedRequests(), "");
        }

        function sceneRect(item) {
            const at = item.mapToItem(root, 0, 0);
            return Qt.rect(at.x, at.y, item.width, item.height);
        }

        // Scrolls the rows so that row `index` is wholly in view, as little as needed.
        function bringIntoView(screen, index) {
            const area = findChild(screen, "settingsRows");
            const row = findChild(screen, "settingsRow" + index);
            const top = row.mapToItem(area.contentItem, 0, 0).y;
            if (top < area.contentY)
                area.contentY = top;
            else if (top + row.height > area.contentY + area.height)
                area.contentY = Math.min(top + row.height - area.height, area.contentHeight - area.height);
            return row;
        }

        // In the 390 x 844 window the header, the rows and "Logout" stand one above the other; each row can be
        // brought wholly into view between the header and "Logout", never under either.
        function test_0_layout() {
            const screen = open();
            const logout = sceneRect(findChild(screen, "logoutButton"));
            const back = sceneRect(findChild(screen, "settingsBack"));
            const area = sceneRect(findChild(screen, "settingsRows"));
            verify(logout.x >= 0 && logout.x + logout.width <= root.width, "Logout across the window");
            compare(logout.y + logout.height, root.height - 34 - 10);
            verify(area.y >= back.y + back.height, "the rows below the header");
            verify(area.y + area.height <= logout.y, "the rows above Logout");
            let previousBottom = area.y;
            for (let index = 0; index < 6; ++index) {
                const row = sceneRect(bringIntoView(screen, index));
                verify(row.y >= area.y && row.y + row.height <= area.y + area.height + 0.5, "row " + index + " in view");
                verify(row.width > 0 && row.x >= 0 && row.x + row.width <= root.width);
                if (index > 0) {
                    const above = sceneRect(findChild(screen, "settingsRow" + (index - 1)));
                    compare(row.y, above.y + above.height + 10);
                }
            }
            compare(findChild(screen, "settingsTitle").text, "Settings");
        }

        // The rows in their order, each a tap that presents its own sheet, screen or alert; a row tapped again after
        // its presentation closed presents it again. "Help" is reached by scrolling the rows with a finger.
        function test_0_rows_data() {
            return [
                { tag: "Unit of Measurement", index: 0, shows: "unitSheet" },
                { tag: "Notifications", index: 1, shows: "reminderTimesScreen" },
                { tag: "Provide Feedback", index: 3, shows: "feedbackAlert" },
                { tag: "Sources & Medical Disclaimer", index: 4, shows: "settingsSourcesSheet" },
                { tag: "Help", index: 5, shows: "helpSheet" }
            ];
        }

        function test_0_rows(data) {
            verify(rig.publish(JSON.stringify({ unit: "imperial", weight: 154.3 })));
            const screen = open();
            const labels = [0, 1, 3, 4, 5].map(index => findChild(findChild(screen, "settingsRow" + index),
                                                                  "settingsRowLabel").text);
            compare(labels, ["Unit of Measurement", "Notifications", "Provide Feedback",
                             "Sources & Medical Disclaimer", "Help"]);
            compare(findChild(screen, "widgetsCardLabel").text, "Widgets");

            const area = findChild(screen, "settingsRows");
            for (let round = 0; round < 2; ++round) {
                const row = findChild(screen, "settingsRow" + data.index);
                if (data.index === 5) {
                    // A finger's drag up the rows, held still before it lets go.
                    const from = area.height - 20;
                    mousePress(area, area.width / 2, from);
                    for (let i = 1; i <= 10; ++i)
                        mouseMove(area, area.width / 2, from - 10 * i, 10, Qt.LeftButton);
                    for (let i = 0; i < 5; ++i)
                        mouseMove(area, area.width / 2, from - 100, 20, Qt.LeftButton);
                    mouseRelease(area, area.width / 2, from - 100, Qt.LeftButton, Qt.NoModifier, 20);
                    tryCompare(area, "moving", false, WaitCeiling.ms);
                    compare(area.contentY, area.contentHeight - area.height);
                    const shown = sceneRect(row);
                    verify(shown.y + shown.height <= sceneRect(area).y + area.height + 0.5, "Help in view");
                } else {
                    bringIntoView(screen, data.index);
                }
                mouseClick(row);
                const presented = findChild(screen, data.shows);
                tryVerify(() => presented.opened, WaitCeiling.ms);
                for (const other of ["unitSheet", "reminderTimesScreen", "feedbackAlert", "settingsSourcesSheet",
                                     "helpSheet"]) {
                    if (other !== data.shows)
                        verify(!findChild(screen, other).visible, other + " stays closed");
                }
                if (data.index === 5 && round === 0) {
                    settle(presented);
                    snapshot("settings_help_sheet");
                }
                presented.close();
                tryVerify(() => !presented.visible, WaitCeiling.ms);
                area.contentY = 0;
            }
        }

        function test_1_unitReminderAndLogout() {
            verify(rig.fetchProfile());
            tryVerify(() => rig.loggedIn(), WaitCeiling.ms);
            const screen = open();
            snapshot("settings_screen");

            // The unit sheet opens on the profile's unit; Metric and "Save" switch the profile and close it.
            mouseClick(findChild(screen, "settingsRow0"));
            const unitSheet = findChild(screen, "unitSheet");
            tryVerify(() => unitSheet.opened, WaitCeiling.ms);
            settle(unitSheet);
            snapshot("settings_unit_sheet");
            const wheel = findChild(unitSheet.contentItem, "unitWheel");
            compare(wheel.selectedIndex, 0);
            wheel.picked(1);
            compare(wheel.selectedIndex, 1);
            mouseClick(findChild(unitSheet.contentItem, "unitSave"));
            // "Updating..." in place of "Save" while the switch runs.
            verify(findChild(unitSheet.contentItem, "unitUpdating").visible);
            verify(!findChild(unitSheet.contentItem, "unitSave").visible);
            tryVerify(() => !unitSheet.visible, WaitCeiling.ms);
            compare(rig.backendUnit(), "metric");

            // The reminder times: loaded on opening, then Lunch edited to 1:00 PM.
            mouseClick(findChild(screen, "settingsRow1"));
            const cover = findChild(screen, "reminderTimesScreen");
            tryVerify(() => cover.opened, WaitCeiling.ms);
            tryVerify(() => findChild(cover.contentItem, "reminderTimeText2").text === "12:30 PM", WaitCeiling.ms);
            settle(cover);
            snapshot("settings_reminder_times");
            mouseClick(findChild(cover.contentItem, "reminderTime2"));
            const editor = findChild(cover, "timeEditor");
            tryVerify(() => editor.opened, WaitCeiling.ms);
            settle(editor);
            compare(findChild(editor.contentItem, "timeEditorTitle").text, "Lunch");
            snapshot("settings_time_editor");
            const wheels = findChild(editor.contentItem, "timeEditorWheels");
            compare(wheels.hour, 12);
            compare(wheels.minute, 30);
            compare(wheels.period, "PM");
            findChild(wheels, "hourWheel").turnTo(0); // 1
            findChild(wheels, "minuteWheel").turnTo(0); // 00
            tryCompare(wheels, "hour", 1, WaitCeiling.ms);
            tryCompare(wheels, "minute", 0, WaitCeiling.ms);
            mouseClick(findChild(editor.contentItem, "timeEditorSave"));
            tryVerify(() => !editor.visible, WaitCeiling.ms);
            compare(findChild(cover.contentItem, "reminderTimeText2").text, "1:00 PM");
            tryVerify(() => rig.backendTime("lunch_time") === "13:00:00", WaitCeiling.ms);
            compare(rig.backendTime("dinner_time"), "19:00:00");
            mouseClick(findChild(cover.contentItem, "remindersClose"));
            tryVerify(() => !cover.visible, WaitCeiling.ms);

            // Logout: at once, no question.
            mouseClick(findChild(screen, "logoutButton"));
            tryVerify(() => !rig.loggedIn(), WaitCeiling.ms);
        }

        function test_2_feedbackAndSheets() {
            const screen = open();
            mouseClick(findChild(screen, "settingsRow3"));
            const alert = findChild(screen, "feedbackAlert");
            tryVerify(() => alert.opened, WaitCeiling.ms);
            verify(alert.message.indexOf("support@platewise.app") >= 0);
            settle(alert);
            snapshot("settings_feedback_alert");
            mouseClick(findChild(alert.contentItem, "alertButton2")); // Cancel
            tryVerify(() => !alert.visible, WaitCeiling.ms);

            // The row raises its flag again after the alert closed.
            mouseClick(findChild(screen, "settingsRow3"));
            tryVerify(() => alert.opened, WaitCeiling.ms);
            mouseClick(findChild(alert.contentItem, "alertButton2"));
            tryVerify(() => !alert.visible, WaitCeiling.ms);

            mouseClick(findChild(screen, "settingsRow4"));
            const sources = findChild(screen, "settingsSourcesSheet");
            tryVerify(() => sources.opened, WaitCeiling.ms);
            settle(sources);
            snapshot("settings_sources_sheet");
            sources.close();
            tryVerify(() => !sources.visible, WaitCeiling.ms);
            mouseClick(findChild(screen, "settingsRow4"));
            tryVerify(() => sources.opened, WaitCeiling.ms);
            sources.close();
        }

        // Notifications turned off: the reminder screen says so each time it comes into view.
        function test_3_notificationsOff() {
            rig.denyNotifications();
            const screen = open();
            const cover = findChild(screen, "reminderTimesScreen");
            const alert = findChild(cover, "permissionAlert");
            for (let round = 0; round < 2; ++round) {
                mouseClick(findChild(screen, "settingsRow1"));
                tryVerify(() => cover.opened, WaitCeiling.ms);
                tryVerify(() => alert.opened, WaitCeiling.ms);
                if (round === 0) {
                    settle(alert);
                    snapshot("settings_notifications_off");
                }
                mouseClick(findChild(alert.contentItem, "alertButton1")); // Not Now
                tryVerify(() => !alert.visible, WaitCeiling.ms);
                verify(cover.visible);
                mouseClick(findChild(cover.contentItem, "remindersClose"));
                tryVerify(() => !cover.visible, WaitCeiling.ms);
            }
        }
    }
}
