// The desktop's equivalents of the phone's gestures, on the real root window over the fake backend: Escape closes a
// sheet as dragging it down does, and goes back on a navigation stack as the edge swipe does (only while more than
// one screen is on it); Ctrl+Q and closing the window quit the application with exit code 0.

#include "QuickDriver.h"
#include "RootWindow.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using QuickDriver::click;
using QuickDriver::find;
using QuickDriver::findAny;
using namespace Qt::StringLiterals;

namespace {

const FakeUser kAnn{"uuid-ann", "auth0|ann", "ann@example.com", "token-ann"};

struct KeysRig : BackendWalkRig
{
    KeysRig() : BackendWalkRig(kAnn)
    {
        accounts->update(kAnn, [](FakeAccountRecord& record) {
            record.profile = {
                {"user_uuid", kAnn.uuid}, {"fitness_profile_setup", true}, {"streak", 1}, {"unit", "metric"}};
        });
    }
};

// Ann signed in, the Home tab on screen.
QQuickWindow* signIn(QQmlApplicationEngine& engine, KeysRig& rig)
{
    return showSignedIn(engine, rig, kAnn);
}

int depth(QQuickWindow& window, const QString& stack)
{
    QQuickItem* item = findAny(window, stack);
    return item ? item->property("depth").toInt() : -1;
}

bool settled(QQuickWindow& window, const QString& stack)
{
    QQuickItem* item = findAny(window, stack);
    return item && !item->property("busy").toBool();
}

} // namespace

class TestDesktopKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppWindow::configureAppearance(); }
    void escapeGoesBackOnThePlanTab();
    void escapeClosesTheSheetBeforeTheScreen();
    void quits_data();
    void quits();
};

void TestDesktopKeys::escapeGoesBackOnThePlanTab()
{
    KeysRig rig;
    QQmlApplicationEngine engine;
    QQuickWindow* window = signIn(engine, rig);
    QVERIFY(window);
    click(*window, find(*window, u"planTabButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"planTab"_s), WaitCeiling::kMs);

    // One screen on the stack: nothing to go back to.
    QCOMPARE(depth(*window, u"planStack"_s), 1);
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(find(*window, u"planGear"_s));
    QCOMPARE(depth(*window, u"planStack"_s), 1);

    click(*window, find(*window, u"planGear"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"advancedSettingsView"_s), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(settled(*window, u"planStack"_s), WaitCeiling::kMs);
    QCOMPARE(depth(*window, u"planStack"_s), 2);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(depth(*window, u"planStack"_s), 1, WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(!find(*window, u"advancedSettingsView"_s), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"planGear"_s), WaitCeiling::kMs);
    QCOMPARE(depth(*window, u"shellStack"_s), 1);
}

void TestDesktopKeys::escapeClosesTheSheetBeforeTheScreen()
{
    KeysRig rig;
    QQmlApplicationEngine engine;
    QQuickWindow* window = signIn(engine, rig);
    QVERIFY(window);

    // The Home gear pushes the settings screen onto the shell's stack; its first row opens the unit sheet.
    QPointer<QObject> sheet;
    const auto openUnitSheet = [&] {
        click(*window, find(*window, u"settingsButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"advancedSettingsView"_s), WaitCeiling::kMs);
        QTRY_VERIFY_WITH_TIMEOUT(settled(*window, u"shellStack"_s), WaitCeiling::kMs);
        QCOMPARE(depth(*window, u"shellStack"_s), 2);
        click(*window, find(*window, u"settingsRow0"_s));
        sheet = engine.rootObjects().constFirst()->findChild<QObject*>(u"unitSheet"_s);
        QVERIFY(sheet);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), WaitCeiling::kMs);
    };
    openUnitSheet();
    if (QTest::currentTestFailed()) {
        return;
    }

    // The first Escape closes the sheet only, the second goes back to the tabs.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), WaitCeiling::kMs);
    QCOMPARE(depth(*window, u"shellStack"_s), 2);
    QVERIFY(find(*window, u"advancedSettingsView"_s));
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(depth(*window, u"shellStack"_s), 1, WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"homeTab"_s), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(!find(*window, u"advancedSettingsView"_s), WaitCeiling::kMs);

    // The sheet opens again from its smallest detent and closes again with Escape.
    openUnitSheet();
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(sheet->property("detentIndex").toInt(), 0);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), WaitCeiling::kMs);
    QCOMPARE(depth(*window, u"shellStack"_s), 2);
}

void TestDesktopKeys::quits_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("Ctrl+Q") << false;
    QTest::newRow("window closed") << true;
}

void TestDesktopKeys::quits()
{
    QFETCH(bool, closeWindow);

    KeysRig rig;
    QQmlApplicationEngine engine;
    QQuickWindow* window = signIn(engine, rig);
    QVERIFY(window);
    QTimer::singleShot(0, window, [window, closeWindow] {
        if (closeWindow) {
            window->close();
        } else {
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        }
    });
    // The application's own event loop, as main() runs it, ends with the code the quit gave it.
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, qApp, [] { QCoreApplication::exit(3); });
    limit.start(WaitCeiling::kMs);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestDesktopKeys)
#include "tst_desktop_keys.moc"
