import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.FoodLog
import Platewise.Profile
import Platewise.UI

// The settings screen's "Widgets" card: live pictures of the small and the medium home-screen widget, drawn from
// the person's goals and the day's meals, and "How To Add?", which opens the how-to sheet at half height.
Item {
    id: card

    required property UserInfoViewModel userInfo
    required property FoodLogsViewModel foodLogs
    required property ProfileServices services
    property string label: "Widgets"
    property bool isPickerPresented: false

    width: parent ? parent.width : 0
    height: 280

    WidgetPreviewModel {
        id: figures
        userInfo: card.userInfo
        foodLogs: card.foodLogs
    }

    SoftShadow {
        anchors.fill: background
        shapeRadius: background.radius
        blur: 40
        offsetY: 10
        strength: 0.05
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: 10
        color: Theme.white
    }

    Column {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8

        Text {
            objectName: "widgetsCardLabel"
            text: qsTr(card.label)
            color: Theme.black
            font.pixelSize: 14
            font.weight: Font.Medium
        }

        Flickable {
            objectName: "widgetPreviews"
            width: parent.width
            height: 165
            contentWidth: previews.width
            flickableDirection: Flickable.HorizontalFlick
            clip: true

            Row {
                id: previews
                height: parent.height
                spacing: 8

                WidgetPreviewFrame {
                    objectName: "smallWidgetPreview"
                    width: smallRow.implicitWidth + 30
                    height: parent.height

                    Row {
                        id: smallRow
                        anchors.verticalCenter: parent.verticalCenter
                        x: 20
                        spacing: 10

                        WidgetCalorieSummary {
                            anchors.verticalCenter: parent.verticalCenter
                            figures: figures
                            ringSize: 90
                            numberSize: 20
                            labelSize: 7
                        }

                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 18

                            WidgetAddBadge {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 34
                                height: 34
                                radius: 17
                                ringSize: 17
                                plusSize: 6
                            }

                            Column {
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 10

                                WidgetFigure {
                                    objectName: "widgetScale"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    shape: Icons.ScaleIcon
                                    tint: Theme.widgetScaleTeal
                                    // The small widget's scale row shows no data.
                                    text: "0"
                                }

                                Rectangle {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 21
                                    height: 1
                                    color: Theme.ringTrack
                                }

                                WidgetFigure {
                                    objectName: "widgetStreak"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    shape: Icons.FireIcon
                                    tint: Theme.streakRed
                                    text: figures.streak
                                }
                            }
                        }
                    }
                }

                WidgetPreviewFrame {
                    objectName: "mediumWidgetPreview"
                    width: mediumRow.implicitWidth + 20
                    height: parent.height

                    Row {
                        id: mediumRow
                        x: 10
                        y: 10
                        height: parent.height - 20
                        spacing: 15

                        WidgetCalorieSummary {
                            anchors.verticalCenter: parent.verticalCenter
                            figures: figures
                            ringSize: 110
                            numberSize: 25
                            labelSize: 10
                        }

                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 120
                            height: 138
                            spacing: (height - 3 * 28) / 2

                            WidgetMacroRow { shape: Icons.ChickenIcon; amount: figures.proteinAmount; label: figures.proteinLabel }
                            WidgetMacroRow { shape: Icons.BreadIcon; amount: figures.carbsAmount; label: figures.carbsLabel }
                            WidgetMacroRow { shape: Icons.FatsIcon; amount: figures.fatsAmount; label: figures.fatsLabel }
                        }

                        WidgetAddBadge {
                            y: 5
                            width: 44
                            height: parent.height - 5
                            radius: 20
                            ringSize: 20
                            plusSize: 10
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: 60

            Rectangle {
                objectName: "howToAddButton"
                width: parent.width
                height: 50
                radius: 25
                color: Theme.white
                border.color: Theme.faintFill
                border.width: 2

                Text {
                    objectName: "howToAddLabel"
                    anchors.centerIn: parent
                    text: qsTr("How To Add?")
                    color: Theme.black
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: card.isPickerPresented = true
                }
            }
        }
    }

    // Made afresh for each presentation, so it always opens on its first page.
    BottomSheet {
        objectName: "howToWidgetsSheet"
        detents: [0.5]
        visible: card.isPickerPresented
        onClosed: card.isPickerPresented = false

        // qmllint disable unqualified
        Loader {
            anchors.fill: parent
            active: card.isPickerPresented
            sourceComponent: HowToWidgets {
                services: card.services
                onDismissRequested: card.isPickerPresented = false
            }
        }
        // qmllint enable unqualified
    }
}
