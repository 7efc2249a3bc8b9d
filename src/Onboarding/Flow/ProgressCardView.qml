import QtQuick
import Platewise.UI

// A daily-recommendation card: pictogram, divider, value over its caption, and a thin decorative line below.
Item {
    id: card

    property string labelText
    property string goal
    property int iconShape: Icons.ScaleIcon
    property real progress: 0

    implicitWidth: 160
    implicitHeight: 100

    SoftShadow {
        anchors.fill: background
        shapeRadius: background.radius
        offsetY: 10
        blur: 100
        strength: 0.05
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.white
        border.color: Theme.faintFill
        border.width: 2
    }

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 20

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 20

            IconShape {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                shape: card.iconShape
                color: Theme.black
                lineWidth: 1.5
            }

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 34
                color: Theme.faintFill
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Text {
                    text: card.goal
                    font.pixelSize: Theme.smallSize
                    font.weight: Font.DemiBold
                }

                Text {
                    text: qsTr(card.labelText)
                    font.pixelSize: Theme.smallSize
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
                color: Theme.lineTrack
            }

            Rectangle {
                width: parent.width * card.progress
                height: 2
                radius: 1
                color: Theme.black

                Behavior on width {
                    NumberAnimation {
                        duration: 200
                    }
                }
            }
        }
    }
}
