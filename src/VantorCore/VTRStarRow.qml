import QtQuick
import QtQuick.Shapes

// Five stars side by side, 8 apart, each a 36-point star: filled up to `filled`, outlined after it. With
// `interactive` each star is a button that reports its number (1 to 5).
Row {
    id: row

    property int filled: 0
    property color filledColor: "black"
    property color outlineColor: "black"
    property bool interactive: false

    signal starTapped(int stars)

    spacing: 8

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    Repeater {
        model: 5

        Item {
            id: cell

            required property int index
            readonly property bool isFilled: index < row.filled

            objectName: "star" + (index + 1)
            width: 40
            height: 40

            Shape {
                anchors.centerIn: parent
                width: 36
                height: 36
                antialiasing: true

                ShapePath {
                    strokeColor: cell.isFilled ? row.filledColor : row.outlineColor
                    fillColor: cell.isFilled ? row.filledColor : "transparent"
                    strokeWidth: 2
                    joinStyle: ShapePath.RoundJoin

                    // A five-pointed star in a 36-point box: outer radius 17, inner radius 7, first point up.
                    PathPolyline {
                        path: {
                            const points = [];
                            for (let i = 0; i <= 10; ++i) {
                                const radius = i % 2 === 0 ? 17 : 7;
                                const angle = -Math.PI / 2 + i * Math.PI / 5;
                                points.push(Qt.point(18 + radius * Math.cos(angle), 19 + radius * Math.sin(angle)));
                            }
                            return points;
                        }
                    }
                }
            }

            MouseArea {
                anchors.fill: parent
                enabled: row.interactive
                onClicked: row.starTapped(cell.index + 1)
            }
        }
    }
    // qmllint enable unqualified
}
