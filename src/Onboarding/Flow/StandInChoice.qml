import QtQuick
import QtQuick.Layouts
import Platewise.UI

// One way out of a stand-in page: what it writes, over the button that takes it.
ColumnLayout {
    id: choice

    // {label, writes}, or undefined for no choice (then nothing shows).
    property var entry

    signal chosen

    visible: entry !== undefined
    spacing: 4

    Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: choice.entry ? qsTr("writes: %1").arg(choice.entry.writes) : ""
        font.pixelSize: Theme.caption1Size
        color: Theme.secondaryText
    }

    CustomGradientButton {
        Layout.fillWidth: true
        title: choice.entry ? choice.entry.label : ""
        onTapped: choice.chosen()
    }
}
