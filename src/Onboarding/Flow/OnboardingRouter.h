#pragma once

#include "BundledMedia.h"
#include "HealthAccessModel.h"
#include "IntroScreenModel.h"
#include "OnboardingScreens.h"
#include "PlanCalculatingModel.h"
#include "PlanReadyModel.h"
#include "StepModel.h"
#include "UserOnboarding.h"
#include "VideoCarouselModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

class AppLifecycle;
class Clock;
class Console;
class Haptics;
class KeyValueStore;
class NotificationCenter;

// The onboarding's state machine: the screen number, whether the video introduction has been finished, and the
// answers collected so far. It resolves the screen table (redirects included), sends each page's screen event when
// the page comes on screen, runs the plan computation when the calculating-plan screen appears and hands over to
// the plan-ready page 12 seconds later. QML only shows the current entry.
//
// Every page action names the visit it was made on (the `visit` number current when the page was shown); an
// action from any other visit, such as a second tap on a page that is fading out, does nothing.
class OnboardingRouter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app shell creates it with its services")

    Q_PROPERTY(int currentScreen READ currentScreen NOTIFY displayChanged)
    Q_PROPERTY(int visit READ visit NOTIFY displayChanged)
    Q_PROPERTY(OnboardingPages::Page page READ page NOTIFY displayChanged)
    Q_PROPERTY(QString title READ title NOTIFY displayChanged)
    Q_PROPERTY(bool hasProgressLine READ hasProgressLine NOTIFY displayChanged)
    Q_PROPERTY(double progress READ progress NOTIFY displayChanged)
    Q_PROPERTY(bool fades READ fades NOTIFY displayChanged)
    Q_PROPERTY(int transitionMs READ transitionMs NOTIFY displayChanged)
    Q_PROPERTY(PlanCalculatingModel* calculating READ calculating NOTIFY displayChanged)
    Q_PROPERTY(PlanReadyModel* planReady READ planReady NOTIFY displayChanged)
    Q_PROPERTY(StepModel* step READ step NOTIFY displayChanged)
    Q_PROPERTY(IntroScreenModel* intro READ intro NOTIFY displayChanged)
    Q_PROPERTY(VideoCarouselModel* carousel READ carousel NOTIFY displayChanged)

public:
    struct Services
    {
        KeyValueStore& store;
        Clock& clock;
        Haptics& haptics;
        Console& console;
        // Whether the product-analytics client runs; empty: it does.
        std::function<bool()> analyticsStarted = {};
        // Asks for step-count access (the health-access step); empty: the device has no health store.
        HealthAccessModel::AuthorizationRequest requestHealthAuthorization = {};
        // The notification-permission page asks here; null: it never asks, as if the person said no.
        NotificationCenter* notifications = nullptr;
        // Asked for once notification permission is granted; may be empty.
        std::function<void()> registerForRemoteNotifications = {};
        // The scene phase the video introduction's music follows; may be null.
        AppLifecycle* lifecycle = nullptr;
        // Where the video introduction finds its clips and music; empty: the app's own resources.
        BundledMedia::Finder findMedia = {};
    };

    static constexpr std::chrono::milliseconds kHandOverDelay{12000};
    static constexpr int kDefaultTransitionMs = 250;
    static constexpr std::chrono::milliseconds kThankYouUnlock{1000};

    // Starts at screen 0 with an empty record; the video introduction counts as finished when the stored
    // "isOnboardingCompleted" is already true. The first page's own sequence (the intro's demonstration and events)
    // starts with flowShown().
    explicit OnboardingRouter(Services services, QObject* parent = nullptr);

    int currentScreen() const { return m_currentScreen; }
    int visit() const { return m_visit; }
    OnboardingPages::Page page() const { return m_entry.page; }
    QString title() const { return m_entry.title; }
    bool hasProgressLine() const { return m_entry.progress.has_value(); }
    double progress() const { return m_entry.progress.value_or(0); }
    bool fades() const { return m_entry.fades; }
    // The cross-fade of the change that showed the current entry, in ms; 0 switches at once.
    int transitionMs() const { return m_transitionMs; }
    // The models of the last calculating-plan and plan-ready pages shown.
    PlanCalculatingModel* calculating() const { return m_calculating; }
    PlanReadyModel* planReady() const { return m_planReady; }
    // The model of the question or information page on screen; null on every other page.
    StepModel* step() const { return m_step; }
    // The models of the intro and the video introduction, while (and shortly after) they are shown.
    IntroScreenModel* intro() const { return m_intro; }
    VideoCarouselModel* carousel() const { return m_carousel; }

    bool carouselFinished() const { return m_carouselFinished; }
    const UserOnboarding& record() const { return m_record; }
    // Replaces the answers (the question pages write them).
    void setRecord(const UserOnboarding& record);

    // Shows `screen` unconditionally, as the redirects do; a redirect entry passes straight on to its target.
    void setCurrentScreen(int screen, int transitionMs = 0);

    // A page's way forward: `steps` screens on, cross-faded over `transitionMs`. Plays no haptic of its own.
    Q_INVOKABLE bool advance(int visit, int steps, int transitionMs = kDefaultTransitionMs);
    // The flow came on screen: the first page starts its own sequence, unless another page has been shown since.
    Q_INVOKABLE void flowShown();
    // The progress line's back arrow: one screen back, at once.
    Q_INVOKABLE bool back(int visit);
    // The video introduction's end: index 1 shows the gender question from now on.
    Q_INVOKABLE bool finishCarousel(int visit);

Q_SIGNALS:
    void displayChanged();
    void recordChanged();
    // A page with a screen event came on screen: the product-analytics event `eventName`, without properties.
    void screenAppeared(int index, const QString& eventName);
    // Any other product-analytics event (an invalid QVariant in the properties stands for "no value").
    void analyticsEvent(const QString& name, const QVariantMap& properties);
    // The in-house core's onboarding-complete event.
    void onboardingCompleteEvent(int totalSteps);
    // The in-house core's onboarding-process event.
    void onboardingProcessEvent(int stepNumber);

private:
    bool isCurrentVisit(int visit) const { return visit == m_visit; }
    void show(int screen, int transitionMs);
    void startPlanCalculation();
    void showPlanReady();
    void createStep();
    void createPageModels();
    void startPage();
    void stopPage();
    PageContext pageContext();
    StepContext stepContext();

    Services m_services;
    int m_currentScreen = OnboardingPages::kFirstScreen;
    int m_visit = 0;
    int m_transitionMs = 0;
    bool m_carouselFinished = false;
    bool m_firstPageWaiting = false;
    UserOnboarding m_record;
    OnboardingPages::Entry m_entry;
    QPointer<PlanCalculatingModel> m_calculating;
    QPointer<PlanReadyModel> m_planReady;
    QPointer<StepModel> m_step;
    QPointer<IntroScreenModel> m_intro;
    QPointer<VideoCarouselModel> m_carousel;
    // Pages that are fading out still show their models, so the last few are kept a while after their visit.
    QList<QPointer<StepModel>> m_retiredSteps;
};
