import QtQuick
import Platewise.UI

// A ruler for choosing a whole number by dragging it past a fixed centre line. The value under the centre is the
// selected one; it changes while the ruler moves and the ruler always comes to rest on a tick. Bind `value` and
// write it back in onMoved:
//     RulerPicker { from: 0; to: 699; value: model.weight; onMoved: model.weight = value }
// The look comes from the `style` group (RulerStyle), which starts as the standard style.
RulerView {
    id: root

    // The reference value: the band, the travelled ticks, the start marker and the start caption are drawn from it.
    property int startValue: 0

    readonly property bool horizontal: style.axis === RulerStyle.Horizontal
    // How long a flick takes to come to rest, and how long the glide to the nearest tick after a slow release.
    readonly property int momentumDuration: 700
    readonly property int glideDuration: 300

    function setFlickOffset(offset) {
        if (horizontal)
            flick.contentX = offset
        else
            flick.contentY = offset
    }

    function glideTo(offset, duration, easingType) {
        glide.stop()
        glide.property = horizontal ? "contentX" : "contentY"
        glide.to = offset
        glide.duration = duration
        glide.easing.type = easingType
        glide.start()
    }

    onScrollRequested: (offset, animated) => {
        if (animated) {
            glideTo(offset, glideDuration, Easing.OutCubic)
        } else {
            glide.stop()
            setFlickOffset(offset)
        }
    }

    RulerCanvas {
        anchors.fill: parent
        from: root.from
        to: root.to
        startValue: root.startValue
        value: root.shownValue
        offset: root.offset
        style: root.style
    }

    Flickable {
        id: flick
        objectName: "rulerFlickable"

        // Set while a flick's own deceleration has been replaced by the glide to its snapped tick.
        property bool decelerating: false

        anchors.fill: parent
        flickableDirection: root.horizontal ? Flickable.HorizontalFlick : Flickable.VerticalFlick
        contentWidth: root.horizontal ? root.contentLength : width
        contentHeight: root.horizontal ? height : root.contentLength
        leftMargin: root.horizontal ? root.length / 2 : 0
        rightMargin: root.horizontal ? root.length / 2 : 0
        topMargin: root.horizontal ? 0 : root.length / 2
        bottomMargin: root.horizontal ? 0 : root.length / 2

        onContentXChanged: if (root.horizontal) root.scrolled(contentX)
        onContentYChanged: if (!root.horizontal) root.scrolled(contentY)

        onDraggingChanged: {
            if (dragging) {
                glide.stop()
                decelerating = false
            } else if (!flicking && !decelerating) {
                root.dragEnded()
            }
        }

        onFlickStarted: {
            const offset = root.horizontal ? contentX : contentY
            const velocity = root.horizontal ? horizontalVelocity : verticalVelocity
            const target = root.snappedOffset(root.projectedOffset(offset, velocity))
            decelerating = true
            cancelFlick()
            root.glideTo(target, root.momentumDuration, Easing.OutExpo)
        }
    }

    NumberAnimation {
        id: glide

        target: flick
        onStopped: flick.decelerating = false
    }
}
