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

#include "PlatewiseQmlPlugins.h"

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

} // namespace

class TestTabView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void tabsMenuAndSheets();

private:
    QQmlEngine m_engine;
};

void TestTabView::tabsMenuAndSheets()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*qml.*")));
    Rig rig;
    rig.setStreak(3);
    QQmlComponent component(&m_engine);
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
    QVERIFY2(!component.isError(), qPrintable(component.errorString()));
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{QStringLiteral("tabs"), QVariant::fromValue(&rig.tabs)},
                                               {QStringLiteral("foodLogs"), QVariant::fromValue(&rig.foodLogs)},
                                               {QStringLiteral("userInfo"), QVariant::fromValue(&rig.userInfo)},
                                               {QStringLiteral("dashboard"), QVariant::fromValue(&rig.dashboard)}}));
    QVERIFY2(object, qPrintable(component.errorString()));
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(find(*window, QStringLiteral("homeTab")));
    save(*window, QStringLiteral("tab_view_home.png"));

    click(*window, find(*window, QStringLiteral("planTabButton")));
    QCOMPARE(rig.tabs.selectedTab(), 1);
    QTRY_VERIFY(find(*window, QStringLiteral("planTab")));

    click(*window, find(*window, QStringLiteral("plusButton")));
    QVERIFY(rig.foodLogs.expandedPlusButton());
    QPointer<QQuickItem> camera = find(*window, QStringLiteral("cameraItem"));
    QTRY_COMPARE(camera->y(), -90 - 35.0);
    save(*window, QStringLiteral("tab_view_menu.png"));

    click(*window, camera);
    QVERIFY(rig.foodLogs.addingFood());
    QVERIFY(!rig.foodLogs.expandedPlusButton());
    // The camera sheet opens; swiping it away (a press above it) clears the flag.
    QObject* sheet = object->findChild<QObject*>(QStringLiteral("addFoodSheet"));
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->property("opened").toBool()); // its enter transition is over
    save(*window, QStringLiteral("tab_view_add_food.png"));
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, 10));
    QTRY_VERIFY(!rig.foodLogs.addingFood());

    rig.setStreak(4);
    QVERIFY(rig.tabs.showStreakHalfSheet());
    QTRY_VERIFY(find(*window, QStringLiteral("streakCloseButton")));
    save(*window, QStringLiteral("tab_view_streak.png"));

    // Dragging the sheet down a little and letting go slowly springs it back; dragging it far closes it.
    QObject* streakSheet = object->findChild<QObject*>(QStringLiteral("streakSheet"));
    QVERIFY(streakSheet);
    QTRY_VERIFY(streakSheet->property("opened").toBool());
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
    QTRY_COMPARE(streakSheet->property("dragOffset").toReal(), 0.0);
    drag(6, 40);
    QTRY_VERIFY(!rig.tabs.showStreakHalfSheet());
}

QTEST_MAIN(TestTabView)
#include "tst_tab_view.moc"
