import QtQuick

// A soft shadow for a rounded shape, built from stacked translucent rounded rectangles: the opacity falls off
// linearly from `strength` a half blur inside the shape's edge to nothing a half blur outside it. Drawn without
// shader effects, so it looks the same on every scene-graph backend, the software one included.
// Place it under the shape with the shape's geometry (anchors.fill).
Item {
    id: shadow

    property real cornerRadius: 0
    property real blur: 20
    property real offsetX: 0
    property real offsetY: 0
    property real strength: 0.1
    property int steps: 12

    // One rectangle per step, from the innermost out. Spreads are whole points: the software renderer leaves seams
    // in rounded rectangles placed on half points.
    readonly property var layers: {
        const list = [];
        for (let i = 0; i < steps; ++i) {
            const spread = Math.round(blur * ((i + 0.5) / steps - 0.5));
            const w = width + 2 * spread;
            const h = height + 2 * spread;
            if (w <= 0 || h <= 0)
                continue;
            list.push({
                x: offsetX - spread,
                y: offsetY - spread,
                w: w,
                h: h,
                r: Math.max(0, Math.min(cornerRadius + spread, w / 2, h / 2)),
                color: Qt.rgba(0, 0, 0, strength / steps)
            });
        }
        return list;
    }

    Repeater {
        model: shadow.layers

        Rectangle {
            required property var modelData

            x: modelData.x
            y: modelData.y
            width: modelData.w
            height: modelData.h
            radius: modelData.r
            color: modelData.color
        }
    }
}
