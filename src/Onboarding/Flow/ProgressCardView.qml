import QtQuick

// A daily-recommendation card: pictogram, divider, value over its caption, and a thin decorative line below.
Item {
    id: card

    property string labelText
    property string goal
    property var iconCommands: []
    property real progress: 0

    implicitWidth: 160
    implicitHeight: 100

    SoftShadow {
        anchors.fill: background
        cornerRadius: background.radius
        offsetY: 10
        blur: 100
        strength: 0.05
        steps: 20
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: 20
        color: "white"
        border.color: "#F6F6F6"
        border.width: 2
    }

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 20

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 20

            StrokedIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                commands: card.iconCommands
            }

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 34
                color: "#F6F6F6"
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Text {
                    text: card.goal
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }

                Text {
                    text: qsTr(card.labelText)
                    font.pixelSize: 14
                    font.weight: Font.Light
                }
            }
        }

        Item {
            x: 25
            width: parent.width - 50
            height: 2

            Rectangle {
                anchors.fill: parent
                radius: 1
                color: "#F1F1F1"
            }

            Rectangle {
                width: parent.width * card.progress
                height: 2
                radius: 1
                color: "black"

                Behavior on width {
                    NumberAnimation {
                        duration: 200
                    }
                }
            }
        }
    }
}
