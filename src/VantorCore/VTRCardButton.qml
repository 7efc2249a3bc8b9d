import QtQuick
import Vantor

// A card button drawn with a ratingButtonStyle: title colour and font, the fixed height, and a background with
// rounded corners only when the style has a background colour.
Rectangle {
    id: button

    required property ratingButtonStyle buttonStyle
    required property string text

    signal clicked

    height: buttonStyle.height
    color: buttonStyle.hasBackground ? buttonStyle.backgroundColor : "transparent"
    radius: buttonStyle.hasBackground ? buttonStyle.cornerRadius : 0
    clip: buttonStyle.hasBackground

    Text {
        anchors.centerIn: parent
        text: button.text
        font: button.buttonStyle.font
        color: button.buttonStyle.titleColor
        opacity: area.pressed ? 0.4 : 1
    }

    MouseArea {
        id: area

        anchors.fill: parent
        onClicked: button.clicked()
    }
}
