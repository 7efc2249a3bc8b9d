import QtQuick
import Platewise.UI

// The three mode tiles over the camera: "Scan Food" (0), "Barcode" (2) and "Voice" (3). A tap sets the mode.
Item {
    id: picker

    property int selectedView: 0
    signal selected(int view)

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 185
        spacing: 25

        // qmllint disable unqualified
        Repeater {
            model: [
                { view: 0, title: qsTr("Scan Food"), symbol: "", glows: true },
                { view: 2, title: qsTr("Barcode"), symbol: "barcode.viewfinder", glows: true },
                { view: 3, title: qsTr("Voice"), symbol: "mic.fill", glows: false }
            ]

            delegate: Item {
                id: tile

                required property var modelData
                readonly property bool isSelected: picker.selectedView === modelData.view

                objectName: "modeTile" + modelData.view
                width: 100
                height: 93

                // The glow: a soft white halo behind the tile (none for "Voice").
                SoftShadow {
                    objectName: "tileGlow"
                    anchors.fill: parent
                    visible: tile.modelData.glows
                    shapeRadius: 25
                    color: Theme.white
                    strength: 0.2
                    blur: 30
                }

                Rectangle {
                    objectName: "tileOutline"
                    anchors.fill: parent
                    radius: 25
                    color: Qt.rgba(1, 1, 1, 0.05)
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, tile.isSelected ? 1 : 0.25)
                }

                Column {
                    anchors.centerIn: parent
                    spacing: 11

                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 24
                        height: 24

                        IconShape {
                            anchors.fill: parent
                            visible: tile.modelData.symbol === ""
                            shape: Icons.CameraIcon
                            color: Theme.white
                        }

                        SystemSymbol {
                            anchors.fill: parent
                            visible: tile.modelData.symbol !== ""
                            name: tile.modelData.symbol
                            color: Theme.white
                        }
                    }

                    Text {
                        objectName: "tileTitle"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: tile.modelData.title
                        font.pixelSize: Theme.smallSize
                        color: Theme.white
                    }
                }

                TapHandler {
                    onTapped: picker.selected(tile.modelData.view)
                }
            }
        }
        // qmllint enable unqualified
    }
}
