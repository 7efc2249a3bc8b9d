/*
 * Plays the intro, the video introduction, the notification page and the referral page through a
 * real OnboardingRouter surrounded by fakes. Pages builds the router, gathers its signals into one
 * ordered list and reports the flow as shown, so a test starts with the intro already running.
 * From there a test acts on the models the router hands out, moves the fake clock, and compares
 * the router's page with the recorded events, haptics, console lines and stored values. These
 * records accumulate, so show() empties events, haptics and console before the page under test
 * appears.
 */
#include "CapturingConsole.h"
#include "FakeAppLifecycle.h"
#include "FakeClock.h"
#include "FakeNotificationCenter.h"
#include "MemoryKeyValueStore.h"
#include "NotificationsStepModel.h"
#include "OnboardingRouter.h"
#include "RecordingHaptics.h"
#include "ReferralCodeStepModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using OnboardingPages::Page;

namespace {

// A router with fakes around the intro, the video introduction, the permission and the referral pages. The media
// finder knows the clips named in `media` (all four by default).
struct Pages
{
    // The signals are connected before flowShown(), because the intro reports itself during that
    // call: a test finds "process:0" and the intro's screen name in events right after
    // construction. The lambdas capture this, so a Pages object has to stay where it was built.
    explicit Pages(QStringList media = {u"video1"_s, u"video2"_s, u"video3"_s, u"background_music"_s})
        : known(std::move(media))
    {
        // Filled before the router is built, since the router receives it among its services. It
        // only counts, which lets a test tell one registration from none or two.
        push = [this] { ++registrations; };
        router = std::make_unique<OnboardingRouter>(
            OnboardingRouter::Services{store,
                                       clock,
                                       haptics,
                                       console,
                                       {},
                                       {},
                                       &notifications,
                                       push,
                                       &lifecycle,
                                       [this](const QString& name, const QString& type) -> std::optional<QUrl> {
                                           if (!known.contains(name)) {
                                               return std::nullopt;
                                           }
                                           return QUrl(u"file:///media/"_s + name + u'.' + type);
                                       }});
        // Four kinds of signal end up in the same list, so their order relative to each other can
        // be checked too. The two that carry a number get a prefix, "process:" or "complete:",
        // which keeps them apart from the names.
        QObject::connect(router.get(), &OnboardingRouter::screenAppeared,
                         [this](int, const QString& name) { events.append(name); });
        QObject::connect(router.get(), &OnboardingRouter::analyticsEvent,
                         [this](const QString& name, const QVariantMap&) { events.append(name); });
        QObject::connect(router.get(), &OnboardingRouter::onboardingProcessEvent,
                         [this](int step) { events.append(u"process:"_s + QString::number(step)); });
        QObject::connect(router.get(), &OnboardingRouter::onboardingCompleteEvent,
                         [this](int steps) { events.append(u"complete:"_s + QString::number(steps)); });
        // The intro starts once the flow is on screen.
        router->flowShown();
    }

    IntroScreenModel* intro() const { return router->intro(); }
    VideoCarouselModel* carousel() const { return router->carousel(); }
    // Null when the step on screen has another model, so a test that verifies the pointer also
    // proves which page is showing.
    template <class Model> Model* step() const { return qobject_cast<Model*>(router->step()); }
    // Shows `screen` with a clean record of what happened before.
    void show(int screen)
    {
        // Emptied before the move and not after it, so that what the new screen reports on
        // appearing stays in the record. The store and the notification calls are left as they
        // are.
        events.clear();
        haptics.clear();
        console.clear();
        router->setCurrentScreen(screen);
    }

    QStringList known;
    MemoryKeyValueStore store;
    // A fixed start keeps the outcome independent of the day and hour the test runs.
    FakeClock clock{QDateTime(QDate(2024, 6, 1), QTime(9, 0))};
    RecordingHaptics haptics;
    CapturingConsole console;
    FakeNotificationCenter notifications;
    FakeAppLifecycle lifecycle;
    int registrations = 0;
    std::function<void()> push;
    // Declared after the store, the clock and the other fakes, and therefore destroyed before
    // them: the router must not outlive the services it was given.
    std::unique_ptr<OnboardingRouter> router;
    QStringList events;
};

// What the intro shows at a moment, in one comparable line.
QString introState(const IntroScreenModel& intro)
{
    // The tick's trim appears only once the scan is complete, and each label has a fixed place,
    // with a dash while hidden. At 6.0 s this gives "line -120, badge 35 tick 1 faded, labels
    // QT-". Optional parts become empty strings, so the number of arguments always matches the
    // placeholders.
    return u"line %1, badge %2%3%4%5, labels %6%7%8"_s.arg(intro.animationOffset())
        .arg(intro.badgeWidth())
        .arg(intro.showsScanningText() ? u" scanning"_s : QString())
        .arg(intro.scanningComplete() ? u" tick %1"_s.arg(intro.endTrim()) : QString())
        .arg(intro.badgeFadedOut() ? u" faded"_s : QString())
        .arg(intro.quinoaVisible() ? u"Q"_s : u"-"_s)
        .arg(intro.tomatoesVisible() ? u"T"_s : u"-"_s)
        .arg(intro.kaleVisible() ? u"K"_s : u"-"_s);
}

// What a carousel page shows, in one comparable word.
QString pageState(const CarouselPageModel& page)
{
    // A gradient without its caption has a word of its own although no row expects it: should the
    // two ever come apart, the failed comparison says so.
    if (!page.showText()) {
        return page.showGradientNow() ? u"gradient"_s : u"nothing"_s;
    }
    return page.showGradientNow() ? u"white caption on gradient"_s : u"black caption"_s;
}

} // namespace

// The intro, the video introduction, the notification-permission page and the referral-code page: their timelines
// on the fake clock, the rules behind what they show, where they lead and what they report or store.
class OnboardingPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The haptics column holds everything played up to that moment, not just what the moment adds,
    // so it grows from empty to one medium and three soft.
    void introTimeline_data()
    {
        QTest::addColumn<int>("atMs");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("haptics");

        const QString scanning = u" scanning"_s;
        // The line's offset is the end of the swing, not a point along it: it reads -120 at the
        // start, 120 from 1.5 s and -120 again from 3.0 s. A fourth swing would be due at 4.5 s,
        // and the row for that time shows that it does not come.
        QTest::newRow("first frame: the line swings down")
            << 0 << u"line -120, badge 120 scanning, labels ---"_s << QStringList{};
        QTest::newRow("1.5 s: back up") << 1500 << u"line 120, badge 120 scanning, labels ---"_s << QStringList{};
        // One millisecond before the change, paired with the row at 3000, pins the moment at which
        // the badge goes from 120 to 35 and the text disappears.
        QTest::newRow("just before 3.0 s") << 2999 << u"line 120, badge 120 scanning, labels ---"_s << QStringList{};
        QTest::newRow("3.0 s: down again, the badge narrows and the text goes at once")
            << 3000 << u"line -120, badge 35, labels ---"_s << QStringList{};
        QTest::newRow("3.5 s: the tick, with a medium haptic")
            << 3500 << u"line -120, badge 35 tick 1, labels ---"_s << QStringList{u"impact:Medium"_s};
        QTest::newRow("4.5 s: the sweep has stopped at the bottom")
            << 4500 << u"line -120, badge 35 tick 1, labels ---"_s << QStringList{u"impact:Medium"_s};
        QTest::newRow("5.0 s: the badge fades")
            << 5000 << u"line -120, badge 35 tick 1 faded, labels ---"_s << QStringList{u"impact:Medium"_s};
        QTest::newRow("5.7 s: Quinoa") << 5700 << u"line -120, badge 35 tick 1 faded, labels Q--"_s
                                       << QStringList{u"impact:Medium"_s, u"impact:Soft"_s};
        QTest::newRow("6.0 s: Tomatoes") << 6000 << u"line -120, badge 35 tick 1 faded, labels QT-"_s
                                         << QStringList{u"impact:Medium"_s, u"impact:Soft"_s, u"impact:Soft"_s};
        // Kale is due at 6.3 s; looking only after a minute also shows that nothing repeats, as
        // there are still just three soft haptics and the line has not moved.
        QTest::newRow("6.3 s and long after: Kale, and nothing more")
            << 60000 << u"line -120, badge 35 tick 1 faded, labels QTK"_s
            << QStringList{u"impact:Medium"_s, u"impact:Soft"_s, u"impact:Soft"_s, u"impact:Soft"_s};
    }

    void introTimeline()
    {
        QFETCH(int, atMs);
        QFETCH(QString, state);
        QFETCH(QStringList, haptics);

        Pages pages;
        QVERIFY(pages.intro());
        // Checked in each row before the clock moves: the first swing and the scanning text are
        // set as soon as the flow is shown, without waiting for a timer.
        QCOMPARE(introState(*pages.intro()), u"line -120, badge 120 scanning, labels ---"_s);
        // Jumps to the moment in a single advance, so the steps in between must all run, and in
        // order, for the state and the haptics to come out right.
        pages.clock.advance(std::chrono::milliseconds(atMs));
        QCOMPARE(introState(*pages.intro()), state);
        QCOMPARE(pages.haptics.calls(), haptics);
    }

    void introReportsEachAppearanceAndLeavesAtOnce()
    {
        Pages pages;
        // The inner parentheses keep the commas of the list from being read as further arguments
        // of the macro.
        QCOMPARE(pages.events, (QStringList{u"process:0"_s, u"[Platewise] Intro Screen"_s}));

        // "Get Started" works from the first moment, without a haptic of its own, and only once.
        QPointer<IntroScreenModel> first = pages.intro();
        // The model is used again below, after its page has gone, to show that a late tap is
        // refused. QPointer would turn null if it were destroyed in the meantime.
        QVERIFY(first->getStarted());
        QCOMPARE(pages.router->page(), Page::Carousel);
        QVERIFY(!first->getStarted());
        // The video introduction and the gender question share index 1, so the index alone cannot
        // tell them apart; page() does.
        QCOMPARE(pages.router->currentScreen(), 1);

        // The demonstration of a page that has gone plays no more haptics.
        pages.clock.advance(10s);
        // Ten seconds go past the whole 6.3 s demonstration, yet no haptic has played and the
        // badge keeps its scanning width: leaving stopped the timeline before its change at 3.0 s.
        QCOMPARE(pages.haptics.calls(), QStringList{});
        QCOMPARE(first->badgeWidth(), IntroScreenModel::kBadgeScanningWidth);

        // Shown again (back from the gender page): a fresh demonstration and both events again.
        QVERIFY(pages.carousel()->continueTapped());
        QVERIFY(pages.carousel()->continueTapped());
        QVERIFY(pages.carousel()->continueTapped());
        QCOMPARE(pages.router->page(), Page::Gender);
        pages.events.clear();
        QVERIFY(pages.router->back(pages.router->visit()));
        QCOMPARE(pages.router->page(), Page::Intro);
        // A new model, not the old one rewound, which is why the scan starts over and no label is
        // visible yet.
        QVERIFY(pages.intro() != first);
        QCOMPARE(pages.events, (QStringList{u"process:0"_s, u"[Platewise] Intro Screen"_s}));
        QCOMPARE(pages.intro()->kaleVisible(), false);
        // The introduction stays finished: "Get Started" now leads to the gender question.
        QVERIFY(pages.intro()->getStarted());
        QCOMPARE(pages.router->page(), Page::Gender);
    }

    // Positions are fed in order, and a fall from 5900 to 0 stands for the clip starting again.
    // The state must follow that fall: on the first page the caption goes away and returns only at
    // 2700, with 2699 still showing nothing.
    void carouselCaptionAndGradientAcrossALoop_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<int>>("positionsMs");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("first page: caption from 2.7 s, hidden again after the loop")
            << 0 << QList<int>{100, 2600, 2700, 5900, 0, 100, 2699, 2700}
            << QStringList{u"nothing"_s, u"nothing"_s, u"black caption"_s, u"black caption"_s,
                           u"nothing"_s, u"nothing"_s, u"nothing"_s,       u"black caption"_s};
        QTest::newRow("second page: caption from the first tick, no gradient ever")
            << 1 << QList<int>{0, 100, 5900, 0}
            << QStringList{u"black caption"_s, u"black caption"_s, u"black caption"_s, u"black caption"_s};
        // The caption is there from the first tick on; only its colour follows the gradient. 1999
        // is still black, 2000 is white, and the return to 0 makes it black again without hiding
        // it.
        QTest::newRow("last page: gradient and white caption from 2.0 s, black again after the loop")
            << 2 << QList<int>{100, 1999, 2000, 5900, 0, 2000}
            << QStringList{u"black caption"_s,
                           u"black caption"_s,
                           u"white caption on gradient"_s,
                           u"white caption on gradient"_s,
                           u"black caption"_s,
                           u"white caption on gradient"_s};
    }

    void carouselCaptionAndGradientAcrossALoop()
    {
        QFETCH(int, page);
        QFETCH(QList<int>, positionsMs);
        QFETCH(QStringList, shown);

        Pages pages;
        QVERIFY(pages.intro()->getStarted());
        VideoCarouselModel* carousel = pages.carousel();
        // Ticks count only on the page that is current and has a player, so the page is selected
        // first and the player verified before any position is fed.
        carousel->setCurrentTab(page);
        CarouselPageModel* model = carousel->page(page);
        QVERIFY(model->hasPlayer());
        // Before the first tick no page shows a caption, not even the second one, whose caption
        // comes with position 0.
        QCOMPARE(pageState(*model), u"nothing"_s);
        QStringList seen;
        for (int position : positionsMs) {
            model->tick(position);
            seen.append(pageState(*model));
        }
        QCOMPARE(seen, shown);
    }

    void carouselPagesOneAtATimeAndFinishesOnce()
    {
        Pages pages;
        QVERIFY(pages.intro()->getStarted());
        VideoCarouselModel* carousel = pages.carousel();
        QCOMPARE(pages.events, (QStringList{u"process:0"_s, u"[Platewise] Intro Screen"_s, u"process:1"_s}));
        // Only the first clip has been loaded: a page asks for its file when it becomes current,
        // not when the carousel is built.
        QCOMPARE(pages.console.lines(), QStringList{u"Loading video: video1"_s});
        // Draws the players as a string, "P" for a page that has one, so a single comparison
        // proves both which page plays and that the others do not.
        const auto players = [carousel] {
            QString active;
            for (int i = 0; i < carousel->pageCount(); ++i) {
                active += carousel->page(i)->hasPlayer() ? u'P' : u'-';
            }
            return active;
        };
        QCOMPARE(players(), u"P--"_s);
        QCOMPARE(carousel->page(0)->source(), QUrl(u"file:///media/video1.mp4"_s));

        // A page left behind stops and hides its caption; coming back starts it afresh.
        carousel->page(0)->tick(3000);
        QVERIFY(carousel->page(0)->showText());
        QVERIFY(carousel->continueTapped());
        QCOMPARE(players(), u"-P-"_s);
        QVERIFY(!carousel->page(0)->showText());
        carousel->setCurrentTab(0); // a swipe back
        QCOMPARE(players(), u"P--"_s);
        QVERIFY(!carousel->page(0)->showText());
        carousel->setCurrentTab(2); // a swipe may skip a page
        QCOMPARE(players(), u"--P"_s);
        // Beyond the last page, whose index is 2: the request is ignored and the current page
        // stays.
        carousel->setCurrentTab(3);
        QCOMPARE(carousel->currentTab(), 2);

        // "Continue" on the last page ends the introduction: the gender question shows at the same index.
        pages.events.clear();
        QVERIFY(carousel->continueTapped());
        QCOMPARE(pages.router->currentScreen(), 1);
        QCOMPARE(pages.router->page(), Page::Gender);
        // The order is part of the check: the gender page appears first, and the end of the
        // introduction is reported after it.
        QCOMPARE(pages.events, (QStringList{u"[Platewise] Gender Screen"_s, u"complete:3"_s}));
        QCOMPARE(carousel->currentTab(), 2);
        // The tab still says 2, but no page keeps a player and the music is off, so nothing goes
        // on playing behind the gender question.
        QCOMPARE(players(), u"---"_s);
        QVERIFY(!carousel->musicPlaying());

        // A second tap of a carousel that has gone changes nothing and reports nothing.
        QVERIFY(!carousel->continueTapped());
        carousel->setCurrentTab(0);
        QCOMPARE(carousel->currentTab(), 2);
        QCOMPARE(pages.events.count(u"complete:3"_s), 1);
        // "complete:3" is about the introduction alone; the flag for the whole onboarding must not
        // be stored yet.
        QVERIFY(pages.store.value(u"isOnboardingCompleted"_s).isNull());
    }

    void carouselWithoutItsClipsStillGoesOn()
    {
        // Leaves out the music and the first and last clips, so the test meets a missing file at
        // the start, a good one in the middle and a missing one at the end.
        Pages pages(QStringList{u"video2"_s});
        QVERIFY(pages.intro()->getStarted());
        VideoCarouselModel* carousel = pages.carousel();
        // The music is looked up before the first page loads, hence the order of the lines. A
        // missing clip is reported after the attempt to load it.
        QCOMPARE(pages.console.lines(),
                 (QStringList{u"Music file not found."_s, u"Loading video: video1"_s, u"Video not found: video1"_s}));
        QVERIFY(!carousel->musicPlaying());
        CarouselPageModel* first = carousel->page(0);
        // Being current and having a player are separate: the page is active, but has nothing to
        // play. The tick at 5000, well past the caption's 2.7 s, therefore changes nothing.
        QVERIFY(first->isActive());
        QVERIFY(!first->hasPlayer());
        QVERIFY(first->source().isEmpty());
        first->tick(5000);
        QCOMPARE(pageState(*first), u"nothing"_s);

        QVERIFY(carousel->continueTapped());
        QVERIFY(carousel->page(1)->hasPlayer());
        QVERIFY(carousel->continueTapped());
        QVERIFY(carousel->continueTapped());
        QCOMPARE(pages.router->page(), Page::Gender);
    }

    void carouselMusicFollowsTheApp()
    {
        Pages pages;
        QVERIFY(pages.intro()->getStarted());
        VideoCarouselModel* carousel = pages.carousel();
        QSignalSpy restarts(carousel, &VideoCarouselModel::musicRestarted);
        // Spied on before the second page is reached; all the page models exist from the start.
        // The tap below makes it the current page, the one that must be asked to resume.
        QSignalSpy resumes(carousel->page(1), &CarouselPageModel::resumeRequested);
        QVERIFY(carousel->musicPlaying());
        QCOMPARE(carousel->musicSource(), QUrl(u"file:///media/background_music.m4a"_s));
        QVERIFY(carousel->continueTapped());

        // Inactive is not the background: nothing changes.
        pages.lifecycle.setState(AppLifecycle::State::Inactive);
        pages.lifecycle.setState(AppLifecycle::State::Active);
        QVERIFY(carousel->musicPlaying());
        QCOMPARE(restarts.count(), 0);

        // Going to the background stops the music. Coming back restarts it and asks the visible
        // clip to resume, once each, so both counts are 1.
        pages.lifecycle.setState(AppLifecycle::State::Background);
        QVERIFY(!carousel->musicPlaying());
        pages.lifecycle.setState(AppLifecycle::State::Active);
        QVERIFY(carousel->musicPlaying());
        QCOMPARE(restarts.count(), 1);
        QCOMPARE(resumes.count(), 1);

        // A music file the player cannot play is reported and leaves the carousel silent.
        carousel->reportMusicError(u"Could not open file"_s);
        QCOMPARE(pages.console.lines().last(), u"Failed to play background music: Could not open file"_s);
        QVERIFY(!carousel->musicPlaying());

        // Once the carousel has gone, the app's comings and goings leave the music alone.
        for (int i = 0; i < 2; ++i) {
            QVERIFY(carousel->continueTapped());
        }
        pages.lifecycle.setState(AppLifecycle::State::Background);
        pages.lifecycle.setState(AppLifecycle::State::Active);
        QVERIFY(!carousel->musicPlaying());
        QCOMPARE(restarts.count(), 1);
    }

    // The answer column is what the dialog would say. In the two rows answered earlier it is set
    // to the opposite of the status, so a model that took the dialog's word would fail. In the
    // failing row it is true, and the error must win over it. Only a grant registers for push and
    // leads to the reminder times.
    void notificationPermission_data()
    {
        QTest::addColumn<NotificationAuthorization>("status");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("registrations");
        QTest::addColumn<Page>("nextPage");

        QTest::newRow("granted in the dialog")
            << NotificationAuthorization::NotDetermined << true << QString() << u"Notifications Granted"_s
            << u"Notification permission granted."_s << 1 << Page::ReminderTimes;
        QTest::newRow("denied in the dialog")
            << NotificationAuthorization::NotDetermined << false << QString() << u"Notifications Denied"_s
            << u"Notification permission denied."_s << 0 << Page::ReferralCode;
        QTest::newRow("the request fails")
            << NotificationAuthorization::NotDetermined << true << u"Notifications are unavailable"_s
            << u"Notifications Permission Failure"_s
            << u"Failed to request notification permission: Notifications are unavailable"_s << 0 << Page::ReferralCode;
        QTest::newRow("granted earlier: answered without a dialog")
            << NotificationAuthorization::Authorized << false << QString() << u"Notifications Granted"_s
            << u"Notification permission granted."_s << 1 << Page::ReminderTimes;
        QTest::newRow("denied earlier: answered without a dialog")
            << NotificationAuthorization::Denied << true << QString() << u"Notifications Denied"_s
            << u"Notification permission denied."_s << 0 << Page::ReferralCode;
    }

    void notificationPermission()
    {
        QFETCH(NotificationAuthorization, status);
        QFETCH(bool, answer);
        QFETCH(QString, error);
        QFETCH(QString, event);
        QFETCH(QString, line);
        QFETCH(int, registrations);
        QFETCH(Page, nextPage);

        Pages pages;
        pages.notifications.setStatus(status);
        pages.notifications.setAnswer(answer);
        if (!error.isEmpty()) {
            pages.notifications.setRequestError(error);
        }
        // Kept for the comparison at the end: whatever the answer, it must not change the person's
        // record.
        const UserOnboarding record = pages.router->record();
        pages.show(16); // the diet page's way forward
        // Index 16 is not shown; asking for it lands on 17.
        QCOMPARE(pages.router->currentScreen(), 17);
        auto* model = pages.step<NotificationsStepModel>();
        QVERIFY(model);

        // The question goes out one second after the page shows, not before.
        pages.clock.advance(999ms);
        QCOMPARE(pages.notifications.calls(), QStringList{});
        QVERIFY(!model->hasAskedForNotifications());
        pages.clock.advance(1ms);
        // Requested even when the permission was settled earlier; the difference is only that no
        // dialog's answer is used.
        QCOMPARE(pages.notifications.calls(), QStringList{u"request"_s});
        QVERIFY(model->hasAskedForNotifications());
        // The answer is handled within the same advance, so the event, the console line and the
        // registration can be checked at once, without waiting for an event loop.
        QCOMPARE(pages.events, (QStringList{u"[Platewise] Notifications Screen"_s, event}));
        QCOMPARE(pages.console.lines(), QStringList{line});
        QCOMPARE(pages.registrations, registrations);

        QVERIFY(model->next());
        QCOMPARE(pages.router->page(), nextPage);
        // The single haptic belongs to "Next": asking the question and getting its answer play
        // none.
        QCOMPARE(pages.haptics.calls(), QStringList{u"impact:Medium"_s});
        QVERIFY(!model->next());
        QCOMPARE(pages.router->record(), record);
        // The permission itself is not stored: no key has been written after asking, answering and
        // moving on.
        QCOMPARE(pages.store.keys(), QStringList{});
    }

    void notificationAnswerLateOrNeverCountsAsNo()
    {
        Pages pages;
        pages.show(17);
        auto* model = pages.step<NotificationsStepModel>();
        // "Next" before the question went out: not granted, so the reminder times are skipped.
        pages.clock.advance(500ms);
        // Half a second in, nothing has been asked. A missing answer counts as a refusal and leads
        // to the same page as "denied".
        QVERIFY(model->next());
        QCOMPARE(pages.router->page(), Page::ReferralCode);
        // The page has gone: its question is never asked.
        pages.clock.advance(5s);
        QCOMPARE(pages.notifications.calls(), QStringList{});

        // Back from the referral code lands on the reminder times (18), back again on this page, which asks anew.
        QVERIFY(pages.router->back(pages.router->visit()));
        // Going back follows the index and not the path taken, so it lands on the page that was
        // skipped on the way forward.
        QCOMPARE(pages.router->page(), Page::ReminderTimes);
        QVERIFY(pages.router->back(pages.router->visit()));
        QCOMPARE(pages.router->currentScreen(), 17);
        // The page has a new model, which counts its second from its own appearance.
        pages.clock.advance(1s);
        QCOMPARE(pages.notifications.calls(), QStringList{u"request"_s});
        QVERIFY(pages.step<NotificationsStepModel>()->permissionGranted());
    }

    void referralCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QVariant>("stored");

        // An empty field still overwrites: the stored value becomes an empty string and the
        // earlier code is gone. Only the skip leaves it alone.
        QTest::newRow("empty field") << QString() << false << QVariant(QString());
        QTest::newRow("blanks and case kept") << u"  friend42 Abc "_s << false << QVariant(u"  friend42 Abc "_s);
        QTest::newRow("skip keeps the earlier code") << u"typed but skipped"_s << true << QVariant(u"EARLIER"_s);
    }

    void referralCode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, skip);
        QFETCH(QVariant, stored);

        Pages pages;
        // An earlier code is in place before the page opens. It gives the skip something to keep,
        // and shows that the page does not offer it again: the field starts empty.
        pages.store.setValue(u"referralCode"_s, u"EARLIER"_s);
        const UserOnboarding record = pages.router->record();
        pages.show(19);
        auto* model = pages.step<ReferralCodeStepModel>();
        QVERIFY(model);
        QCOMPARE(model->referralCode(), QString());
        model->setReferralCode(typed);
        QVERIFY(skip ? model->skip() : model->next());
        QCOMPARE(pages.router->page(), Page::AppleHealth);
        // The one visible difference between the two ways on is the length of the transition; page
        // and haptic are the same.
        QCOMPARE(pages.router->transitionMs(), skip ? 200 : 250);
        QCOMPARE(pages.haptics.calls(), QStringList{u"impact:Medium"_s});
        const QVariant value = pages.store.value(u"referralCode"_s);
        // The type is checked on its own so that an empty code counts as stored text and not as a
        // missing value.
        QCOMPARE(value.typeId(), QMetaType::QString);
        QCOMPARE(value, stored);
        QCOMPARE(pages.router->record(), record);

        // A late second tap does nothing; coming back shows an empty field again.
        model->setReferralCode(u"late"_s);
        QVERIFY(!model->next());
        QCOMPARE(pages.store.value(u"referralCode"_s), stored);
        QVERIFY(pages.router->back(pages.router->visit()));
        QCOMPARE(pages.step<ReferralCodeStepModel>()->referralCode(), QString());
    }
};

// Models and router run without a window; even the carousel is tested without a real player, so no
// GUI application is created.
QTEST_GUILESS_MAIN(OnboardingPagesTest)
#include "tst_onboarding_pages.moc"
