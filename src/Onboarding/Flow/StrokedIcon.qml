import QtQuick
import QtQuick.Shapes

import "IconPaths.js" as IconPaths

// A line pictogram from IconPaths, stroked with butt caps and miter joins at the size it is given.
Shape {
    id: icon

    property var commands: []
    property color strokeColor: "black"
    property real lineWidth: 1.5
    property color fillColor: "transparent"

    implicitWidth: 24
    implicitHeight: 24
    antialiasing: true
    layer.enabled: true
    layer.samples: 4
    layer.smooth: true

    ShapePath {
        strokeColor: icon.strokeColor
        strokeWidth: icon.lineWidth
        fillColor: icon.fillColor
        capStyle: ShapePath.FlatCap
        joinStyle: ShapePath.MiterJoin
        miterLimit: 10

        PathSvg {
            path: IconPaths.toSvg(icon.commands, icon.width, icon.height)
        }
    }
}
