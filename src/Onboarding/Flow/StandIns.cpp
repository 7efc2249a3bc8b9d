#include "StandIns.h"

using OnboardingPages::Page;

namespace StandIns {

QList<Choice> choicesFor(Page page, const UserOnboarding& record, QDate today)
{
    Q_UNUSED(record);
    Q_UNUSED(today);
    // The switch has no default, so compilers that check enum coverage can point out a newly added
    // page that has no case.
    switch (page) {
    case Page::Intro:
    case Page::Carousel:
    case Page::Notifications:
    case Page::ReferralCode:
    case Page::CrushGoal:
    case Page::Results:
    case Page::LongTermResults:
    case Page::AppleHealth:
    case Page::ThankUser:
    case Page::Gender:
    case Page::ActivityLevel:
    case Page::OtherTrackers:
    case Page::Age:
    case Page::HeightWeight:
    case Page::ChooseGoal:
    case Page::NewWeight:
    case Page::WeeklyPace:
    case Page::RealisticGoal:
    case Page::Accomplish:
    case Page::FollowingDiet:
    case Page::ReminderTimes:
    case Page::TapAndHold:
    case Page::CalculatingPlan:
    case Page::PlanReady:
    case Page::Redirect:
    case Page::NoScreen:
        return {};
    }
    // Covers a value outside the named enumerators.
    return {};
}

} // namespace StandIns
