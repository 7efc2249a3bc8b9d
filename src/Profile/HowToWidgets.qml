import QtQuick
import QtQuick.Controls
import Platewise.Profile
import Platewise.UI

// The widget how-to sheet: three numbered steps in a swipeable pager, each with a small drawing of the home screen
// at that moment, page dots that show and change the page, and a closing line.
Rectangle {
    id: sheet

    property alias services: howTo.services
    readonly property HowToWidgetsModel model: howTo

    signal dismissRequested

    color: Theme.white

    HowToWidgetsModel { id: howTo }

    Column {
        anchors.fill: parent
        anchors.topMargin: 30
        anchors.bottomMargin: 30
        spacing: 8

        // The header: the close button at the leading edge, the title centred across the sheet.
        Item {
            width: parent.width
            height: 40

            CloseButton {
                objectName: "howToClose"
                x: 20
                onTapped: sheet.dismissRequested()
            }

            Text {
                objectName: "howToTitle"
                anchors.centerIn: parent
                text: qsTr("How To Add Widgets?")
                color: Theme.black
                font.pixelSize: 20
                font.weight: Font.Bold
            }
        }

        SwipeView {
            id: pager

            objectName: "howToPager"
            width: parent.width
            height: 200
            clip: true
            currentIndex: howTo.selectedTab
            onCurrentIndexChanged: howTo.selectedTab = currentIndex

            // Ids of this file used inside the delegates: qmllint 6.4 cannot resolve them there, the engine does.
            // qmllint disable unqualified
            Repeater {
                model: howTo.pageCount

                HowToWidgetsStep {
                    required property int index
                    model: howTo
                    page: index
                    appIcon: howTo.appIcon
                }
            }
            // qmllint enable unqualified
        }

        Row {
            objectName: "howToDots"
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 10
            bottomPadding: 10
            spacing: 8

            // qmllint disable unqualified
            Repeater {
                model: howTo.pageCount

                Rectangle {
                    required property int index
                    readonly property bool current: howTo.selectedTab === index

                    objectName: "howToDot" + index
                    anchors.verticalCenter: parent.verticalCenter
                    width: current ? 24 : 6
                    height: 6
                    radius: current ? 10 : 3
                    color: current ? Theme.black : Qt.rgba(0, 0, 0, 0.2)

                    Behavior on width { NumberAnimation { duration: 250 } }

                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        onClicked: howTo.selectPage(parent.index)
                    }
                }
            // qmllint enable unqualified
            }
        }

        Text {
            objectName: "howToClosingLine"
            x: 50
            width: parent.width - 100
            text: qsTr("Follow the steps above to add the overview widget")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.black
            font.pixelSize: 14
            font.weight: Font.Light
        }
    }
}
