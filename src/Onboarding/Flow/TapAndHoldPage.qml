import QtQuick
import Platewise.Onboarding.Flow
import Platewise.UI

// "Tap & Hold to commit": three breathing rings around a dark fingerprint button; holding it grows the dark circle
// step by step until it covers the screen, lifting the finger shrinks it back. The model holds the timing; this
// page only animates to the sizes it gives.
Rectangle {
    id: page

    required property TapAndHoldModel model

    color: Theme.white

    // A dark disc of the app's gradient, running from the top-leading to the bottom-trailing corner.
    component DarkDisc: Item {
        SoftShadow {
            anchors.fill: parent
            shapeRadius: width / 2
            blur: 100
            strength: 0.2
        }

        Rectangle {
            anchors.centerIn: parent
            width: parent.width
            height: parent.height
            radius: width / 2
            rotation: -45
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Theme.gradientStart
                }
                GradientStop {
                    position: 1
                    color: Theme.gradientEnd
                }
            }
        }
    }

    Item {
        id: target
        anchors.centerIn: parent
        width: 1
        height: 1

        Repeater {
            model: [[440, 340, 0.2], [340, 240, 0.4], [220, 120, 0.2]]

            GlowDisc {
                required property var modelData
                anchors.centerIn: parent
                diameter: modelData[0]
                glow: modelData[2]
                scale: page.model.isSmall ? modelData[1] / modelData[0] : 1

                Behavior on scale {
                    NumberAnimation {
                        duration: page.model.breathMs
                        easing.type: Easing.InOutQuad
                    }
                }
            }
        }

        DarkDisc {
            anchors.centerIn: parent
            width: 102
            height: 102
            scale: page.model.isSmall ? 75 / 102 : 1

            Behavior on scale {
                NumberAnimation {
                    duration: page.model.breathMs
                    easing.type: Easing.InOutQuad
                }
            }
        }

        // Drawn at the rest size and scaled, so its painted shadow is not redrawn while it grows.
        DarkDisc {
            objectName: "growingCircle"
            anchors.centerIn: parent
            width: 75
            height: 75
            scale: page.model.size / 75

            Behavior on scale {
                NumberAnimation {
                    duration: page.model.sizeAnimationMs
                    easing.type: Easing.InOutQuad
                }
            }
        }

        Image {
            anchors.centerIn: parent
            width: 40
            height: 40
            source: "images/Fingerprint.svg"
        }

        // The touch area is as large as the largest of the button's layers.
        MouseArea {
            objectName: "holdButton"
            anchors.centerIn: parent
            width: Math.max(102, page.model.size)
            height: width
            onPressed: page.model.press()
            onPositionChanged: page.model.press()
            onReleased: page.model.release()
            onCanceled: page.model.release()
        }
    }

    Text {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 50 + Theme.bottomInset
        x: 100
        width: parent.width - 200
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Tap & Hold to commit")
        font.pixelSize: Theme.titleSize
        font.weight: Font.DemiBold
    }
}
