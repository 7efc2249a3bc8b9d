import QtQuick
import Platewise.Onboarding.Flow
import Platewise.UI

// The first onboarding screen: a photo of a dish with a demonstration of photo logging played over it (a viewfinder
// with a sweeping scan line, a "Scanning..." badge that turns into a green tick, then three food labels), and below
// a white card with the title and "Get Started". The model holds the timeline; this page only animates towards its
// values, with the durations the demonstration is drawn with.
Item {
    id: page

    required property IntroScreenModel model

    // The demonstration stage: the upper part of the picture below the status bar, 590 pt high, so that the card
    // below leaves every label in view. Positions on it are given from its centre.
    readonly property real stageHeight: 590
    readonly property real centreX: width / 2
    readonly property real centreY: Theme.topInset + stageHeight / 2

    // The scan line's offset above the viewfinder's centre, swinging over 1.5 s.
    property real scanOffset: model.animationOffset
    Behavior on scanOffset {
        NumberAnimation {
            duration: 1500
            easing.type: Easing.InOutQuad
        }
    }

    Image {
        objectName: "introPicture"
        anchors.fill: parent
        source: "images/introscreenimage.jpg"
        fillMode: Image.PreserveAspectFit
    }

    // The scan badge, above the viewfinder.
    Item {
        id: badge
        objectName: "scanBadge"
        width: page.model.badgeWidth
        height: 35
        x: page.centreX - width / 2
        y: page.centreY - 262.5 - height / 2
        opacity: page.model.badgeFadedOut ? 0 : 1

        Behavior on width {
            NumberAnimation {
                duration: 500
                easing.type: Easing.InOutQuad
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: 500
                easing.type: Easing.InOutQuad
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: Math.min(Theme.cardRadius, height / 2)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: page.model.scanningComplete ? Theme.systemGreen : Theme.gradientStart
                    Behavior on color {
                        ColorAnimation {
                            duration: 250
                        }
                    }
                }
                GradientStop {
                    position: 1
                    color: page.model.scanningComplete ? Theme.systemGreen : Theme.gradientEnd
                    Behavior on color {
                        ColorAnimation {
                            duration: 250
                        }
                    }
                }
            }
        }

        // The tick: a ring that draws itself from the top and a check mark that grows in.
        Item {
            objectName: "scanTick"
            anchors.centerIn: parent
            width: 35
            height: 35
            visible: page.model.scanningComplete

            TrimmedRing {
                anchors.fill: parent
                trim: page.model.endTrim
                Behavior on trim {
                    NumberAnimation {
                        duration: 1500
                        easing.type: Easing.InOutQuad
                    }
                }
            }

            SystemSymbol {
                anchors.centerIn: parent
                width: 17
                height: 17
                name: "checkmark"
                color: Theme.white
                opacity: page.model.endTrim
                scale: page.model.endTrim
                Behavior on opacity {
                    NumberAnimation {
                        duration: 1000
                        easing.type: Easing.InOutQuad
                    }
                }
                Behavior on scale {
                    NumberAnimation {
                        duration: 1000
                        easing.type: Easing.InOutQuad
                    }
                }
            }
        }

        Text {
            objectName: "scanningText"
            anchors.centerIn: parent
            visible: page.model.showsScanningText
            text: qsTr("Scanning...")
            color: Theme.white
            font.pixelSize: Theme.bodySize
            font.weight: Font.Bold
        }
    }

    FoodLabel {
        objectName: "quinoaLabel"
        name: "Quinoa"
        pillWidth: 80
        pillOnTop: true
        lineAngle: -45
        lineOffset: Qt.point(40, -11)
        dotOffset: Qt.point(65, -25)
        x: page.centreX - 90 - width / 2
        y: page.centreY - 147.5 - height / 2
        opacity: page.model.quinoaVisible ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 500
                easing.type: Easing.InQuad
            }
        }
    }

    FoodLabel {
        objectName: "tomatoesLabel"
        name: "Tomatoes"
        pillWidth: 100
        pillOnTop: false
        lineAngle: 45
        lineOffset: Qt.point(40, 11)
        dotOffset: Qt.point(65, 25)
        x: page.centreX - 110 - width / 2
        y: page.centreY + 130 - height / 2
        opacity: page.model.tomatoesVisible ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 500
                easing.type: Easing.InQuad
            }
        }
    }

    FoodLabel {
        objectName: "kaleLabel"
        name: "Kale"
        pillWidth: 64
        pillOnTop: false
        lineLength: 67
        lineAngle: -45
        lineOffset: Qt.point(-40, 11)
        dotOffset: Qt.point(-65, 25)
        x: page.centreX + 100 - width / 2
        y: page.centreY + 130 + 40 - height / 2
        opacity: page.model.kaleVisible ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 500
                easing.type: Easing.InQuad
            }
        }
    }

    // The viewfinder: a soft shade, four rounded corner brackets, the scan line and the glow it trails.
    Item {
        id: viewfinder
        objectName: "viewfinder"
        width: 325
        height: 325
        x: page.centreX - width / 2
        y: page.centreY - 45 - height / 2
        opacity: page.model.scanningComplete ? 0 : 1
        Behavior on opacity {
            NumberAnimation {
                duration: 400
                easing.type: Easing.InOutQuad
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 50
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Qt.rgba(0, 0, 0, 0.2)
                }
                GradientStop {
                    position: 1
                    color: Qt.rgba(1, 1, 1, 0)
                }
            }
        }

        Canvas {
            anchors.fill: parent
            onPaint: {
                const ctx = getContext("2d");
                ctx.reset();
                ctx.strokeStyle = "white";
                ctx.lineWidth = 4;
                ctx.beginPath();
                ctx.roundedRect(2, 2, width - 4, height - 4, 50, 50);
                ctx.stroke();
                // Erase the middle of every side so that only the four corners remain.
                ctx.globalCompositeOperation = "destination-out";
                ctx.fillStyle = "black";
                ctx.fillRect((width - 130) / 2, (height - 330) / 2, 130, 330);
                ctx.fillRect((width - 330) / 2, (height - 130) / 2, 330, 130);
            }
        }

        Rectangle {
            objectName: "glow"
            anchors.bottom: parent.bottom
            width: parent.width
            height: page.scanOffset + 165
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
                GradientStop {
                    position: 1
                    color: Qt.rgba(1, 1, 1, 0)
                }
            }
        }

        Rectangle {
            objectName: "scanLine"
            width: 320
            height: 4
            x: (parent.width - width) / 2
            y: parent.height / 2 - page.scanOffset - height / 2
            color: Theme.white
        }
    }

    // The card resting on the bottom edge.
    Rectangle {
        objectName: "introCard"
        anchors.bottom: parent.bottom
        width: parent.width
        height: cardContent.implicitHeight + 50 + 20
        radius: 50
        color: Theme.white

        Column {
            id: cardContent
            y: 50
            width: parent.width * 0.9
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            Text {
                x: Theme.screenPadding
                width: parent.width - 2 * Theme.screenPadding
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: qsTr("Simplify Your Calorie Tracking. ")
                color: Theme.black
                font.pixelSize: Theme.titleSize
                font.weight: Font.Bold
            }

            Item {
                width: parent.width
                height: subtitle.implicitHeight + 15

                Text {
                    id: subtitle
                    x: 80
                    width: parent.width - 160
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    text: qsTr("Just take a photo of your meal and we will do the rest.")
                    color: Theme.black
                    font.pixelSize: Theme.footnoteSize
                    font.weight: Font.Light
                }
            }

            Item {
                width: parent.width
                height: getStarted.height + 10

                CustomGradientButton {
                    id: getStarted
                    objectName: "getStartedButton"
                    width: parent.width
                    title: "Get Started"
                    showArrow: true
                    onTapped: page.model.getStarted()
                }
            }
        }
    }
}
