import QtQuick
import Platewise.Capture
import Platewise.UI

// The photo being previewed, filling the screen, with a black border that grows to 5 points in half a second and
// the subject outline seen through a window that widens from the centre while it slides down one screen height in
// 2 seconds, so the outline passes down the photo and is gone at the end.
Item {
    id: preview

    property var photo
    property var outline
    property bool hasOutline: false
    property real strokeWidth: 0
    property real revealProgress: 0

    Component.onCompleted: strokeWidth = 5
    onHasOutlineChanged: if (hasOutline) revealProgress = 1

    // QImage, the type of the pictures shown, is unknown to qmllint 6.4.
    // qmllint disable type
    PictureItem {
        objectName: "previewPhoto"
        anchors.fill: parent
        image: preview.photo
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: Theme.black
        border.width: preview.strokeWidth
    }

    Behavior on strokeWidth {
        NumberAnimation { duration: 500; easing.type: Easing.InOutQuad }
    }

    Item {
        id: window

        objectName: "outlineWindow"
        visible: preview.hasOutline
        width: preview.width * preview.revealProgress
        height: preview.height
        x: (preview.width - width) / 2
        y: preview.height * preview.revealProgress
        clip: true

        PictureItem {
            x: -window.x
            y: -window.y
            width: preview.width
            height: preview.height
            image: preview.outline
        }
    }

    Behavior on revealProgress {
        NumberAnimation { duration: 2000; easing.type: Easing.Linear }
    }
    // qmllint enable type
}
