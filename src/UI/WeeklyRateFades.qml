import QtQuick
import Platewise.UI

// The two fades over the weekly-pace dial, spread over the whole page and taking no touches: at the top the first
// 320 points are plain white and the next 80 fade to clear, so the dial disappears under the header; at the bottom
// a white band under the footer whose top tenth fades in.
Item {
    id: fades

    property real bottomHeight: 200

    Rectangle {
        width: fades.width
        height: 400
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Theme.white
            }
            GradientStop {
                position: 0.8
                color: Theme.white
            }
            GradientStop {
                position: 1
                color: Qt.rgba(1, 1, 1, 0)
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: fades.width
        height: fades.bottomHeight
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(1, 1, 1, 0)
            }
            GradientStop {
                position: 0.1
                color: Theme.white
            }
        }
    }
}
