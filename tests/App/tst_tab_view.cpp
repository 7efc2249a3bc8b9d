// The tab view on screen over fakes: it loads without warnings, the tab bar switches tabs, the plus button and a
// menu item drive the food log's flags, the chosen sheet shows and clears its flag when closed, and a streak rise
// opens the half-sheet, which a drag down closes. Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "DashboardModel.h"
#include "FakeAppLifecycle.h"
#include "FakeHealthStore.h"
#include "QuickDriver.h"
#include "Screenshots.h"
#include "StepCountReader.h"
#include "TabBarModel.h"
#include "ViewModelRig.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QColor>
#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using QuickDriver::click;
using QuickDriver::find;

namespace {

struct Rig : ViewModelRig
{
    TabBarModel tabs{{foodLogs, userInfo, clock, haptics, console}};
    FakeHealthStore health;
    StepCountReader steps{{health, console, clock, {}}};
    FakeAppLifecycle lifecycle{AppLifecycle::State::Active};
    DashboardModel dashboard{{foodLogs, userInfo, clock, haptics, steps, lifecycle}};

    void setStreak(qint64 streak)
    {
        UserInfo info;
        info.user_uuid = QStringLiteral("uuid-alice");
        info.streak = streak;
        userInfo.setUserInfo(info);
    }
};

void save(QQuickWindow& window, const QString& name)
{
    QVERIFY(saveScreenshot(window.grabWindow(), name));
}

// The tab view in a 390 x 844 window over the rig's view models.
std::unique_ptr<QObject> showTabView(QQmlEngine& engine, Rig& rig)
{
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls
        import Platewise.App
        ApplicationWindow {
            id: w
            required property TabBarModel tabs
            required property var foodLogs
            required property var userInfo
            required property var dashboard
            width: 390; height: 844; visible: true
            TabView {
                anchors.fill: parent; model: tabs; foodLogs: w.foodLogs; userInfo: w.userInfo; dashboard: w.dashboard
            }
        })",
                      QUrl(QStringLiteral("qrc:/tab_view_test.qml")));
    if (component.isError()) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{QStringLiteral("tabs"), QVariant::fromValue(&rig.tabs)},
                                               {QStringLiteral("foodLogs"), QVariant::fromValue(&rig.foodLogs)},
                                               {QStringLiteral("userInfo"), QVariant::fromValue(&rig.userInfo)},
                                               {QStringLiteral("dashboard"), QVariant::fromValue(&rig.dashboard)}}));
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (!window || !QTest::qWaitForWindowExposed(window, WaitCeiling::kMs)) {
        qWarning("the tab view did not come up: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    return object;
}

// The streak sheet's day circles drawn filled: the red circle with its check mark.
int filledStreakDays(QQuickWindow& window)
{
    int filled = 0;
    for (int day = 1; day <= 7; ++day) {
        QQuickItem* circle = find(window, QStringLiteral("streakDay%1").arg(day));
        if (!circle) {
            return -1;
        }
        const bool red = circle->property("color").value<QColor>() == QColor(0xF4, 0x21, 0x60);
        const bool checked = !circle->childItems().isEmpty() && circle->childItems().constFirst()->isVisible();
        if (red != checked) {
            return -1;
        }
        filled += red ? 1 : 0;
    }
    return filled;
}

} // namespace

class TestTabView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void tabsMenuAndSheets();
    void tabBarShowsTabAndMenu_data();
    void tabBarShowsTabAndMenu();

private:
    QQmlEngine m_engine;
};

void TestTabView::tabsMenuAndSheets()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*qml.*")));
    Rig rig;
    rig.setStreak(3);
    std::unique_ptr<QObject> object = showTabView(m_engine, rig);
    QVERIFY(object);
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    QVERIFY(find(*window, QStringLiteral("homeTab")));
    save(*window, QStringLiteral("tab_view_home.png"));

    click(*window, find(*window, QStringLiteral("planTabButton")));
    QCOMPARE(rig.tabs.selectedTab(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("planTab")), WaitCeiling::kMs);

    click(*window, find(*window, QStringLiteral("plusButton")));
    QVERIFY(rig.foodLogs.expandedPlusButton());
    QPointer<QQuickItem> camera = find(*window, QStringLiteral("cameraItem"));
    QTRY_COMPARE_WITH_TIMEOUT(camera->y(), -90 - 35.0, WaitCeiling::kMs);
    save(*window, QStringLiteral("tab_view_menu.png"));

    click(*window, camera);
    QVERIFY(rig.foodLogs.addingFood());
    QVERIFY(!rig.foodLogs.expandedPlusButton());
    // The camera sheet opens; swiping it away (a press above it) clears the flag.
    QObject* sheet = object->findChild<QObject*>(QStringLiteral("addFoodSheet"));
    QVERIFY(sheet);
    QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), WaitCeiling::kMs); // its enter transition is over
    save(*window, QStringLiteral("tab_view_add_food.png"));
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, 10));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.foodLogs.addingFood(), WaitCeiling::kMs);

    rig.setStreak(4);
    QVERIFY(rig.tabs.showStreakHalfSheet());
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("streakCloseButton")), WaitCeiling::kMs);
    QObject* streakSheet = object->findChild<QObject*>(QStringLiteral("streakSheet"));
    QVERIFY(streakSheet);
    QTRY_VERIFY_WITH_TIMEOUT(streakSheet->property("opened").toBool(), WaitCeiling::kMs);
    // The picture once the ring's arc has grown to the new streak.
    QQuickItem* ring = find(*window, QStringLiteral("streakRing"));
    QVERIFY(ring);
    QTRY_COMPARE_WITH_TIMEOUT(ring->property("fraction").toReal(), 4.0 / 7, WaitCeiling::kMs);
    save(*window, QStringLiteral("tab_view_streak.png"));
    QCOMPARE(filledStreakDays(*window), 4);
    QVERIFY(QuickDriver::visibleTexts(streakSheet->property("contentItem").value<QQuickItem*>())
                .contains(QStringLiteral("Well done! You are close to hitting a weekly streak")));

    // On the desktop Escape closes the sheet, as dragging it down does.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.tabs.showStreakHalfSheet(), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(!streakSheet->property("visible").toBool(), WaitCeiling::kMs);

    // Opened again by the next rise, the same sheet shows the new streak from its resting place.
    rig.setStreak(7);
    QVERIFY(rig.tabs.showStreakHalfSheet());
    QTRY_VERIFY_WITH_TIMEOUT(streakSheet->property("opened").toBool(), WaitCeiling::kMs);
    QCOMPARE(streakSheet->property("dragOffset").toReal(), 0.0);
    QCOMPARE(filledStreakDays(*window), 7);
    QVERIFY(QuickDriver::visibleTexts(streakSheet->property("contentItem").value<QQuickItem*>())
                .contains(QStringLiteral("Congrats! You hit a weekly streak")));

    // Dragging the sheet down a little and letting go slowly springs it back; dragging it far closes it.
    // Grabbed at the title, beside the close button; returns how far the sheet followed before the release.
    const auto drag = [&](int steps, int step) {
        QQuickItem* closeButton = find(*window, QStringLiteral("streakCloseButton"));
        QPoint at(window->width() / 2, closeButton->mapToScene(QPointF(20, 20)).toPoint().y());
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        for (int i = 0; i < steps; ++i) {
            at.ry() += step;
            QTest::mouseMove(window, at, 40);
        }
        const qreal followed = streakSheet->property("dragOffset").toReal();
        QTest::mouseRelease(window, Qt::LeftButton, {}, at, 40);
        return followed;
    };
    QVERIFY(drag(5, 8) > 0);
    QVERIFY(rig.tabs.showStreakHalfSheet());
    QTRY_COMPARE_WITH_TIMEOUT(streakSheet->property("dragOffset").toReal(), 0.0, WaitCeiling::kMs);
    drag(6, 40);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.tabs.showStreakHalfSheet(), WaitCeiling::kMs);
}

// The tab bar read back in each tab with the add menu closed and open: which title is drawn as selected (the
// gradient) and which in "#C1C1C1", where each menu item sits against the plus button's centre, the plus turned
// into a cross and the dimming layer at 25 % black.
void TestTabView::tabBarShowsTabAndMenu_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("menuOpen");
    QTest::newRow("Home, menu closed") << 0 << false;
    QTest::newRow("Home, menu open") << 0 << true;
    QTest::newRow("Plan, menu closed") << 1 << false;
    QTest::newRow("Plan, menu open") << 1 << true;
}

void TestTabView::tabBarShowsTabAndMenu()
{
    QFETCH(int, tab);
    QFETCH(bool, menuOpen);

    Rig rig;
    std::unique_ptr<QObject> object = showTabView(m_engine, rig);
    QVERIFY(object);
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (tab == 1) {
        click(*window, find(*window, QStringLiteral("planTabButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("planTab")), WaitCeiling::kMs);
    }
    if (menuOpen) {
        click(*window, find(*window, QStringLiteral("plusButton")));
    }

    const QList<std::pair<QString, QString>> items{{QStringLiteral("homeTabButton"), QStringLiteral("Home")},
                                                   {QStringLiteral("planTabButton"), QStringLiteral("Plan")}};
    for (int index = 0; index < items.size(); ++index) {
        QQuickItem* item = find(*window, items[index].first);
        QVERIFY(item);
        auto* title = item->findChild<QQuickItem*>(QStringLiteral("tabTitle"));
        auto* gradientTitle = item->findChild<QQuickItem*>(QStringLiteral("selectedTitle"));
        QVERIFY(title && gradientTitle);
        QCOMPARE(title->property("text").toString(), items[index].second);
        const bool selected = index == tab;
        QCOMPARE(gradientTitle->isVisible(), selected);
        QCOMPARE(title->isVisible(), !selected);
        QCOMPARE(title->property("color").value<QColor>(), QColor(0xC1, 0xC1, 0xC1));
    }

    QQuickItem* plus = find(*window, QStringLiteral("plusButton"));
    const QPointF centre = plus->mapToScene(QPointF(plus->width() / 2, plus->height() / 2));
    struct Offset
    {
        QString name;
        QPointF open;
    };
    for (const Offset& offset :
         {Offset{QStringLiteral("cameraItem"), {0, -90}}, Offset{QStringLiteral("textItem"), {-85, -70}},
          Offset{QStringLiteral("savedItem"), {85, -70}}}) {
        QQuickItem* item = QuickDriver::findAny(*window, offset.name);
        QVERIFY(item);
        const QPointF expected = menuOpen ? offset.open : QPointF();
        QTRY_COMPARE_WITH_TIMEOUT(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) - centre, expected,
                                  WaitCeiling::kMs);
    }
    QQuickItem* cross = QuickDriver::findAny(*window, QStringLiteral("plusIcon"));
    QVERIFY(cross);
    QTRY_COMPARE_WITH_TIMEOUT(cross->rotation(), menuOpen ? 45.0 : 0.0, WaitCeiling::kMs);
    QQuickItem* dimming = QuickDriver::findAny(*window, QStringLiteral("dimmingLayer"));
    QVERIFY(dimming);
    QTRY_COMPARE_WITH_TIMEOUT(dimming->opacity(), menuOpen ? 0.25 : 0.0, WaitCeiling::kMs);
    QCOMPARE(dimming->isVisible(), menuOpen);
    QCOMPARE(dimming->property("color").value<QColor>(), QColor(Qt::black));
}

QTEST_MAIN(TestTabView)
#include "tst_tab_view.moc"
