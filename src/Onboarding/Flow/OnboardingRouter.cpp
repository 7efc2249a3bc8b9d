/*
 * Drives the onboarding from one page to the next and builds the models behind the pages. Moves
 * end in show(), which resolves redirects, stops the leaving page, raises m_visit, creates the new
 * page's models, emits displayChanged and then starts the page. Models get callbacks bound to the
 * visit they were made in, so a late tap or timer from an earlier page is refused. The answers
 * live in m_record, which steps read and replace through those callbacks. The first page is the
 * exception: its sequence waits for flowShown().
 */
#include "OnboardingRouter.h"

#include "Clock.h"
#include "Console.h"
#include "Haptics.h"
#include "KeyValueStore.h"
#include "NotificationsStepModel.h"
#include "ReferralCodeStepModel.h"
#include "SaveUserData.h"

#include "CrushGoalModel.h"
#include "LongTermResultsModel.h"
#include "ResultsComparisonModel.h"
#include "TapAndHoldModel.h"

#include "AccomplishStepModel.h"
#include "AgeStepModel.h"
#include "ChoiceStepModel.h"
#include "HeightWeightStepModel.h"
#include "NewWeightStepModel.h"
#include "RealisticGoalModel.h"
#include "ReminderTimesStepModel.h"
#include "WeeklyRateStepModel.h"

using OnboardingPages::Page;

OnboardingRouter::OnboardingRouter(Services services, QObject* parent) : QObject(parent), m_services(services)
{
    // Read before show(), because entryFor() takes this flag to pick the entry.
    m_carouselFinished = m_services.store.value(SettingsKeys::onboardingCompleted, false).toBool();
    // The first page's own sequence waits for the flow to be on screen (flowShown()): the window may show the
    // loading screen first, and the router's creator connects to what the page reports only after this returns.
    m_firstPageWaiting = true;
    show(OnboardingPages::kFirstScreen, 0);
}

void OnboardingRouter::flowShown()
{
    // Does nothing once the first page was started or replaced, so a repeated call cannot restart
    // a running sequence.
    if (!m_firstPageWaiting) {
        return;
    }
    m_firstPageWaiting = false;
    startPage();
}

void OnboardingRouter::setRecord(const UserOnboarding& record)
{
    if (record == m_record) {
        return;
    }
    m_record = record;
    Q_EMIT recordChanged();
}

void OnboardingRouter::setCurrentScreen(int screen, int transitionMs)
{
    show(screen, transitionMs);
}

// Steps count from the current screen, and the visit must match. With m_visit 7 on screen 12,
// advance(7, 2, 250) asks show() for 14 and the visit becomes 8, so a second tap still carrying 7
// returns false.
bool OnboardingRouter::advance(int visit, int steps, int transitionMs)
{
    if (!isCurrentVisit(visit)) {
        return false;
    }
    show(m_currentScreen + steps, transitionMs);
    return true;
}

// Needs both the current visit and a page with a progress line; goes back one screen number with
// no transition time.
bool OnboardingRouter::back(int visit)
{
    if (!isCurrentVisit(visit) || !hasProgressLine()) {
        return false;
    }
    show(m_currentScreen - 1, 0);
    return true;
}

bool OnboardingRouter::finishCarousel(int visit)
{
    if (!isCurrentVisit(visit) || m_entry.page != Page::Carousel) {
        return false;
    }
    // Set before show(), which passes it to entryFor(): the screen number stays the same, but the
    // entry can now be a different one. This method changes the flag in memory and does not write
    // it to the store.
    m_carouselFinished = true;
    show(m_currentScreen, kDefaultTransitionMs);
    return true;
}

void OnboardingRouter::show(int screen, int transitionMs)
{
    // Redirect entries never show anything: they pass on to their target at once, without animation, haptic or
    // event. None of them leads to another redirect; the bound only keeps a mistake in the table from hanging.
    OnboardingPages::Entry entry = OnboardingPages::entryFor(screen, m_carouselFinished);
    for (int hops = 0; entry.redirectTo && hops < 4; ++hops) {
        // screen follows the redirect too, so m_currentScreen ends up as the target and later
        // relative steps count from there.
        screen = *entry.redirectTo;
        entry = OnboardingPages::entryFor(screen, m_carouselFinished);
    }

    // Timed steps of a page that is leaving must not go on touching the person (haptics) behind the next page.
    if (m_entry.page == Page::CalculatingPlan && m_calculating) {
        m_calculating->stop();
    }
    // Must run before createStep() replaces m_step, through which the notifications page is found.
    stopPage();

    m_currentScreen = screen;
    m_entry = entry;
    m_transitionMs = transitionMs;
    // Raised before the new models are created, because their factories copy m_visit into the
    // callbacks; from here on those of the leaving page are stale. Showing the same screen again
    // also counts as a new visit.
    ++m_visit;

    if (!entry.screenEvent.isEmpty()) {
        Q_EMIT screenAppeared(screen, entry.screenEvent);
    }
    createStep();
    createPageModels();
    if (entry.page == Page::CalculatingPlan) {
        startPlanCalculation();
    } else if (entry.page == Page::PlanReady) {
        showPlanReady();
    }
    // Copied before the signal: a handler may call show() again and raise m_visit, and the check
    // below then fails for this page.
    const int visit = m_visit;
    Q_EMIT displayChanged();
    // The page's own sequences start once it is on screen, so that it animates from its first values. A page that a
    // redirect or a handler of displayChanged already replaced starts nothing.
    if (visit == 1) {
        return; // the constructor's first page waits for flowShown()
    }
    // Ends the wait when a later page is shown before flowShown(), which would otherwise start
    // that page a second time.
    m_firstPageWaiting = false;
    if (isCurrentVisit(visit)) {
        startPage();
    }
}

// The lambdas hold the visit by value. A page made in visit 3 goes on asking about 3 after m_visit
// reaches 4, so it no longer counts as current and its advance is refused.
PageContext OnboardingRouter::pageContext()
{
    const int visit = m_visit;
    return PageContext{[this, visit] { return isCurrentVisit(visit); },
                       [this, visit](int steps, int transitionMs) { return advance(visit, steps, transitionMs); },
                       m_services.clock, m_services.haptics, m_services.console};
}

// A previous intro or carousel model is replaced only when that page is shown again. deleteLater()
// leaves it alive until control returns to the event loop, as the page or a call in progress may
// still use it.
void OnboardingRouter::createPageModels()
{
    if (m_entry.page == Page::Intro) {
        if (m_intro) {
            m_intro->deleteLater();
        }
        m_intro = new IntroScreenModel(pageContext(), this);
        connect(m_intro, &IntroScreenModel::processEvent, this, &OnboardingRouter::onboardingProcessEvent);
        connect(m_intro, &IntroScreenModel::analyticsEvent, this, &OnboardingRouter::analyticsEvent);
    } else if (m_entry.page == Page::Carousel) {
        if (m_carousel) {
            m_carousel->deleteLater();
        }
        const int visit = m_visit;
        VideoCarouselModel::Services services{m_services.findMedia ? m_services.findMedia
                                                                   : BundledMedia::Finder(&BundledMedia::locate),
                                              [this, visit] { return finishCarousel(visit); }, m_services.lifecycle};
        m_carousel = new VideoCarouselModel(pageContext(), services, this);
        connect(m_carousel, &VideoCarouselModel::processEvent, this, &OnboardingRouter::onboardingProcessEvent);
        connect(m_carousel, &VideoCarouselModel::completeEvent, this, &OnboardingRouter::onboardingCompleteEvent);
    }
}

// Relies on createPageModels() having run for the same m_entry, since m_intro and m_carousel are
// used without a null check.
void OnboardingRouter::startPage()
{
    switch (m_entry.page) {
    case Page::Intro:
        m_intro->start();
        break;
    case Page::Carousel:
        m_carousel->start();
        break;
    case Page::Notifications:
        if (auto* notifications = qobject_cast<NotificationsStepModel*>(m_step.data())) {
            notifications->start();
        }
        break;
    default:
        break;
    }
}

// Goes by which models exist, not by m_entry, so an intro or carousel model kept from an earlier
// visit is stopped as well.
void OnboardingRouter::stopPage()
{
    if (m_intro) {
        m_intro->stop();
    }
    if (m_carousel) {
        m_carousel->stop();
    }
    if (auto* notifications = qobject_cast<NotificationsStepModel*>(m_step.data())) {
        notifications->stop();
    }
}

void OnboardingRouter::startPlanCalculation()
{
    SaveUserData::Context context{
        m_services.store, m_services.console, m_services.clock.now().date(),
        [this](const QString& name, const QVariantMap& properties) { Q_EMIT analyticsEvent(name, properties); },
        m_services.analyticsStarted};
    UserOnboarding record = m_record;
    // run() works on a copy; setRecord() then publishes the outcome, so recordChanged is emitted
    // at most once, and only if the record differs.
    SaveUserData::run(record, context);
    setRecord(record);

    if (m_calculating) {
        m_calculating->deleteLater();
    }
    m_calculating = new PlanCalculatingModel(m_services.clock, m_services.haptics, this);
    m_calculating->start();

    // The hand-over belongs to this visit of the screen: should the person be elsewhere by then, it does nothing.
    const int visit = m_visit;
    m_services.clock.schedule(kHandOverDelay, this, [this, visit] {
        if (!isCurrentVisit(visit)) {
            return;
        }
        m_services.haptics.impact(HapticImpact::Medium);
        show(m_currentScreen + 1, kDefaultTransitionMs);
    });
}

void OnboardingRouter::showPlanReady()
{
    if (m_planReady) {
        m_planReady->deleteLater();
    }
    // Ties the model to this showing: when the page is left and entered again, a new model with a
    // new clock reading takes over.
    const int visit = m_visit;
    m_planReady = new PlanReadyModel(
        m_record, m_services.clock.now(), PlanReadyModel::Services{m_services.store, m_services.haptics},
        [this, visit] { return isCurrentVisit(visit); }, this);
    connect(m_planReady, &PlanReadyModel::analyticsEvent, this, &OnboardingRouter::analyticsEvent);
    connect(m_planReady, &PlanReadyModel::onboardingCompleteEvent, this, &OnboardingRouter::onboardingCompleteEvent);
}

// The record getter reads m_record at the time of the call, so a step sees later changes, whereas
// the date is fixed when the step is made. Writes and moves need the current visit; a refused
// write returns false and leaves m_record alone. Analytics events pass whatever the visit.
StepContext OnboardingRouter::stepContext()
{
    const int visit = m_visit;
    return StepContext{
        [this, visit] { return isCurrentVisit(visit); },
        [this] { return m_record; },
        [this, visit](const UserOnboarding& record) {
            if (!isCurrentVisit(visit)) {
                return false;
            }
            setRecord(record);
            return true;
        },
        [this, visit](int steps, int transitionMs) { return advance(visit, steps, transitionMs); },
        [this, visit] { return back(visit); },
        [this](const QString& name, const QVariantMap& properties) { Q_EMIT analyticsEvent(name, properties); },
        m_services.haptics,
        m_services.console,
        m_services.clock.now().date()};
}

void OnboardingRouter::createStep()
{
    // A page cross-fades out within a quarter of a second, far less than it takes to pass this many pages.
    constexpr qsizetype kRetiredKept = 4;
    if (m_step) {
        m_retiredSteps.append(m_step);
    }
    // When a fifth page retires, the first of the five is taken off and deleted, leaving four. An
    // entry can be null if its model is already gone, and is then just dropped.
    while (m_retiredSteps.size() > kRetiredKept) {
        if (StepModel* oldest = m_retiredSteps.takeFirst()) {
            oldest->deleteLater();
        }
    }
    // Pages without a case below, such as Intro and PlanReady, leave this null; their models are
    // created elsewhere.
    m_step = nullptr;

    using Question = ChoiceStepModel::Question;
    const double progress = m_entry.progress.value_or(0);
    const auto choice = [&](Question question) { return new ChoiceStepModel(question, stepContext(), progress, this); };
    switch (m_entry.page) {
    case Page::Gender:
        m_step = choice(Question::Gender);
        break;
    case Page::ActivityLevel:
        m_step = choice(Question::ActivityLevel);
        break;
    case Page::OtherTrackers:
        m_step = choice(Question::OtherTrackers);
        break;
    case Page::ChooseGoal:
        m_step = choice(Question::WeightGoal);
        break;
    case Page::FollowingDiet:
        m_step = choice(Question::Diet);
        break;
    case Page::Age:
        m_step = new AgeStepModel(stepContext(), progress, this);
        break;
    case Page::HeightWeight:
        m_step = new HeightWeightStepModel(stepContext(), progress, this);
        break;
    case Page::NewWeight:
        m_step = new NewWeightStepModel(stepContext(), progress, this);
        break;
    case Page::WeeklyPace:
        m_step = new WeeklyRateStepModel(stepContext(), progress, this);
        break;
    case Page::RealisticGoal:
        m_step = new RealisticGoalModel(stepContext(), progress, this);
        break;
    case Page::Accomplish:
        m_step = new AccomplishStepModel(stepContext(), progress, this);
        break;
    case Page::ReminderTimes:
        m_step = new ReminderTimesStepModel(stepContext(), progress, this);
        break;
    case Page::Notifications:
        m_step = new NotificationsStepModel(stepContext(), progress,
                                            NotificationsStepModel::Services{m_services.clock, m_services.notifications,
                                                                             m_services.registerForRemoteNotifications},
                                            this);
        break;
    case Page::ReferralCode:
        m_step = new ReferralCodeStepModel(stepContext(), progress, m_services.store, this);
        break;
    case Page::CrushGoal:
        m_step = new CrushGoalModel(stepContext(), progress, m_services.clock, this);
        break;
    case Page::Results:
        m_step = new ResultsComparisonModel(stepContext(), progress, m_services.clock, this);
        break;
    case Page::LongTermResults:
        m_step = new LongTermResultsModel(stepContext(), progress, m_services.clock, this);
        break;
    case Page::AppleHealth:
        // The request function may be empty; the model then moves on without asking.
        m_step = new HealthAccessModel(stepContext(), progress, m_services.clock, m_services.requestHealthAuthorization,
                                       this);
        break;
    case Page::ThankUser:
        m_step = new TimedPageModel(stepContext(), progress, m_services.clock, kThankYouUnlock, this);
        break;
    case Page::TapAndHold:
        m_step = new TapAndHoldModel(stepContext(), m_services.clock, this);
        break;
    default:
        break;
    }
}
