import QtQuick
import QtTest
import Platewise.UI
import PlatewiseTest

// The kit's sheet dragged down by a real finger, held still, then let go: it closes only past a quarter of its
// resting height at its smallest detent, measured in the window's points, for a short sheet and a tall one alike.
// A drag just short of that leaves it open at its detent.
Item {
    id: top

    width: 390
    height: 844

    BottomSheet {
        id: shortSheet

        detents: [0.5]
    }

    BottomSheet {
        id: tallSheet

        detents: [0.9]
    }

    TestCase {
        name: "BottomSheetDrag"
        when: windowShown

        function cleanup() {
            shortSheet.close();
            tallSheet.close();
            tryVerify(() => !shortSheet.visible && !tallSheet.visible, WaitCeiling.ms);
        }

        // 844 points high: the short sheet rests 422 high (a quarter is 105.5), the tall one 759.6 (189.9).
        function test_drag_data() {
            return [
                { tag: "short sheet, just short of a quarter", sheet: "short", distance: 105.5 - 12, closes: false },
                { tag: "short sheet, just past a quarter", sheet: "short", distance: 105.5 + 12, closes: true },
                { tag: "tall sheet, just short of a quarter", sheet: "tall", distance: 189.9 - 12, closes: false },
                { tag: "tall sheet, just past a quarter", sheet: "tall", distance: 189.9 + 12, closes: true }
            ];
        }

        function test_drag(data) {
            const sheet = data.sheet === "short" ? shortSheet : tallSheet;
            sheet.open();
            tryVerify(() => sheet.opened, WaitCeiling.ms, "the sheet opens");
            const rest = top.height - sheet.restingHeight;
            tryVerify(() => Math.abs(sheet.y - rest) < 0.5, WaitCeiling.ms, "the sheet comes to rest");

            // Slowly down, then still long enough that the finger lets go without a flick.
            const x = top.width / 2;
            const from = rest + 30;
            const steps = 20;
            mousePress(top, x, from);
            for (let step = 1; step <= steps; ++step)
                mouseMove(top, x, from + data.distance * step / steps, 10);
            for (let still = 0; still < 8; ++still)
                mouseMove(top, x, from + data.distance, 20);
            mouseRelease(top, x, from + data.distance, Qt.LeftButton, Qt.NoModifier, 20);

            if (data.closes) {
                tryVerify(() => !sheet.visible, WaitCeiling.ms, "the sheet closes");
            } else {
                tryVerify(() => Math.abs(sheet.y - rest) < 0.5, WaitCeiling.ms, "the sheet springs back");
                verify(sheet.opened, "the sheet stays open");
            }
        }
    }
}
