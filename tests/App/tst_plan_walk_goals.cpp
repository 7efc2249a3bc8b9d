// The Plan tab on the real root window over fakes and the fake backend, tapped through as a person would: the cards
// of a metric profile, the calorie goal changed on the editor's wheel and saved, the value the backend holds after
// the refetch, and a save the backend refuses, told by the error banner until it goes. Pictures go to
// $PLATEWISE_SCREENSHOT_DIR when set.

#include "ApiSession.h"
#include "ErrorBannerModel.h"
#include "NetworkIdle.h"
#include "PlanWalk.h"
#include "QuickDriver.h"
#include "RootNavigation.h"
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

#include <nlohmann/json.hpp>

using namespace PlanWalk;
using QuickDriver::click;
using QuickDriver::find;
using QuickDriver::findAny;

class TestPlanWalkGoals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { configure(); }
    void cardsAndGoalEditor();
};

void TestPlanWalkGoals::cardsAndGoalEditor()
{
    QTest::failOnWarning(QRegularExpression(u".*qml.*"_s));
    Rig rig;
    QQmlApplicationEngine engine;
    QQuickWindow* window = showPlan(engine, rig);
    QVERIFY(window);
    AppComposition& app = *rig.app;
    auto* navigation = window->property("navigation").value<RootNavigation*>();
    UserInfoViewModel& userInfo = *navigation->shell()->userInfo();

    // The metric profile: the cards, the health card with its rows, the four goals.
    QVERIFY(find(*window, u"weightCardSlot"_s));
    QVERIFY(find(*window, u"stepsCardSlot"_s));
    QVERIFY(find(*window, u"healthProfileCard"_s));
    QCOMPARE(tileValue(*window, u"calorie"_s), u"2100"_s);
    QCOMPARE(tileValue(*window, u"fats"_s), u"70"_s);
    QCOMPARE(healthValues(*window), (QStringList{u"81.7 kgs"_s, u"3-5 Days a Week"_s, u"Lose weight"_s, u"75.0 kgs"_s,
                                                 u"0.5 kgs"_s, u"178 cm"_s, u"Female"_s}));
    save(*window, u"plan_metric"_s);
    scrollTo(*window, findAny(*window, u"macroTile_calorie"_s));
    save(*window, u"plan_metric_goals"_s);
    scrollTo(*window, findAny(*window, u"planSourcesFooter"_s));
    save(*window, u"plan_metric_health"_s);

    // The calorie goal: the tile opens the editor at 2100, the wheel turns to 1850, "Save" sends it.
    scrollTo(*window, findAny(*window, u"macroTile_calorie"_s));
    click(*window, find(*window, u"macroTile_calorie"_s));
    auto* sheet = engine.rootObjects().constFirst()->findChild<QObject*>(u"macroEditorSheet"_s);
    QVERIFY(sheet);
    QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"macroWheel"_s), WaitCeiling::kMs);
    QCOMPARE(find(*window, u"macroEditorHeading"_s)->property("text").toString(), u"Update Calories"_s);
    QQuickItem* wheel = find(*window, u"macroWheel"_s);
    QTRY_COMPARE_WITH_TIMEOUT(wheel->property("currentIndex").toInt(), 2099, WaitCeiling::kMs);
    QMetaObject::invokeMethod(wheel, "turnTo", Q_ARG(QVariant, 1849));
    QTRY_COMPARE_WITH_TIMEOUT(wheel->property("currentIndex").toInt(), 1849, WaitCeiling::kMs);
    save(*window, u"macro_editor"_s);
    click(*window, find(*window, u"macroEditorSave"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"macroEditorUpdating"_s), WaitCeiling::kMs);
    save(*window, u"macro_editor_updating"_s);
    rig.clock.advance(std::chrono::milliseconds(300));
    QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(rig.profile()["calorie_goal"] == nlohmann::json(1850), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(tileValue(*window, u"calorie"_s), u"1850"_s, WaitCeiling::kMs);
    QVERIFY(waitForNetworkIdle(app.services().apiSession.network()));
    QCOMPARE(rig.count("POST", "/user/update_fitness_goal"), std::size_t(1));
    QCOMPARE(rig.count("GET", "/user_info/v2"), std::size_t(2)); // the shell's fetch and the editor's refetch
    QCOMPARE(userInfo.userInfo()->calorie_goal, std::optional<qint64>(1850));

    // The backend refuses the next save: the tile keeps the backend's value and the banner tells the person.
    rig.backend.addRoute("POST", "/user/update_fitness_goal", [](const RecordedRequest&, const FakeUser*) {
        return PeerReply::json(500, {{"detail", "down"}});
    });
    click(*window, find(*window, u"macroTile_protein"_s));
    QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"macroEditorSave"_s), WaitCeiling::kMs);
    click(*window, find(*window, u"macroEditorSave"_s));
    rig.clock.advance(std::chrono::milliseconds(300));
    QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(navigation->shell()->tabs()->errorBanner()->shown(), WaitCeiling::kMs);
    QCOMPARE(tileValue(*window, u"protein"_s), u"140"_s);
    QVERIFY(waitForNetworkIdle(app.services().apiSession.network()));
    QTRY_VERIFY_WITH_TIMEOUT(findAny(*window, u"errorBanner"_s)->y() >= 0, WaitCeiling::kMs);
    QCOMPARE(findAny(*window, u"errorBannerText"_s)->property("text").toString(),
             u"Your goal could not be saved. Please try again."_s);
    save(*window, u"plan_goal_refused"_s);
    rig.clock.advance(std::chrono::seconds(6)); // the banner goes
    QQuickItem* banner = findAny(*window, u"errorBanner"_s);
    QTRY_VERIFY_WITH_TIMEOUT(banner->y() + banner->height() <= 0, WaitCeiling::kMs);
}

QTEST_MAIN(TestPlanWalkGoals)
#include "tst_plan_walk_goals.moc"
