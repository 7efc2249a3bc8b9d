import QtQuick
import Platewise.UI

// One item of the tab bar: its icon over its title on a white rounded card; the whole card is tappable.
Rectangle {
    id: item

    property string title
    property bool selected: false
    property alias spacing: stack.spacing
    property alias icon: iconSlot.data

    signal tapped

    height: Theme.tabBarHeight
    radius: 25
    color: Theme.white

    Column {
        id: stack

        anchors.centerIn: parent

        Item {
            id: iconSlot

            anchors.horizontalCenter: parent.horizontalCenter
            width: childrenRect.width
            height: childrenRect.height
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: titleText.implicitWidth
            height: titleText.implicitHeight

            Text {
                id: titleText

                objectName: "tabTitle"
                text: item.title
                font.pixelSize: Theme.smallSize
                font.weight: Font.DemiBold
                color: Theme.inactive
                // While selected the slices below paint the title; this text keeps the layout.
                visible: !item.selected
            }

            // The selected title: the same text painted with a leading-to-trailing gradient from the dark violet
            // grey to black, as thin vertical slices of the text, each in the gradient's colour at its place. Plain
            // items, so it draws the same on every scene-graph backend.
            Row {
                objectName: "selectedTitle"
                visible: item.selected

                // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
                // qmllint disable unqualified
                Repeater {
                    model: 16

                    Item {
                        id: slice

                        required property int index
                        // Whole points, so that neighbouring clips meet without a seam.
                        readonly property real share: Math.ceil(titleText.implicitWidth / 16)

                        width: share
                        height: titleText.implicitHeight
                        clip: true

                        Text {
                            x: -slice.index * slice.share
                            text: titleText.text
                            font: titleText.font
                            color: Qt.tint(Theme.gradientStart,
                                           Qt.rgba(Theme.gradientEnd.r, Theme.gradientEnd.g, Theme.gradientEnd.b,
                                                   (slice.index + 0.5) / 16))
                        }
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: item.tapped()
    }
}
