import QtQuick
import QtQuick.Controls
import QtTest
import Platewise.Profile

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

        function settle() {
            wait(400); // the sheets' entrance transitions
        }

        function cleanup() {
            stack.clear();
            compare(rig.unexpectedRequests(), "");
        }

        function test_1_unitReminderAndLogout() {
            verify(rig.fetchProfile());
            tryVerify(() => rig.loggedIn());
            const screen = open();
            snapshot("settings_screen");

            // The unit sheet opens on the profile's unit; Metric and "Save" switch the profile and close it.
            mouseClick(findChild(screen, "settingsRow0"));
            const unitSheet = findChild(screen, "unitSheet");
            tryVerify(() => unitSheet.opened);
            settle();
            snapshot("settings_unit_sheet");
            const wheel = findChild(unitSheet.contentItem, "unitWheel");
            compare(wheel.selectedIndex, 0);
            wheel.picked(1);
            compare(wheel.selectedIndex, 1);
            mouseClick(findChild(unitSheet.contentItem, "unitSave"));
            tryVerify(() => !unitSheet.visible, 5000);
            compare(rig.backendUnit(), "metric");

            // The reminder times: loaded on opening, then Lunch edited to 1:00 PM.
            mouseClick(findChild(screen, "settingsRow1"));
            const cover = findChild(screen, "reminderTimesScreen");
            tryVerify(() => cover.opened);
            tryVerify(() => findChild(cover.contentItem, "reminderTimeText2").text === "12:30 PM", 5000);
            settle();
            snapshot("settings_reminder_times");
            mouseClick(findChild(cover.contentItem, "reminderTime2"));
            const editor = findChild(cover, "timeEditor");
            tryVerify(() => editor.opened);
            settle();
            compare(findChild(editor.contentItem, "timeEditorTitle").text, "Lunch");
            snapshot("settings_time_editor");
            const wheels = findChild(editor.contentItem, "timeEditorWheels");
            compare(wheels.hour, 12);
            compare(wheels.minute, 30);
            compare(wheels.period, "PM");
            findChild(wheels, "hourWheel").turnTo(0); // 1
            findChild(wheels, "minuteWheel").turnTo(0); // 00
            tryCompare(wheels, "hour", 1);
            tryCompare(wheels, "minute", 0);
            mouseClick(findChild(editor.contentItem, "timeEditorSave"));
            tryVerify(() => !editor.visible);
            compare(findChild(cover.contentItem, "reminderTimeText2").text, "1:00 PM");
            tryVerify(() => rig.backendTime("lunch_time") === "13:00:00", 5000);
            compare(rig.backendTime("dinner_time"), "19:00:00");
            mouseClick(findChild(cover.contentItem, "remindersClose"));
            tryVerify(() => !cover.visible);

            // Logout: at once, no question.
            mouseClick(findChild(screen, "logoutButton"));
            tryVerify(() => !rig.loggedIn());
        }

        function test_2_feedbackAndSheets() {
            const screen = open();
            mouseClick(findChild(screen, "settingsRow3"));
            const alert = findChild(screen, "feedbackAlert");
            tryVerify(() => alert.opened);
            verify(alert.message.indexOf("support@platewise.app") >= 0);
            settle();
            snapshot("settings_feedback_alert");
            mouseClick(findChild(alert.contentItem, "alertButton2")); // Cancel
            tryVerify(() => !alert.visible);

            // The row raises its flag again after the alert closed.
            mouseClick(findChild(screen, "settingsRow3"));
            tryVerify(() => alert.opened);
            mouseClick(findChild(alert.contentItem, "alertButton2"));
            tryVerify(() => !alert.visible);

            mouseClick(findChild(screen, "settingsRow4"));
            const sources = findChild(screen, "settingsSourcesSheet");
            tryVerify(() => sources.opened);
            settle();
            snapshot("settings_sources_sheet");
            sources.close();
            tryVerify(() => !sources.visible);
            mouseClick(findChild(screen, "settingsRow4"));
            tryVerify(() => sources.opened);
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
                tryVerify(() => cover.opened);
                tryVerify(() => alert.opened);
                if (round === 0) {
                    settle();
                    snapshot("settings_notifications_off");
                }
                mouseClick(findChild(alert.contentItem, "alertButton1")); // Not Now
                tryVerify(() => !alert.visible);
                verify(cover.visible);
                mouseClick(findChild(cover.contentItem, "remindersClose"));
                tryVerify(() => !cover.visible);
            }
        }
    }
}
