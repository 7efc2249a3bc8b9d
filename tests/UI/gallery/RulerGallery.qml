import QtQuick
import QtQuick.Window
import Platewise.UI

// The ruler picker as its screens use it: the desired-weight ruler at three values, the standard style, and the
// vertical height ruler in centimetres and in inches.
Window {
    width: 700
    height: 720
    color: "white"
    visible: true

    component WeightRuler: RulerPicker {
        width: 390
        height: 125
        from: 0
        to: 699
        startValue: 70
        style.contentBreadth: 100
        style.travelledTickColor: "black"
        style.band: RulerBand { color: Qt.rgba(0x37 / 255, 0x32 / 255, 0x48 / 255, 0.1); breadth: 50 }
        style.startMarker: RulerMarker { color: "black"; thickness: 2; length: 90; capDiameter: 10 }
        style.centreMarker: RulerMarker { color: "black"; thickness: 2; length: 90; capDiameter: 10 }
        style.startCaption: "Current 70"
    }

    component HeightRuler: RulerPicker {
        width: 110
        height: 300
        style.axis: RulerStyle.Vertical
        style.contentBreadth: 50
        style.centreMarker: RulerMarker { color: "black"; thickness: 2; length: 60; capDiameter: 0 }
    }

    Column {
        x: 12
        y: 12
        spacing: 6

        Text { text: "Desired weight, value 70 (start 70)"; font.pixelSize: 11 }
        WeightRuler { objectName: "ruler:weight@70"; value: 70 }
        Text { text: "Desired weight, value 62"; font.pixelSize: 11 }
        WeightRuler { objectName: "ruler:weight@62"; value: 62 }
        Text { text: "Desired weight, value 85"; font.pixelSize: 11 }
        WeightRuler { objectName: "ruler:weight@85"; value: 85 }
        Text { text: "Standard style, value 35, captions on major ticks"; font.pixelSize: 11 }
        RulerPicker {
            objectName: "ruler:standard@35"
            width: 390
            height: 80
            from: 0
            to: 100
            value: 35
            style.tickCaption: function(k) { return String(k) }
        }
    }

    Row {
        x: 430
        y: 12
        spacing: 20

        Column {
            spacing: 6
            Text { text: "Height, cm: 170"; font.pixelSize: 11 }
            HeightRuler {
                objectName: "ruler:height-cm@170"
                from: 100
                to: 250
                value: 170
                style.majorEvery: 10
                style.tickCaption: function(k) { return k + " cm" }
            }
        }

        Column {
            spacing: 6
            Text { text: "Height, in: 67"; font.pixelSize: 11 }
            HeightRuler {
                objectName: "ruler:height-in@67"
                from: 36
                to: 96
                value: 67
                style.majorEvery: 12
                style.tickCaption: function(k) { return (k / 12) + " ft" }
            }
        }
    }
}
