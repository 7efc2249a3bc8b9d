// The Plan tab on the real root window over fakes and the fake backend, tapped through as a person would: the cards
// of a metric profile, the calorie goal changed on the editor's wheel and saved, the value the backend holds after
// the refetch, the same tab for an imperial profile, the gear, the pencil and the sources sheet, the settings screen
// over the whole window with its "Help" and "Logout", and the tab at its root again after a switch of tabs. Pictures
// go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "ApiSession.h"
#include "ErrorBannerModel.h"
#include "NetworkIdle.h"
#include "QuickDriver.h"
#include "RootNavigation.h"
#include "RootWindow.h"
#include "Screenshots.h"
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
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

using QuickDriver::click;
using QuickDriver::find;
using QuickDriver::findAny;
using namespace Qt::StringLiterals;

namespace {

const FakeUser kAnn{"uuid-ann", "auth0|ann", "ann@example.com", "token-ann"};

struct PlanRig : BackendWalkRig
{
    PlanRig() : BackendWalkRig(kAnn)
    {
        accounts->update(kAnn, [](FakeAccountRecord& record) {
            record.profile = {{"user_uuid", kAnn.uuid},    {"fitness_profile_setup", true},
                              {"unit", "metric"},          {"weight", 81.65},
                              {"goal_weight", 75.0},       {"weight_change_per_week", 0.5},
                              {"fitness_level", "3-5"},    {"goal", "Lose"},
                              {"height_centimeters", 178}, {"height_feet", 5},
                              {"height_inches", 10},       {"sex", "female"},
                              {"calorie_goal", 2100},      {"protein_goal", 140},
                              {"carbs_goal", 220},         {"fats_goal", 70}};
        });
    }

    nlohmann::json profile() const { return accounts->record(kAnn).profile; }
};

// Canvas items (the buttons' gradients) paint on a later frame than the one that shows them first.
void save(QQuickWindow& window, const QString& name)
{
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    window.update();
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 1, WaitCeiling::kMs);
    window.update();
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 2, WaitCeiling::kMs);
    QVERIFY(saveScreenshot(window.grabWindow(), name));
}

// The texts of the health profile card's values, top to bottom.
QStringList healthValues(QQuickWindow& window)
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending{window.contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == QLatin1String("healthRowValue") && item->isVisible()) {
            found << item;
        }
        pending << item->childItems();
    }
    std::sort(found.begin(), found.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y(); });
    QStringList texts;
    for (QQuickItem* item : found) {
        texts << item->property("text").toString();
    }
    return texts;
}

QString tileValue(QQuickWindow& window, const QString& key)
{
    QQuickItem* tile = findAny(window, u"macroTile_"_s + key);
    auto* value = tile ? tile->findChild<QQuickItem*>(u"macroTileValue"_s) : nullptr;
    return value ? value->property("text").toString() : QString();
}

void scrollTo(QQuickWindow& window, QQuickItem* item)
{
    QQuickItem* scroll = findAny(window, u"planScroll"_s);
    QVERIFY(scroll);
    auto* content = scroll->property("contentItem").value<QQuickItem*>();
    const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
    const qreal bottom = content->height() - scroll->height();
    scroll->setProperty("contentY", qBound(0.0, y - 120, qMax(0.0, bottom)));
}

void settle(QQuickWindow& window)
{
    QQuickItem* stack = findAny(window, u"planStack"_s);
    QVERIFY(stack);
    QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), WaitCeiling::kMs);
}

} // namespace

class TestPlanWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        AppWindow::configureAppearance();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cardsGoalEditorAndNavigation();
};

void TestPlanWalk::cardsGoalEditorAndNavigation()
{
    QTest::failOnWarning(QRegularExpression(u".*qml.*"_s));
    PlanRig rig;
    AppComposition& app = rig.build();
    QQmlApplicationEngine engine;
    QQuickWindow* window = showRootWindow(engine, app);
    QVERIFY(window);
    rig.clock.advance(std::chrono::milliseconds(100));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"login"_s), WaitCeiling::kMs);
    click(*window, find(*window, u"logInButton"_s));
    const QString idToken = FakeWebLogin::makeIdToken(
        {{u"sub"_s, QString::fromStdString(kAnn.userId)}, {u"email"_s, QString::fromStdString(kAnn.email)}});
    QVERIFY(rig.webLogin.succeed(idToken, QString::fromStdString(kAnn.accessToken)));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"homeTab"_s), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(!find(*window, u"shellLoading"_s), WaitCeiling::kMs);
    auto* navigation = window->property("navigation").value<RootNavigation*>();
    UserInfoViewModel& userInfo = *navigation->shell()->userInfo();

    // The metric profile: the cards, the health card with its rows, the four goals.
    click(*window, find(*window, u"planTabButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"planTab"_s), WaitCeiling::kMs);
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

QTEST_MAIN(TestPlanWalk)
#include "tst_plan_walk.moc"
