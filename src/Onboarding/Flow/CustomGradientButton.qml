import QtQuick
import Platewise.Onboarding.Flow

import "IconPaths.js" as IconPaths

// The app's full-width call-to-action pill: grey and inert while disabled, a dark gradient with a white label
// while enabled. It can enable itself a number of seconds after it comes on screen.
Item {
    id: button

    property string title
    property bool disabled: false
    property bool showArrow: true
    // Seconds after coming on screen at which the button enables itself; negative for never.
    property int enableAfterSeconds: -1
    readonly property bool isDisabled: buttonState.isDisabled

    // Runs only while the button is enabled.
    signal tapped

    implicitWidth: 340
    implicitHeight: 60

    GradientButtonState {
        id: buttonState
        disabled: button.disabled
        enableAfterSeconds: button.enableAfterSeconds
    }

    Component.onCompleted: buttonState.appeared()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "#F6F6F6"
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
            gradient.addColorStop(0, "#373248");
            gradient.addColorStop(1, "#000000");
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
            font.pixelSize: 17
            font.weight: Font.Bold
            color: button.isDisabled ? "#C1C1C1" : "white"
        }

        StrokedIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.showArrow
            width: 24
            height: 24
            commands: IconPaths.arrowRight
            strokeColor: "#C1C1C1"
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            if (buttonState.tap())
                button.tapped();
        }
    }
}
