import QtQuick
import QtQuick.Controls
import Platewise.UI

// A sheet (from a little below the top) or a full-screen cover that shows a stand-in screen while `shown` is true.
// Dismissing it, by gesture or by its close button, reports dismissed(); the owner clears the flag behind `shown`.
Popup {
    id: presented

    property bool shown: false
    property bool fullScreen: false
    property alias title: content.title
    property alias purpose: content.purpose

    signal dismissed

    parent: Overlay.overlay
    // A sheet starts a little below the status bar.
    y: fullScreen ? 0 : Theme.topInset + 7
    width: parent ? parent.width : 0
    height: parent ? parent.height - y : 0
    padding: 0
    modal: true
    closePolicy: fullScreen ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: shown
    onClosed: presented.dismissed()

    background: Rectangle { color: Theme.white; radius: presented.fullScreen ? 0 : 12 }

    ScreenStandIn {
        id: content

        anchors.fill: parent
        closable: true
        onCloseRequested: presented.close()
    }
}
