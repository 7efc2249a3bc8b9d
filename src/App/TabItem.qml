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

    height: 100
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

                text: item.title
                font.pixelSize: Theme.smallSize
                font.weight: Font.DemiBold
                color: Theme.inactive
                // While selected the canvas paints the title; this text keeps the layout.
                visible: !item.selected
            }

            // The selected title: the same text painted with a leading-to-trailing gradient from the dark violet
            // grey to black.
            Canvas {
                objectName: "selectedTitle"
                anchors.fill: parent
                visible: item.selected
                onVisibleChanged: requestPaint()
                onWidthChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d");
                    ctx.reset();
                    const gradient = ctx.createLinearGradient(0, 0, width, 0);
                    gradient.addColorStop(0, Theme.gradientStart);
                    gradient.addColorStop(1, Theme.gradientEnd);
                    ctx.fillStyle = gradient;
                    ctx.font = "600 " + titleText.font.pixelSize + "px '" + titleText.font.family + "'";
                    ctx.textBaseline = "top";
                    ctx.fillText(titleText.text, 0, 0);
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: item.tapped()
    }
}
