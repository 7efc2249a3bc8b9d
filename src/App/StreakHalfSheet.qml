import QtQuick
import QtQuick.Shapes
import Platewise.App
import Platewise.UI

// The content of the streak half-sheet: title and close button, the streak ring with its flame, the day circles
// of the current week and a congratulation. The presenter shows it at half the screen height and closes it on
// dismissRequested().
Item {
    id: sheet

    required property StreakHalfSheetModel model

    signal dismissRequested

    implicitWidth: 390
    implicitHeight: 422

    Column {
        id: stack

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        topPadding: 25
        leftPadding: 20
        rightPadding: 20
        spacing: 25

        readonly property real innerWidth: width - leftPadding - rightPadding

        // Header: the title centred over the row that holds the close button.
        Item {
            width: stack.innerWidth
            height: 40

            Text {
                anchors.centerIn: parent
                text: qsTr("Streak")
                font.pixelSize: Theme.title3Size
                font.bold: true
                color: Theme.black
            }

            Item {
                id: closeButton

                objectName: "streakCloseButton"
                width: 40
                height: 40

                SoftShadow {
                    anchors.fill: closeCircle
                    shapeRadius: closeCircle.radius
                    blur: 20
                    offsetY: 4
                    strength: 0.1
                }

                Rectangle {
                    id: closeCircle

                    anchors.fill: parent
                    radius: width / 2
                    color: Theme.white
                }

                // "xmark" at its natural size inside a 24 x 24 frame.
                SystemSymbol {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    name: "xmark"
                    color: Theme.black
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: sheet.dismissRequested()
                }
            }
        }

        // The ring: a grey track, the arc of the streak from the top, and the flame.
        Item {
            id: ring

            objectName: "streakRing"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 140
            height: 140

            property real fraction: sheet.model.arcFraction
            Behavior on fraction {
                NumberAnimation { duration: 350; easing.type: Easing.InQuad }
            }

            // Strokes lie on the circle's edge and reach 4 outside the frame: the shapes are drawn with that margin.
            Shape {
                anchors.fill: parent
                anchors.margins: -4
                layer.enabled: true
                layer.samples: 4

                ShapePath {
                    strokeColor: sheet.model.trackColor
                    strokeWidth: 8
                    fillColor: "transparent"
                    capStyle: ShapePath.FlatCap
                    PathAngleArc {
                        centerX: 74; centerY: 74
                        radiusX: 70; radiusY: 70
                        startAngle: 0
                        sweepAngle: 360
                    }
                }
            }

            Shape {
                objectName: "streakArc"
                anchors.fill: parent
                anchors.margins: -4
                visible: ring.fraction > 0
                layer.enabled: true
                layer.samples: 4

                ShapePath {
                    strokeColor: sheet.model.circleColor
                    strokeWidth: 4
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: 74; centerY: 74
                        radiusX: 70; radiusY: 70
                        startAngle: -90
                        sweepAngle: 360 * ring.fraction
                    }
                }
            }

            IconShape {
                anchors.centerIn: parent
                width: 40
                height: 47.5
                shape: Icons.FireStreakIcon
                color: sheet.model.streakColor
            }

            IconShape {
                anchors.horizontalCenter: parent.horizontalCenter
                // A 20 x 22.5 flame under 10 of padding, centred as a 32.5-high block.
                y: (parent.height - 32.5) / 2 + 10
                width: 20
                height: 22.5
                shape: Icons.FireStreakIcon
                color: Theme.white
            }
        }

        // One cell per day of the week: its number over a circle, filled with a check mark up to the streak.
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 15

            Repeater {
                model: sheet.model.dayFilled

                Column {
                    id: cell

                    required property int index
                    required property bool modelData

                    spacing: 8

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: cell.index + 1
                        font.pixelSize: Theme.smallSize
                        font.weight: Font.Light
                        color: Theme.black
                    }

                    Rectangle {
                        objectName: "streakDay" + (cell.index + 1)
                        width: 34
                        height: 34
                        radius: 17
                        // Fixed colours (StreakHalfSheetModel::streakRed / trackGrey); circleColor is for the arc only.
                        color: cell.modelData ? Theme.streakRed : Theme.streakTrack

                        IconShape {
                            anchors.centerIn: parent
                            visible: cell.modelData
                            width: 12
                            height: 8
                            shape: Icons.CheckIcon
                            color: Theme.white
                            lineWidth: 2
                            capStyle: Qt.RoundCap
                            joinStyle: Qt.RoundJoin
                        }
                    }
                }
            }
        }

        Text {
            objectName: "streakMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: stack.innerWidth - 100
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: sheet.model.message
            font.pixelSize: Theme.smallSize
            font.weight: Font.Light
            color: Theme.black
        }
    }
}
