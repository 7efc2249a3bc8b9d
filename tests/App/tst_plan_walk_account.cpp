// The account deletion tapped through on the real root window over the fake backend: the gear, "Help" at the end of
// the settings rows, "Delete Account", and the window's alert that asks first, over the sheet, which neither Escape
// nor a tap beside it closes: "Cancel" sends nothing, "Delete" deletes the account, "Account deleted" follows over the
// window and the login screen is back beneath it. Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "PlanWalk.h"
#include "Presenter.h"
#include "QuickDriver.h"
#include "SettingsScreenCheck.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using namespace PlanWalk;
using QuickDriver::click;
using QuickDriver::find;

class TestPlanWalkAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { configure(); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*qml.*"_s)); }
    void deleteAccountAfterTheAlert();
};

void TestPlanWalkAccount::deleteAccountAfterTheAlert()
{
    Rig rig;
    QQmlApplicationEngine engine;
    QQuickWindow* window = showPlan(engine, rig);
    QVERIFY(window);
    QQuickItem* alert = QuickDriver::popupContent(*window, u"alertOverlay"_s);
    QVERIFY(alert);

    // The gear, the rows scrolled to their end by a finger, and "Help".
    click(*window, find(*window, u"planGear"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"advancedSettingsView"_s), WaitCeiling::kMs);
    settle(*window);
    SettingsScreenCheck::scrollRowsToEnd(*window);
    QPointer<QObject> help = SettingsScreenCheck::openHelp(*window, engine.rootObjects().constFirst());
    QVERIFY2(help, "the help sheet did not open");

    // "Delete Account" asks first, in the window's alert; "Cancel" closes it and nothing is sent.
    const QStringList confirmation{u"Delete Account?"_s,
                                   u"Your account and all of your data will be deleted. This cannot be undone."_s,
                                   u"Cancel"_s, u"Delete"_s};
    click(*window, find(*window, u"deleteAccountButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(alert->isVisible(), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(QuickDriver::visibleTexts(alert), confirmation, WaitCeiling::kMs);
    save(*window, u"delete_account_confirmation"_s);
    // Escape answers "Cancel", as a tap on it would: the alert goes, the sheet beneath stays and nothing is sent.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!alert->isVisible(), WaitCeiling::kMs);
    QVERIFY(help->property("opened").toBool());
    QCOMPARE(rig.count("POST", "/delete_account"), std::size_t(0));
    // Asked again, a press beside the alert, on the sheet, leaves both as they are; "Cancel" closes the alert.
    click(*window, find(*window, u"deleteAccountButton"_s));
    QTRY_COMPARE_WITH_TIMEOUT(QuickDriver::visibleTexts(alert), confirmation, WaitCeiling::kMs);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 100)); // beside the alert, on the sheet
    QVERIFY(alert->isVisible());
    QVERIFY(help->property("opened").toBool());
    click(*window, find(*window, u"alertButton0"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!alert->isVisible(), WaitCeiling::kMs);
    QVERIFY(help->property("visible").toBool());
    QCOMPARE(rig.count("POST", "/delete_account"), std::size_t(0));

    // Asked again, "Delete": the account goes, "Account deleted" shows over the window and its "OK" leaves the login
    // screen.
    click(*window, find(*window, u"deleteAccountButton"_s));
    QTRY_COMPARE_WITH_TIMEOUT(QuickDriver::visibleTexts(alert), confirmation, WaitCeiling::kMs);
    click(*window, find(*window, u"alertButton1"_s));
    const QStringList deleted{u"Account deleted"_s, u"Your account and all of your data have been deleted."_s, u"OK"_s};
    QTRY_COMPARE_WITH_TIMEOUT(QuickDriver::visibleTexts(alert), deleted, WaitCeiling::kMs);
    QCOMPARE(rig.count("POST", "/delete_account"), std::size_t(1));
    QVERIFY(rig.accounts->record(kAnn).deleted);
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"login"_s), WaitCeiling::kMs);
    save(*window, u"delete_account_done"_s);
    click(*window, find(*window, u"alertButton0"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.presenter.hasAlert(), WaitCeiling::kMs);
    QVERIFY(!alert->isVisible());
    QVERIFY(find(*window, u"login"_s));
}

QTEST_MAIN(TestPlanWalkAccount)
#include "tst_plan_walk_account.moc"
