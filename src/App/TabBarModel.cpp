/*
 * Keeps the state of the tab view: the chosen tab, the plus menu with the way it animates, the
 * streak sheet and the error banner. Whether the menu is open is stored in the food log, not here;
 * this code flips it there and picks the transition to go with it. Profile changes arrive by
 * signal and are compared with the last streak seen, which decides whether the sheet opens.
 */
#include "TabBarModel.h"

#include "Console.h"
#include "ErrorBannerModel.h"
#include "FoodLogsViewModel.h"
#include "Formatting.h"
#include "Haptics.h"
#include "StreakHalfSheetModel.h"
#include "UserInfoViewModel.h"

namespace {

QString streakText(const std::optional<qint64>& streak)
{
    return streak ? QString::number(*streak) : QStringLiteral("nil");
}

} // namespace

TabBarModel::TabBarModel(const Services& services, QObject* parent)
    : QObject(parent), m_foodLogs(&services.foodLogs), m_userInfo(&services.userInfo), m_haptics(services.haptics),
      m_console(services.console), m_streakSheet(new StreakHalfSheetModel(this)),
      m_errorBanner(new ErrorBannerModel(services.foodLogs, services.clock, services.haptics, services.console, this))
{
    m_streakSheet->setCircleColor(Formatting::colorFromHex(QStringLiteral("F42160")));
    m_streakSheet->setTotal(7);
    // The baseline is read before the signal is connected, so a streak the profile already has
    // does not open the sheet; only later growth does.
    m_previousStreak = currentStreak();
    m_streakSheet->setCurrent(m_previousStreak.value_or(0));
    connect(&services.userInfo, &UserInfoViewModel::userInfoChanged, this, &TabBarModel::profileChanged);
    connect(&services.userInfo, &UserInfoViewModel::failureReported, m_errorBanner, &ErrorBannerModel::report);
    // Whoever opens the menu (the plus button or a meal card's add action), it springs open.
    connect(&services.foodLogs, &FoodLogsViewModel::expandedPlusButtonChanged, this, [this] {
        if (m_foodLogs && m_foodLogs->expandedPlusButton()) {
            setMenuTransition(MenuTransition::Spring);
        }
    });
}

TabBarModel::~TabBarModel() = default;

void TabBarModel::setSelectedTab(int tab)
{
    if (tab == m_selectedTab) {
        return;
    }
    m_selectedTab = tab;
    Q_EMIT selectedTabChanged();
}

void TabBarModel::setShowStreakHalfSheet(bool show)
{
    if (show == m_showStreakHalfSheet) {
        return;
    }
    m_showStreakHalfSheet = show;
    Q_EMIT showStreakHalfSheetChanged();
}

void TabBarModel::tapPlusButton()
{
    if (!m_foodLogs) {
        return;
    }
    m_haptics.impact(HapticImpact::Medium);
    if (m_foodLogs->expandedPlusButton()) {
        closeMenuForgettingMeal();
    } else {
        toggleMenu(MenuTransition::EaseInOut);
    }
}

void TabBarModel::tapDimmingLayer()
{
    // Unlike the plus button, a tap here while the menu is closed must do nothing, because the
    // toggle further down would open it.
    if (m_foodLogs && m_foodLogs->expandedPlusButton()) {
        closeMenuForgettingMeal();
    }
}

void TabBarModel::chooseCamera()
{
    if (!m_foodLogs) {
        return;
    }
    m_foodLogs->setSelectedView(0);
    m_foodLogs->setAddingFood(true);
    // The meal group and index are kept, unlike when the menu is dismissed, so the add-food screen
    // can still use the meal the menu was opened for.
    toggleMenu(MenuTransition::Instant);
}

void TabBarModel::chooseText()
{
    if (!m_foodLogs) {
        return;
    }
    m_foodLogs->setAddingFoodTextInput(true);
    toggleMenu(MenuTransition::Instant);
}

void TabBarModel::chooseSavedMeals()
{
    if (!m_foodLogs) {
        return;
    }
    m_foodLogs->setAddingFoodSaved(true);
    toggleMenu(MenuTransition::Instant);
}

// Callers must have checked that m_foodLogs exists and that the menu is open: there is no null
// test here, and the toggle would open a closed menu.
void TabBarModel::closeMenuForgettingMeal()
{
    m_foodLogs->setAddingFoodMealGroup(std::nullopt);
    m_foodLogs->setAddingFoodMealIndex(std::nullopt);
    toggleMenu(MenuTransition::EaseInOut);
}

// A toggle, as the menu items also toggle: an item chosen while the menu is somehow closed opens it.
void TabBarModel::toggleMenu(MenuTransition closing)
{
    // Set before the flip, so the view already finds the right transition when the open state
    // changes. When the menu opens, `closing` is ignored and the handler connected in the
    // constructor selects Spring.
    if (m_foodLogs->expandedPlusButton()) {
        setMenuTransition(closing);
    }
    m_foodLogs->setExpandedPlusButton(!m_foodLogs->expandedPlusButton());
}

void TabBarModel::setMenuTransition(MenuTransition transition)
{
    if (transition == m_menuTransition) {
        return;
    }
    m_menuTransition = transition;
    Q_EMIT menuTransitionChanged();
}

std::optional<qint64> TabBarModel::currentStreak() const
{
    if (!m_userInfo || !m_userInfo->userInfo()) {
        return std::nullopt;
    }
    return m_userInfo->userInfo()->streak;
}

void TabBarModel::profileChanged()
{
    const std::optional<qint64> streak = currentStreak();
    // The sheet shows the profile's streak as it is now, whether or not it opens.
    m_streakSheet->setCurrent(streak.value_or(0));
    // Many profile changes leave the streak alone; those stop here with the sheet's number
    // refreshed.
    if (streak == m_previousStreak) {
        return;
    }
    m_console.print(QStringLiteral("DEBUG: streak changed"));
    m_console.print(QStringLiteral("Debug: previous streak ") + streakText(m_previousStreak));
    m_console.print(QStringLiteral("Debug: new streak ") + streakText(streak));
    // Both values must be known and the new one larger: 4 to 5 opens the sheet, while 5 to 0 or no
    // profile to 5 does not.
    if (m_previousStreak && streak && *streak > *m_previousStreak) {
        setShowStreakHalfSheet(true);
    }
    // The baseline follows falls and missing values too. After 5, 0, 1 the sheet opens at 1, but
    // after 5, none, 6 it stays shut, as 6 has nothing to be compared with.
    m_previousStreak = streak;
}
