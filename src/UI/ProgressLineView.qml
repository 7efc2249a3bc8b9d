import QtQuick
import Platewise.UI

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
        objectName: "backButton"
        x: 0
        y: 5
        width: 40
        height: 40

        SoftShadow {
            anchors.fill: circle
            shapeRadius: circle.radius
            offsetY: 10
            blur: 20
            strength: 0.1
        }

        Rectangle {
            id: circle
            anchors.fill: parent
            radius: width / 2
            color: Theme.white
        }

        SystemSymbol {
            anchors.centerIn: parent
            width: Theme.title3Size
            height: Theme.title3Size
            name: "arrow.left"
            color: Theme.black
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
            shapeRadius: pill.radius
            offsetY: 10
            blur: 20
            strength: 0.05
        }

        Rectangle {
            id: pill
            anchors.fill: parent
            radius: height / 2
            color: Theme.white
        }

        Item {
            id: track
            objectName: "progressTrack"
            anchors.verticalCenter: parent.verticalCenter
            x: 20
            width: parent.width - 40
            height: 2

            Rectangle {
                anchors.fill: parent
                radius: 1
                color: Theme.lineTrack
            }

            Rectangle {
                objectName: "progressFill"
                width: track.width * line.progress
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
