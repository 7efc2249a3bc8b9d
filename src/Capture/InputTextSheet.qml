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
    // The screen's type is not named here, so that reading this file does not load it.
    // qmllint disable
    onOpened: {
        if (content.item)
            content.item.focusField();
    }
    // qmllint enable

    background: Rectangle { color: Theme.white; radius: Theme.sheetRadius }

    // The screen, built afresh on each opening; its file is loaded when the sheet first opens, not with the tabs.
    readonly property bool built: shown && services !== null
    onBuiltChanged: {
        if (built)
            content.setSource(Qt.resolvedUrl("InputTextView.qml"), {
                "objectName": "inputTextView",
                "services": sheet.services,
                "foodLogs": sheet.foodLogs
            });
        else
            content.source = "";
    }

    Loader {
        id: content

        anchors.fill: parent
    }
}
