// The Plan tab on the real root window over fakes and the fake backend, tapped through as a person would: the same
// tab for an imperial profile, the footer's sources sheet, the pencil and the gear, the settings screen over the
// whole window with its "Help" and "Logout", and the tab at its root again after a switch of tabs. Pictures go to
// $PLATEWISE_SCREENSHOT_DIR when set.

#include "PlanWalk.h"
#include "QuickDriver.h"
#include "RootNavigation.h"
#include "SettingsScreenCheck.h"
#include "SignedInShell.h"
#include "TabBarModel.h"
#include "UserInfoViewModel.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

using namespace PlanWalk;
using QuickDriver::click;
using QuickDriver::find;
using QuickDriver::findAny;

class TestPlanWalkNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { configure(); }
    void imperialSourcesAndSettings();
};

void TestPlanWalkNavigation::imperialSourcesAndSettings()
{
    QTest::failOnWarning(QRegularExpression(u".*qml.*"_s));
    Rig rig;
    QQmlApplicationEngine engine;
    QQuickWindow* window = showPlan(engine, rig);
    QVERIFY(window);
    auto* navigation = window->property("navigation").value<RootNavigation*>();
    UserInfoViewModel& userInfo = *navigation->shell()->userInfo();

    // The same tab for an imperial profile.
    rig.accounts->update(kAnn, [](FakeAccountRecord& record) {
        record.profile["unit"] = "imperial";
        record.profile["weight"] = 180.26;
        record.profile["goal_weight"] = 165.0;
        record.profile["weight_change_per_week"] = 1.0;
        record.profile["goal"] = "maintain weight";
    });
    QVERIFY(QCoro::waitFor(userInfo.fetchUserInfo()));
    QCOMPARE(healthValues(*window), (QStringList{u"180.3 lbs"_s, u"3-5 Days a Week"_s, u"Maintain weight"_s,
                                                 u"165.0 lbs"_s, u"1.0 lbs"_s, u"5' 10\""_s, u"Female"_s}));
    findAny(*window, u"planScroll"_s)->setProperty("contentY", 0);
    save(*window, u"plan_imperial"_s);
    scrollTo(*window, findAny(*window, u"planSourcesFooter"_s));
    save(*window, u"plan_imperial_health"_s);

    // The footer's link opens the sources sheet, which can be closed and opened again.
    rig.haptics.clear();
    auto* sources = engine.rootObjects().constFirst()->findChild<QObject*>(u"planSourcesSheet"_s);
    QVERIFY(sources);
    for (int round = 0; round < 2; ++round) {
        click(*window, find(*window, u"sourcesFooterLink"_s));
        QTRY_VERIFY_WITH_TIMEOUT(sources->property("opened").toBool(), WaitCeiling::kMs);
        QMetaObject::invokeMethod(sources, "close");
        QTRY_VERIFY_WITH_TIMEOUT(!sources->property("visible").toBool(), WaitCeiling::kMs);
    }

    // The pencil pushes the editor menu and the gear the settings screen, each with a medium haptic.
    click(*window, find(*window, u"healthProfilePencil"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"healthProfileList"_s), WaitCeiling::kMs);
    settle(*window);
    QVERIFY2(!find(*window, u"tabBar"_s), "the tab bar lies over the pushed menu");
    click(*window, find(*window, u"backButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!find(*window, u"healthProfileList"_s), WaitCeiling::kMs);
    settle(*window);
    findAny(*window, u"planScroll"_s)->setProperty("contentY", 0);
    click(*window, find(*window, u"planGear"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"advancedSettingsView"_s), WaitCeiling::kMs);
    settle(*window);
    QCOMPARE(rig.haptics.calls(),
             (QStringList{u"impact:Light"_s, u"impact:Light"_s, u"impact:Medium"_s, u"impact:Medium"_s}));

    // The settings screen covers the whole window, the tab bar included: every row and "Logout" can be reached, and
    // "Help", at the end of the rows, opens its sheet after a finger scrolls the rows.
    SettingsScreenCheck::check(
        *window, engine.rootObjects().constFirst(), [&](const QString& picture) { save(*window, picture); },
        u"settings_from_plan"_s);
    if (QTest::currentTestFailed()) {
        return;
    }

    // A switch of tabs while the screen is pushed (the app's own, the tab bar being hidden) and back: the tab at its
    // root, the pushed screen gone, the tab bar back.
    navigation->shell()->tabs()->setSelectedTab(0);
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"homeTab"_s), WaitCeiling::kMs);
    click(*window, find(*window, u"planTabButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"planTab"_s), WaitCeiling::kMs);
    QVERIFY(!find(*window, u"advancedSettingsView"_s));
    QVERIFY(find(*window, u"tabBar"_s));
    QCOMPARE(findAny(*window, u"planScroll"_s)->property("contentY").toReal(), 0.0);

    // "Logout" signs the person out at once: the login screen comes back.
    click(*window, find(*window, u"planGear"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"advancedSettingsView"_s), WaitCeiling::kMs);
    settle(*window);
    QVERIFY(!find(*window, u"tabBar"_s));
    click(*window, find(*window, u"logoutButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"login"_s), WaitCeiling::kMs);
}

QTEST_MAIN(TestPlanWalkNavigation)
#include "tst_plan_walk_navigation.moc"
