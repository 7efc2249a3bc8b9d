/*
 * Drives an OnboardingRouter through its public calls and compares the screens, events, haptics
 * and stored answers that come out. Each test builds its own Flow, which owns fakes for the store,
 * clock, haptics and notifications, plus lists filled by the router's signals. Time moves when a
 * test advances the fake clock, so page unlocks, the half-second health answer and the
 * twelve-second hand-over need no real waiting. Moves carry a visit number, and several tests
 * check that a page which has been left can no longer act.
 */
#include "AccomplishStepModel.h"
#include "AgeStepModel.h"
#include "CapturingConsole.h"
#include "ChoiceStepModel.h"
#include "FakeClock.h"
#include "FakeNotificationCenter.h"
#include "HeightWeightStepModel.h"
#include "MemoryKeyValueStore.h"
#include "NewWeightStepModel.h"
#include "NotificationsStepModel.h"
#include "OnboardingRouter.h"
#include "RealisticGoalModel.h"
#include "RecordingHaptics.h"
#include "ReferralCodeStepModel.h"
#include "ReminderTimesStepModel.h"
#include "TapAndHoldModel.h"
#include "WeeklyRateStepModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using OnboardingPages::Page;

namespace {

// Keeps one router together with its fakes and a record of what it emitted. The signal handlers
// capture `this`, so a Flow must stay where it was built; hand it on by reference, as walkToGoal
// does.
struct Flow
{
    explicit Flow(bool storedFlag = false)
    {
        // The flag goes in before the router is built, so it is there whenever the router reads
        // it. With it set, screen 1 opens on the gender question instead of the carousel.
        if (storedFlag) {
            store.setValue(u"isOnboardingCompleted"_s, true);
        }
        // Services is filled by position, so the order of these entries matters. The sixth one,
        // empty here, is the health question that healthStepTakesOneStep supplies.
        router = std::make_unique<OnboardingRouter>(OnboardingRouter::Services{
            store,
            clock,
            haptics,
            console,
            {},
            {},
            &notifications,
            {},
            nullptr,
            [](const QString&, const QString&) -> std::optional<QUrl> { return std::nullopt; }});
        // Connected once the router exists, so signals sent from its constructor are not in the
        // lists. Screen names and analytics names share `events`, which lets a test check their
        // order against each other.
        QObject::connect(router.get(), &OnboardingRouter::screenAppeared, [this](int index, const QString& name) {
            screens.append(index);
            events.append(name);
        });
        QObject::connect(router.get(), &OnboardingRouter::analyticsEvent,
                         [this](const QString& name, const QVariantMap&) { events.append(name); });
        QObject::connect(router.get(), &OnboardingRouter::onboardingCompleteEvent,
                         [this](int steps) { completeEvents.append(steps); });
    }

    // Moves on from an information page once its "Next" has unlocked.
    bool next()
    {
        // The cast gives null on a page of another kind. The warning then puts the actual screen
        // in the test log, which a bare failed QVERIFY would not show.
        auto* page = step<TimedPageModel>();
        if (!page) {
            qWarning("no information page on screen %d", router->currentScreen());
            return false;
        }
        // The wait has to come before the tap: the fake clock stands still by itself, and the
        // page's lock with it.
        clock.advance(2s);
        return page->next();
    }
    bool getStarted() { return router->intro() && router->intro()->getStarted(); }
    // "Continue" through the three pages of the video introduction.
    bool finishCarousel()
    {
        for (int page = 0; page < VideoCarouselModel::kPageCount; ++page) {
            // The carousel is fetched again for each page and checked for null, because the last
            // "Continue" makes the router leave it.
            if (!router->carousel() || !router->carousel()->continueTapped()) {
                return false;
            }
        }
        return true;
    }
    // Answers the notification question as `allow` when it is asked, a second after the page shows, then "Next".
    bool answerNotifications(bool allow)
    {
        // Status and answer are set before the clock moves, since the question goes out during
        // that second. From screen 17, allowing leads to 18 and denying leads to 19.
        notifications.setStatus(NotificationAuthorization::NotDetermined);
        notifications.setAnswer(allow);
        clock.advance(1s);
        auto* model = step<NotificationsStepModel>();
        return model && model->next();
    }
    template <class Model> Model* step() const { return qobject_cast<Model*>(router->step()); }
    // Answers the single-choice question on screen with card `index`.
    bool answer(int index)
    {
        auto* model = step<ChoiceStepModel>();
        if (!model) {
            qWarning("no question on screen %d", router->currentScreen());
            return false;
        }
        // Choosing a card does not leave the page; next() does, and its result is returned so that
        // callers can QVERIFY the move.
        model->select(index);
        return model->next();
    }
    // Picks `weight` on the desired-weight ruler and moves on.
    bool desire(int weight)
    {
        auto* model = step<NewWeightStepModel>();
        if (!model) {
            return false;
        }
        // The ruler position is the weight itself in the person's unit: 140 is stored as
        // goalWeight 140 for the imperial answers of walkToGoal.
        model->setCurrentPosition(weight);
        return model->next();
    }
    // Passes the visit number of the page now showing, so the router takes it as a live tap. An
    // older number is refused, as actsOnlyForTheCurrentVisit checks.
    bool back() { return router->back(router->visit()); }
    int screen() const { return router->currentScreen(); }
    Page page() const { return router->page(); }

    MemoryKeyValueStore store;
    // A fixed start keeps ages and target dates stable. The expected age of 30 and "by July 20"
    // below both depend on June 1, 2024.
    FakeClock clock{QDateTime(QDate(2024, 6, 1), QTime(9, 0))};
    RecordingHaptics haptics;
    CapturingConsole console;
    FakeNotificationCenter notifications;
    // Declared after the fakes it is given, so it is destroyed before them.
    std::unique_ptr<OnboardingRouter> router;
    QList<int> screens;
    QStringList events;
    QList<int> completeEvents;
};

// A health store that refuses after half a second on the clock, counting the questions it was asked.
QCoro::Task<bool> refuseLater(Clock* clock, int* asked)
{
    // A QCoro task starts running when it is called, so the question is counted at once, before
    // the half second passes. Both pointers must stay valid until the task has resumed.
    ++*asked;
    co_await clock->sleep(500ms);
    co_return false;
}

// Walks a fresh router to the goal question (screen 8) with an imperial 5 ft 6 in, 150 lb man.
void walkToGoal(Flow& flow)
{
    // Needs a Flow without the stored flag, because the walk passes through the carousel. The
    // check macros leave a function with a plain return, which is why this helper is void and must
    // be given by reference a Flow that the test goes on using.
    QVERIFY(flow.getStarted());
    QVERIFY(flow.finishCarousel());
    QVERIFY(flow.answer(0)); // male
    QVERIFY(flow.answer(1)); // 3-5
    QVERIFY(flow.answer(0)); // tried other trackers
    QVERIFY(flow.next());
    QVERIFY(flow.step<AgeStepModel>()->next());
    // Saves the page's starting values. It goes from 6 straight to 8: a single step would reach 7,
    // which redirects back to 6.
    QVERIFY(flow.step<HeightWeightStepModel>()->save());
    QCOMPARE(flow.screen(), 8);
}

} // namespace

// The onboarding router: its screen table, redirects, back arrow, screen events, the timed hand-over from the
// calculating-plan screen, and a walk from the first screen to the stored "isOnboardingCompleted".
class OnboardingRouterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with screenTable by the _data suffix and runs the test once for each row.
    // Screens 7, 16 and 23 are left out because they redirect, and 22 because it sends a second
    // event on appearing.
    void screenTable_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("event");
        QTest::addColumn<double>("progress"); // -1: no progress line
        QTest::addColumn<bool>("fades");

        // A null event name becomes an empty string, which the test reads as "no event expected".
        // The row tag joins the number and the enum key, so a failure names the page.
        const auto row = [](int screen, Page page, const char* event, double progress, bool fades = true) {
            QTest::addRow("%d %s", screen, QMetaEnum::fromType<Page>().valueToKey(int(page)))
                << screen << page << (event ? u"[Platewise] "_s + QString::fromLatin1(event) : QString()) << progress
                << fades;
        };
        row(0, Page::Intro, "Intro Screen", -1); // sent by the page itself
        // Up to screen 17 the progress is the screen number times 0.05, for example 8 gives 0.4
        // and 17 gives 0.85. Screen 18 repeats 0.85, and the steps after it are uneven.
        row(1, Page::Gender, "Gender Screen", 0.05);
        row(2, Page::ActivityLevel, "Activity Level Screen", 0.1);
        row(3, Page::OtherTrackers, "Tried Calorie Trackers Screen", 0.15);
        row(4, Page::CrushGoal, "Crush Goal Screen", 0.2);
        row(5, Page::Age, "Age Screen", 0.25);
        row(6, Page::HeightWeight, "Height and Weight Screen", 0.3);
        row(8, Page::ChooseGoal, "Choose Goal Screen", 0.4);
        row(9, Page::NewWeight, "New Weight Screen", 0.45);
        row(10, Page::WeeklyPace, "How Fast Screen", 0.5);
        row(11, Page::Results, "Results Screen", 0.55);
        row(12, Page::RealisticGoal, "Realistic Goal Screen", 0.6);
        row(13, Page::LongTermResults, "Long Term Results Screen", 0.65);
        row(14, Page::Accomplish, "Accomplish Screen", 0.7);
        row(15, Page::FollowingDiet, "Following Diet Screen", 0.75);
        row(17, Page::Notifications, "Notifications Screen", 0.85);
        row(18, Page::ReminderTimes, "Set Notifications Screen", 0.85);
        row(19, Page::ReferralCode, "Referral Code Screen", 0.875);
        row(20, Page::AppleHealth, "Apple Health Screen", 0.89);
        row(21, Page::ThankUser, "Thank User View", 0.95);
        row(24, Page::PlanReady, "Calculated Plan Screen", -1, false);
        // Screens 21 and 25 share one event name although they are different pages, so the name
        // alone does not identify the screen.
        row(25, Page::TapAndHold, "Thank User View", -1);
        // Numbers without a page are kept as the current screen and give NoScreen with no event,
        // rather than being clamped to a real one.
        row(26, Page::NoScreen, nullptr, -1, false);
        row(-1, Page::NoScreen, nullptr, -1, false);
    }

    void screenTable()
    {
        QFETCH(int, screen);
        QFETCH(Page, page);
        QFETCH(QString, event);
        QFETCH(double, progress);
        QFETCH(bool, fades);

        // With the stored flag, screen 1 is the gender question; without it the row for screen 1
        // would meet the carousel.
        Flow flow(true);
        flow.router->setCurrentScreen(screen);
        QCOMPARE(flow.screen(), screen);
        QCOMPARE(flow.page(), page);
        // The whole list is compared, so an extra or repeated event fails as well as a missing
        // one.
        QCOMPARE(flow.events, event.isEmpty() ? QStringList{} : QStringList{event});
        QCOMPARE(flow.router->hasProgressLine(), progress >= 0);
        if (progress >= 0) {
            QCOMPARE(flow.router->progress(), progress);
        }
        QCOMPARE(flow.router->fades(), fades);
        // Every question and information page gets its own model.
        const QList<Page> questions{
            Page::Gender,        Page::ActivityLevel, Page::OtherTrackers, Page::Age,           Page::HeightWeight,
            Page::ChooseGoal,    Page::NewWeight,     Page::WeeklyPace,    Page::RealisticGoal, Page::Accomplish,
            Page::FollowingDiet, Page::ReminderTimes, Page::CrushGoal,     Page::Results,       Page::LongTermResults,
            Page::AppleHealth,   Page::ThankUser,     Page::TapAndHold,    Page::Notifications, Page::ReferralCode};
        // Intro, PlanReady and NoScreen are the table's pages outside this list, and for them
        // step() must be null.
        const bool question = questions.contains(page);
        QCOMPARE(flow.router->step() != nullptr, question);
        // TapAndHold has a model but no progress line, so its model's progress is not compared.
        if (question && progress >= 0) {
            QCOMPARE(flow.router->step()->progress(), progress);
        }
    }

    void redirectsLandOnRealPages_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("lands");
        // The target depends on the number and not on the direction of travel. Back from 8
        // therefore reaches 6 through 7, while back from 17 goes to 16 and returns to 17.
        QTest::newRow("7 leads to 6") << 7 << 6;
        QTest::newRow("16 leads to 17") << 16 << 17;
        QTest::newRow("23 leads to 24") << 23 << 24;
    }

    void redirectsLandOnRealPages()
    {
        QFETCH(int, screen);
        QFETCH(int, lands);
        Flow flow(true);
        // Counts display changes, which must be one for the whole jump. Two would mean that the
        // redirecting number was shown for a moment.
        QSignalSpy display(flow.router.get(), &OnboardingRouter::displayChanged);
        flow.router->setCurrentScreen(screen);
        QCOMPARE(flow.screen(), lands);
        QCOMPARE(flow.screens, QList<int>{lands});
        QCOMPARE(display.size(), 1); // the redirect itself is never shown
        QVERIFY(flow.haptics.calls().isEmpty());
    }

    void carouselIsShownOnceThenGender()
    {
        Flow flow;
        QCOMPARE(flow.page(), Page::Intro);
        QVERIFY(flow.getStarted());
        QCOMPARE(flow.screen(), 1);
        // Screen 1 has two pages, the carousel and then the gender question, so the number alone
        // does not tell which is showing. The carousel sends no screen event.
        QCOMPARE(flow.page(), Page::Carousel);
        QVERIFY(flow.events.isEmpty());

        // Kept from before the move so that it can be replayed as a late tap once the gender
        // question is up.
        const int carouselVisit = flow.router->visit();
        QVERIFY(flow.finishCarousel());
        QCOMPARE(flow.screen(), 1);
        QCOMPARE(flow.page(), Page::Gender);
        QCOMPARE(flow.events, QStringList{u"[Platewise] Gender Screen"_s});
        // A second tap on the fading carousel must not answer the gender question behind it.
        QVERIFY(!flow.router->finishCarousel(carouselVisit));
        QVERIFY(!flow.router->record().gender);

        // Back from the gender question goes to the intro and not to the carousel. The next start
        // then goes straight to the gender question, although this Flow began without the stored
        // flag.
        QVERIFY(flow.back());
        QCOMPARE(flow.page(), Page::Intro);
        QVERIFY(flow.getStarted());
        QCOMPARE(flow.page(), Page::Gender);
        QCOMPARE(flow.events, (QStringList{u"[Platewise] Gender Screen"_s, u"[Platewise] Intro Screen"_s,
                                           u"[Platewise] Gender Screen"_s}));
    }

    void storedFlagSkipsTheCarousel()
    {
        Flow flow(true);
        QVERIFY(flow.router->carouselFinished());
        QVERIFY(flow.getStarted());
        QCOMPARE(flow.page(), Page::Gender);
    }

    void backStepsAndJumps()
    {
        Flow flow;
        walkToGoal(flow);

        // Back from the goal question passes the redirect at 7 to the height and weight question.
        QVERIFY(flow.back());
        QCOMPARE(flow.screen(), 6);
        QVERIFY(!flow.screens.contains(7));
        // Switching to metric converts the weight already entered: 150 lb is about 68.04 kg, which
        // explains the goalWeight of 68 expected below.
        auto* heightWeight = flow.step<HeightWeightStepModel>();
        heightWeight->setMetric(true);
        QVERIFY(heightWeight->save());
        QCOMPARE(flow.router->record().unit, u"metric"_s);

        // "Maintain" jumps to 13; back lands on 12 even though it was skipped.
        QVERIFY(flow.answer(1));
        QCOMPARE(flow.screen(), 13);
        QCOMPARE(flow.router->record().goalWeight, 68);
        QVERIFY(flow.back());
        QCOMPARE(flow.screen(), 12);
        // Going back is shown without a transition time, unlike the timed hand-over to screen 24,
        // which uses 250 ms.
        QCOMPARE(flow.router->transitionMs(), 0);
        QVERIFY(flow.step<RealisticGoalModel>()->next());
        QVERIFY(flow.next());
        auto* accomplish = flow.step<AccomplishStepModel>();
        accomplish->toggle(2);
        QVERIFY(accomplish->next());
        QCOMPARE(flow.screen(), 15);
        // The diet question skips the redirect for "Maintain".
        QVERIFY(flow.answer(3));
        QCOMPARE(flow.screen(), 17);

        // Back on the notification page shows it again, with its event again.
        const int visits = flow.router->visit();
        flow.events.clear();
        QVERIFY(flow.back());
        QCOMPARE(flow.screen(), 17);
        QVERIFY(flow.router->visit() > visits);
        QCOMPARE(flow.events, QStringList{u"[Platewise] Notifications Screen"_s});

        // Denying notifications skips the reminder times; back from 19 shows them anyway.
        QVERIFY(flow.answerNotifications(false));
        QCOMPARE(flow.screen(), 19);
        QVERIFY(flow.back());
        QCOMPARE(flow.screen(), 18);
    }

    void desiredWeightPaths()
    {
        Flow flow;
        walkToGoal(flow);
        QVERIFY(flow.answer(0)); // lose
        QCOMPARE(flow.screen(), 9);
        // Choosing the current weight of 150 turns "Lose" into "Maintain" and skips the weekly
        // pace on 10. The goal follows from the chosen weight, so going back and picking 140 makes
        // it "Lose" again and brings 10 into the path.
        QVERIFY(flow.desire(150));
        QCOMPARE(flow.screen(), 11);
        QCOMPARE(flow.router->record().goal, u"Maintain"_s);
        QCOMPARE(flow.router->record().goalWeight, 150);
        QVERIFY(flow.back());
        // Two steps back are needed, because back goes by number and stops at 10 although the way
        // forward skipped it.
        QVERIFY(flow.back());
        QCOMPARE(flow.screen(), 9);
        QVERIFY(flow.desire(140));
        QCOMPARE(flow.screen(), 10);
        QCOMPARE(flow.router->record().goal, u"Lose"_s);
        QCOMPARE(flow.router->record().goalWeight, 140);
    }

    void actsOnlyForTheCurrentVisit()
    {
        Flow flow(true);
        flow.router->setCurrentScreen(2);
        const int stale = flow.router->visit();
        // The second argument is the number of screens to move: 2 plus 1 gives 3. The move also
        // ends the visit, so the same number fails from here on.
        QVERIFY(flow.router->advance(stale, 1));
        QCOMPARE(flow.screen(), 3);
        // The page of screen 2 is still fading out: its second tap does nothing.
        QVERIFY(!flow.router->advance(stale, 1));
        QVERIFY(!flow.router->back(stale));
        QCOMPARE(flow.screen(), 3);

        // A question page that has been left neither writes nor moves, whatever is tapped on it while it fades.
        flow.router->setCurrentScreen(1);
        // This pointer is used after next() has left the page, so a question model must outlive
        // its own visit.
        auto* gender = flow.step<ChoiceStepModel>();
        gender->select(1);
        QVERIFY(gender->next());
        // A copy and not a reference, so that a late write by the old page would show up in the
        // comparison.
        const UserOnboarding answers = flow.router->record();
        const QStringList events = flow.events;
        flow.haptics.clear();
        gender->select(0);
        QVERIFY(!gender->next());
        QVERIFY(!gender->back());
        QCOMPARE(flow.screen(), 2);
        QVERIFY(flow.router->record() == answers);
        QCOMPARE(flow.events, events);
        QVERIFY(flow.haptics.calls().isEmpty());
    }

    void pagesWithoutProgressLineHaveNoBack()
    {
        Flow flow(true);
        // The clock is never advanced here, so the hand-over started by screen 22 cannot move the
        // router while the later screens are checked.
        for (const int screen : {0, 22, 24, 25}) {
            flow.router->setCurrentScreen(screen);
            QVERIFY(!flow.back());
            QCOMPARE(flow.screen(), screen);
        }
    }

    void calculatingScreenComputesAndHandsOver()
    {
        Flow flow(true);
        UserOnboarding record;
        record.gender = u"female"_s;
        record.unit = u"metric"_s;
        record.height = OnboardingHeight{std::nullopt, std::nullopt, 165};
        record.weight = 60;
        record.bornDate = u"May 1, 1994"_s; // 30 on June 1, 2024
        record.goal = u"Maintain"_s;
        flow.router->setRecord(record);

        // Showing the screen does the work at once: age and plan are filled in and the record is
        // stored before the clock moves. The screen event comes first, then the one for saving.
        flow.router->setCurrentScreen(22);
        QCOMPARE(flow.events, (QStringList{u"[Platewise] Calculating Plan Screen"_s, u"[Platewise] profile saved"_s}));
        QCOMPARE(flow.router->record().age, 30);
        QCOMPARE(flow.router->record().plan->calorieGoal, 1584);
        QVERIFY(UserOnboarding::load(flow.store).value() == flow.router->record());
        QVERIFY(flow.router->calculating());

        // One millisecond short of the twelve seconds. The counter has reached 100 and all five
        // light taps are done, yet the screen has not changed.
        flow.clock.advance(11999ms);
        QCOMPARE(flow.screen(), 22);
        QCOMPARE(flow.router->calculating()->percent(), 100);
        QCOMPARE(flow.haptics.calls(), QStringList(5, u"impact:Light"_s));

        flow.clock.advance(1ms);
        QCOMPARE(flow.screen(), 24);
        QCOMPARE(flow.page(), Page::PlanReady);
        QCOMPARE(flow.router->transitionMs(), 250);
        QCOMPARE(flow.haptics.calls().last(), u"impact:Medium"_s);
        QCOMPARE(flow.events.last(), u"[Platewise] Calculated Plan Screen"_s);
        QCOMPARE(flow.router->planReady()->calories(), u"1584"_s);
        // No timer may be left waiting after the hand-over, since it could still fire on a later
        // page.
        QCOMPARE(flow.clock.pendingCount(), 0);
    }

    void handOverBelongsToItsVisit()
    {
        Flow flow(true);
        flow.router->setCurrentScreen(22);
        flow.clock.advance(3s);
        flow.router->setCurrentScreen(21);
        const QStringList haptics = flow.haptics.calls();
        // Brings the total to 23 s, well past the twelve at which the first visit would have
        // handed over.
        flow.clock.advance(20s);
        QCOMPARE(flow.screen(), 21);
        QCOMPARE(flow.haptics.calls(), haptics); // neither the hand-over nor the left page's checks touch the person

        // Coming back runs the computation again and hands over 12 s after this appearance.
        flow.events.clear();
        flow.router->setCurrentScreen(22);
        QCOMPARE(flow.events.count(u"[Platewise] profile saved"_s), 1);
        // Counted from the second appearance; the 3 s spent on the first visit are not taken off.
        flow.clock.advance(12s);
        QCOMPARE(flow.screen(), 24);
    }

    // Two fast taps on "Continue" ask once and land on the thank-you page, never past it; an answer that comes
    // after the person went back moves nothing.
    void healthStepTakesOneStep()
    {
        Flow flow(true);
        int asked = 0;
        // Replacing the router drops the signal connections made by Flow, so `events` and
        // `screens` stay empty here and the checks read the router and the fakes directly.
        flow.router = std::make_unique<OnboardingRouter>(
            OnboardingRouter::Services{flow.store, flow.clock, flow.haptics, flow.console, {}, [&flow, &asked] {
                                           // The lambda is an ordinary function that passes plain
                                           // pointers into the coroutine, so the waiting task does
                                           // not depend on the lambda's captures.
                                           return refuseLater(&flow.clock, &asked);
                                       }});
        flow.router->setCurrentScreen(20);
        auto* health = flow.step<HealthAccessModel>();
        QVERIFY(health);
        QVERIFY(health->next());
        // The second tap fails because the first question is still waiting for its answer.
        QVERIFY(!health->next());
        flow.clock.advance(500ms);
        QCOMPARE(asked, 1);
        // The health store said no, and the step moves on all the same: a refusal does not hold
        // the person on screen 20.
        QCOMPARE(flow.screen(), 21);
        QCOMPARE(flow.page(), Page::ThankUser);
        QCOMPARE(flow.haptics.calls(), QStringList{u"impact:Medium"_s});
        flow.clock.advance(5s);
        QCOMPARE(flow.screen(), 21);

        QVERIFY(flow.back());
        QVERIFY(flow.step<HealthAccessModel>()->next());
        // Leaves for 19 while the second question is still open. Its answer arrives 500 ms later
        // and must not move the new page.
        QVERIFY(flow.back());
        flow.clock.advance(500ms);
        QCOMPARE(flow.screen(), 19);
    }

    // The commitment page is reached only by number; holding it to the end leaves the screen where it is.
    void tapAndHoldNeverMovesOn()
    {
        Flow flow(true);
        flow.router->setCurrentScreen(25);
        auto* hold = flow.step<TapAndHoldModel>();
        QVERIFY(hold);
        hold->press();
        // Long enough for the hold to reach its end size of 1250, so the unchanged screen is
        // checked after completion and not halfway.
        flow.clock.advance(5s);
        QCOMPARE(hold->size(), 1250.0);
        QCOMPARE(flow.screen(), 25);
        QCOMPARE(flow.events, QStringList{u"[Platewise] Thank User View"_s});
        QVERIFY(!flow.back());
    }

    void walksFromFirstScreenToStoredFlag()
    {
        Flow flow;
        // The starting screen is added by hand, because displayChanged reports only the changes
        // that follow.
        QList<int> visited{flow.screen()};
        QObject::connect(flow.router.get(), &OnboardingRouter::displayChanged, [&] { visited.append(flow.screen()); });

        walkToGoal(flow);
        QVERIFY(flow.answer(0)); // lose
        QVERIFY(flow.desire(140));
        // Saved untouched, so the starting rate of 1.5 goes into the record.
        QVERIFY(flow.step<WeeklyRateStepModel>()->save()); // 1.5 a week
        QVERIFY(flow.next());                              // results
        QVERIFY(flow.step<RealisticGoalModel>()->next());
        QVERIFY(flow.next()); // long-term results
        flow.step<AccomplishStepModel>()->toggle(0);
        QVERIFY(flow.step<AccomplishStepModel>()->next());
        QVERIFY(flow.answer(0)); // classic diet, then the redirect to 17
        QVERIFY(flow.answerNotifications(true));
        QVERIFY(flow.step<ReminderTimesStepModel>()->next());
        QVERIFY(flow.step<ReferralCodeStepModel>()->skip());
        // This router has no health question to ask, so the step moves to 21 without waiting and
        // the next call already finds the thank-you page.
        QVERIFY(flow.next()); // health access
        QVERIFY(flow.next()); // thank you
        QCOMPARE(flow.screen(), 22);
        flow.clock.advance(12s);
        QCOMPARE(flow.screen(), 24);

        // The 1 appears twice, for the carousel and for the gender question. The gaps at 7, 16 and
        // 23 show that no redirecting number was displayed.
        QCOMPARE(visited,
                 (QList<int>{0, 1, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 24}));
        const UserOnboarding& record = flow.router->record();
        QCOMPARE(record.gender, u"male"_s);
        QCOMPARE(record.activityLevel, u"3-5"_s);
        QCOMPARE(record.bornDate, u"January 1, 2005"_s);
        // The age page was left at its starting date: January 1, 2005 to June 1, 2024 is 19 full
        // years.
        QCOMPARE(record.age, 19);
        QCOMPARE(record.goalWeight, 140);
        QCOMPARE(record.weightChangePerWeek, 1.5);
        QCOMPARE(record.notifications->dinner_time, u"20:00:00"_s);
        // From 150 to 140 lb at 1.5 a week is 6.67 weeks, rounded up to 7. Seven weeks after June
        // 1 is July 20, the date shown in the plan's heading value.
        QCOMPARE(record.plan->weeksToAchieveGoal, 7);
        QVERIFY(UserOnboarding::load(flow.store).value() == record);
        // Reaching the plan stores the answers but does not finish the onboarding; only start()
        // writes the flag.
        QVERIFY(!flow.store.contains(u"isOnboardingCompleted"_s));

        PlanReadyModel* ready = flow.router->planReady();
        QCOMPARE(ready->goalHeading(), u"You should Lose:"_s);
        QCOMPARE(ready->goalValue(), u"10 lbs by July 20"_s);
        flow.haptics.clear();
        ready->start();
        // A second tap must change nothing: one click event, one haptic and no third completion
        // event.
        ready->start();
        QCOMPARE(flow.store.value(u"isOnboardingCompleted"_s), QVariant(true));
        QCOMPARE(flow.events.last(), u"[Platewise] Let's get started! Clicked"_s);
        QCOMPARE(flow.events.count(u"[Platewise] Let's get started! Clicked"_s), 1);
        QCOMPARE(flow.completeEvents, (QList<int>{3, 22}));
        QCOMPARE(flow.haptics.calls(), QStringList{u"impact:Medium"_s});
        // start() leaves the router on 24, so whatever shows the app's main view has to react to
        // the completion and not to a screen change.
        QCOMPARE(flow.screen(), 24);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The class with Q_OBJECT is
// defined in a .cpp file, which is why the generated .moc has to be included at the end.
QTEST_GUILESS_MAIN(OnboardingRouterTest)
#include "tst_onboarding_router.moc"
