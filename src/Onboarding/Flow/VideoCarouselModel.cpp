/*
 * Drives the introduction's pages, its music and its reaction to the app going to the background.
 * start() sets the running flag that paging, "Continue" and the lifecycle handling all check, and
 * stop() clears it. Swipes and "Continue" share setCurrentTab, which hands over to activateCurrent
 * to swap the playing page.
 */
#include "VideoCarouselModel.h"

#include "Console.h"

VideoCarouselModel::VideoCarouselModel(PageContext context, Services services, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_services(std::move(services))
{
    const QList<CarouselPageModel::Content> pages = {
        {0, QStringLiteral("video1"), tr("AI Photo-Based Calorie Counter"), 2.7, false},
        {1, QStringLiteral("video2"), tr("Personalized Nutrition for Your Goals"), 0, false},
        {2, QStringLiteral("video3"), tr("Full Progress Tracking"), 0, true},
    };
    for (const CarouselPageModel::Content& content : pages) {
        // The model is the parent of its pages, so they are destroyed with it.
        m_pages.append(new CarouselPageModel(content, this));
    }
    if (m_services.lifecycle) {
        // Taken from the real state, so that the first change is compared with where the app
        // actually was.
        m_lastState = m_services.lifecycle->state();
        connect(m_services.lifecycle, &AppLifecycle::stateChanged, this, &VideoCarouselModel::lifecycleChanged);
    }
}

void VideoCarouselModel::start()
{
    // Set before any signal goes out, so that a handler can already change the page.
    m_running = true;
    startMusic();
    Q_EMIT processEvent(1);
    activateCurrent();
}

// The current tab is kept, so a later start() resumes on the same page.
void VideoCarouselModel::stop()
{
    if (!m_running) {
        return;
    }
    m_running = false;
    for (CarouselPageModel* page : std::as_const(m_pages)) {
        page->deactivate();
    }
    stopMusic();
}

void VideoCarouselModel::setCurrentTab(int tab)
{
    // Choosing the tab already shown is ignored too, so its clip is not restarted.
    if (!m_running || !m_context.current() || tab == m_currentTab || tab < 0 || tab >= kPageCount) {
        return;
    }
    m_currentTab = tab;
    Q_EMIT currentTabChanged();
    activateCurrent();
}

void VideoCarouselModel::activateCurrent()
{
    // The page left behind stops before the new one starts, so at most one player exists at a time.
    for (CarouselPageModel* page : std::as_const(m_pages)) {
        if (page->tabIndex() != m_currentTab) {
            page->deactivate();
        }
    }
    CarouselPageModel* page = m_pages.at(m_currentTab);
    // A page that is already playing is left alone, so a repeated start() does not load its clip
    // again.
    if (page->isActive()) {
        return;
    }
    m_context.console.print(QStringLiteral("Loading video: ") + page->videoName());
    const std::optional<QUrl> source =
        m_services.findMedia ? m_services.findMedia(page->videoName(), QStringLiteral("mp4")) : std::nullopt;
    if (!source) {
        m_context.console.print(QStringLiteral("Video not found: ") + page->videoName());
    }
    // The page is activated even when no file was found, then with an empty URL.
    page->activate(source.value_or(QUrl()));
}

bool VideoCarouselModel::continueTapped()
{
    if (!m_running || !m_context.current()) {
        return false;
    }
    // With three pages, tabs 0 and 1 move on and tab 2 finishes.
    if (m_currentTab >= kPageCount - 1) {
        // The completion event goes out only after finish reports success; a missing or refusing
        // finish leaves the carousel as it is.
        if (!m_services.finish || !m_services.finish()) {
            return false;
        }
        Q_EMIT completeEvent(kTotalSteps);
        return true;
    }
    setCurrentTab(m_currentTab + 1);
    return true;
}

void VideoCarouselModel::startMusic()
{
    const std::optional<QUrl> source =
        m_services.findMedia ? m_services.findMedia(QStringLiteral("background_music"), QStringLiteral("m4a"))
                             : std::nullopt;
    if (!source) {
        m_context.console.print(QStringLiteral("Music file not found."));
        return;
    }
    m_musicSource = *source;
    m_musicPlaying = true;
    Q_EMIT musicChanged();
    // When music was already playing, musicChanged alone shows no difference in the properties, so
    // this separate signal asks for the restart.
    Q_EMIT musicRestarted();
}

void VideoCarouselModel::stopMusic()
{
    if (!m_musicPlaying) {
        return;
    }
    m_musicPlaying = false;
    Q_EMIT musicChanged();
}

void VideoCarouselModel::reportMusicError(const QString& error)
{
    m_context.console.print(QStringLiteral("Failed to play background music: ") + error);
    stopMusic();
}

void VideoCarouselModel::lifecycleChanged(AppLifecycle::State state)
{
    // The previous state is read before it is overwritten, and it is recorded even while the
    // carousel is not running, so it is up to date at the next start.
    const bool fromBackground = m_lastState == AppLifecycle::State::Background;
    m_lastState = state;
    if (!m_running) {
        return;
    }
    if (state == AppLifecycle::State::Background) {
        // Only a change directly out of the background restarts the music; changes between other
        // states leave it playing undisturbed.
        stopMusic();
    } else if (fromBackground) {
        // Back in front: the music starts over and the visible page's video plays on.
        startMusic();
        Q_EMIT m_pages.at(m_currentTab)->resumeRequested();
    }
}
