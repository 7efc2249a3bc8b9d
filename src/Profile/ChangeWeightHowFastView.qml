import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.Profile
import Platewise.UI

// The weekly-pace editor: the onboarding's dial with the pace and its unit beside it, the question from the goal at
// the top, and at the bottom the word for the pace, the sources link and "Update". Pops itself after "Update" or its
// back button.
Rectangle {
    id: screen

    required property UserInfoViewModel userInfo
    required property ProfileServices services
    readonly property ChangeWeightHowFastModel model: editor

    objectName: "changeWeightHowFast"
    color: Theme.white

    ChangeWeightHowFastModel {
        id: editor
        userInfo: screen.userInfo
        services: screen.services
        onCloseRequested: screen.StackView.view.pop()
    }

    Component.onCompleted: editor.appeared()

    // The dial and its readout, a little left of the centre and below it.
    Item {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -19
        anchors.verticalCenterOffset: 50
        width: screen.width
        height: 785

        WeeklyRateDial {
            objectName: "weeklyRateDial"
            anchors.centerIn: parent
            width: 200
            height: 785
            yOffset: editor.yOffset
            isMetric: editor.isMetric
            circleColor: Theme.faintFill
            onDragStarted: editor.beginDrag()
            onDragged: translation => editor.drag(translation)
        }

        Column {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            // The pace and its unit share a baseline.
            Item {
                id: readout
                anchors.horizontalCenter: parent.horizontalCenter
                width: pace.implicitWidth + 4 + unitText.implicitWidth
                height: pace.implicitHeight

                Text {
                    id: pace
                    objectName: "paceText"
                    text: editor.paceText
                    font.pixelSize: Theme.largeTitleSize
                    font.weight: Font.Light
                }

                Text {
                    id: unitText
                    objectName: "paceUnit"
                    anchors.left: pace.right
                    anchors.leftMargin: 4
                    anchors.baseline: pace.baseline
                    text: editor.unitText
                    font.pixelSize: Theme.titleSize
                    font.weight: Font.Bold
                }
            }

            Text {
                objectName: "paceCaption"
                anchors.horizontalCenter: parent.horizontalCenter
                // As wide as the readout, so that it keeps clear of the knob.
                width: readout.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr(editor.caption)
                font.pixelSize: Theme.caption1Size
                font.weight: Font.Light
            }
        }
    }

    WeeklyRateFades {
        anchors.fill: parent
    }

    Column {
        x: Theme.pagePadding
        y: Theme.topInset
        width: screen.width - 2 * Theme.pagePadding
        spacing: 35

        BackButton {
            objectName: "backButton"
            onTapped: screen.StackView.view.pop()
        }

        Text {
            objectName: "paceQuestion"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr(editor.question)
            font.pixelSize: Theme.titleSize
            font.weight: Font.DemiBold
            color: Theme.black
        }
    }

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.bottomInset
        x: Theme.buttonPadding
        width: screen.width - 2 * Theme.buttonPadding
        spacing: 8

        WeeklyRateVerdict {
            width: parent.width
            text: qsTr(editor.verdict)
        }

        SourcesLinkButton {
            width: parent.width
        }

        CustomGradientButton {
            objectName: "updateButton"
            width: parent.width
            title: "Update"
            showArrow: false
            onTapped: editor.save()
        }
    }
}
