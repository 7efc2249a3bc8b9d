import QtQuick
import Platewise.UI

// The rotating busy ring: a 4-point circle outline shading from black to faint black across it, turning clockwise
// once every 1.5 s for as long as it is on screen.
Item {
    id: ring

    implicitWidth: 40
    implicitHeight: 40

    Canvas {
        id: canvas
        anchors.fill: parent
        antialiasing: true

        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 1500
            loops: Animation.Infinite
        }

        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const gradient = ctx.createLinearGradient(0, 0, width, 0);
            gradient.addColorStop(0, Theme.black);
            gradient.addColorStop(1, Qt.rgba(0, 0, 0, 0.1));
            ctx.strokeStyle = gradient;
            ctx.lineWidth = 4;
            ctx.lineCap = "round";
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, Math.min(width, height) / 2 - 2, 0, 2 * Math.PI);
            ctx.stroke();
        }
    }
}
