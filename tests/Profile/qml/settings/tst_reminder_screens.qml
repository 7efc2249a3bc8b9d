import QtQuick
import QtQuick.Controls
import QtTest
import "../../../fakes/WheelTurn.js" as WheelTurn
import Platewise.Profile
import PlatewiseTest
import "../Popups.js" as Popups

// The meal reminder times screen and its time editor, opened from the settings screen in a 390 x 844 window and read
// back from what they show: the cards for the times the backend holds (a US English phone), the failure block, and
// the editor's wheels for the meal tapped.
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

        name: "ReminderScreens"
        when: windowShown

        function snapshot(name) {
            const path = rig.screenshotPath(name);
            if (path !== "")
                grabImage(root).save(path);
        }

        function initTestCase() {
            rig.signInAgain();
            verify(rig.publish(JSON.stringify({ unit: "imperial", weight: 154.3 })));
        }

        function cleanup() {
            rig.refuseReminderTimes(false);
            stack.clear();
            compare(rig.unexpectedRequests(), "");
        }

        // The reminder screen over the times the backend holds, loaded as it opens.
        function openReminders(times) {
            rig.setReminderTimes(times[0], times[1], times[2]);
            const screen = stack.push(settingsView);
            waitForRendering(screen);
            mouseClick(findChild(screen, "settingsRow1"));
            const cover = findChild(screen, "reminderTimesScreen");
            tryVerify(() => cover.opened, WaitCeiling.ms);
            return cover;
        }

        function card(cover, code, name) {
            return findChild(cover.contentItem, name + code);
        }

        // The three cards, each with its title and subtitle and the stored time as the phone's short time; a stored
        // time the screen cannot read shows no text, only the chevron, and still opens the editor.
        function test_cards_data() {
            return [
                { tag: "times known", times: ["08:00:00", "12:30:00", "19:00:00"],
                  texts: ["8:00 AM", "12:30 PM", "7:00 PM"] },
                { tag: "midnight, an afternoon time and one without seconds", times: ["00:00:00", "13:05:00", "20:15"],
                  texts: ["12:00 AM", "1:05 PM", ""] }
            ];
        }

        function test_cards(data) {
            const cover = openReminders(data.times);
            compare(findChild(cover.contentItem, "remindersTitle").text, "What Time Works For You?");
            for (let code = 1; code <= 3; ++code)
                tryVerify(() => card(cover, code, "reminderTime").visible, WaitCeiling.ms);
            compare([1, 2, 3].map(code => card(cover, code, "reminderTitle").text), ["Morning", "Lunch", "Dinner"]);
            compare([1, 2, 3].map(code => card(cover, code, "reminderSubtitle").text),
                    ["Set up your breakfast time", "Set up your lunch time", "Set up your dinner time"]);
            compare([1, 2, 3].map(code => card(cover, code, "reminderTimeText").text), data.texts);
            verify(!findChild(cover.contentItem, "remindersFailure").visible);
            for (let code = 1; code <= 3; ++code)
                verify(!card(cover, code, "reminderLoading").visible);
            // Every card's time opens the editor, the unreadable one included.
            const editor = findChild(cover, "timeEditor");
            mouseClick(card(cover, 3, "reminderTime"));
            tryVerify(() => editor.opened, WaitCeiling.ms);
            compare(findChild(editor.contentItem, "timeEditorTitle").text, "Dinner");
            mouseClick(findChild(editor.contentItem, "timeEditorClose"));
            tryVerify(() => !editor.visible, WaitCeiling.ms);
        }

        // A load that fails shows the failure block in place of the cards; "Try Again" brings back the cards with the
        // loading ring at once, then the times.
        function test_failureAndTryAgain() {
            rig.refuseReminderTimes(true);
            const cover = openReminders(["08:00:00", "12:30:00", "19:00:00"]);
            const failure = findChild(cover.contentItem, "remindersFailure");
            tryVerify(() => failure.visible, WaitCeiling.ms);
            compare(findChild(failure, "remindersFailureText").text,
                    "Couldn't load your reminder times. Check your connection and try again.");
            verify(findChild(failure, "remindersTryAgain").visible);
            verify(!card(cover, 1, "reminderCard").visible);
            snapshot("settings_reminder_times_failed");

            rig.refuseReminderTimes(false);
            mouseClick(findChild(failure, "remindersTryAgain"));
            verify(!failure.visible);
            for (let code = 1; code <= 3; ++code) {
                verify(card(cover, code, "reminderLoading").visible);
                verify(!card(cover, code, "reminderTime").visible);
            }
            tryVerify(() => card(cover, 2, "reminderTimeText").text === "12:30 PM", WaitCeiling.ms);
            verify(!card(cover, 2, "reminderLoading").visible);
        }

        // The editor of the meal tapped: its title, and the three wheels on the stored time.
        function test_timeEditor_data() {
            return [
                { tag: "breakfast", code: 1, title: "Morning", shown: ["8", "00", "AM"] },
                { tag: "lunch", code: 2, title: "Lunch", shown: ["12", "30", "PM"] },
                { tag: "dinner", code: 3, title: "Dinner", shown: ["7", "45", "PM"] },
                { tag: "a minute off the quarter hours", code: 1, title: "Morning", breakfast: "08:10:00",
                  shown: ["8", "10", "AM"] }
            ];
        }

        function test_timeEditor(data) {
            const cover = openReminders([data.breakfast || "08:00:00", "12:30:00", "19:45:00"]);
            tryVerify(() => card(cover, data.code, "reminderTime").visible, WaitCeiling.ms);
            mouseClick(card(cover, data.code, "reminderTime"));
            const editor = findChild(cover, "timeEditor");
            tryVerify(() => editor.opened, WaitCeiling.ms);
            compare(findChild(editor.contentItem, "timeEditorTitle").text, data.title);
            const wheels = ["hourWheel", "minuteWheel", "periodWheel"].map(name => findChild(editor.contentItem, name));
            tryVerify(() => wheels.every(wheel => wheel.currentItem !== null), WaitCeiling.ms);
            compare(wheels.map(wheel => wheel.currentItem.text), data.shown);
            // The wheels' first and last rows.
            compare(wheels.map(wheel => wheel.textAt(0)), ["1", "00", "AM"]);
            compare(wheels.map(wheel => wheel.textAt(wheel.count - 1)), ["12", "45", "PM"]);
            compare(wheels[0].count, 12);
            compare(wheels[2].count, 2);
            verify(findChild(editor.contentItem, "timeEditorSave").visible);
        }

        // Wheels turned and the editor closed without "Save": nothing is written, and the editor opens again on the
        // stored time, not on the turned wheels.
        function test_timeEditorStartsAfresh() {
            const cover = openReminders(["08:00:00", "12:30:00", "19:00:00"]);
            tryVerify(() => card(cover, 1, "reminderTime").visible, WaitCeiling.ms);
            const editor = findChild(cover, "timeEditor");
            mouseClick(card(cover, 1, "reminderTime"));
            Popups.waitAtRest(test, editor);
            const hour = findChild(editor.contentItem, "hourWheel");
            WheelTurn.turn(test, hour, 2);
            compare(hour.currentItem.text, "10");
            WheelTurn.turn(test, findChild(editor.contentItem, "periodWheel"), 1);
            compare(findChild(editor.contentItem, "periodWheel").currentItem.text, "PM");
            mouseClick(findChild(editor.contentItem, "timeEditorClose"));
            tryVerify(() => !editor.visible, WaitCeiling.ms);
            compare(card(cover, 1, "reminderTimeText").text, "8:00 AM");

            mouseClick(card(cover, 1, "reminderTime"));
            tryVerify(() => editor.opened, WaitCeiling.ms);
            const wheels = ["hourWheel", "minuteWheel", "periodWheel"].map(name => findChild(editor.contentItem, name));
            tryCompare(wheels[0], "currentIndex", 7, WaitCeiling.ms);
            compare(wheels.map(wheel => wheel.currentItem.text), ["8", "00", "AM"]);
            compare(rig.backendTime("breakfast_time"), "08:00:00");
        }
    }
}
