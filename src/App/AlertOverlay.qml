import QtQuick
import QtQuick.Controls
import Platewise.App
import Platewise.UI

// The first waiting alert of the presenter, over everything else; a tapped button answers it.
Rectangle {
    id: overlay

    required property RootNavigation navigation
    readonly property QueuedPresenter presenter: navigation.presenter

    visible: presenter.hasAlert
    color: Theme.alertDim

    // An alert closes only through its buttons: Escape, which closes sheets and goes back on the stacks beneath,
    // does nothing while one is shown.
    onVisibleChanged: {
        if (visible)
            forceActiveFocus();
    }
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
    Keys.onEscapePressed: event => event.accepted = true

    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        anchors.centerIn: parent
        width: 270
        height: content.implicitHeight + 32
        radius: Theme.alertRadius
        color: Theme.alertFill

        Column {
            id: content

            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 12

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                visible: text.length > 0
                text: overlay.presenter.title
                font.bold: true
                font.pixelSize: Theme.bodySize
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: overlay.presenter.message
                font.pixelSize: Theme.footnoteSize
            }

            // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
            // qmllint disable unqualified
            Repeater {
                model: overlay.presenter.buttons

                Button {
                    required property string modelData
                    required property int index

                    objectName: "alertButton" + index
                    width: content.width
                    text: modelData
                    flat: true
                    onClicked: overlay.presenter.respond(index)
                }
            }
            // qmllint enable unqualified
        }
    }
}
