import QtQuick
import Platewise.UI

// The app's full-width call-to-action pill: grey and inert while disabled, a dark gradient with a white label
// while enabled. It can enable itself a number of seconds after it comes on screen. Whether a tap acts is the
// GradientButtonState's decision, never this view's.
Item {
    id: button

    property string title
    property bool disabled: false
    // A rule of the page that holds the button grey and inert whatever `disabled` and the timer say.
    property bool locked: false
    property bool showArrow: true
    // Seconds after coming on screen at which the button enables itself; negative for never.
    property int enableAfterSeconds: -1
    readonly property bool isDisabled: buttonState.isDisabled

    // Runs only while the button is enabled.
    signal tapped

    implicitWidth: 340
    implicitHeight: Theme.buttonHeight

    GradientButtonState {
        id: buttonState
        disabled: button.disabled
        locked: button.locked
        enableAfterSeconds: button.enableAfterSeconds
        onActivated: button.tapped()
    }

    Component.onCompleted: buttonState.appeared()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.faintFill
    }

    Canvas {
        id: enabledLook

        anchors.fill: parent
        antialiasing: true
        opacity: button.isDisabled ? 0 : 1

        Behavior on opacity {
            NumberAnimation {
                duration: 250
                easing.type: Easing.InOutQuad
            }
        }

        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        // The pill filled with the dark gradient, from the top-leading to the bottom-trailing corner.
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const gradient = ctx.createLinearGradient(0, 0, width, height);
            gradient.addColorStop(0, Theme.gradientStart);
            gradient.addColorStop(1, Theme.gradientEnd);
            ctx.fillStyle = gradient;
            ctx.beginPath();
            ctx.roundedRect(0, 0, width, height, height / 2, height / 2);
            ctx.fill();
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: 8

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr(button.title)
            font.pixelSize: Theme.bodySize
            font.weight: Font.Bold
            color: button.isDisabled ? Theme.inactive : Theme.white
        }

        IconShape {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.showArrow
            width: 24
            height: 24
            shape: Icons.ArrowRight
            color: Theme.inactive
            lineWidth: 1.5
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: buttonState.tap()
    }
}
