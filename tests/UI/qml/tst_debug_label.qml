import QtQuick
import QtTest
import Platewise.UI

// Where the tester's label sits and how it sizes itself around its text.
Item {
    width: 390
    height: 844

    DebugLabel { id: shortLabel; text: "Testing: IOS_MINOR" }
    DebugLabel { id: longLabel; text: "Testing: IOS_NETWORK_ERROR and a much longer note that has to wrap" }
    DebugLabel { id: emptyLabel }

    TestCase {
        name: "DebugLabel"
        when: windowShown

        function textOf(label) {
            return label.children[0]
        }

        function test_sitsBelowTheStatusBar() {
            compare(shortLabel.x, 8)
            compare(shortLabel.y, Theme.topInset + 8)
        }

        function test_fitsAShortText() {
            const text = textOf(shortLabel)
            compare(shortLabel.width, text.implicitWidth + 16)
            compare(shortLabel.height, text.height + 8)
            compare(text.x, 0)
            compare(text.y, 4)
        }

        function test_aLongTextWrapsWithinTwoHundred() {
            compare(longLabel.width, 200)
            verify(textOf(longLabel).lineCount > 1)
            compare(longLabel.height, textOf(longLabel).height + 8)
        }

        function test_hiddenWithoutText() {
            verify(shortLabel.visible)
            verify(!emptyLabel.visible)
        }
    }
}
