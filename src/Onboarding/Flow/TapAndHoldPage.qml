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

    // A dark disc of the app's gradient, running from the top-leading to the bottom-trailing corner, over its
    // shadow. `diameter` is drawn as it is (a disc stays sharp at any size); the painted shadow is drawn once at
    // `shadowDiameter` and scaled to follow, so it is not redrawn on every frame of a change of size.
    component DarkDisc: Item {
        id: disc

        property real diameter: 102
        property real shadowDiameter: 102

        width: diameter
        height: diameter

        SoftShadow {
            anchors.centerIn: parent
            width: disc.shadowDiameter
            height: disc.shadowDiameter
            scale: disc.diameter / disc.shadowDiameter
            shapeRadius: width / 2
            blur: 100
            strength: 0.2
        }

        Rectangle {
            anchors.centerIn: parent
            width: disc.diameter
            height: disc.diameter
            radius: width / 2
            rotation: -45
            antialiasing: true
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

    // In front of the caption: the held circle covers it.
    Item {
        id: target
        anchors.centerIn: parent
        width: 1
        height: 1

        // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
        // qmllint disable unqualified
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
            diameter: page.model.isSmall ? 75 : 102

            Behavior on diameter {
                NumberAnimation {
                    duration: page.model.breathMs
                    easing.type: Easing.InOutQuad
                }
            }
        }

        DarkDisc {
            objectName: "growingCircle"
            anchors.centerIn: parent
            diameter: page.model.size
            shadowDiameter: 75

            Behavior on diameter {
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
}
