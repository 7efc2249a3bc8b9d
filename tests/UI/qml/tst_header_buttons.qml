import QtQuick
import QtTest
import Platewise.UI

// The header buttons take taps only on their circle, and a settings row takes them anywhere on its card and keeps
// its height whatever its label.
Item {
    width: 390
    height: 300

    BackButton { id: back; x: 20; y: 20; onTapped: backSpy.count += 1 }
    CloseButton { id: close; x: 100; y: 20; onTapped: closeSpy.count += 1 }
    SettingsCardView {
        id: row
        x: 20
        y: 100
        width: 350
        label: "Nutritional sources"
        onTapped: rowSpy.count += 1
    }

    QtObject { id: backSpy; property int count: 0 }
    QtObject { id: closeSpy; property int count: 0 }
    QtObject { id: rowSpy; property int count: 0 }

    TestCase {
        name: "HeaderButtons"
        when: windowShown

        function init() {
            backSpy.count = 0
            closeSpy.count = 0
            rowSpy.count = 0
        }

        function test_circleTakesTheTapOnce_data() {
            return [
                { tag: "back, centre", button: back, spy: backSpy, x: 20, y: 20, taps: 1 },
                { tag: "back, edge of the circle", button: back, spy: backSpy, x: 20, y: 2, taps: 1 },
                { tag: "back, corner outside the circle", button: back, spy: backSpy, x: 2, y: 2, taps: 0 },
                { tag: "close, centre", button: close, spy: closeSpy, x: 20, y: 20, taps: 1 },
                { tag: "close, corner outside the circle", button: close, spy: closeSpy, x: 38, y: 38, taps: 0 },
            ]
        }

        function test_circleTakesTheTapOnce(data) {
            mouseClick(data.button, data.x, data.y)
            compare(data.spy.count, data.taps)
        }

        function test_shadowOutsideTheButtonTakesNothing() {
            mouseClick(back, 42, 20)
            mouseClick(back, 20, 44)
            compare(backSpy.count, 0)
        }

        function test_rowTakesTapsAnywhereOnItsCard() {
            mouseClick(row, 5, 30)
            mouseClick(row, row.width / 2, 30)
            mouseClick(row, row.width - 5, 55)
            compare(rowSpy.count, 3)
        }

        function test_longLabelKeepsTheRowAt60Points() {
            row.label = "A label long enough to need two lines or more in a row of this width, and then some more words"
            compare(row.height, 60)
            row.label = "Nutritional sources"
        }

        function test_unknownLabelShowsAsWritten() {
            compare(findChild(row, "settingsRowLabel").text, "Nutritional sources")
        }
    }
}
