/*
 * Looks a screen number up in a fixed switch and returns a freshly built entry, keeping no state
 * between calls. Two local builders fill the entry, one for pages that are shown and one for
 * numbers that only point elsewhere. A redirect is returned as it stands, so the caller has to
 * look up the target itself. The carousel flag changes the answer for a single number and is
 * ignored for the others.
 */
#include "OnboardingScreens.h"

namespace OnboardingPages {

namespace {

// A null `event` leaves the event name empty, which means none is sent; otherwise the prefix is
// put in front, so "Age Screen" becomes "[Platewise] Age Screen". Both texts are read as Latin-1,
// so they must stay within that character set.
Entry page(Page page, const char* title, const char* event, std::optional<double> progress, bool fades = true)
{
    Entry entry;
    entry.page = page;
    entry.title = QString::fromLatin1(title);
    entry.screenEvent = event ? QStringLiteral("[Platewise] ") + QString::fromLatin1(event) : QString();
    entry.progress = progress;
    entry.fades = fades;
    return entry;
}

// Progress, event and fade keep their defaults, so passing through a redirect brings none of its
// own.
Entry redirect(int target)
{
    Entry entry;
    entry.page = Page::Redirect;
    entry.title = QStringLiteral("Redirect");
    entry.redirectTo = target;
    return entry;
}

} // namespace

Entry entryFor(int screen, bool carouselFinished)
{
    constexpr std::nullopt_t none = std::nullopt;
    switch (screen) {
    case 0:
        return page(Page::Intro, "Intro", nullptr, none);
    case 1:
        // Without a progress value the video introduction has no back arrow either.
        if (!carouselFinished) {
            return page(Page::Carousel, "Video introduction", nullptr, none, false);
        }
        return page(Page::Gender, "Gender question", "Gender Screen", 0.05);
    case 2:
        return page(Page::ActivityLevel, "Activity level question", "Activity Level Screen", 0.1);
    case 3:
        return page(Page::OtherTrackers, "Calorie trackers tried", "Tried Calorie Trackers Screen", 0.15);
    case 4:
        return page(Page::CrushGoal, "Crush your goal", "Crush Goal Screen", 0.2);
    case 5:
        return page(Page::Age, "Age question", "Age Screen", 0.25);
    case 6:
        return page(Page::HeightWeight, "Height and weight question", "Height and Weight Screen", 0.3);
    // Points backwards: one screen back from 8 lands on 7 and so shows 6. One step on from 6 would
    // also end at 6, so leaving that page forwards takes two steps.
    case 7:
        return redirect(6);
    case 8:
        return page(Page::ChooseGoal, "Goal question", "Choose Goal Screen", 0.4);
    case 9:
        return page(Page::NewWeight, "Desired weight question", "New Weight Screen", 0.45);
    case 10:
        return page(Page::WeeklyPace, "Weekly pace question", "How Fast Screen", 0.5);
    case 11:
        return page(Page::Results, "Results comparison", "Results Screen", 0.55);
    case 12:
        return page(Page::RealisticGoal, "Realistic goal", "Realistic Goal Screen", 0.6);
    case 13:
        return page(Page::LongTermResults, "Long-term results", "Long Term Results Screen", 0.65);
    case 14:
        return page(Page::Accomplish, "What to accomplish", "Accomplish Screen", 0.7);
    case 15:
        return page(Page::FollowingDiet, "Diet question", "Following Diet Screen", 0.75);
    case 16:
        return redirect(17);
    case 17:
        return page(Page::Notifications, "Notification permission", "Notifications Screen", 0.85);
    case 18:
        // Same progress as screen 17, so the line stands still between the two.
        return page(Page::ReminderTimes, "Meal reminder times", "Set Notifications Screen", 0.85);
    case 19:
        return page(Page::ReferralCode, "Referral code", "Referral Code Screen", 0.875);
    case 20:
        return page(Page::AppleHealth, "Health access", "Apple Health Screen", 0.89);
    case 21:
        return page(Page::ThankUser, "Thank you", "Thank User View", 0.95);
    case 22:
        return page(Page::CalculatingPlan, "Calculating your plan", "Calculating Plan Screen", none);
    case 23:
        return redirect(24);
    case 24:
        return page(Page::PlanReady, "Your plan is ready", "Calculated Plan Screen", none, false);
    case 25:
        // Shares its event name with screen 21; only the index tells the two apart.
        return page(Page::TapAndHold, "Tap and hold to commit", "Thank User View", none);
    default: {
        Entry entry;
        entry.title = QStringLiteral("no screen");
        return entry;
    }
    }
}

} // namespace OnboardingPages
