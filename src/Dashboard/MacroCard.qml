import QtQuick
import Platewise.UI

// One macro's card: its name, the grams left or over and a thin bar filled to the share eaten (full when over).
Item {
    id: macro

    // {title, amountText, status, fill, over} from the dashboard model.
    property var card: ({})

    implicitHeight: content.height + 30

    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.white
    }

    Column {
        id: content

        x: 15
        y: 15
        width: macro.width - 30
        spacing: 15

        Column {
            spacing: 2

            Text {
                objectName: "macroTitle"
                text: macro.card.title ?? ""
                font.pixelSize: Theme.smallSize
                font.weight: Font.DemiBold
                color: Theme.black
            }

            Row {
                spacing: 3

                Text {
                    objectName: "macroAmount"
                    text: macro.card.amountText ?? ""
                    font.pixelSize: Theme.smallSize
                    font.weight: Font.Light
                    color: Theme.black
                }

                Text {
                    objectName: "macroStatus"
                    text: macro.card.status ?? ""
                    font.pixelSize: Theme.smallSize
                    font.weight: Font.Light
                    color: Theme.black
                }
            }
        }

        Item {
            objectName: "macroTrack"
            width: parent.width
            height: 2

            Rectangle {
                anchors.fill: parent
                radius: 1
                color: Theme.lineTrack
            }

            Rectangle {
                objectName: "macroFill"
                height: 2
                radius: 1
                color: Theme.black
                width: parent.width * (macro.card.fill ?? 0)

                Behavior on width {
                    enabled: !(macro.card.over ?? false)
                    NumberAnimation { duration: 250 }
                }
            }
        }
    }
}
