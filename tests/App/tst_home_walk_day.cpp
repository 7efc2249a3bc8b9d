// The Home tab on the real root window over fakes and the fake backend, looked at as a person would: the day's three
// meals with their photos, the header's sources sheet and settings screen (its "Help" included), another day of the
// week and back, and the pull that fetches the day again. Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "FoodLogsViewModel.h"
#include "HomeWalk.h"
#include "QuickDriver.h"
#include "RootNavigation.h"
#include "SettingsScreenCheck.h"
#include "SignedInShell.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using namespace HomeWalk;
using QuickDriver::click;
using QuickDriver::find;

class TestHomeWalkDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { configure(); }
    void mealsHeaderAndAnotherDay();
};

void TestHomeWalkDay::mealsHeaderAndAnotherDay()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*qml.*")));
    Rig rig;
    QQmlApplicationEngine engine;
    QQuickWindow* window = rig.showHome(engine);
    QVERIFY(window);
    auto* navigation = window->property("navigation").value<RootNavigation*>();
    FoodLogsViewModel& foodLogs = *navigation->shell()->foodLogs();

    // Today's three meals, fetched by the shell before the tabs came.
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("mealCard2")), WaitCeiling::kMs);
    QVERIFY(find(*window, QStringLiteral("mealLogsTitle")));
    QVERIFY(!find(*window, QStringLiteral("emptyMeals")));
    QCOMPARE(find(*window, QStringLiteral("caloriesLeft"))->property("text").toString(), QStringLiteral("880"));
    QTRY_VERIFY_WITH_TIMEOUT(photosShown(*window), WaitCeiling::kMs);
    QCOMPARE(rig.photos.requestCount(), std::size_t(2)); // each photo once, however many tiles show it
    save(*window, QStringLiteral("home_three_meals"));
    scrollTo(*window, find(*window, QStringLiteral("mealCard1")));
    QTRY_VERIFY_WITH_TIMEOUT(photosShown(*window), WaitCeiling::kMs);
    save(*window, QStringLiteral("home_three_meals_scrolled"));
    scrollToTop(*window);

    // The header's buttons: the sources sheet, and the settings screen on the stack; each plays a medium haptic.
    rig.haptics.clear();
    click(*window, find(*window, QStringLiteral("infoButton")));
    auto* sources = engine.rootObjects().constFirst()->findChild<QObject*>(QStringLiteral("sourcesSheet"));
    QVERIFY(sources);
    QTRY_VERIFY_WITH_TIMEOUT(sources->property("opened").toBool(), WaitCeiling::kMs);
    QMetaObject::invokeMethod(sources, "close");
    QTRY_VERIFY_WITH_TIMEOUT(!sources->property("visible").toBool(), WaitCeiling::kMs);
    click(*window, find(*window, QStringLiteral("settingsButton")));
    QQuickItem* settingsBack = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((settingsBack = find(*window, QStringLiteral("settingsBack"))), WaitCeiling::kMs);
    settle(*window);
    // Every row and "Logout" can be reached, none over another; "Help" opens its sheet after a finger scrolls the
    // rows to their end.
    SettingsScreenCheck::check(
        *window, engine.rootObjects().constFirst(), [&](const QString& picture) { save(*window, picture); },
        QStringLiteral("settings_from_home"));
    if (QTest::currentTestFailed()) {
        return;
    }
    click(*window, settingsBack);
    QTRY_VERIFY_WITH_TIMEOUT(!find(*window, QStringLiteral("advancedSettingsView")), WaitCeiling::kMs);
    settle(*window);
    QCOMPARE(rig.haptics.calls(), (QStringList{QStringLiteral("impact:Medium"), QStringLiteral("impact:Medium")}));

    // Another day of the week: published as the selected day and fetched; it has no meals.
    QCOMPARE(rig.count("GET", "/meals"), std::size_t(1));
    click(*window, find(*window, QStringLiteral("day-2024-01-02")));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("emptyMeals")), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(QuickDriver::findAny(*window, QStringLiteral("selection-2024-01-02"))->opacity(), 1.0,
                              WaitCeiling::kMs);
    QCOMPARE(rig.count("GET", "/meals"), std::size_t(2));
    QCOMPARE(foodLogs.selectedDate()->date(), QDate(2024, 1, 2));
    QVERIFY(!find(*window, QStringLiteral("mealLogsTitle")));
    QCOMPARE(find(*window, QStringLiteral("caloriesLeft"))->property("text").toString(), QStringLiteral("2100"));
    save(*window, QStringLiteral("home_empty_day"));

    click(*window, find(*window, QStringLiteral("day-2024-01-01")));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("mealCard2")), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(rig.count("GET", "/meals"), std::size_t(3), WaitCeiling::kMs);

    // Pulling the list down fetches the day again.
    QPoint at(195, 480);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    for (int i = 0; i < 12; ++i) {
        at.ry() += 25;
        QTest::mouseMove(window, at, 16);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at, 16);
    QTRY_COMPARE_WITH_TIMEOUT(rig.count("GET", "/meals"), std::size_t(4), WaitCeiling::kMs);
    QCOMPARE(foodLogs.selectedDate()->date(), QDate(2024, 1, 1));
}

QTEST_MAIN(TestHomeWalkDay)
#include "tst_home_walk_day.moc"
