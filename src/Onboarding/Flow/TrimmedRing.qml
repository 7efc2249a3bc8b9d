import QtQuick

// A circle outline drawn from the top clockwise up to `trim` (0 to 1) of its length.
Canvas {
    id: ring

    property real trim: 0
    property color color: "white"
    property real lineWidth: 2

    onTrimChanged: requestPaint()
    onWidthChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        if (trim <= 0)
            return;
        ctx.strokeStyle = color;
        ctx.lineWidth = lineWidth;
        ctx.lineCap = "butt";
        ctx.beginPath();
        const r = Math.min(width, height) / 2 - lineWidth / 2;
        ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * Math.min(trim, 1), false);
        ctx.stroke();
    }
}
