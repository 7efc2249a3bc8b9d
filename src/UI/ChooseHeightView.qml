import QtQuick
import Platewise.UI

// A vertical ruler for a height in whole centimetres, or in total inches in imperial units (0 to 299), captioned
// every 10 cm or every foot. It keeps nothing itself: `value` is the caller's, written back through `moved`.
Item {
    id: chooser

    property int startIndex: 0
    property int value: 0
    property bool isMetric: true

    signal moved(int value)

    implicitWidth: 110
    implicitHeight: 300

    HeightRulerState {
        id: rules
        startIndex: chooser.startIndex
        isMetric: chooser.isMetric
    }

    RulerPicker {
        anchors.fill: parent
        from: rules.from
        to: rules.to
        startValue: rules.startValue
        value: chooser.value
        onMoved: chooser.moved(value)

        style.axis: RulerStyle.Vertical
        style.pitch: 12
        style.thickness: 2
        style.minorBreadth: 30
        style.majorBreadth: 50
        style.majorEvery: rules.majorEvery
        style.contentBreadth: 50
        style.tickColor: "#DADADA"
        style.tickCaption: function (tick) { return rules.caption(tick); }
    }

    // A value outside the ruler is brought inside when the view comes on screen.
    Component.onCompleted: {
        const inside = rules.clamped(chooser.value);
        if (inside !== chooser.value)
            chooser.moved(inside);
    }
}
