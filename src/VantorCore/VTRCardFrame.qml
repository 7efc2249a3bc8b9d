import QtQuick
import QtQuick.Shapes
import Vantor

// What the three rating cards share: the dimmed overlay over the whole screen, the centred card 40 points in from
// each side with its shadow, the optional close button (24 x 24, 12 in from the top and trailing edges), the
// optional 72-point icon, and the title. Each card puts the rest below the title (`body`, `bodyHeight` high). The
// frame fades in when it appears and out when its card closes, then says `faded`.
Item {
    id: frame

    required property VTRCard card
    required property string title
    property real bodyHeight: 0
    default property alias body: bodyArea.data

    signal closeTapped
    signal faded

    // The desktop's Escape: what a tap on the close button or the overlay does, while the card takes touches.
    function dismissByKey() {
        if (card.interactive)
            closeTapped();
    }

    property bool appeared: false

    opacity: appeared && !card.closing ? 1 : 0
    Component.onCompleted: appeared = true

    Behavior on opacity {
        NumberAnimation {
            duration: 250
            onRunningChanged: {
                if (!running && frame.card.closing)
                    frame.faded();
            }
        }
    }

    Rectangle {
        objectName: "cardOverlay"
        anchors.fill: parent
        color: frame.card.style.overlayColor

        MouseArea {
            anchors.fill: parent
            enabled: frame.card.interactive
            onClicked: frame.closeTapped()
        }
    }

    // Black at 0.18, blurred 20, 4 down.
    Canvas {
        x: cardView.x - 40
        y: cardView.y - 40
        width: cardView.width + 80
        height: cardView.height + 80
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.shadowColor = Qt.rgba(0, 0, 0, 0.18);
            ctx.shadowBlur = 20;
            ctx.shadowOffsetY = 4;
            ctx.fillStyle = frame.card.style.cardBackgroundColor;
            ctx.beginPath();
            ctx.roundedRect(40, 40, cardView.width, cardView.height, frame.card.style.cardCornerRadius,
                            frame.card.style.cardCornerRadius);
            ctx.fill();
        }
    }

    Rectangle {
        id: cardView

        objectName: "card"
        x: 40
        width: frame.width - 80
        height: bodyArea.y + frame.bodyHeight
        anchors.verticalCenter: frame.verticalCenter
        radius: frame.card.style.cardCornerRadius
        color: frame.card.style.cardBackgroundColor

        // Taps on the card are not taps on the overlay.
        MouseArea {
            anchors.fill: parent
        }

        Item {
            id: closeButton

            objectName: "cardCloseButton"
            visible: frame.card.style.showsCloseButton
            width: 24
            height: 24
            anchors.top: parent.top
            anchors.topMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12

            // The "xmark" symbol at 16 points, semibold.
            Shape {
                anchors.centerIn: parent
                width: 12
                height: 12
                antialiasing: true

                ShapePath {
                    strokeColor: frame.card.style.closeButtonColor
                    strokeWidth: 2.2
                    capStyle: ShapePath.RoundCap
                    fillColor: "transparent"
                    startX: 0
                    startY: 0
                    PathLine { x: 12; y: 12 }
                    PathMove { x: 12; y: 0 }
                    PathLine { x: 0; y: 12 }
                }
            }

            MouseArea {
                anchors.fill: parent
                enabled: frame.card.interactive
                onClicked: frame.closeTapped()
            }
        }

        Rectangle {
            id: icon

            objectName: "cardIcon"
            visible: frame.card.showsIcon
            width: 72
            height: 72
            y: 28
            anchors.horizontalCenter: parent.horizontalCenter
            radius: 16
            color: "#F2F2F7"
            clip: true

            Image {
                objectName: "cardIconImage"
                anchors.fill: parent
                source: frame.card.iconSource
                fillMode: Image.PreserveAspectCrop
            }
        }

        Text {
            id: titleText

            objectName: "cardTitle"
            x: 20
            width: parent.width - 40
            y: icon.visible ? icon.y + icon.height + 14 : closeButton.visible ? 12 + 24 + 16 : 28
            text: frame.title
            font: frame.card.style.titleFont
            color: frame.card.style.titleColor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Item {
            id: bodyArea

            y: titleText.y + titleText.height
            width: parent.width
            height: frame.bodyHeight
        }
    }
}
