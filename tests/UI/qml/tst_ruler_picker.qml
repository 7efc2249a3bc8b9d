import QtQuick
import QtTest
import Platewise.UI
import PlatewiseTest

// The ruler picker with its real Flickable: opening centred, the round trip of its value through a caller's
// property, and where it comes to rest after a slow release or a flick.
Item {
    id: top

    width: 400
    height: 420

    // The caller's copy of the value, written back from onMoved as screens do.
    property int weight: 70
    property var reports: []

    RulerPicker {
        id: weightRuler

        width: 300
        height: 125
        from: 0
        to: 699
        startValue: 70
        value: top.weight
        onMoved: {
            top.reports.push(value)
            top.weight = value
        }
    }

    RulerPicker {
        id: shortRuler

        y: 140
        width: 300
        height: 60
        from: 0
        to: 20
        value: 10
    }

    RulerPicker {
        id: heightRuler

        y: 210
        width: 60
        height: 200
        from: 100
        to: 250
        value: 170
        style.axis: RulerStyle.Vertical
    }

    Component {
        id: rulerComponent

        RulerPicker {}
    }

    TestCase {
        name: "RulerPicker"
        when: windowShown

        function flickableOf(ruler) {
            return findChild(ruler, "rulerFlickable")
        }

        function offsetOf(ruler) {
            const flick = flickableOf(ruler)
            return ruler.style.axis === RulerStyle.Horizontal ? flick.contentX : flick.contentY
        }

        function centringOffset(ruler, value) {
            return ruler.style.pitch * (value - ruler.from) - ruler.length / 2
        }

        // At rest: the Flickable has stopped and the glide that follows it has reached a tick.
        function waitUntilAtRest(ruler) {
            const flick = flickableOf(ruler)
            tryVerify(() => !flick.moving && !flick.dragging
                      && Number.isInteger((offsetOf(ruler) + ruler.length / 2) / ruler.style.pitch), WaitCeiling.ms)
        }

        // Drags horizontally by `dx` in steps of `step` points every `interval` ms, then holds the finger still for
        // `pause` ms of the events' own time before the release, so that the release has no momentum. The events
        // carry their own times: a pause of the wall clock would not count.
        function drag(ruler, dx, step, interval, pause) {
            const y = ruler.height / 2
            let x = ruler.width / 2
            mousePress(ruler, x, y)
            const steps = Math.abs(Math.round(dx / step))
            for (let i = 0; i < steps; ++i) {
                x += dx > 0 ? step : -step
                mouseMove(ruler, x, y, interval)
            }
            holdStill(ruler, x, y, pause)
            mouseRelease(ruler, x, y, Qt.LeftButton, Qt.NoModifier, pause > 0 ? 0 : interval)
        }

        // The finger stays on (x, y) of `item` for `ms` ms of the events' own time.
        function holdStill(item, x, y, ms) {
            for (let held = 0; held < ms; held += 20)
                mouseMove(item, x, y, 20, Qt.LeftButton)
        }

        function init() {
            waitUntilAtRest(weightRuler)
            top.weight = 70
            top.reports = []
        }

        function test_opensCentredOnTheBoundValue_data() {
            return [
                { tag: "desired weight", axis: RulerStyle.Horizontal, width: 300, height: 125, from: 0, to: 699,
                  value: 70, offset: 690 },
                { tag: "height", axis: RulerStyle.Vertical, width: 60, height: 200, from: 100, to: 250,
                  value: 170, offset: 12 * 70 - 100 },
                { tag: "outside the range", axis: RulerStyle.Horizontal, width: 300, height: 60, from: 0, to: 20,
                  value: 30, offset: 12 * 30 - 150 }
            ]
        }

        function test_opensCentredOnTheBoundValue(data) {
            const ruler = createTemporaryObject(rulerComponent, top, {
                width: data.width, height: data.height, from: data.from, to: data.to, value: data.value,
                "style.axis": data.axis
            })
            verify(ruler)
            tryCompare(ruler, "offset", data.offset, WaitCeiling.ms)
            compare(offsetOf(ruler), data.offset)
            compare(ruler.shownValue, data.value)
            compare(ruler.value, data.value)
        }

        function test_valueSetFromOutsideMovesTheRulerAtOnce() {
            top.weight = 100
            compare(offsetOf(weightRuler), 1050)
            compare(weightRuler.shownValue, 100)
            compare(top.reports.length, 0)
        }

        function test_slowReleaseComesToRestOnATick() {
            drag(weightRuler, -100, 5, 20, 300)
            waitUntilAtRest(weightRuler)
            const offset = offsetOf(weightRuler)
            compare((offset + 150) % 12, 0, "at rest between ticks: " + offset)
            const value = (offset + 150) / 12
            verify(value > 70, "the ruler moved up: " + value)
            compare(top.weight, value)
            compare(weightRuler.value, value)
            compare(top.reports[top.reports.length - 1], value)
        }

        function test_valuesComeBackAndMoveTheRuler() {
            drag(weightRuler, -60, 5, 20, 300)
            waitUntilAtRest(weightRuler)
            const reported = top.weight
            verify(reported !== 70)
            const reportCount = top.reports.length
            // The caller writes the reported value back: nothing moves.
            compare(offsetOf(weightRuler), centringOffset(weightRuler, reported))
            // Another value from outside, then the one the ruler reported last: the ruler follows both.
            top.weight = reported + 10
            compare(offsetOf(weightRuler), centringOffset(weightRuler, reported + 10))
            top.weight = reported
            compare(offsetOf(weightRuler), centringOffset(weightRuler, reported))
            compare(weightRuler.shownValue, reported)
            compare(top.reports.length, reportCount)
        }

        function test_flickEndsExactlyOnATick() {
            drag(weightRuler, -120, 15, 10, 0)
            waitUntilAtRest(weightRuler)
            const offset = offsetOf(weightRuler)
            compare((offset + 150) % 12, 0, "at rest between ticks: " + offset)
            const value = (offset + 150) / 12
            // momentum carried it beyond what the finger dragged
            verify(value > 70 + 120 / 12, "no momentum: " + value)
            compare(top.weight, value)
        }

        function test_flickPastTheEndStopsAtTheLastValue() {
            drag(shortRuler, -150, 25, 10, 0)
            waitUntilAtRest(shortRuler)
            compare(offsetOf(shortRuler), centringOffset(shortRuler, 20))
            compare(shortRuler.value, 20)
            drag(shortRuler, 300, 30, 10, 0)
            waitUntilAtRest(shortRuler)
            compare(offsetOf(shortRuler), centringOffset(shortRuler, 0))
            compare(shortRuler.value, 0)
        }

        function test_verticalRulerFollowsTheFinger() {
            const x = heightRuler.width / 2
            let y = heightRuler.height / 2
            mousePress(heightRuler, x, y)
            for (let i = 0; i < 12; ++i) {
                y -= 5
                mouseMove(heightRuler, x, y, 20)
            }
            holdStill(heightRuler, x, y, 300)
            mouseRelease(heightRuler, x, y)
            waitUntilAtRest(heightRuler)
            const offset = offsetOf(heightRuler)
            compare((offset + 100) % 12, 0)
            verify(heightRuler.value > 170)
            compare(heightRuler.value, (offset + 100) / 12 + 100)
        }
    }
}
