import QtQuick
import Platewise.UI

// The weekly-pace dial: the shaded panel with its notch, the track with its bulge, the knob with its two arrows
// and the scale whose ticks bulge towards the knob. The owner keeps the offset (`yOffset`, 0 at the centre, ±150
// at the ends) and the unit; a drag of the knob reports that it began, then its vertical translation from where it
// began.
Item {
    id: dial

    property real yOffset: 0
    property bool isMetric: false
    property color circleColor: Qt.rgba(246 / 255, 246 / 255, 246 / 255, 1)

    signal dragStarted
    signal dragged(real translation)

    implicitWidth: 200
    implicitHeight: 785

    // The panel: a radial shade masked by the notched outline, moved 80 left and with the knob.
    Canvas {
        id: panel
        width: 200
        height: 766
        x: (dial.width - width) / 2 - 80
        y: (dial.height - height) / 2 + dial.yOffset + 3

        Behavior on y {
            NumberAnimation {
                easing.type: Easing.InOutQuad
            }
        }

        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const w = width;
            const h = height;
            ctx.beginPath();
            ctx.moveTo(w, 455.156);
            ctx.lineTo(w, h - 20.5);
            ctx.bezierCurveTo(w, h - 8, w - 8, h, w - 20, h);
            ctx.lineTo(20, h);
            ctx.bezierCurveTo(8, h, 0, h - 8, 0, h - 20.5);
            ctx.lineTo(0, 20);
            ctx.bezierCurveTo(0, 8, 8, 0, 20, 0);
            ctx.lineTo(w - 20, 0);
            ctx.bezierCurveTo(w - 8, 0, w, 8, w, 20);
            ctx.lineTo(w, 334.025);
            ctx.bezierCurveTo(w, 364, w - 39.5, 364, w - 39.5, 394);
            ctx.bezierCurveTo(w - 39.5, 425, w, 425, w, 455.156);
            ctx.closePath();
            const shade = ctx.createRadialGradient(w / 2, h / 2, 0, w / 2, h / 2, 165);
            shade.addColorStop(0, Qt.rgba(0x37 / 255, 0x32 / 255, 0x48 / 255, 0.1));
            shade.addColorStop(1, Qt.rgba(0x37 / 255, 0x32 / 255, 0x48 / 255, 0));
            ctx.fillStyle = shade;
            ctx.fill();
        }
    }

    // The track: a straight line with one bulge to the left that travels with the knob.
    Canvas {
        id: track
        width: 40
        height: 785
        x: (dial.width - width) / 2
        y: (dial.height - height) / 2 + dial.yOffset

        Behavior on y {
            NumberAnimation {
                easing.type: Easing.InOutQuad
            }
        }

        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.strokeStyle = "black";
            ctx.lineWidth = 2;
            ctx.beginPath();
            ctx.moveTo(39, 783.5);
            ctx.lineTo(39, 470.86);
            ctx.bezierCurveTo(39, 440, 1, 440, 1, 410.113);
            ctx.bezierCurveTo(1, 380, 39, 380, 39, 349.847);
            ctx.lineTo(39, 1.5);
            ctx.stroke();
        }
    }

    // The scale: 21 rows; the ticks near the knob slide left into a wedge that follows it.
    Item {
        id: scale
        anchors.centerIn: parent
        width: 0
        height: 0

        // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
        // qmllint disable unqualified
        Repeater {
            model: 21

            Item {
                id: row

                required property int index
                readonly property int step: index - 10
                readonly property real tickX: WeeklyRateScale.tickX(step, dial.yOffset)
                readonly property real rowY: WeeklyRateScale.rowY(step)

                Rectangle {
                    x: row.tickX - 12
                    y: row.rowY - 1
                    width: 24
                    height: 2
                    color: Theme.white

                    Behavior on x {
                        NumberAnimation {
                            easing.type: Easing.InOutQuad
                        }
                    }
                }

                Text {
                    x: row.tickX - 35 - width / 2
                    y: row.rowY - height / 2
                    visible: text.length > 0
                    text: WeeklyRateScale.rowLabel(row.step, dial.isMetric)
                    font.pixelSize: Theme.caption1Size
                    font.weight: Font.Light
                    color: Theme.black

                    Behavior on x {
                        NumberAnimation {
                            easing.type: Easing.InOutQuad
                        }
                    }
                }
            }
        }
    }

    // The knob: two rings over the up and down arrows, moved 20 right and with the offset.
    Item {
        id: knob
        objectName: "dialKnob"
        width: 60
        height: 60
        x: (dial.width - width) / 2 + 20
        y: (dial.height - height) / 2 + dial.yOffset + 18

        Behavior on y {
            NumberAnimation {
                easing.type: Easing.InOutQuad
            }
        }

        SoftShadow {
            anchors.fill: parent
            shapeRadius: 30
            offsetY: 10
            blur: 40
            strength: 0.05
        }

        Rectangle {
            anchors.fill: parent
            radius: 30
            color: Theme.white
            border.width: 2
            border.color: dial.circleColor
        }

        Rectangle {
            anchors.centerIn: parent
            width: 48
            height: 48
            radius: 24
            color: Theme.white
            border.width: 1
            border.color: dial.circleColor
        }

        Column {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -7.5 + 7.5
            spacing: 4

            Repeater {
                model: [true, false]

                Canvas {
                    required property bool modelData

                    width: 30
                    height: 8
                    onPaint: {
                        const ctx = getContext("2d");
                        ctx.reset();
                        const up = modelData;
                        const t = up ? 0.5 : 7.5;
                        const m = up ? 6.5 : 1.5;
                        const b = up ? 8 : 0;
                        ctx.fillStyle = "black";
                        ctx.beginPath();
                        ctx.moveTo(14.134, t);
                        ctx.lineTo(15.866, t);
                        ctx.lineTo(19.3301, m);
                        ctx.lineTo(18.4641, b);
                        ctx.lineTo(11.5359, b);
                        ctx.lineTo(10.6699, m);
                        ctx.closePath();
                        ctx.fill();
                    }
                }
            }
        }

        // A drag of 10 points or more reports its start, then its own translation from where it began.
        MouseArea {
            anchors.fill: parent
            anchors.margins: -10
            preventStealing: true

            property real startY: 0
            property bool dragging: false

            onPressed: mouse => {
                startY = mapToItem(dial, mouse.x, mouse.y).y;
                dragging = false;
            }
            onPositionChanged: mouse => {
                const translation = mapToItem(dial, mouse.x, mouse.y).y - startY;
                if (!dragging && Math.abs(translation) < 10)
                    return;
                if (!dragging) {
                    dragging = true;
                    dial.dragStarted();
                }
                dial.dragged(translation);
            }
        }
    }
}
