import QtQuick
import Platewise.Account
import Platewise.UI
import Platewise.Profile

// The "Health Profile" card: a heading with the pencil that opens the editors, over a white card of seven read-only
// rows (weight, activity, goal, goal weight, weekly pace, height, gender) from the published profile.
Column {
    id: card

    property UserInfoViewModel userInfo: null

    signal editRequested

    topPadding: 20
    spacing: 20

    HealthProfileRowsModel {
        id: rows

        userInfo: card.userInfo
    }

    Item {
        x: Theme.pagePadding
        width: card.width - 2 * Theme.pagePadding
        height: 40

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Health Profile")
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.black
        }

        CircleButton {
            objectName: "healthProfilePencil"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            onTapped: card.editRequested()

            IconShape {
                anchors.centerIn: parent
                width: 16
                height: 16
                shape: Icons.PencilIcon
                color: Theme.black
                lineWidth: 1.5
            }
        }
    }

    Item {
        x: Theme.screenPadding
        width: card.width - 2 * Theme.screenPadding
        height: rowColumn.height + 2 * Theme.screenPadding

        SoftShadow {
            anchors.fill: parent
            shapeRadius: Theme.cardRadius
            blur: 100
            strength: 0.05
        }

        Rectangle {
            anchors.fill: parent
            radius: Theme.cardRadius
            color: Theme.white
            border.width: 2
            border.color: Theme.faintFill
        }

        Column {
            id: rowColumn

            x: Theme.screenPadding
            y: Theme.screenPadding
            width: parent.width - 2 * Theme.screenPadding
            spacing: 10

            // Ids of this file used inside the delegate: qmllint 6.4 cannot resolve them there, the engine does.
            // qmllint disable unqualified
            Repeater {
                model: rows

                HealthInfoCardView {
                    required property string label
                    required property string value
                    required property int icon

                    width: rowColumn.width
                    labelText: label
                    valueText: value
                    shape: icon
                }
            }
            // qmllint enable unqualified
        }
    }
}
