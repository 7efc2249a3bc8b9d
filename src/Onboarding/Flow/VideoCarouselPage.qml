import QtQuick
import QtQuick.Controls
import QtMultimedia
import Platewise.Onboarding.Flow
import Platewise.UI

// The video introduction: three full-screen video pages paged by "Continue" or a swipe, with the page dots always
// shown, over looping background music. The model decides the page, when the music plays and when it starts over.
Rectangle {
    id: carouselPage

    required property VideoCarouselModel model

    color: Theme.white

    MediaPlayer {
        id: music
        source: carouselPage.model.musicSource
        loops: MediaPlayer.Infinite
        audioOutput: AudioOutput {
            volume: 1.0
        }
        onErrorOccurred: (error, errorString) => carouselPage.model.reportMusicError(errorString)
    }

    Connections {
        target: carouselPage.model
        function onMusicRestarted() {
            music.stop();
            music.play();
        }
        function onMusicChanged() {
            if (!carouselPage.model.musicPlaying)
                music.pause();
        }
    }

    SwipeView {
        id: pager
        objectName: "carouselPager"
        anchors.fill: parent
        currentIndex: carouselPage.model.currentTab
        onCurrentIndexChanged: {
            if (currentIndex !== carouselPage.model.currentTab)
                carouselPage.model.currentTab = currentIndex;
        }

        Repeater {
            model: carouselPage.model.pageCount

            // qmllint disable unqualified
            CarouselVideoPage {
                required property int index
                objectName: "carouselPage" + index
                pageModel: carouselPage.model.page(index)
                carousel: carouselPage.model
            }
        }
    }

    // The page dots as the system draws them, the current one solid and the others faint, in white over the dark
    // gradient of the page on screen and in black over a light page, as its caption is.
    PageIndicator {
        id: dots

        readonly property CarouselPageModel shownPage: carouselPage.model.page(pager.currentIndex)
        readonly property color dotColor: shownPage && shownPage.showGradientNow ? Theme.white : Theme.black

        objectName: "pageDots"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.bottomInset + Theme.buttonHeight + 12
        anchors.horizontalCenter: parent.horizontalCenter
        count: pager.count
        currentIndex: pager.currentIndex
        interactive: false

        delegate: Rectangle {
            required property int index

            implicitWidth: 8
            implicitHeight: 8
            radius: width / 2
            color: dots.dotColor
            opacity: index === dots.currentIndex ? 1 : 0.35
        }
    }
}
