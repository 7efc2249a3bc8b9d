import QtQuick
import QtQuick.Controls
import Platewise.UI

// A wheel of rows that turns to one selection: the app's only wheel, used by the onboarding's questions, the Plan
// tab's editors and the date picker. Rows are either the whole numbers `from` to `to` shown through `format`
// ("%1 lb"), or the texts of `labels`; either way the wheel only builds the rows it shows, so a range of a
// thousand values costs no more than one of ten.
//
// `selectedIndex` belongs to the owner and the wheel follows it. `picked` reports only what the person did: the
// row a turn of theirs comes to rest on. Everything else that moves the current row (the owner's selection, a
// range that shrinks under the selection, which makes Qt's Tumbler jump to row 0) is the wheel following, never a
// pick, so a value the owner has just corrected is never written back.
//
// Following is a jump: a wheel comes on screen already standing on its selection, and an owner's change, or rows
// replaced under the selection, show at once. Only a person's turn moves the rows visibly, and an owner's change
// made while `glide` holds.
Tumbler {
    id: wheel

    property int from: 0
    property int to: 0
    property string format: "%1"
    property var labels: []
    property int selectedIndex: 0
    // Rows drawn grey (days after today, say). Property reads inside it are followed, so a rule that reads the
    // owner's state is asked again when that state changes.
    property var rowDimmed: null
    // While true, the wheel glides to the owner's selection in `glideDuration` ms, easing in and out, instead of
    // jumping: for a correction that answers a turn, such as rolling a day after today back to today.
    property bool glide: false
    property int glideDuration: 500
    // The part of a row that a mouse wheel's or touchpad's steps have turned so far (negative: towards later rows).
    property real scrolledRows: 0

    signal picked(int index)

    // A row that is on its way out as its list gets shorter reads as empty.
    function textAt(index) {
        if (wheel.labels.length > 0)
            return index < wheel.labels.length ? wheel.labels[index] : "";
        return wheel.format.arg(wheel.from + index);
    }

    // Brings the view to the owner's selection; while the person turns the wheel, the wheel leads.
    function follow() {
        if (wheel.moving || wheel.selectedIndex < 0 || wheel.selectedIndex >= wheel.count)
            return;
        if (wheel.glide) {
            wheel.currentIndex = wheel.selectedIndex;
            // Rows replaced under the selection leave the list on its row 0 while the Tumbler still reports the
            // selection, and then the line above changes nothing: the list itself glides to the selection.
            (wheel.contentItem as ListView).currentIndex = wheel.selectedIndex;
        } else if (!wheel.centredOn(wheel.selectedIndex))
            wheel.positionViewAtIndex(wheel.selectedIndex, Tumbler.Center);
    }

    // Whether row `index` is the current one and stands in the middle band.
    function centredOn(index) {
        const row = wheel.currentItem;
        return wheel.currentIndex === index && row !== null
            && Math.abs(row.mapToItem(wheel, 0, row.height / 2).y - wheel.topPadding - wheel.availableHeight / 2) < 0.5;
    }

    // What a turn of the person's that comes to rest on row `index` does: a mouse wheel's turn, and tests that need
    // a value rather than a drag.
    function turnTo(index) {
        wheel.positionViewAtIndex(index, Tumbler.Center);
        if (index !== wheel.selectedIndex)
            wheel.picked(index);
    }

    // A mouse wheel or touchpad turns the wheel a row at a time: a notch (an angle of 120) is one row, and smaller
    // angles or a touchpad's pixel steps add up until they make a row (one row's height of pixels). A negative delta,
    // a wheel turned towards the person, shows later rows, as a finger drawn up the wheel does. Each row's worth
    // comes to rest on its row at once and is reported as a drag's rest is; past the first or last row the wheel
    // stays there. A turn the other way starts counting afresh. While a finger holds or flicks the rows, the finger
    // leads, and while the owner asks for a glide, its correction does: the mouse wheel does nothing then.
    function scrolled(event) {
        const rowHeight = wheel.availableHeight / wheel.visibleItemCount;
        const step = event.pixelDelta.y !== 0 ? event.pixelDelta.y / rowHeight : event.angleDelta.y / 120;
        if (step === 0 || wheel.count === 0) {
            event.accepted = false;
            return;
        }
        if (wheel.moving || wheel.glide)
            return;
        if (Math.sign(step) !== Math.sign(wheel.scrolledRows))
            wheel.scrolledRows = 0;
        wheel.scrolledRows += step;
        // A row's worth of steps that does not add up exactly, as pixel steps over a row of 46.67 points, still counts.
        const rows = Math.trunc(wheel.scrolledRows + Math.sign(wheel.scrolledRows) * 1e-6);
        if (rows === 0)
            return;
        wheel.scrolledRows -= rows;
        wheel.turnTo(Math.max(0, Math.min(wheel.count - 1, wheel.currentIndex - rows)));
    }

    model: Math.max(0, labels.length > 0 ? labels.length : to - from + 1)
    visibleItemCount: 5
    wrap: false
    clip: true

    // The rows: the list Qt's Tumbler makes for a wheel that does not wrap, except that a change of its current row
    // made in code (a glide) takes `glideDuration`, where Qt's takes a second over every such change, the wheel's
    // first placing included. New rows stand on the selection before they are drawn.
    contentItem: ListView {
        model: wheel.model
        delegate: wheel.delegate
        clip: true
        snapMode: ListView.SnapToItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: height / 2 - height / wheel.visibleItemCount / 2
        preferredHighlightEnd: height / 2 + height / wheel.visibleItemCount / 2
        highlightMoveDuration: wheel.glideDuration
        highlightMoveVelocity: -1

        onModelChanged: wheel.follow()
    }

    Component.onCompleted: follow()
    onSelectedIndexChanged: follow()
    onCountChanged: follow()
    onVisibleChanged: follow()
    onHeightChanged: follow()
    onGlideChanged: follow()
    // Qt's Tumbler moves its current row by itself when its rows are replaced or shrink under the selection (to
    // row 0); the wheel goes back to the owner's selection once that is done.
    onModelChanged: followLater.restart()
    onCurrentIndexChanged: {
        if (!moving)
            followLater.restart();
    }

    // On the next turn of the event loop, once the Tumbler is done with its own correction.
    Timer {
        id: followLater
        interval: 0
        onTriggered: wheel.follow()
    }
    onMovingChanged: {
        if (!moving && currentIndex >= 0 && currentIndex !== selectedIndex)
            wheel.picked(currentIndex);
        follow();
    }

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    delegate: Text {
        required property int index

        text: wheel.textAt(index)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.title3Size
        color: wheel.rowDimmed && wheel.rowDimmed(index) ? Theme.dimmedRow : Theme.black
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2 + 0.5)
    }
    // qmllint enable unqualified

    // Takes the mouse wheel before the rows' list, whose own scrolling by pixels would stop between rows; presses
    // pass through to the list.
    MouseArea {
        z: 1
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: event => wheel.scrolled(event)
    }

    // The band of the selected row.
    Rectangle {
        z: -1
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: parent.height / wheel.visibleItemCount
        radius: 8
        color: Theme.systemGray6
    }
}
