// The steps card on screen over a scripted health store: the invitation to connect while step reading is not
// connected, a tap on "Connect", then the week's steps. Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "CapturingConsole.h"
#include "FakeAppLifecycle.h"
#include "FakeClock.h"
#include "FakeHealthStore.h"
#include "QuickDriver.h"
#include "Screenshots.h"
#include "StepCountReader.h"
#include "StepServices.h"
#include "UserInfoViewModel.h"

#include "PlatewiseQmlPlugins.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using QuickDriver::click;
using QuickDriver::find;
using QuickDriver::findAny;

class TestStepsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void connectThenTheWeek();

private:
    QQmlEngine m_engine;
};

void TestStepsView::connectThenTheWeek()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*qml.*")));
    // Friday 14 March 2025.
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(18, 0))};
    FakeHealthStore store;
    CapturingConsole console;
    FakeAppLifecycle lifecycle{AppLifecycle::State::Active};
    StepCountReader reader{{store, console, clock, {}}};
    StepServices services{{reader, lifecycle}};
    const QList<double> walked{8432, 12650, 4020, 9870, 15110, 2300, 7640}; // today first
    for (int i = 0; i < walked.size(); ++i) {
        const QDateTime start = clock.now().date().addDays(-i).startOfDay().addSecs(10 * 3600);
        store.addSample(start, start.addSecs(900), walked[i]);
    }

    QQmlComponent component(&m_engine);
    component.setData(R"(
        import QtQuick
        import Platewise.UI
        import Platewise.Progress
        Window {
            id: w
            required property StepServices services
            width: 390; height: 420; visible: true; color: Theme.streakTrack
            StepsView {
                x: 20; y: 35; width: parent.width - 40
                userInfo: null
                services: w.services
            }
        })",
                      QUrl(QStringLiteral("qrc:/steps_view_test.qml")));
    QVERIFY2(!component.isError(), qPrintable(component.errorString()));
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{QStringLiteral("services"), QVariant::fromValue(&services)}}));
    QVERIFY2(object, qPrintable(component.errorString()));
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QTRY_COMPARE(store.requestStatusQueries(), 1);
    QQuickItem* invitation = findAny(*window, QStringLiteral("healthConnectCard"));
    QVERIFY(invitation && invitation->isVisible());
    QQuickItem* content = findAny(*window, QStringLiteral("stepsContent"));
    QVERIFY(content && !content->isVisible());
    QVERIFY(saveScreenshot(window->grabWindow(), QStringLiteral("steps_card_not_connected")));

    click(*window, find(*window, QStringLiteral("connectButton")));
    QTRY_COMPARE(find(*window, QStringLiteral("stepsToday"))->property("text").toString(), QStringLiteral("8432"));
    QCOMPARE(store.authorizationRequests(), 1);
    QVERIFY(!invitation->isVisible());
    QCOMPARE(find(*window, QStringLiteral("caloriesBurned"))->property("text").toString(), QStringLiteral("337"));
    // The bars grow over 0.3 s; the picture shows them grown. The oldest day walked 7640 of a 20000 scale.
    QQuickItem* chart = find(*window, QStringLiteral("stepsChart"));
    QQuickItem* oldest = find(*window, QStringLiteral("stepBar"));
    QVERIFY(chart && oldest);
    const double plotHeight = chart->property("plotHeight").toDouble();
    QTRY_VERIFY(qAbs(oldest->height() - plotHeight * 7640 / 20000) < 0.5);
    QVERIFY(saveScreenshot(window->grabWindow(), QStringLiteral("steps_card_connected")));

    // Leaving the screen stops the watch on new samples.
    QCOMPARE(store.runningObservers(), 1);
    object.reset();
    QCOMPARE(store.runningObservers(), 0);
}

QTEST_MAIN(TestStepsView)
#include "tst_steps_view.moc"
