#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The onboarding's fixed screen table: which page each screen number shows, the analytics screen event the router
// sends when it comes on screen, the progress its page passes to the progress line, the three redirect entries and
// which entries cross-fade.
namespace OnboardingPages {
Q_NAMESPACE
QML_ELEMENT

enum class Page
{
    Intro,
    Carousel,
    Gender,
    ActivityLevel,
    OtherTrackers,
    CrushGoal,
    Age,
    HeightWeight,
    ChooseGoal,
    NewWeight,
    WeeklyPace,
    Results,
    RealisticGoal,
    LongTermResults,
    Accomplish,
    FollowingDiet,
    Notifications,
    ReminderTimes,
    ReferralCode,
    AppleHealth,
    ThankUser,
    CalculatingPlan,
    PlanReady,
    TapAndHold,
    Redirect,
    NoScreen,
};
Q_ENUM_NS(Page)

inline constexpr int kFirstScreen = 0;
inline constexpr int kLastScreen = 25;
inline constexpr int kCalculatingPlanScreen = 22;
inline constexpr int kPlanReadyScreen = 24;

struct Entry
{
    Page page = Page::NoScreen;
    QString title;                  // what the page is
    QString screenEvent;            // product-analytics event on appearance; empty for none
    std::optional<double> progress; // the page's progress line; absent when it has none (and so no back arrow)
    std::optional<int> redirectTo;  // redirect entries only
    bool fades = false;             // wrapped in an opacity transition
};

// The entry for a screen number; index 1 shows the video carousel until it has been finished, then the gender
// question. Numbers outside 0 to 25 give the "no screen" fallback.
Entry entryFor(int screen, bool carouselFinished);

} // namespace OnboardingPages
