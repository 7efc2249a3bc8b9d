import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.Profile
import Platewise.UI

// "What's Your Height?": the onboarding's vertical height ruler at the leading side, in the profile's own unit,
// with the height read out in centimetres or in feet and inches at the middle of it, and "Update". Pops itself after
// "Update" or its back button.
Rectangle {
    id: screen

    required property UserInfoViewModel userInfo
    required property ProfileServices services
    readonly property ChangeHeightModel model: editor

    objectName: "changeHeight"
    color: Theme.white

    ChangeHeightModel {
        id: editor
        userInfo: screen.userInfo
        services: screen.services
        onCloseRequested: screen.StackView.view.pop()
    }

    Component.onCompleted: editor.appeared()

    Column {
        x: Theme.pagePadding
        y: Theme.topInset
        width: screen.width - 2 * Theme.pagePadding
        spacing: 8

        BackButton {
            objectName: "backButton"
            onTapped: screen.StackView.view.pop()
        }

        Text {
            objectName: "heightTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("What's Your Height?")
            font.pixelSize: Theme.titleSize
            font.weight: Font.Bold
            color: Theme.black
        }

        Item {
            width: parent.width
            height: 482

            ChooseHeightView {
                objectName: "heightRuler"
                width: 110
                height: parent.height
                startIndex: editor.startPosition
                value: editor.currentPosition
                isMetric: editor.isMetric
                onMoved: value => editor.currentPosition = value
            }

            Row {
                anchors.centerIn: parent

                Text {
                    id: readout
                    objectName: "heightReadout"
                    text: editor.readout
                    font.pixelSize: 60
                    font.weight: Font.Light
                    color: Theme.black
                }

                Text {
                    objectName: "heightUnit"
                    anchors.baseline: readout.baseline
                    visible: text.length > 0
                    text: editor.readoutUnit
                    font.pixelSize: 40
                    font.weight: Font.Light
                    color: Theme.black
                }
            }
        }
    }

    CustomGradientButton {
        objectName: "updateButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.bottomInset
        x: Theme.buttonPadding
        width: screen.width - 2 * Theme.buttonPadding
        title: "Update"
        showArrow: false
        onTapped: editor.save()
    }
}
