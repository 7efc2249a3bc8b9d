import QtQuick
import Qt.labs.lottieqt
import Platewise.Onboarding.Flow
import Platewise.Onboarding.Steps
import Platewise.UI

// "Lose twice as much weight with Platewise": a short "Without" bar and a tall "With" bar that grow when the page
// is shown, points of light drifting behind the chart, a caption, and "Next" once the model unlocks it.
QuestionPage {
    id: page

    required property ResultsComparisonModel model

    step: model
    title: model.headline
    titleTopMargin: 56
    buttonDisabled: true
    enableAfterSeconds: model.enableAfterSeconds
    contentTopMargin: 20
    onNext: model.next()

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    component ResultColumn: Column {
        id: column

        required property string name
        required property string label
        required property real labelWidth
        required property real barHeight
        required property color shadowColor

        spacing: 8

        Item {
            width: 100
            height: 290

            Rectangle {
                anchors.fill: parent
                radius: 30
                color: Theme.barTrack
            }

            SoftShadow {
                anchors.fill: bar
                shapeRadius: 26
                blur: 100
                offsetY: 20
                strength: 0.2
                color: column.shadowColor
            }

            Rectangle {
                id: bar
                objectName: column.name + "Bar"
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 5
                anchors.horizontalCenter: parent.horizontalCenter
                width: 90
                height: column.barHeight
                radius: Math.min(26, height / 2)
                color: Theme.white
                clip: true

                Behavior on height {
                    NumberAnimation {
                        duration: page.model.growMs
                        easing.type: Easing.InOutQuad
                    }
                }

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 15
                    width: column.labelWidth
                    height: 40
                    radius: 20
                    color: "transparent"
                    border.color: Theme.barLabelOutline
                    border.width: 2

                    Text {
                        anchors.centerIn: parent
                        text: column.label
                        font.pixelSize: Theme.title3Size
                        font.weight: Font.Bold
                    }
                }
            }
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr(column.name)
                font.pixelSize: Theme.smallSize
                font.weight: Font.Bold
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Platewise")
                font.pixelSize: Theme.smallSize
                font.weight: Font.Bold
            }
        }
    }

    Column {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width

        // The light drifts behind the bars.
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: bars.width
            height: bars.height

            LottieAnimation {
                objectName: "lightParticles"
                anchors.centerIn: parent
                source: "animations/light-particles.json"
                loops: LottieAnimation.Infinite
                autoPlay: true
            }

            Row {
                id: bars
                spacing: 20

                ResultColumn {
                    name: "Without"
                    label: qsTr("20%")
                    labelWidth: 65
                    barHeight: page.model.withoutBarHeight
                    shadowColor: Theme.white
                }

                ResultColumn {
                    name: "With"
                    label: qsTr("2X")
                    labelWidth: 55
                    barHeight: page.model.withBarHeight
                    shadowColor: Theme.black
                }
            }
        }

        Item {
            width: 1
            height: 20
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 260
            height: 1
            color: Theme.systemGray5
        }

        Item {
            width: 1
            height: 41
        }

        Text {
            x: 50
            width: parent.width - 100
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Platewise makes it easy and holds you accountable.")
            font.pixelSize: Theme.bodySize
        }
    }
}
