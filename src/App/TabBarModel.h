#pragma once

#include "ErrorBannerModel.h"
#include "StreakHalfSheetModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Clock;
class Console;
class FoodLogsViewModel;
class Haptics;
class UserInfoViewModel;

// The state and the rules of the signed-in tab view: which tab shows, what the plus button, the add menu's items
// and the dimming layer do to the food log's add-food flags, and when the streak half-sheet opens. The add menu and
// the three add-food presentations are the food log's own Booleans; this model only sets them.
//
// The streak half-sheet opens when the profile's streak rises from one known value to a strictly higher one. The
// baseline is the streak when the model is made; any other change (to or from no value, equal, lower) only moves it.
class TabBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the signed-in shell")
    // 0 shows "Home", 1 shows "Plan".
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool showStreakHalfSheet READ showStreakHalfSheet WRITE setShowStreakHalfSheet NOTIFY
                   showStreakHalfSheetChanged)
    Q_PROPERTY(StreakHalfSheetModel* streakSheet READ streakSheet CONSTANT)
    Q_PROPERTY(ErrorBannerModel* errorBanner READ errorBanner CONSTANT)
    // How the add menu moves on its latest change; the view picks its animation from it.
    Q_PROPERTY(MenuTransition menuTransition READ menuTransition NOTIFY menuTransitionChanged)

public:
    enum class MenuTransition
    {
        Spring,    // opening, from the plus button or from a meal card
        EaseInOut, // closing from the plus button or the dimming layer, 0.2 s
        Instant,   // closing because an item was chosen
    };
    Q_ENUM(MenuTransition)

    struct Services
    {
        FoodLogsViewModel& foodLogs;
        UserInfoViewModel& userInfo;
        Clock& clock;
        Haptics& haptics;
        Console& console;
    };

    explicit TabBarModel(const Services& services, QObject* parent = nullptr);
    ~TabBarModel() override;

    int selectedTab() const { return m_selectedTab; }
    void setSelectedTab(int tab);
    bool showStreakHalfSheet() const { return m_showStreakHalfSheet; }
    void setShowStreakHalfSheet(bool show);
    StreakHalfSheetModel* streakSheet() const { return m_streakSheet; }
    ErrorBannerModel* errorBanner() const { return m_errorBanner; }
    std::optional<qint64> previousStreak() const { return m_previousStreak; }
    MenuTransition menuTransition() const { return m_menuTransition; }

    // The plus button: a medium haptic, then opens the menu, or closes it and forgets the meal that food was to
    // be added to.
    Q_INVOKABLE void tapPlusButton();
    // A tap on the dimming layer: while the menu is open, closes it as the plus button does; otherwise nothing.
    Q_INVOKABLE void tapDimmingLayer();
    // The menu items: each asks for its presentation and closes the menu at once. The meal that food is to be added
    // to is kept, so the chosen screen adds to it.
    Q_INVOKABLE void chooseCamera();
    Q_INVOKABLE void chooseText();
    Q_INVOKABLE void chooseSavedMeals();

Q_SIGNALS:
    void selectedTabChanged();
    void showStreakHalfSheetChanged();
    void menuTransitionChanged();

private:
    void closeMenuForgettingMeal();
    void toggleMenu(MenuTransition closing);
    void setMenuTransition(MenuTransition transition);
    void profileChanged();
    std::optional<qint64> currentStreak() const;

    QPointer<FoodLogsViewModel> m_foodLogs;
    QPointer<UserInfoViewModel> m_userInfo;
    Haptics& m_haptics;
    Console& m_console;
    StreakHalfSheetModel* m_streakSheet;
    ErrorBannerModel* m_errorBanner;
    int m_selectedTab = 0;
    bool m_showStreakHalfSheet = false;
    std::optional<qint64> m_previousStreak;
    MenuTransition m_menuTransition = MenuTransition::Spring;
};
