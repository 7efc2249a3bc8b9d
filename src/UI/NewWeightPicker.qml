import QtQuick
import Platewise.UI

// The goal-weight ruler: 0 to 699 whole units on a horizontal ruler, a capped marker with the unit caption at the
// start weight, a second capped marker at the centre, black ticks and a faint band between them. When it comes on
// screen it opens `initialOffset` units from the start weight and reports that value; after that `moved`
// reports every value the person scrolls to.
Item {
    id: picker

    property int startIndex: 0
    property int initialOffset: 0
    property string unit: "lb"
    property int value: 0

    signal moved(int value)

    implicitWidth: 390
    implicitHeight: 125

    NewWeightPickerState {
        id: rules
        startIndex: picker.startIndex
        initialOffset: picker.initialOffset
    }

    RulerPicker {
        id: ruler
        objectName: "weightRuler"
        anchors.fill: parent
        from: rules.from
        to: rules.to
        startValue: rules.startValue
        value: picker.value
        onMoved: picker.moved(value)

        style.pitch: 12
        style.thickness: 2
        style.minorBreadth: 30
        style.majorBreadth: 50
        style.majorEvery: 10
        style.contentBreadth: 100
        style.tickColor: "#DADADA"
        style.travelledTickColor: Theme.black
        style.band: RulerBand {
            color: Qt.rgba(0x37 / 255, 0x32 / 255, 0x48 / 255, 0.1)
            breadth: 50
        }
        style.startMarker: RulerMarker {
            color: Theme.black
            thickness: 2
            length: 90
            capDiameter: 10
        }
        style.centreMarker: RulerMarker {
            color: Theme.black
            thickness: 2
            length: 90
            capDiameter: 10
        }
        style.startCaption: picker.unit
    }

    Component.onCompleted: picker.moved(rules.openingValue)
}
