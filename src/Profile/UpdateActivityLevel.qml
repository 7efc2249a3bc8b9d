import QtQuick
import QtQuick.Controls
import Platewise.Account
import Platewise.Profile
import Platewise.UI

// "Update Activity Level": the onboarding's three activity cards, none chosen at first, and "Update", enabled once
// a card is chosen. Pops itself after "Update" or its back button.
Rectangle {
    id: screen

    required property UserInfoViewModel userInfo
    required property ProfileServices services
    readonly property UpdateActivityLevelModel model: editor

    objectName: "updateActivityLevel"
    color: Theme.white

    UpdateActivityLevelModel {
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
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Update Activity Level")
            font.pixelSize: Theme.titleSize
            font.weight: Font.Bold
            color: Theme.black
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("We will use this information to update your custom plan.")
            font.pixelSize: Theme.bodySize
            color: Theme.black
        }

        Item {
            width: 1
            height: 12
        }

        SelectableCardView {
            width: parent.width
            selectedCard: editor.selectedCard
            onCardTapped: index => editor.selectCard(index)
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
        disabled: !editor.canUpdate
        onTapped: editor.save()
    }
}
