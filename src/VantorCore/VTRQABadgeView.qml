import QtQuick
import Vantor

// The tester badge: black at 0.82 with a 1-point yellow border, corners of 16, two lines of white text 14 in from
// each side. The host places it 8 below the top inset, 16 in from each side and 64 high, over everything, where it
// alone takes touches. It fades in moving 8 down; its label cross-dissolves to the green confirmation.
Rectangle {
    id: badgeView

    required property VTRQADeviceIdBadge badge

    objectName: "testerBadge"
    radius: 16
    color: Qt.rgba(0, 0, 0, 0.82)
    border.width: 1
    border.color: Qt.rgba(1, 0.8, 0, 0.9)
    opacity: badge.shown ? 1 : 0
    transform: Translate {
        y: badgeView.badge.shown ? 0 : -8

        Behavior on y {
            NumberAnimation { duration: 250 }
        }
    }

    Behavior on opacity {
        NumberAnimation { duration: 250 }
    }

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Repeater {
        model: [
            { text: badgeView.badge.invitationText, color: "white", copied: false },
            { text: badgeView.badge.copiedText, color: badgeView.badge.copiedColor, copied: true }
        ]

        Text {
            required property var modelData

            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            text: modelData.text
            color: modelData.color
            opacity: badgeView.badge.copied === modelData.copied ? 1 : 0
            font.pixelSize: 15
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            maximumLineCount: 2
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12

            Behavior on opacity {
                NumberAnimation { duration: 200 }
            }
        }
    }

    // qmllint enable unqualified

    MouseArea {
        anchors.fill: parent
        onClicked: badgeView.badge.tap()
    }
}
