import QtQuick
import QtQuick.Controls
import Platewise.UI
import Platewise.Account
import Platewise.Progress

// The weight history: a header with the back and plus buttons, the period control over the weight chart, and
// every entry by month, newest first. The plus button opens the entry sheet for a new weight; a card opens it for
// that entry.
Item {
    id: screen

    required property UserInfoViewModel userInfo
    required property WeightServices services
    property int toggleState: WeightPeriod.OneMonth

    objectName: "weightDetailedView"

    StackView.onActivated: screen.services.historyShown()

    Rectangle {
        anchors.fill: parent
        color: Theme.white
    }

    WeightHistoryListModel {
        id: history
        objectName: "weightHistoryList"
        userInfo: screen.userInfo
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.topMargin: Theme.topInset
        contentHeight: content.implicitHeight + Theme.bottomInset
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: content
            x: Theme.pagePadding
            y: 5
            width: flick.width - 2 * Theme.pagePadding
            spacing: 8

            Column {
                width: parent.width
                spacing: 14

                // Header: back, title, plus.
                Item {
                    width: parent.width
                    height: 44

                    BackButton {
                        objectName: "weightHistoryBack"
                        anchors.verticalCenter: parent.verticalCenter
                        onTapped: screen.StackView.view.pop()
                    }
                    Text {
                        objectName: "weightHistoryTitle"
                        anchors.centerIn: parent
                        text: qsTr("Weight History")
                        font.pixelSize: Theme.title3Size
                        font.bold: true
                        color: Theme.black
                    }
                    CircleButton {
                        objectName: "weightHistoryAdd"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        onTapped: sheet.openFor(screen.services.now(), "")
                        SystemSymbol {
                            anchors.fill: parent
                            name: "plus"
                            color: Theme.black
                        }
                    }
                }

                Column {
                    width: parent.width
                    spacing: 36

                    AnimatedDatetoggleView {
                        objectName: "periodControl"
                        width: parent.width
                        toggleState: screen.toggleState
                        onPicked: period => screen.toggleState = period
                    }
                    WeightHistoryGraphView {
                        objectName: "weightHistoryGraph"
                        width: parent.width
                        height: Theme.weightChartHeight
                        userInfo: screen.userInfo
                        services: screen.services
                        toggleState: screen.toggleState
                    }
                }
            }

            Column {
                objectName: "weightMonthList"
                width: parent.width
                topPadding: 26
                spacing: 8

                // Ids of this file used inside its delegates: qmllint 6.4 cannot resolve them there, the engine does.
                // qmllint disable unqualified
                Repeater {
                    model: history
                    delegate: Loader {
                        id: row
                        required property bool isTitle
                        required property string title
                        required property string weightText
                        required property string dateText
                        required property string entryId
                        required property date date

                        width: parent ? parent.width : 0
                        sourceComponent: isTitle ? monthTitle : entryCard

                        Component {
                            id: monthTitle
                            Text {
                                objectName: "weightMonthTitle"
                                topPadding: 14
                                text: row.title
                                font.pixelSize: 18
                                font.weight: Font.DemiBold
                                color: Theme.black
                            }
                        }
                        Component {
                            id: entryCard
                            WeightEntryView {
                                objectName: "weightEntry_" + row.entryId
                                weightText: row.weightText
                                dateText: row.dateText
                                onTapped: sheet.openFor(row.date, row.entryId)
                            }
                        }
                    }
                }
            }
        }
    }

    UpdateWeightPickerView {
        id: sheet
        userInfo: screen.userInfo
        services: screen.services
    }
}
