import QtQuick
import Platewise.App
import Platewise.UI

// The presenter's alerts over everything the window shows, its sheets included: the first waiting one is open, a
// tapped button answers it, and the next one waiting comes up.
AlertPopup {
    id: overlay

    required property RootNavigation navigation
    readonly property QueuedPresenter presenter: navigation.presenter

    function follow() {
        if (presenter.hasAlert)
            open();
        else
            close();
    }

    title: presenter.title
    message: presenter.message
    buttons: presenter.buttons
    cancelButton: presenter.cancelButton
    onAnswered: index => presenter.respond(index)
    Component.onCompleted: follow()

    Connections {
        target: overlay.presenter

        function onAlertChanged() {
            overlay.follow();
        }
    }
}
