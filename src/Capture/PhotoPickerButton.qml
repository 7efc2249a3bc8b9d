import QtQuick
import QtQuick.Dialogs
import Platewise.UI

// The photo-library button: a faint white disc with the photos glyph. It opens the system file dialog for one
// image and reports the chosen file.
Item {
    id: button

    signal picked(url file)

    width: 50
    height: 50

    SoftShadow {
        anchors.fill: parent
        shapeRadius: 25
        color: Theme.white
        strength: 0.2
        blur: 20
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.1)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    IconShape {
        anchors.centerIn: parent
        width: 24
        height: 24
        shape: Icons.PhotosIcon
        color: Theme.white
        lineWidth: 2
    }

    TapHandler {
        onTapped: dialog.open()
    }

    FileDialog {
        id: dialog

        title: qsTr("Choose a photo")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("Images (*.jpg *.jpeg *.png *.heic *.webp *.bmp *.gif)")]
        onAccepted: button.picked(selectedFile)
    }
}
