import QtQuick
import QtQuick.Controls
import Platewise.UI

// A wheel of rows that turns to one selection. Rows are either the whole numbers `from` to `to` shown through
// `format` ("%1 lb"), or the texts of `labels`; either way the wheel only builds the rows it shows, so a range of
// a thousand values costs no more than one of ten. `selectedIndex` follows the owner, and a turn reports the row
// it comes to rest on through `picked`.
Tumbler {
    id: wheel

    property int from: 0
    property int to: 0
    property string format: "%1"
    property var labels: []
    property int selectedIndex: 0

    signal picked(int index)

    function textAt(index) {
        return wheel.labels.length > 0 ? wheel.labels[index] : wheel.format.arg(wheel.from + index);
    }

    model: labels.length > 0 ? labels.length : to - from + 1
    visibleItemCount: 5
    wrap: false
    clip: true

    // The owner's selection. A change from the owner (a day that no longer exists, say) also moves the wheel's
    // view there, so the next turn starts from the row on screen; during a turn the wheel leads.
    currentIndex: selectedIndex

    // Set once the wheel is built: before that there is no view to move.
    property bool built: false

    function follow() {
        if (wheel.built && !wheel.moving && wheel.currentIndex !== wheel.selectedIndex)
            wheel.positionViewAtIndex(wheel.selectedIndex, Tumbler.Center);
    }

    // Brings row `index` to the middle, as a turn that comes to rest there does.
    function turnTo(index) {
        wheel.positionViewAtIndex(index, Tumbler.Center);
    }

    Component.onCompleted: built = true
    onSelectedIndexChanged: follow()
    onMovingChanged: follow()

    onCurrentIndexChanged: {
        if (currentIndex !== selectedIndex && currentIndex >= 0)
            wheel.picked(currentIndex);
    }

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    delegate: Text {
        required property int index

        text: wheel.textAt(index)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.title3Size
        color: Theme.black
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2 + 0.5)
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
