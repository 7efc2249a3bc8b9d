import QtQuick

import "IconPaths.js" as IconPaths

// The seal with a check mark shown when something is done: a 50-point eight-lobed outline around a small check.
Item {
    implicitWidth: 50
    implicitHeight: 50

    StrokedIcon {
        anchors.fill: parent
        commands: IconPaths.curvedOutline
        lineWidth: 2
    }

    StrokedIcon {
        anchors.centerIn: parent
        width: 15
        height: 12.5
        commands: IconPaths.curvedCheckMark
        lineWidth: 2
    }
}
