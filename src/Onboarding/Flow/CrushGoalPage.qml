import QtQuick
import Platewise.Onboarding.Flow
import Platewise.Onboarding.Steps
import Platewise.UI

// "You Have a Great Potential to Crush Your Goal": a star badge over a progress curve that is drawn in from the
// left, the sentence about results after 7 days, and "Next" once the model unlocks it.
QuestionPage {
    id: page

    required property CrushGoalModel model

    step: model
    title: qsTr("You Have a Great Potential to Crush Your Goal")
    titleTopMargin: 36
    buttonDisabled: true
    enableAfterSeconds: model.enableAfterSeconds
    onNext: model.next()

    Column {
        id: illustration
        anchors.centerIn: parent
        width: parent.width

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 70.4
            height: 70.4

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.color: Theme.black
                border.width: 2
            }

            SystemSymbol {
                anchors.centerIn: parent
                width: 38.4
                height: 38.4
                name: "star"
            }
        }

        // The curve behind its mask, over the grid, with the day labels.
        Item {
            id: graph
            objectName: "crushGraph"
            anchors.horizontalCenter: parent.horizontalCenter
            width: page.width * 0.9
            height: illustration.parent.height * 0.55

            Image {
                anchors.centerIn: parent
                source: "images/Lines.svg"
            }

            Item {
                id: mask
                objectName: "curveMask"
                x: curve.x
                width: page.model.shown ? graph.width : 0
                height: graph.height
                clip: true

                Behavior on width {
                    NumberAnimation {
                        duration: page.model.revealMs
                        easing.type: Easing.InOutQuad
                    }
                }

                Image {
                    id: curveImage
                    x: 0
                    y: curve.y
                    width: 287
                    height: 108
                    source: "images/GraphLineWithCircle.svg"
                }
            }

            Item {
                id: curve
                anchors.centerIn: parent
                width: 287
                height: 108
            }

            Row {
                anchors.fill: parent

                // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
                // qmllint disable unqualified
                Repeater {
                    model: [[qsTr("Day 5"), 0.10], [qsTr("Day 10"), 0.11], [qsTr("Day 15"), 0.12], [qsTr("Day 20"), 0.12]]

                    Item {
                        required property var modelData
                        width: graph.width / 4
                        height: graph.height

                        Text {
                            x: graph.width * parent.modelData[1] - implicitWidth / 2
                            y: graph.height * 0.85 - implicitHeight / 2
                            text: parent.modelData[0]
                            font.pixelSize: Theme.caption1Size
                            font.weight: Font.Light
                        }
                    }
                }
            }
        }

        Item {
            width: 1
            height: page.compact ? 0 : 72
        }

        Text {
            objectName: "explanation"
            x: 55
            width: parent.width - 110
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: page.model.explanation
            font.pixelSize: Theme.smallSize
            font.weight: Font.Light
        }
    }
}
