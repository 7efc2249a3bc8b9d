import QtQuick
import QtTest
import Platewise.UI
import PlatewiseTest

// The kit's alert and Escape: it answers the button with the cancel role as a tap on it would, and an alert without
// one stays up. Either way the key goes no further: a sheet beneath stays open.
Item {
    id: top

    width: 390
    height: 844

    property var answers: []

    BottomSheet {
        id: sheet
    }

    AlertPopup {
        id: alert

        title: "Delete Account?"
        buttons: ["Cancel", "Delete"]
        onAnswered: index => top.answers.push(index)
    }

    TestCase {
        name: "AlertPopupEscape"
        when: windowShown

        function init() {
            top.answers = [];
        }

        function cleanup() {
            alert.close();
            sheet.close();
            tryVerify(() => !alert.visible && !sheet.visible, WaitCeiling.ms);
        }

        function test_escape_data() {
            return [
                { tag: "cancel role first", cancel: 0, answers: [0], stays: false },
                { tag: "cancel role second", cancel: 1, answers: [1], stays: false },
                { tag: "no cancel role", cancel: -1, answers: [], stays: true }
            ];
        }

        function test_escape(data) {
            alert.cancelButton = data.cancel;
            sheet.open();
            tryVerify(() => sheet.opened, WaitCeiling.ms, "the sheet opens");
            alert.open();
            tryVerify(() => alert.opened, WaitCeiling.ms, "the alert opens");
            keyClick(Qt.Key_Escape);
            if (data.stays) {
                // A second key after the first: by then the first has been handled.
                keyClick(Qt.Key_Escape);
                verify(alert.opened, "the alert stays up");
            } else {
                tryVerify(() => !alert.visible, WaitCeiling.ms, "the alert closes");
            }
            compare(top.answers, data.answers);
            verify(sheet.opened, "the sheet beneath stays open");
        }
    }
}
