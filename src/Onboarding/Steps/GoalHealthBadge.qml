import QtQuick
import Platewise.Onboarding.Steps
import Platewise.UI

// How a goal weight compares with the healthy range: a coloured capsule title, a note with the limit on the side
// the goal lies on (unless it is healthy), and the sources link.
Column {
    id: badge

    property int status: GoalWeight.Healthy
    property string title
    property string note

    readonly property color titleColor: status === GoalWeight.Healthy ? Qt.rgba(0.1, 0.6, 0.2, 1)
                                        : status === GoalWeight.Aggressive ? Qt.rgba(0.8, 0.45, 0, 1)
                                        : Qt.rgba(0.75, 0.1, 0.1, 1)
    readonly property color fill: status === GoalWeight.Healthy ? Qt.rgba(0.204, 0.78, 0.349, 0.12)
                                  : status === GoalWeight.Aggressive ? Qt.rgba(1, 0.584, 0, 0.12)
                                  : Qt.rgba(1, 0.231, 0.188, 0.1)

    spacing: 6

    Rectangle {
        objectName: "badgeTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        width: title.implicitWidth + 28
        height: title.implicitHeight + 12
        radius: height / 2
        color: badge.fill

        Text {
            id: title
            anchors.centerIn: parent
            text: badge.title
            font.pixelSize: Theme.footnoteSize
            font.weight: Font.DemiBold
            color: badge.titleColor
        }
    }

    Text {
        x: 40
        width: badge.width - 80
        visible: badge.note.length > 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: badge.note
        font.pixelSize: Theme.caption1Size
        font.weight: Font.Light
        color: Theme.secondaryText
    }

    SourcesLinkButton {
        width: badge.width
    }
}
