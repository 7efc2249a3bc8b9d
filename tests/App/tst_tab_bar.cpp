// The tab view's rules: the add menu's open and close paths with the add-to-meal group and index, the item flags,
// and when the streak half-sheet opens.

#include "ViewModelRig.h"
#include "TabBarModel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A profile step: an int is the streak; "-" a profile without a streak; a null QVariant no profile at all.
std::optional<UserInfo> profileFor(const QVariant& step)
{
    // An invalid QVariant means no profile, which is different from a profile whose streak is
    // unset.
    if (!step.isValid()) {
        return std::nullopt;
    }
    UserInfo info;
    info.user_uuid = QStringLiteral("uuid-alice");
    // The type is tested because toInt() on "-" would return 0, and 0 is a real streak here: the
    // "broken" row relies on it.
    if (step.typeId() == QMetaType::Int) {
        info.streak = step.toInt();
    }
    return info;
}

// The model is built on request, not in the constructor, so that a test can set the profile first:
// the streak held at construction becomes the model's starting value.
struct Rig : ViewModelRig
{
    std::unique_ptr<TabBarModel> tabs;

    TabBarModel& build()
    {
        // Building again destroys the earlier model, so references from a previous call are then
        // no longer valid.
        tabs = std::make_unique<TabBarModel>(TabBarModel::Services{foodLogs, userInfo, clock, haptics, console});
        return *tabs;
    }

    // A meal card's add action: the meal to add to, then the menu opens.
    void addToMeal(const QString& group, int index)
    {
        // The meal is set first, so it is already in place when the menu opens. The flag is set on
        // the food log directly, not through tapPlusButton(), so no haptic is recorded.
        foodLogs.setAddingFoodMealGroup(group);
        foodLogs.setAddingFoodMealIndex(index);
        foodLogs.setExpandedPlusButton(true);
    }
};

} // namespace

class TestTabBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void streakSheet_data();
    void streakSheet();
    void streakChangeIsLogged();
    void plusButtonOpensAndClosesForgettingTheMeal();
    void menuItems_data();
    void menuItems();
    void dimmingLayer();
    void selectingTheShownTabChangesNothing();
    void profileFailureShowsInTheBanner();
};

void TestTabBar::streakSheet_data()
{
    QTest::addColumn<QVariant>("initial");
    QTest::addColumn<QVariantList>("steps");
    // Whether the sheet opens on each step (it is dismissed between steps).
    QTest::addColumn<QList<bool>>("opens");

    const QVariant none;
    const QVariant noStreak = QStringLiteral("-");
    // The sheet opens only when a known streak is followed by a higher one. Here nothing to 3
    // stays closed, since there is no earlier value to compare, and 3 to 4 opens.
    QTest::newRow("first profile, then a rise") << none << QVariantList{3, 4} << QList<bool>{false, true};
    QTest::newRow("a meal raises it, a second leaves it")
        << QVariant(4) << QVariantList{5, 5} << QList<bool>{true, false};
    // Zero counts as a known streak: 5 to 0 is a fall, but 0 to 1 is a rise and opens the sheet.
    QTest::newRow("broken, then started again") << QVariant(5) << QVariantList{0, 1} << QList<bool>{false, true};
    QTest::newRow("a lower value") << QVariant(5) << QVariantList{4} << QList<bool>{false};
    QTest::newRow("a refetch with a higher value") << QVariant(2) << QVariantList{7} << QList<bool>{true};
    // A gap forgets the old value: 5 is not compared with the 3 before it, and only 5 to 6 opens
    // the sheet.
    QTest::newRow("through no profile") << QVariant(3) << QVariantList{none, 5, 6} << QList<bool>{false, false, true};
    QTest::newRow("through no streak") << QVariant(3) << QVariantList{noStreak, 4, 5}
                                       << QList<bool>{false, false, true};
    QTest::newRow("the start value is not a change") << QVariant(3) << QVariantList{} << QList<bool>{};
}

void TestTabBar::streakSheet()
{
    QFETCH(QVariant, initial);
    QFETCH(QVariantList, steps);
    QFETCH(QList<bool>, opens);

    Rig rig;
    // Must come before build(), or the initial streak would reach the model as a change.
    rig.userInfo.setUserInfo(profileFor(initial));
    TabBarModel& tabs = rig.build();
    QVERIFY(!tabs.showStreakHalfSheet());

    for (qsizetype i = 0; i < steps.size(); ++i) {
        rig.userInfo.setUserInfo(profileFor(steps[i]));
        QVERIFY2(tabs.showStreakHalfSheet() == opens[i], qPrintable(QStringLiteral("step %1").arg(i)));
        if (tabs.showStreakHalfSheet()) {
            // Reading the step as a number is sound here, because the sheet is expected to open
            // only on steps that hold one.
            QCOMPARE(tabs.streakSheet()->current(), steps[i].toInt());
            QCOMPARE(tabs.streakSheet()->total(), 7);
        }
        // Without this, a sheet left open by one step would make the next step look like a new
        // opening.
        tabs.setShowStreakHalfSheet(false); // dismissed
    }
    QVERIFY(!tabs.showStreakHalfSheet());
}

void TestTabBar::streakChangeIsLogged()
{
    Rig rig;
    rig.userInfo.setUserInfo(profileFor(3));
    TabBarModel& tabs = rig.build();
    QCOMPARE(tabs.previousStreak(), std::optional<qint64>(3));
    // Losing the profile is a change of its own: 3 to nil and nil to 4 give two groups of three
    // lines, and the exact comparison allows no others.
    rig.userInfo.setUserInfo(std::nullopt);
    rig.userInfo.setUserInfo(profileFor(4));
    QCOMPARE(rig.console.lines(),
             (QStringList{QStringLiteral("DEBUG: streak changed"), QStringLiteral("Debug: previous streak 3"),
                          QStringLiteral("Debug: new streak nil"), QStringLiteral("DEBUG: streak changed"),
                          QStringLiteral("Debug: previous streak nil"), QStringLiteral("Debug: new streak 4")}));
    // The sheet's model takes the new streak even though a first known value after a gap does not
    // open the sheet.
    QCOMPARE(tabs.streakSheet()->current(), 4);
}

void TestTabBar::plusButtonOpensAndClosesForgettingTheMeal()
{
    Rig rig;
    TabBarModel& tabs = rig.build();
    rig.foodLogs.setAddingFoodMealGroup(QStringLiteral("g-1"));
    rig.foodLogs.setAddingFoodMealIndex(2);

    // Opening keeps the pending meal; only the closing tap below clears it.
    tabs.tapPlusButton();
    QVERIFY(rig.foodLogs.expandedPlusButton());
    QCOMPARE(tabs.menuTransition(), TabBarModel::MenuTransition::Spring);
    QCOMPARE(rig.foodLogs.addingFoodMealGroup(), std::optional<QString>(QStringLiteral("g-1")));

    tabs.tapPlusButton();
    QVERIFY(!rig.foodLogs.expandedPlusButton());
    QCOMPARE(tabs.menuTransition(), TabBarModel::MenuTransition::EaseInOut);
    QCOMPARE(rig.foodLogs.addingFoodMealGroup(), std::nullopt);
    QCOMPARE(rig.foodLogs.addingFoodMealIndex(), std::nullopt);
    // One impact for each tap, whether it opened or closed the menu.
    QCOMPARE(rig.haptics.calls(), (QStringList{QStringLiteral("impact:Medium"), QStringLiteral("impact:Medium")}));

    // Opened from a meal card, closed by the plus button: the meal is forgotten too.
    rig.addToMeal(QStringLiteral("g-2"), 0);
    // The last transition was EaseInOut, so Spring here shows that the model also follows an
    // opening it did not start.
    QCOMPARE(tabs.menuTransition(), TabBarModel::MenuTransition::Spring);
    tabs.tapPlusButton();
    QVERIFY(!rig.foodLogs.expandedPlusButton());
    QCOMPARE(rig.foodLogs.addingFoodMealGroup(), std::nullopt);
    QCOMPARE(rig.foodLogs.addingFoodMealIndex(), std::nullopt);
}

void TestTabBar::menuItems_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("selectedView");

    // The camera always opens in the food-photo mode, whatever mode was used last.
    QTest::newRow("camera") << 0 << true << false << false << 0;
    QTest::newRow("text") << 1 << false << true << false << 2;
    QTest::newRow("saved meals") << 2 << false << false << true << 2;
}

void TestTabBar::menuItems()
{
    QFETCH(int, item);
    QFETCH(bool, camera);
    QFETCH(bool, text);
    QFETCH(bool, saved);
    QFETCH(int, selectedView);

    Rig rig;
    TabBarModel& tabs = rig.build();
    rig.foodLogs.setSelectedView(2);
    rig.addToMeal(QStringLiteral("g-1"), 3);

    switch (item) {
    case 0:
        tabs.chooseCamera();
        break;
    case 1:
        tabs.chooseText();
        break;
    default:
        tabs.chooseSavedMeals();
    }
    // All three flags are compared in each row, so an item that raised a second screen's flag
    // would fail.
    QCOMPARE(rig.foodLogs.addingFood(), camera);
    QCOMPARE(rig.foodLogs.addingFoodTextInput(), text);
    QCOMPARE(rig.foodLogs.addingFoodSaved(), saved);
    QCOMPARE(rig.foodLogs.selectedView(), selectedView);
    QVERIFY(!rig.foodLogs.expandedPlusButton());
    // Choosing an item closes the menu without animation, unlike the plus button and the dimming
    // layer, which close it with EaseInOut.
    QCOMPARE(tabs.menuTransition(), TabBarModel::MenuTransition::Instant);
    // The chosen screen adds to the meal the card asked for.
    QCOMPARE(rig.foodLogs.addingFoodMealGroup(), std::optional<QString>(QStringLiteral("g-1")));
    QCOMPARE(rig.foodLogs.addingFoodMealIndex(), std::optional<int>(3));
    // Neither the card's opening nor the choice of an item gives haptic feedback.
    QVERIFY(rig.haptics.calls().isEmpty());
}

void TestTabBar::dimmingLayer()
{
    Rig rig;
    TabBarModel& tabs = rig.build();
    rig.foodLogs.setAddingFoodMealGroup(QStringLiteral("g-1"));
    rig.foodLogs.setAddingFoodMealIndex(1);
    QSignalSpy expanded(&rig.foodLogs, &FoodLogsViewModel::expandedPlusButtonChanged);

    tabs.tapDimmingLayer(); // closed: nothing
    QCOMPARE(expanded.count(), 0);
    // A tap on the layer while the menu is closed must also leave the pending meal alone, or the
    // next screen would add food to no meal.
    QCOMPARE(rig.foodLogs.addingFoodMealGroup(), std::optional<QString>(QStringLiteral("g-1")));

    // With the menu open, the same tap closes it and forgets the meal as the plus button does, but
    // without an impact.
    rig.foodLogs.setExpandedPlusButton(true);
    tabs.tapDimmingLayer();
    QVERIFY(!rig.foodLogs.expandedPlusButton());
    QCOMPARE(tabs.menuTransition(), TabBarModel::MenuTransition::EaseInOut);
    QCOMPARE(rig.foodLogs.addingFoodMealGroup(), std::nullopt);
    QCOMPARE(rig.foodLogs.addingFoodMealIndex(), std::nullopt);
    QVERIFY(rig.haptics.calls().isEmpty());
}

void TestTabBar::selectingTheShownTabChangesNothing()
{
    Rig rig;
    TabBarModel& tabs = rig.build();
    QSignalSpy changed(&tabs, &TabBarModel::selectedTabChanged);
    // Tab 0 is already selected in a new model, so setting it again must not signal.
    tabs.setSelectedTab(0);
    QCOMPARE(changed.count(), 0);
    tabs.setSelectedTab(1);
    tabs.setSelectedTab(1);
    // Two calls with the same value give one signal: the first moves 0 to 1, the second finds 1 in
    // place.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(tabs.selectedTab(), 1);
}

// A profile change the backend refused shows in the same banner, with its own text, and clears like a log error.
void TestTabBar::profileFailureShowsInTheBanner()
{
    Rig rig;
    TabBarModel& tabs = rig.build();
    // Emitted by the test itself, so the banner is checked without a failing save behind it.
    Q_EMIT rig.userInfo.failureReported(QStringLiteral("Could not save your goal"));
    QVERIFY(tabs.errorBanner()->shown());
    QCOMPARE(tabs.errorBanner()->text(), QStringLiteral("Could not save your goal"));
    // Five seconds on the fake clock are enough for the banner to hide itself; no real time
    // passes.
    rig.clock.advance(std::chrono::seconds(5));
    QVERIFY(!tabs.errorBanner()->shown());
    // The failure goes to the banner without being stored as the food log's own error.
    QVERIFY(!rig.foodLogs.error());
}

QTEST_GUILESS_MAIN(TestTabBar)
#include "tst_tab_bar.moc"
