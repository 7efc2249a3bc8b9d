import QtQuick
import QtTest
import Platewise.UI
import PlatewiseTest

// What lies beneath a presentation takes no input while it is up: a press, a tap, a drag and a wheel turn on a sheet,
// an alert over a cover, or a layer guarded within its scope reach none of the handlers beneath, and they all answer
// again once it has gone.
Item {
    id: top

    width: 390
    height: 844

    property int taps: 0
    property int drags: 0
    property int wheels: 0
    property int coverTaps: 0
    property bool layerUp: false

    // The screen beneath, with the handlers a screen has: a tap, a drag and a wheel.
    Rectangle {
        anchors.fill: parent
        color: "lightsteelblue"

        TapHandler {
            onTapped: ++top.taps
        }

        DragHandler {
            target: null
            onActiveChanged: {
                if (active)
                    ++top.drags;
            }
        }

        WheelHandler {
            onWheel: ++top.wheels
        }
    }

    // A layer over the screen, as the add menu's dim is.
    Rectangle {
        id: layer

        anchors.fill: parent
        color: "transparent"
        visible: top.layerUp

        MouseArea {
            anchors.fill: parent
        }
    }

    PresentationInput {
        item: layer
        scope: top
        active: top.layerUp
    }

    BottomSheet {
        id: sheet
    }

    FullScreenCover {
        id: cover

        Rectangle {
            anchors.fill: parent

            TapHandler {
                onTapped: ++top.coverTaps
            }
        }
    }

    AlertPopup {
        id: alert

        title: "Over the cover"
        buttons: ["OK"]
    }

    TestCase {
        name: "PresentationInput"
        when: windowShown

        function init() {
            top.taps = 0;
            top.drags = 0;
            top.wheels = 0;
            top.coverTaps = 0;
        }

        function cleanup() {
            top.layerUp = false;
            alert.close();
            cover.close();
            sheet.close();
            tryVerify(() => !alert.visible && !cover.visible && !sheet.visible, WaitCeiling.ms);
        }

        function pokeAt(x, y) {
            mouseClick(top, x, y);
            mouseWheel(top, x, y, 0, -120);
            mouseDrag(top, x, y, 0, 60);
        }

        function test_sheet() {
            sheet.open();
            tryVerify(() => sheet.opened, WaitCeiling.ms, "the sheet opens");
            const rest = top.height - sheet.restingHeight;
            tryVerify(() => Math.abs(sheet.y - rest) < 0.5, WaitCeiling.ms, "the sheet comes to rest");
            for (let y = rest + 20; y < top.height; y += 80)
                for (let x = 20; x < top.width; x += 80)
                    mouseClick(top, x, y);
            mouseWheel(top, 195, rest + 100, 0, -120);
            compare(top.taps, 0, "no tap beneath the sheet");
            compare(top.wheels, 0, "no wheel turn beneath the sheet");

            // A drag from the sheet moves the sheet, not what lies beneath.
            mousePress(top, 195, rest + 40);
            for (let step = 1; step <= 6; ++step)
                mouseMove(top, 195, rest + 40 + step * 10, 10);
            verify(sheet.y > rest + 20, "the sheet follows the finger");
            for (let step = 5; step >= 0; --step)
                mouseMove(top, 195, rest + 40 + step * 10, 10);
            mouseRelease(top, 195, rest + 40, Qt.LeftButton, Qt.NoModifier, 20);
            compare(top.drags, 0, "no drag beneath the sheet");
            verify(sheet.opened);

            // Gone, the screen answers again.
            sheet.close();
            tryVerify(() => !sheet.visible, WaitCeiling.ms);
            pokeAt(195, 600);
            compare(top.taps, 1);
            compare(top.wheels, 1);
            compare(top.drags, 1);
        }

        function test_alertOverCover() {
            cover.open();
            tryVerify(() => cover.opened, WaitCeiling.ms, "the cover opens");
            alert.open();
            tryVerify(() => alert.opened, WaitCeiling.ms, "the alert opens");
            // On the alert's title, then on the dim beside it: neither the cover nor the screen gets a tap.
            const title = alert.contentItem.mapToItem(top, alert.contentItem.width / 2, 8);
            pokeAt(title.x, title.y);
            pokeAt(195, 100);
            compare(top.coverTaps, 0, "no tap on the cover beneath the alert");
            compare(top.taps + top.wheels + top.drags, 0, "nothing on the screen beneath");

            alert.close();
            tryVerify(() => !alert.visible, WaitCeiling.ms);
            mouseClick(top, 195, 100);
            compare(top.coverTaps, 1, "the cover answers once the alert has gone");
            compare(top.taps, 0, "the screen stays beneath the cover");
        }

        function test_layer() {
            top.layerUp = true;
            pokeAt(195, 300);
            compare(top.taps + top.wheels + top.drags, 0, "nothing beneath the layer");
            top.layerUp = false;
            pokeAt(195, 300);
            compare(top.taps, 1);
            compare(top.wheels, 1);
            compare(top.drags, 1);
        }
    }
}
