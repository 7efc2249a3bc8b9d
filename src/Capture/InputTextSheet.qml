import QtQuick
import QtQuick.Controls
import Platewise.Capture
import Platewise.FoodLog
import Platewise.UI

// The text sheet, shown while the food log's `addingFoodTextInput` is true; each opening starts with an empty field.
Popup {
    id: sheet

    required property CaptureServices services
    required property FoodLogsViewModel foodLogs
    property bool shown: false

    signal dismissed

    parent: Overlay.overlay
    y: Theme.topInset + 7
    width: parent ? parent.width : 0
    height: parent ? parent.height - y : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: shown
    onClosed: sheet.dismissed()
    onOpened: {
        const view = content.item as InputTextView;
        if (view)
            view.focusField();
    }

    background: Rectangle { color: Theme.white; radius: Theme.sheetRadius }

    // Ids of this file used inside its component: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Loader {
        id: content

        anchors.fill: parent
        active: sheet.shown && sheet.services !== null

        sourceComponent: InputTextView {
            objectName: "inputTextView"
            services: sheet.services
            foodLogs: sheet.foodLogs
        }
    }
    // qmllint enable unqualified
}
