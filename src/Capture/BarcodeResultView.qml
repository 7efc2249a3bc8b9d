import QtQuick
import Platewise.Capture
import Platewise.UI

// The card for a product found by its barcode: its name and serving size, a servings stepper, "Log Meal" and
// "Cancel".
Rectangle {
    id: card

    required property BarcodeResultModel model

    color: Theme.black

    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -60
        width: parent.width
        spacing: 24

        SystemSymbol {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 44
            height: 44
            name: "checkmark.circle.fill"
            color: "#34C759"
        }

        Text {
            objectName: "productName"
            x: 32
            width: parent.width - 64
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: card.model.name
            font.pixelSize: Theme.title3Size
            font.weight: Font.DemiBold
            color: Theme.white
        }

        Text {
            objectName: "productServingSize"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Per ") + card.model.servingSize
            font.pixelSize: Theme.footnoteSize
            color: Qt.rgba(1, 1, 1, 0.5)
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 20

            SystemSymbol {
                objectName: "servingsMinus"
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                name: "minus.circle.fill"
                color: Theme.white
                opacity: card.model.minusDimmed ? 0.3 : 1

                TapHandler {
                    onTapped: card.model.decrement()
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    objectName: "servingsCount"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.model.servingsText
                    font.pixelSize: Theme.titleSize
                    font.bold: true
                    color: Theme.white
                }

                Text {
                    objectName: "servingsLabel"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.model.servingsLabel
                    font.pixelSize: Theme.caption1Size
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
            }

            SystemSymbol {
                objectName: "servingsPlus"
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                name: "plus.circle.fill"
                color: Theme.white

                TapHandler {
                    onTapped: card.model.increment()
                }
            }
        }
    }

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        width: parent.width
        spacing: 24

        Rectangle {
            objectName: "cardLogButton"
            x: 32
            width: parent.width - 64
            height: 50
            radius: 14
            color: Theme.white

            Text {
                objectName: "cardLogLabel"
                anchors.centerIn: parent
                text: qsTr("Log Meal")
                font.pixelSize: Theme.calloutSize
                font.weight: Font.DemiBold
                color: Theme.black
            }

            TapHandler {
                onTapped: card.model.logMeal()
            }
        }

        Text {
            objectName: "cardCancel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Cancel")
            font.pixelSize: Theme.subheadlineSize
            color: Qt.rgba(1, 1, 1, 0.5)

            TapHandler {
                onTapped: card.model.cancel()
            }
        }
    }
}
