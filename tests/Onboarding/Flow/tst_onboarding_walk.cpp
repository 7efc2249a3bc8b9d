/*
 * Walks the whole onboarding through its real pages as a user would, once with metric answers and
 * a loss goal and once with imperial answers and a gain goal, then compares the saved record with
 * one built by hand. One Screen carries each walk: its view takes the taps and drags, its router
 * holds the current page and the growing record, and its store receives what is saved. Two kinds
 * of time are in play: slides, wheels and rulers move in real time and are waited for, while the
 * delays that unlock "Next" pass when screen.clock is advanced. The steps must follow the router's
 * page order, since each one starts by settling on the page that the previous tap should have
 * opened.
 */
#include "HeightWeightStepModel.h"
#include "NewWeightStepModel.h"
#include "OnboardingScreen.h"
#include "PlanComputation.h"
#include "ReminderTimesStepModel.h"
#include "WaitCeiling.h"

#include <QScopeGuard>

#include "PlatewiseQmlPlugins.h"

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using OnboardingPages::Page;

namespace {

// The intro's "Get Started", then "Continue" on each page of the video introduction once it has slid in.
bool passIntroduction(Screen& screen)
{
    // The || chain stops at the first failure, so the tap is not sent unless the intro is up, and
    // the loop below does not start before the carousel is.
    if (!screen.settleOn(Page::Intro) || !screen.tap(u"getStartedButton"_s) || !screen.settleOn(Page::Carousel)) {
        return false;
    }
    for (int page = 0; page < VideoCarouselModel::kPageCount; ++page) {
        QQuickItem* shown = screen.find(u"carouselPage"_s + QString::number(page));
        // The button is looked up under its own page, because the same object name is used on each
        // carousel page and a search of the whole window could return one that is off screen.
        QQuickItem* button = shown ? Screen::findNamed(shown, u"continueButton"_s) : nullptr;
        if (!button) {
            return false;
        }
        // Computed afresh on each call, since the button's place in the scene changes while its
        // page slides in; a stored point would go stale.
        const auto centre = [button] { return button->mapToScene(button->boundingRect().center()).toPoint(); };
        // The page has arrived when the button's centre is exactly half the view's width across.
        // Clicking earlier could hit the moving page beside the button. The slide runs in real
        // time, so this polls and does not advance screen.clock.
        if (!QTest::qWaitFor([&] { return centre().x() == screen.view.width() / 2; }, WaitCeiling::kMs)) {
            return false;
        }
        QTest::mouseClick(&screen.view, Qt::LeftButton, {}, centre());
    }
    return true;
}

// The notification question is asked a second after its page shows; "Next" enables itself a second later.
bool allowNotifications(Screen& screen)
{
    if (!screen.settleOn(Page::Notifications)) {
        return false;
    }
    // One advance covers both delays, the question's and the button's. Without it the tap would
    // fall on a disabled "Next" and the page would stay.
    screen.clock.advance(2s);
    return screen.tap(u"nextButton"_s);
}

// An information page: its "Next" is tapped too early, then once it has unlocked.
bool passInfoPage(Screen& screen, Page page)
{
    // tap() returns true even when the button is still locked, so its result alone says nothing
    // about the lock; the page being unchanged afterwards is what proves that the early tap was
    // ignored.
    if (!screen.settleOn(page) || !screen.tap(u"nextButton"_s) || screen.router->page() != page) {
        return false;
    }
    screen.clock.advance(2s);
    // Here the page must have changed, which proves the unlock. Which page comes next is left to
    // the caller's following settleOn.
    return screen.tap(u"nextButton"_s) && screen.router->page() != page;
}

} // namespace

// A person answers every onboarding question on the real pages, with the wheels, rulers, dial and cards they show,
// from the first screen to the plan; the stored answers and the plan are the ones those answers give.
class OnboardingWalkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The metric walk: female, born in 1990, 165 cm, 72 kg, losing 10 kg at 0.9 kg a week, with
    // lunch's reminder moved.
    void metricAnswersGiveTheirPlan()
    {
        // Times of day as a person in the United States reads them.
        const QLocale before;
        // Set before Screen is built so that all its pages format with it. The default locale
        // belongs to the whole process, so the guard puts the old one back even when a failed
        // QVERIFY returns early.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        Screen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        QVERIFY(passIntroduction(screen));

        // Gender: a tap writes it at once.
        QVERIFY(screen.settleOn(Page::Gender));
        QVERIFY(screen.tap(u"card1"_s));
        QCOMPARE(screen.router->record().gender, u"female"_s);
        QVERIFY(screen.shoot(u"step-gender"_s));
        QVERIFY(screen.tap(u"nextButton"_s));

        QVERIFY(screen.settleOn(Page::ActivityLevel));
        QVERIFY(screen.tap(u"card2"_s));
        QVERIFY(screen.shoot(u"step-activity"_s));
        QVERIFY(screen.tap(u"nextButton"_s));

        QVERIFY(screen.settleOn(Page::OtherTrackers));
        // tap() succeeds on the disabled button as well; the unchanged page on the next line is
        // the real check.
        QVERIFY(screen.tap(u"nextButton"_s)); // nothing chosen: no way on yet
        QCOMPARE(screen.router->page(), Page::OtherTrackers);
        QVERIFY(screen.tap(u"card1"_s));
        QVERIFY(screen.tap(u"nextButton"_s));

        QVERIFY(passInfoPage(screen, Page::CrushGoal));

        // Age: the wheels, then "Next" once its second has passed.
        QVERIFY(screen.settleOn(Page::Age));
        // The day is turned last because a change of year or month can clamp it to the length of
        // the new month. The 14th exists in every month, so no clamping interferes here.
        QVERIFY(screen.turn(u"yearWheel"_s, u"1990"_s));
        QVERIFY(screen.turn(u"monthWheel"_s, u"March"_s));
        QVERIFY(screen.turn(u"dayWheel"_s, u"14"_s));
        QVERIFY(screen.shoot(u"step-age"_s, 1200));
        QVERIFY(screen.tap(u"nextButton"_s)); // still grey
        QCOMPARE(screen.router->page(), Page::Age);
        // "Next" counts its second on screen.clock, so the real time spent turning the wheels has
        // not unlocked it.
        screen.clock.advance(1s);
        QVERIFY(screen.tap(u"nextButton"_s));
        QCOMPARE(screen.router->record().bornDate, u"March 14, 1990"_s);
        // The test's today is June 1, 2024: 2024 - 1990 = 34, and the birthday in March has
        // already passed.
        QCOMPARE(screen.router->record().age, 34);

        // Height and weight in metric units.
        QVERIFY(screen.settleOn(Page::HeightWeight));
        QVERIFY(screen.tap(u"unitSwitch"_s));
        // The switch writes the unit to the record at once, without waiting for "Next".
        QCOMPARE(screen.router->record().unit, u"metric"_s);
        QVERIFY(screen.turn(u"centimetersWheel"_s, u"165 cm"_s));
        QVERIFY(screen.turn(u"kilogramsWheel"_s, u"70 kg"_s));
        // A finger pushes the weight wheel up by two rows.
        auto* heightWeight = qobject_cast<HeightWeightStepModel*>(screen.router->step());
        // The drag is relative to where the wheel stands, so the model must have reached 70 and
        // the wheel must have stopped first; a push on a wheel still turning would end on an
        // unpredictable row.
        QTRY_COMPARE_WITH_TIMEOUT(heightWeight->kilograms(), 70, WaitCeiling::kMs);
        QTRY_VERIFY_WITH_TIMEOUT(!screen.find(u"kilogramsWheel"_s)->property("moving").toBool(), WaitCeiling::kMs);
        // 80 points upwards over two rows is 40 points a row, and moving up raises the value: 70 +
        // 2 = 72.
        QVERIFY(screen.drag(u"kilogramsWheel"_s, QPoint(0, -80), 20));
        QTRY_COMPARE_WITH_TIMEOUT(heightWeight->kilograms(), 72, WaitCeiling::kMs);
        QVERIFY(screen.shoot(u"step-height-weight"_s, 1200));
        QVERIFY(screen.tap(u"nextButton"_s));

        QVERIFY(screen.settleOn(Page::ChooseGoal));
        QVERIFY(screen.tap(u"card0"_s));
        QVERIFY(screen.shoot(u"step-goal"_s));
        QVERIFY(screen.tap(u"nextButton"_s));

        // Desired weight: the ruler opens 7 below and is dragged 3 kg lower still.
        QVERIFY(screen.settleOn(Page::NewWeight));
        auto* desired = qobject_cast<NewWeightStepModel*>(screen.router->step());
        QVERIFY(desired);
        // 72 - 7 = 65. Waiting for it makes sure the ruler has reached its opening position before
        // the drag is measured from there.
        QTRY_COMPARE_WITH_TIMEOUT(desired->currentPosition(), 65, WaitCeiling::kMs);
        // The ruler moves 12 points per unit and a drag to the right lowers the value: 36 / 12 =
        // 3, so 65 becomes 62.
        QVERIFY(screen.drag(u"weightRuler"_s, QPoint(36, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(desired->currentPosition(), 62, WaitCeiling::kMs);
        QVERIFY(screen.shoot(u"step-desired-weight"_s, 600));
        QVERIFY(screen.findText(u"You will lose"_s));
        // The difference from the weight entered earlier: 72 - 62 = 10.
        QVERIFY(screen.findText(u"10 kg"_s));
        QVERIFY(screen.findText(u"Healthy goal"_s));
        screen.clock.advance(2s);
        QVERIFY(screen.tap(u"nextButton"_s));
        QCOMPARE(screen.router->record().goal, u"Lose"_s);
        QCOMPARE(screen.router->record().goalWeight, 62);

        // Weekly pace: the dial opens in kilograms and the knob is dragged 30 points down.
        QVERIFY(screen.settleOn(Page::WeeklyPace));
        QVERIFY(screen.findText(u"How much weight would you like to lose each week?"_s));
        QVERIFY(screen.findText(u"kgs"_s));
        QVERIFY(screen.drag(u"dialKnob"_s, QPoint(0, 30)));
        QTRY_VERIFY_WITH_TIMEOUT(screen.findText(u"0.9"_s), WaitCeiling::kMs);
        QVERIFY(screen.shoot(u"step-weekly-rate"_s, 600));
        screen.clock.advance(1s);
        QVERIFY(screen.tap(u"nextButton"_s));
        // With metric units the pace is stored in kilograms just as the dial shows it; the
        // imperial walk covers the conversion to pounds.
        QCOMPARE(screen.router->record().weightChangePerWeek, 0.9);

        QVERIFY(passInfoPage(screen, Page::Results));

        QVERIFY(screen.settleOn(Page::RealisticGoal));
        QVERIFY(screen.findText(u"Losing"_s));
        QVERIFY(screen.findText(u"10"_s));
        QVERIFY(screen.findText(u"kgs"_s));
        QVERIFY(screen.shoot(u"step-realistic-goal"_s));
        screen.clock.advance(1s);
        QVERIFY(screen.tap(u"nextButton"_s));

        QVERIFY(passInfoPage(screen, Page::LongTermResults));

        QVERIFY(screen.settleOn(Page::Accomplish));
        QVERIFY(screen.tap(u"card0"_s));
        QVERIFY(screen.tap(u"card2"_s));
        QVERIFY(screen.shoot(u"step-accomplish"_s));
        QVERIFY(screen.tap(u"nextButton"_s));

        QVERIFY(screen.settleOn(Page::FollowingDiet));
        QVERIFY(screen.tap(u"card3"_s));
        QVERIFY(screen.shoot(u"step-diet"_s));
        QVERIFY(screen.tap(u"nextButton"_s));

        // Granting the permission is what leads to the reminder times; when it is refused, the
        // router goes straight on to the referral code.
        QVERIFY(allowNotifications(screen));

        // Reminder times: lunch moved to 12:30 PM in the sheet.
        QVERIFY(screen.settleOn(Page::ReminderTimes));
        QVERIFY(screen.tap(u"time1"_s));
        // The sheet opens and closes over time. Its save button serves as the sign of both: the
        // wheels are turned once it is there, and the page is used again once it is gone.
        QTRY_VERIFY_WITH_TIMEOUT(screen.find(u"saveTime"_s), WaitCeiling::kMs);
        // Lunch starts at 1:00 PM, so hour 12 and minute 30 give 12:30 PM with the half of the day
        // left as it was.
        QVERIFY(screen.turn(u"hourWheel"_s, u"12"_s));
        QVERIFY(screen.turn(u"minuteWheel"_s, u"30"_s));
        QVERIFY(screen.shoot(u"step-reminder-sheet"_s, 1200));
        QVERIFY(screen.tap(u"saveTime"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!screen.find(u"saveTime"_s), WaitCeiling::kMs);
        auto* times = qobject_cast<ReminderTimesStepModel*>(screen.router->step());
        // Newer locale data puts a narrow no-break space (U+202F) before AM and PM where older
        // data has a plain one; replacing it lets the comparison hold with both.
        QCOMPARE(times->shownTimes().join(u'|').replace(QChar(0x202F), u' '), u"8:00 AM|12:30 PM|8:00 PM"_s);
        QVERIFY(screen.shoot(u"step-reminder-times"_s, 600));
        screen.clock.advance(2s);
        QVERIFY(screen.tap(u"nextButton"_s));

        QVERIFY(screen.settleOn(Page::ReferralCode));
        QVERIFY(screen.tap(u"skipButton"_s));
        QVERIFY(screen.settleOn(Page::AppleHealth));
        QVERIFY(screen.tap(u"nextButton"_s)); // no health store here: on at once
        QVERIFY(passInfoPage(screen, Page::ThankUser));
        QVERIFY(screen.settleOn(Page::CalculatingPlan));
        // The calculation takes 12 s on the test clock and then moves on by itself, with no tap; a
        // shorter advance would leave the walk on this page.
        screen.clock.advance(12s);
        QVERIFY(screen.settleOn(Page::PlanReady));

        // Written out from the answers and not copied from the router, so a lost or altered answer
        // shows up as a difference. The cards chosen for other trackers, accomplishments and diet
        // have no field set here.
        UserOnboarding expected;
        expected.gender = u"female"_s;
        expected.activityLevel = u"6+"_s;
        expected.height = OnboardingHeight{std::nullopt, std::nullopt, 165};
        expected.weight = 72;
        expected.bornDate = u"March 14, 1990"_s;
        expected.age = 34;
        expected.goal = u"Lose"_s;
        expected.goalWeight = 62;
        expected.weightChangePerWeek = 0.9;
        expected.unit = u"metric"_s;
        expected.notifications = NotificationTimes{u"08:00:00"_s, u"12:30:00"_s, u"20:00:00"_s};
        // Computed last, when the fields it reads are filled in. Both sides use the same
        // computation, so this checks that the right answers reach the plan, not the plan's
        // arithmetic.
        expected.plan = PlanComputation::computePlan(expected, 34);
        // The record is read back from the store and compared, then the router's own copy is
        // compared too, so saved and in-memory answers must agree. A mismatch prints the stored
        // record.
        const UserOnboarding stored = UserOnboarding::load(screen.store).value();
        QVERIFY2(stored == expected, stored.encode().constData());
        QVERIFY(screen.router->record() == expected);
        QVERIFY(screen.findText(QString::number(*expected.plan->calorieGoal)));

        // The plan's "Next" ends the onboarding.
        QVERIFY(screen.click(u"Next"_s));
        QCOMPARE(screen.store.value(u"isOnboardingCompleted"_s), QVariant(true));
        // Checked at the very end so that a warning collected on any page of the walk fails the
        // test.
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }

    // The imperial walk: male, 5 ft 10 in, 180 lb, gaining 5 lb. It leaves the birth date and the
    // reminder times at their starting values, so those defaults are tested as answers too. No
    // displayed times are compared, so the locale is left alone.
    void imperialAnswersGiveTheirPlan()
    {
        Screen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        QVERIFY(passIntroduction(screen));

        QVERIFY(screen.settleOn(Page::Gender));
        QVERIFY(screen.tap(u"card0"_s));
        QVERIFY(screen.tap(u"nextButton"_s));
        QVERIFY(screen.settleOn(Page::ActivityLevel));
        QVERIFY(screen.tap(u"card0"_s));
        QVERIFY(screen.tap(u"nextButton"_s));
        QVERIFY(screen.settleOn(Page::OtherTrackers));
        QVERIFY(screen.tap(u"card0"_s));
        QVERIFY(screen.tap(u"nextButton"_s));
        QVERIFY(passInfoPage(screen, Page::CrushGoal));

        // Age left at its start: January 1, 2005.
        QVERIFY(screen.settleOn(Page::Age));
        // The wheels need not be touched for "Next" to unlock; only the second has to pass.
        screen.clock.advance(1s);
        QVERIFY(screen.tap(u"nextButton"_s));

        // 5 ft 10 in, 180 lb.
        QVERIFY(screen.settleOn(Page::HeightWeight));
        // The feet wheel is left alone because it already starts at 5.
        QVERIFY(screen.turn(u"inchesWheel"_s, u"10 in"_s));
        QVERIFY(screen.turn(u"poundsWheel"_s, u"180 lb"_s));
        QVERIFY(screen.tap(u"nextButton"_s));

        // Gain: the ruler opens 7 above and is dragged 2 back.
        QVERIFY(screen.settleOn(Page::ChooseGoal));
        QVERIFY(screen.tap(u"card2"_s));
        QVERIFY(screen.tap(u"nextButton"_s));
        QVERIFY(screen.settleOn(Page::NewWeight));
        auto* desired = qobject_cast<NewWeightStepModel*>(screen.router->step());
        // 180 + 7 = 187. The drag uses the same 12 points per unit as in kilograms, and to the
        // right is again downwards: 24 / 12 = 2, giving 185.
        QTRY_COMPARE_WITH_TIMEOUT(desired->currentPosition(), 187, WaitCeiling::kMs);
        QVERIFY(screen.drag(u"weightRuler"_s, QPoint(24, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(desired->currentPosition(), 185, WaitCeiling::kMs);
        QVERIFY(screen.findText(u"You will gain"_s));
        QVERIFY(screen.findText(u"5 lb"_s));
        // The range caption only advises: 185 lb is above the 173 lb maximum, yet "Next" still
        // works and 185 is stored as the goal.
        QVERIFY(screen.findText(u"Slightly above healthy range"_s));
        QVERIFY(screen.findText(u"For your height, a safe maximum is 173 lb."_s));
        QVERIFY(screen.shoot(u"step-desired-weight-imperial"_s, 600));
        screen.clock.advance(2s);
        QVERIFY(screen.tap(u"nextButton"_s));

        // The dial is switched to kilograms and dragged to its bottom: 1.5 kg a week, kept as 3.3 lb.
        QVERIFY(screen.settleOn(Page::WeeklyPace));
        QVERIFY(screen.findText(u"How much weight would you like to gain each week?"_s));
        // Read before the unit is toggled, while the scale is still labelled in pounds.
        QVERIFY(screen.findText(u"1.6"_s)); // the scale's middle label
        QVERIFY(screen.tap(u"unitToggle"_s));
        QTRY_VERIFY_WITH_TIMEOUT(screen.findText(u"kgs"_s), WaitCeiling::kMs);
        QVERIFY(screen.drag(u"dialKnob"_s, QPoint(0, 200)));
        QTRY_VERIFY_WITH_TIMEOUT(screen.findText(u"Fast"_s), WaitCeiling::kMs);
        QVERIFY(screen.shoot(u"step-weekly-rate-kilograms"_s, 600));
        screen.clock.advance(1s);
        QVERIFY(screen.tap(u"nextButton"_s));
        // The record keeps its own unit whatever the dial displays: 1.5 kg is about 3.307 lb, held
        // to one decimal as 3.3.
        QCOMPARE(screen.router->record().weightChangePerWeek, 3.3);

        QVERIFY(passInfoPage(screen, Page::Results));
        QVERIFY(screen.settleOn(Page::RealisticGoal));
        QVERIFY(screen.findText(u"Gaining"_s));
        QVERIFY(screen.findText(u"5"_s));
        // Still pounds, although the dial was last used in kilograms: its toggle changes that dial
        // and not the unit of the pages after it.
        QVERIFY(screen.findText(u"lbs"_s));
        screen.clock.advance(1s);
        QVERIFY(screen.tap(u"nextButton"_s));
        QVERIFY(passInfoPage(screen, Page::LongTermResults));
        QVERIFY(screen.settleOn(Page::Accomplish));
        QVERIFY(screen.tap(u"card1"_s));
        QVERIFY(screen.tap(u"nextButton"_s));
        QVERIFY(screen.settleOn(Page::FollowingDiet));
        QVERIFY(screen.tap(u"card4"_s));
        QVERIFY(screen.tap(u"nextButton"_s));
        QVERIFY(allowNotifications(screen));
        QVERIFY(screen.settleOn(Page::ReminderTimes));
        screen.clock.advance(2s);
        QVERIFY(screen.tap(u"nextButton"_s));
        QVERIFY(screen.settleOn(Page::ReferralCode));
        QVERIFY(screen.tap(u"skipButton"_s));
        QVERIFY(screen.settleOn(Page::AppleHealth));
        QVERIFY(screen.tap(u"nextButton"_s)); // no health store here: on at once
        QVERIFY(passInfoPage(screen, Page::ThankUser));
        QVERIFY(screen.settleOn(Page::CalculatingPlan));
        screen.clock.advance(12s);
        QVERIFY(screen.settleOn(Page::PlanReady));

        // The unit is not set here, as the dial's toggle must not have made the record metric. The
        // age is 19 because January 1, 2005 lies 19 full years before June 1, 2024, and the
        // untouched reminders are 8:00, 13:00 and 20:00.
        UserOnboarding expected;
        expected.gender = u"male"_s;
        expected.activityLevel = u"0-2"_s;
        expected.height = OnboardingHeight{5, 10, std::nullopt};
        expected.weight = 180;
        expected.bornDate = u"January 1, 2005"_s;
        expected.age = 19;
        expected.goal = u"Gain"_s;
        expected.goalWeight = 185;
        expected.weightChangePerWeek = 3.3;
        expected.notifications = NotificationTimes{u"08:00:00"_s, u"13:00:00"_s, u"20:00:00"_s};
        expected.plan = PlanComputation::computePlan(expected, 19);
        const UserOnboarding stored = UserOnboarding::load(screen.store).value();
        QVERIFY2(stored == expected, stored.encode().constData());
        QVERIFY(screen.findText(QString::number(*expected.plan->calorieGoal)));
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }
};

// Supplies main() and runs the private slots one after the other. Each builds its own Screen, so
// neither walk relies on the other's answers. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(OnboardingWalkTest)
#include "tst_onboarding_walk.moc"
