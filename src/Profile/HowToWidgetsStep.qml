import QtQuick
import Platewise.Profile
import Platewise.UI

// One step of the widget how-to: the step number and text on the left, a drawing of the home screen in the card's
// bottom-right corner.
Item {
    id: step

    required property HowToWidgetsModel model
    property int page: 0
    property url appIcon

    Rectangle {
        id: card
        x: 20
        width: parent.width - 40
        height: 200
        radius: 20
        color: Theme.ringTrack
        clip: true

        // The phone's screen: 150 wide, its top 25 points cut off by the card's corner.
        Item {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 150
            height: 190

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 165
                radius: 20
                color: Theme.homeScreenGrey
            }

            Loader {
                anchors.fill: parent
                sourceComponent: step.page === 0 ? editMode : step.page === 1 ? widgetSearch : widgetPicker
            }
        }

        Column {
            x: 15
            width: parent.width - 15 - 175
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 15
            spacing: 32

            Text {
                objectName: "howToStepLabel"
                text: step.model.stepLabel(step.page)
                color: Theme.black
                font.pixelSize: 20
                font.weight: Font.Bold
            }

            Text {
                objectName: "howToStepText"
                width: parent.width
                text: step.model.stepText(step.page)
                wrapMode: Text.WordWrap
                color: Theme.black
                font.pixelSize: step.model.stepTextSize(step.page)
                font.weight: Font.Bold
            }
        }
    }

    // qmllint disable unqualified
    Component {
        id: editMode

        // The home screen in edit mode: the plus button in the first column above three rows of app icons.
        Column {
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            anchors.bottom: parent ? parent.bottom : undefined
            anchors.bottomMargin: -25
            spacing: 8

            Row {
                spacing: 20
                bottomPadding: -10

                Item {
                    width: 42
                    height: 42

                    Rectangle {
                        anchors.centerIn: parent
                        width: 42
                        height: 18
                        radius: 10
                        color: Theme.white

                        SystemSymbol {
                            anchors.centerIn: parent
                            width: 10
                            height: 10
                            name: "plus"
                            color: Theme.homeScreenGrey
                        }
                    }
                }

                Item { width: 42; height: 42 }
            }

            Repeater {
                model: 3

                Row {
                    spacing: 20
                    AppIconPlaceholder {}
                    AppIconPlaceholder {}
                }
            }
        }
    }

    Component {
        id: widgetSearch

        // The widget search: the field reading the app's name above the app's icon.
        Column {
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            topPadding: 40
            spacing: 14

            Rectangle {
                width: 108
                height: 18
                radius: 9
                color: Theme.white

                Text {
                    anchors.centerIn: parent
                    text: "Platewise"
                    color: Theme.searchPlaceholder
                    font.pixelSize: 12
                }
            }

            Item {
                objectName: "howToAppIcon"
                width: 108
                height: 42

                Image {
                    objectName: "howToAppIconImage"
                    visible: step.appIcon.toString() !== ""
                    width: 42
                    height: 42
                    source: step.appIcon
                    sourceSize.width: 84
                    sourceSize.height: 84
                    fillMode: Image.PreserveAspectFit
                }

                SystemSymbol {
                    objectName: "howToAppIconSymbol"
                    visible: step.appIcon.toString() === ""
                    width: 40
                    height: 40
                    name: "app.fill"
                    color: Theme.systemGray
                }
            }
        }
    }

    Component {
        id: widgetPicker

        // The widget picker: the overview widget, half full, above a row of app icons.
        Column {
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            anchors.bottom: parent ? parent.bottom : undefined
            bottomPadding: 10
            spacing: 8

            Rectangle {
                width: 102
                height: 90
                radius: 10
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.gradientStart }
                    GradientStop { position: 1; color: Theme.gradientEnd }
                }

                Item {
                    anchors.centerIn: parent
                    width: 54
                    height: 54

                    // The faint full ring, the half ring from twelve to six o'clock over it, and the knob at the
                    // bottom.
                    HalfRing { anchors.fill: parent }

                    Rectangle {
                        x: parent.width / 2 - 7
                        y: parent.height / 2 + (parent.width / 2 - 2) - 7
                        width: 14
                        height: 14
                        radius: 7
                        color: Theme.black
                        border.color: Theme.white
                        border.width: 2
                    }
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 20
                AppIconPlaceholder {}
                AppIconPlaceholder {}
            }
        }
    }
    // qmllint enable unqualified

    component AppIconPlaceholder: Rectangle {
        width: 42
        height: 42
        radius: 10
        color: Theme.white
    }

    component HalfRing: Canvas {
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.lineWidth = 4;
            ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.2);
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, width / 2 - 2, 0, 2 * Math.PI, false);
            ctx.stroke();
            ctx.strokeStyle = "white";
            ctx.lineCap = "round";
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, width / 2 - 2, -Math.PI / 2, Math.PI / 2, false);
            ctx.stroke();
        }
    }
}
