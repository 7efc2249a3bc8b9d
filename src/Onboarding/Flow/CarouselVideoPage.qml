import QtQuick
import QtMultimedia
import Platewise.Onboarding.Flow
import Platewise.UI

// One page of the video introduction: the page's clip filling the screen and looping, its caption from the model's
// playback rules, the dark gradient of the last page, and "Continue". The player exists only while the page is the
// active one; every 0.1 s of playback the page hands the position to its model, which decides what shows.
Item {
    id: page

    required property CarouselPageModel pageModel
    required property VideoCarouselModel carousel

    function syncPlayer() {
        if (pageModel.hasPlayer) {
            player.source = pageModel.source;
            player.play();
        } else {
            player.stop();
            player.source = "";
        }
    }

    MediaPlayer {
        id: player
        loops: MediaPlayer.Infinite
        videoOutput: output
    }

    VideoOutput {
        id: output
        objectName: "videoOutput"
        anchors.fill: parent
        visible: page.pageModel.hasPlayer
        fillMode: VideoOutput.PreserveAspectCrop
    }

    // The linter of Qt 6.4 does not know the type of MediaPlayer.position (a qint64).
    // qmllint disable import type
    Timer {
        interval: 100
        repeat: true
        running: page.pageModel.hasPlayer
        onTriggered: page.pageModel.tick(player.position)
    }
    // qmllint enable import type

    Connections {
        target: page.pageModel
        function onActiveChanged() {
            page.syncPlayer();
        }
        function onResumeRequested() {
            player.play();
        }
    }

    Component.onCompleted: syncPlayer()

    Rectangle {
        objectName: "captionGradient"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 250
        visible: page.pageModel.showGradientNow
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(0, 0, 0, 0)
            }
            GradientStop {
                position: 0.25
                color: Theme.black
            }
            GradientStop {
                position: 1
                color: Theme.black
            }
        }
    }

    Text {
        objectName: "caption"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 150
        x: Theme.screenPadding
        width: parent.width - 2 * Theme.screenPadding
        visible: page.pageModel.showText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        text: page.pageModel.caption
        color: page.pageModel.showGradientNow ? Theme.white : Theme.black
        font.pixelSize: Theme.titleSize
        font.weight: Font.Bold
    }

    CustomGradientButton {
        objectName: "continueButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.bottomInset
        x: Theme.screenPadding
        width: parent.width - 2 * Theme.screenPadding
        title: "Continue"
        showArrow: true
        onTapped: page.carousel.continueTapped()
    }
}
