import QtQuick
import QtQuick.Shapes
import Platewise.App

// The banner that reports a failed meal log: it slides down from above the top edge, stays 4 s and slides away.
// When it shows and what it says come from the ErrorBannerModel; this view only places and animates it.
Item {
    id: view

    required property ErrorBannerModel model
    // Sized and hidden against the device's screen, not against the space this view gets.
    readonly property real screenWidth: 390
    readonly property real screenHeight: 844

    z: 1

    Rectangle {
        id: banner

        objectName: "errorBanner"
        anchors.horizontalCenter: parent.horizontalCenter
        y: -view.screenHeight
        width: view.screenWidth * 0.95
        height: 75
        radius: 20
        color: "#F2F2F7"

        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            leftPadding: 25
            rightPadding: 25
            spacing: 8

            // "exclamationmark.triangle", fitted into 25 x 25.
            Shape {
                id: warning

                anchors.verticalCenter: parent.verticalCenter
                width: 25
                height: 25
                layer.enabled: true
                layer.samples: 4

                ShapePath {
                    strokeColor: "#FFCC00"
                    strokeWidth: 2
                    fillColor: "transparent"
                    joinStyle: ShapePath.RoundJoin
                    startX: 12.5
                    startY: 2.5
                    PathLine { x: 24; y: 22.5 }
                    PathLine { x: 1; y: 22.5 }
                    PathLine { x: 12.5; y: 2.5 }
                }
                ShapePath {
                    strokeColor: "#FFCC00"
                    strokeWidth: 2.2
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    startX: 12.5
                    startY: 9
                    PathLine { x: 12.5; y: 15 }
                    PathMove { x: 12.5; y: 18.6 }
                    PathLine { x: 12.5; y: 18.8 }
                }
            }

            Text {
                objectName: "errorBannerText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, banner.width - 50 - warning.width - parent.spacing)
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                text: view.model.text
                font.pixelSize: 13
                font.bold: true
                color: "black"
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
