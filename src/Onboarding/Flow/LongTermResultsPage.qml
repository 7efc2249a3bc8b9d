import QtQuick
import Platewise.Onboarding.Flow
import Platewise.Onboarding.Steps
import Platewise.UI

// "Platewise Creates Long-Term Results": the app's weight curve against a traditional diet over six months, in the
// gain or the lose variant, drawn in from the left when the page is shown, and "Next" once the model unlocks it.
QuestionPage {
    id: page

    required property LongTermResultsModel model

    step: model
    title: qsTr("Platewise Creates Long-Term Results")
    titleWeight: Font.DemiBold
    titleTopMargin: 36
    subtitle: model.detail
    buttonDisabled: true
    enableAfterSeconds: model.enableAfterSeconds
    onNext: model.next()

    // The width of the curves shown so far: the whole screen once the reveal has run.
    property real maskWidth: model.shown ? Theme.screenWidth : 0
    Behavior on maskWidth {
        NumberAnimation {
            duration: page.model.revealMs
            easing.type: Easing.InOutQuad
        }
    }

    // Ids of this file used inside its components: qmllint 6.4 cannot resolve them there, the engine does.
    // qmllint disable unqualified
    // Three dashed grey lines: top, middle and bottom of the graph.
    component DashedGrid: Column {
        id: grid

        Repeater {
            model: 3

            Item {
                required property int index
                width: grid.width
                height: (grid.height - 1) / 2 * (index > 0 ? 1 : 0) + 1

                Row {
                    anchors.bottom: parent.bottom
                    spacing: 5

                    Repeater {
                        model: Math.ceil(grid.width / 15)

                        Rectangle {
                            width: 10
                            height: 1
                            color: Theme.systemGray
                        }
                    }
                }
            }
        }
    }

    // Shows the leftmost `maskWidth` points of its content, from 10 points left of its own left edge.
    component Reveal: Item {
        id: reveal
        default property alias content: inner.data

        Item {
            x: -10
            width: page.maskWidth
            height: reveal.height
            clip: true

            Item {
                id: inner
                x: 10
                width: reveal.width
                height: reveal.height
            }
        }
    }

    Loader {
        anchors.centerIn: parent
        sourceComponent: page.model.gainVariant ? gainCard : loseCard
    }

    Component {
        id: loseCard

        Item {
            objectName: "loseCard"
            width: Theme.screenWidth * 0.9
            height: 375

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Your Weight")
                font.pixelSize: 18
                font.weight: Font.Bold
            }

            DashedGrid {
                anchors.centerIn: parent
                width: 290
                height: 150
            }

            Reveal {
                objectName: "curves"
                anchors.fill: parent

                Image {
                    x: (parent.width - width) / 2
                    y: (parent.height - height) / 2 - 60
                    width: 280
                    height: 128
                    source: "images/Line.svg"
                }

                // The app's curve from the top-left to the bottom-right corner of its box, with its two markers.
                Canvas {
                    readonly property real margin: 8
                    x: (parent.width - 290) / 2 - margin
                    y: (parent.height - 150) / 2 - margin
                    width: 290 + 2 * margin
                    height: 150 + 2 * margin
                    onPaint: {
                        const ctx = getContext("2d");
                        ctx.reset();
                        ctx.translate(margin, margin);
                        const w = 290, h = 150;
                        ctx.lineWidth = 2;
                        ctx.strokeStyle = Theme.black;
                        ctx.beginPath();
                        ctx.moveTo(1, 1);
                        ctx.bezierCurveTo(0.5137 * w, 1, 0.5237 * w, h, w, h);
                        ctx.stroke();
                        for (const [cx, cy] of [[0, 0], [285, 147]]) {
                            ctx.beginPath();
                            ctx.arc(cx, cy, 6, 0, 2 * Math.PI);
                            ctx.fillStyle = Theme.white;
                            ctx.fill();
                            ctx.stroke();
                        }
                    }
                }

                Image {
                    anchors.centerIn: parent
                    width: 290
                    height: 150
                    source: "images/Fade.svg"
                }

                Text {
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: 95
                    anchors.verticalCenterOffset: -135
                    text: qsTr("Traditional Diet")
                    color: Theme.streakRed
                    font.pixelSize: Theme.caption1Size
                    font.weight: Font.Bold
                }

                Text {
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: -135
                    anchors.verticalCenterOffset: -100
                    text: qsTr("Platewise")
                    font.pixelSize: Theme.caption1Size
                    font.weight: Font.Bold
                }
            }

            Item {
                x: 10
                width: parent.width - 20
                height: parent.height - 70

                Text {
                    anchors.bottom: parent.bottom
                    text: qsTr("Month 1")
                    font.pixelSize: Theme.caption1Size
                    font.weight: Font.Light
                }

                Text {
                    anchors.bottom: parent.bottom
                    anchors.right: parent.right
                    text: qsTr("Month 6")
                    font.pixelSize: Theme.caption1Size
                    font.weight: Font.Light
                }
            }
        }
    }

    Component {
        id: gainCard

        Column {
            objectName: "gainCard"
            width: 290
            spacing: 8

            Text {
                anchors.right: parent.right
                bottomPadding: 5
                text: qsTr("Platewise")
                font.pixelSize: Theme.caption1Size
                font.weight: Font.Bold
            }

            Item {
                width: 290
                height: 175

                DashedGrid {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 7
                    width: 290
                    height: 120
                }

                Reveal {
                    objectName: "curves"
                    anchors.fill: parent

                    Image {
                        width: 290
                        height: 175
                        source: "images/LongTermGraphGain.svg"
                    }
                }
            }

            Text {
                anchors.right: parent.right
                text: qsTr("Traditional Diet")
                color: Theme.streakRed
                font.pixelSize: Theme.caption1Size
                font.weight: Font.Bold
            }

            Item {
                width: 290
                height: month1.implicitHeight + 10

                Text {
                    id: month1
                    x: -10
                    anchors.bottom: parent.bottom
                    text: qsTr("Month 1")
                    font.pixelSize: Theme.caption1Size
                    font.weight: Font.Light
                }

                Text {
                    anchors.right: parent.right
                    anchors.rightMargin: -10
                    anchors.bottom: parent.bottom
                    text: qsTr("Month 6")
                    font.pixelSize: Theme.caption1Size
                    font.weight: Font.Light
                }
            }
        }
    }
}
