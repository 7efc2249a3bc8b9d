import QtQuick
import Platewise.UI

// The blurred shadow of a rounded shape (a card, a round button): `color` (black unless given) at `strength` opacity, blurred with a
// radius of `blur` points and moved by the offset. Place it under the shape with the shape's geometry
// (anchors.fill) and give it the shape's corner radius. The blur is painted (a Gaussian blur of the canvas), so
// the shadow looks the same on every scene-graph backend, the software one of offscreen pictures included.
Item {
    id: shadow

    property real shapeRadius: 0
    property real blur: 20
    property real offsetX: 0
    property real offsetY: 0
    property real strength: 0.1
    property color color: Theme.black

    Canvas {
        id: canvas

        // Room for the blur on every side.
        readonly property real margin: shadow.blur * 1.5 + Math.max(Math.abs(shadow.offsetX), Math.abs(shadow.offsetY))
        // A shadow has no fine detail: it is painted at a fraction of the size and stretched, which keeps the cost
        // of a wide blur low.
        readonly property real reduction: Math.max(1, shadow.blur / 8)

        x: -margin
        y: -margin
        width: (shadow.width + 2 * margin) / reduction
        height: (shadow.height + 2 * margin) / reduction
        scale: reduction
        transformOrigin: Item.TopLeft
        smooth: true

        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            if (shadow.width <= 0 || shadow.height <= 0)
                return;
            // Everything in canvas pixels: the item's points divided by the reduction. The shape is drawn far
            // outside the canvas and only its shadow is moved into view, so nothing of the shape itself shows where
            // the offset uncovers it.
            const k = reduction;
            const away = width + height;
            const r = Math.min(shadow.shapeRadius, shadow.width / 2, shadow.height / 2) / k;
            ctx.shadowColor = Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.strength);
            ctx.shadowBlur = shadow.blur / k;
            ctx.shadowOffsetX = shadow.offsetX / k + away;
            ctx.shadowOffsetY = shadow.offsetY / k;
            ctx.fillStyle = Theme.black;
            ctx.beginPath();
            ctx.roundedRect(margin / k - away, margin / k, shadow.width / k, shadow.height / k, r, r);
            ctx.fill();
        }
    }

    onShapeRadiusChanged: canvas.requestPaint()
    onBlurChanged: canvas.requestPaint()
    onOffsetXChanged: canvas.requestPaint()
    onOffsetYChanged: canvas.requestPaint()
    onStrengthChanged: canvas.requestPaint()
    onColorChanged: canvas.requestPaint()
}
