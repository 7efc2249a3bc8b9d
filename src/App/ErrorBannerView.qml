import QtQuick
import Platewise.App
import Platewise.UI

// The banner that reports a failed meal log: it slides down from above the top edge of the area it is given (the
// tab view gives it the screen below the status bar), stays 4 s and slides away.
// When it shows and what it says come from the ErrorBannerModel; this view only places and animates it.
Item {
    id: view

    required property ErrorBannerModel model
    // Sized and hidden against the device's screen, not against the space this view gets.
    readonly property real screenWidth: Theme.screenWidth
    readonly property real screenHeight: Theme.screenHeight

    z: 1

    Rectangle {
        id: banner

        objectName: "errorBanner"
        anchors.horizontalCenter: parent.horizontalCenter
        y: -view.screenHeight
        width: view.screenWidth * 0.95
        height: 75
        radius: Theme.cardRadius
        color: Theme.systemGray6

        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            leftPadding: 25
            rightPadding: 25
            spacing: 8

            SystemSymbol {
                id: warning

                anchors.verticalCenter: parent.verticalCenter
                width: 25
                height: 25
                name: "exclamationmark.triangle"
                color: Theme.systemYellow
            }

            Text {
                objectName: "errorBannerText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, banner.width - 50 - warning.width - parent.spacing)
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                text: view.model.text
                font.pixelSize: Theme.footnoteSize
                font.bold: true
                color: Theme.black
            }
        }

        states: State {
            name: "shown"
            when: view.model.shown
            PropertyChanges { target: banner; y: 0 }
        }

        transitions: [
            Transition {
                to: "shown"
                NumberAnimation { property: "y"; duration: view.model.slideDuration; easing.type: Easing.OutQuad }
            },
            Transition {
                from: "shown"
                NumberAnimation { property: "y"; duration: view.model.slideDuration; easing.type: Easing.InQuad }
            }
        ]
    }
}
