import QtQuick

import "IconPaths.js" as IconPaths

// The onboarding's top bar: a round back button and a white pill holding a thin line filled to `progress`.
Item {
    id: line

    property real progress: 0

    // The back button was tapped; the page steps the router back one screen.
    signal back

    implicitWidth: 350
    implicitHeight: 45

    Item {
        id: backButton
        x: 0
        y: 5
        width: 40
        height: 40

        SoftShadow {
            anchors.fill: circle
            cornerRadius: circle.radius
            offsetY: 10
            blur: 20
            strength: 0.1
        }

        Rectangle {
            id: circle
            anchors.fill: parent
            radius: width / 2
            color: "white"
        }

        StrokedIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            commands: IconPaths.arrowLeft
            lineWidth: 2
        }

        MouseArea {
            anchors.fill: parent
            onClicked: line.back()
        }
    }

    Item {
        x: backButton.width + 8
        y: 5
        width: line.width - x
        height: 40

        SoftShadow {
            anchors.fill: pill
            cornerRadius: pill.radius
            offsetY: 10
            blur: 20
            strength: 0.05
        }

        Rectangle {
            id: pill
            anchors.fill: parent
            radius: height / 2
            color: "white"
        }

        Item {
            id: track
            anchors.verticalCenter: parent.verticalCenter
            x: 20
            width: parent.width - 40
            height: 2

            Rectangle {
                anchors.fill: parent
                radius: 1
                color: "#F1F1F1"
            }

            Rectangle {
                width: track.width * line.progress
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
