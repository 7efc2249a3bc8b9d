import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.FoodLog
import Platewise.UI
import Platewise.Profile

// The settings screen: the back button and title, six rows, and "Logout" at the bottom. Each row raises one flag
// of the model, and each flag presents its sheet, screen or alert; closing one lowers its flag again.
Rectangle {
    id: screen

    required property UserInfoViewModel userInfo
    required property FoodLogsViewModel foodLogs
    required property ProfileServices services

    objectName: "advancedSettingsView"
    color: Theme.white

    AdvancedSettingsModel {
        id: settings
        services: screen.services
    }

    // One column from top to bottom: the header, the rows, and "Logout" at the bottom. The six rows are taller than
    // what a 390 x 844 window leaves between the header and "Logout", so they scroll between the two, which stay in
    // place; every row can be brought into view and none lies under "Logout". The rows' area runs from the header's
    // bottom to the top of "Logout", with no gap: in a 390 x 844 window the rows then overflow it by less than the
    // space above the first row's label and below the last one's, so wherever the rows rest every label is whole and
    // only a card's empty edge goes under the header or "Logout". That edge, and the scroll bar that stays shown
    // while the rows overflow, tell that there is more.
    Item {
        id: header

        width: screen.width
        height: Theme.topInset + 20 + Math.max(title.implicitHeight, back.height)

        // The title centred whatever the back button does.
        Text {
            id: title

            objectName: "settingsTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: Theme.topInset + 20
            text: qsTr("Settings")
            font.pixelSize: Theme.settingsTitleSize
            font.bold: true
            color: Theme.black
        }

        BackButton {
            id: back

            objectName: "settingsBack"
            x: 15
            y: Theme.topInset + 20
            onTapped: screen.StackView.view.pop()
        }
    }

    Flickable {
        id: rowsArea

        objectName: "settingsRows"
        anchors.top: header.bottom
        anchors.bottom: logout.top
        width: screen.width
        contentWidth: width
        contentHeight: rows.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {
            objectName: "settingsRowsBar"
            interactive: false
            policy: rowsArea.contentHeight > rowsArea.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        Column {
            id: rows

            x: 15
            width: rowsArea.width - 30
            topPadding: Theme.screenPadding
            bottomPadding: Theme.screenPadding
            spacing: 10

            // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
            // qmllint disable unqualified
            Repeater {
                model: settings.rowLabels

                Loader {
                    id: row

                    required property int index
                    required property string modelData

                    width: rows.width
                    sourceComponent: index === AdvancedSettingsModel.Widgets ? widgetsRow : settingsRow

                    Component {
                        id: settingsRow

                        SettingsCardView {
                            objectName: "settingsRow" + row.index
                            label: row.modelData
                            onTapped: settings.tapRow(row.index)
                        }
                    }

                    Component {
                        id: widgetsRow

                        WidgetsSettingsCardView {
                            objectName: "settingsRow" + row.index
                            label: row.modelData
                            userInfo: screen.userInfo
                            foodLogs: screen.foodLogs
                            services: screen.services
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }
    }

    // "Logout": at once, without asking.
    Item {
        id: logout

        objectName: "logoutButton"
        x: 15
        width: screen.width - 30
        height: Theme.buttonHeight
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.bottomInset + 10

        Rectangle {
            anchors.fill: parent
            radius: Theme.pillRadius
            color: Theme.white
            border.color: Theme.faintFill
            border.width: 2
        }

        Text {
            anchors.centerIn: parent
            text: qsTr("Logout")
            font.pixelSize: Theme.calloutSize
            font.bold: true
            color: Theme.streakRed
        }

        MouseArea {
            anchors.fill: parent
            onClicked: settings.logout()
        }
    }

    UnitOfMeasurementPickerView {
        objectName: "unitSheet"
        userInfo: screen.userInfo
        visible: settings.showUnitOfMeasurement
        onVisibleChanged: settings.showUnitOfMeasurement = visible
    }

    CustomNotifications {
        objectName: "reminderTimesScreen"
        userInfo: screen.userInfo
        services: screen.services
        visible: settings.showNotifications
        onVisibleChanged: settings.showNotifications = visible
    }

    ProfileHelpSheet {
        objectName: "helpSheet"
        userInfo: screen.userInfo
        services: screen.services
        visible: settings.showHelpSheet
        onVisibleChanged: settings.showHelpSheet = visible
    }

    NutritionalSourcesSheet {
        objectName: "settingsSourcesSheet"
        parent: Overlay.overlay
        visible: settings.showSourcesSheet
        onVisibleChanged: settings.showSourcesSheet = visible
        onDone: close()
    }

    AlertPopup {
        objectName: "feedbackAlert"
        title: qsTr("Feedback isn't available right now")
        message: settings.feedbackMessage
        buttons: [qsTr("Email us"), qsTr("Copy email address"), qsTr("Cancel")]
        cancelButton: 2
        visible: settings.showFeedbackFallback
        onVisibleChanged: settings.showFeedbackFallback = visible
        onAnswered: index => {
            if (index === 0)
                settings.emailSupport();
            else if (index === 1)
                settings.copySupportAddress();
        }
    }
}
