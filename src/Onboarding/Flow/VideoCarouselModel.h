#pragma once

#include "AppLifecycle.h"
#include "BundledMedia.h"
#include "CarouselPageModel.h"
#include "PageContext.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The video introduction: three pages of looping clips over looping background music, paged with "Continue" or a
// swipe. Only the page on screen plays; leaving it drops its player. "Continue" on the last page finishes the
// introduction (the router then shows the gender question) and reports it to the in-house core. The music starts
// from the beginning when the carousel appears and whenever the app comes back to the foreground, and pauses in the
// background and when the carousel goes away.
class VideoCarouselModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates it")

    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(QUrl musicSource READ musicSource NOTIFY musicChanged)
    Q_PROPERTY(bool musicPlaying READ musicPlaying NOTIFY musicChanged)

public:
    static constexpr int kPageCount = 3;
    static constexpr int kTotalSteps = 3;

    struct Services
    {
        BundledMedia::Finder findMedia;
        // The router's end of the introduction for this visit; false when the visit is over.
        std::function<bool()> finish;
        AppLifecycle* lifecycle = nullptr; // may be null: then no background or foreground handling
    };

    VideoCarouselModel(PageContext context, Services services, QObject* parent = nullptr);

    // The carousel came on screen: the music starts, the in-house core hears step 1, the first page plays.
    void start();
    // The carousel went away: the visible page stops and the music pauses.
    void stop();

    int currentTab() const { return m_currentTab; }
    // A swipe to another page: the page left behind stops, the new one starts from the beginning. Ignored once the
    // carousel is no longer on screen, and outside 0 to 2.
    void setCurrentTab(int tab);
    int pageCount() const { return int(m_pages.size()); }
    // The page at `index` (0 to 2), null outside.
    Q_INVOKABLE CarouselPageModel* page(int index) const { return m_pages.value(index); }
    QUrl musicSource() const { return m_musicSource; }
    bool musicPlaying() const { return m_musicPlaying; }

    // "Continue": the next page, or on the last page the end of the introduction.
    Q_INVOKABLE bool continueTapped();
    // The music player could not play its file.
    Q_INVOKABLE void reportMusicError(const QString& error);

Q_SIGNALS:
    void currentTabChanged();
    void musicChanged();
    // Play the music from its beginning (again).
    void musicRestarted();
    // The in-house core's events.
    void processEvent(int stepNumber);
    void completeEvent(int totalSteps);

private:
    void activateCurrent();
    void startMusic();
    void stopMusic();
    void lifecycleChanged(AppLifecycle::State state);

    PageContext m_context;
    Services m_services;
    QList<CarouselPageModel*> m_pages;
    int m_currentTab = 0;
    bool m_running = false;
    QUrl m_musicSource;
    bool m_musicPlaying = false;
    AppLifecycle::State m_lastState = AppLifecycle::State::Active;
};
