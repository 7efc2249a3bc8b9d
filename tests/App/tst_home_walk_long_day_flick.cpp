// A long day (forty meals) on the Home tab of the real root window over fakes and the fake backend, flicked down
// as a person would to its last meal: only the cards near the screen exist, and those a person sees there show
// their meals. Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "LongDayWalk.h"

#include "PlatewiseQmlPlugins.h"

#include <QRegularExpression>

using namespace LongDayWalk;

class TestHomeWalkLongDayFlick : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { configure(); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*qml.*"_s)); }
    void flickingDownToTheLastMeal();
};

void TestHomeWalkLongDayFlick::flickingDownToTheLastMeal()
{
    Home home;
    QVERIFY(home.show());
    QQuickWindow& window = *home.window;
    QCOMPARE(home.foodLogs->meals().size(), kMeals);
    // Only the cards near the screen are made.
    QVERIFY(!QuickDriver::findAny(window, u"mealCard%1"_s.arg(kMeals - 1)));
    QCOMPARE(cardTexts(card(window, 0)), expectedCard(1, 0, u"5:00 AM"_s));
    save(window, u"long_day_top"_s);

    // Quick swipes up until the list has reached its end.
    for (int swipe = 0; swipe < 60 && !home.scroll->property("atYEnd").toBool(); ++swipe) {
        swipeUp(window);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    QVERIFY(home.scroll->property("atYEnd").toBool());
    QQuickItem* last = card(window, kMeals - 1);
    QVERIFY(onScreen(window, last));
    QCOMPARE(cardTexts(last), expectedCard(40, 39, u"9:15 PM"_s));
    QVERIFY(onScreen(window, card(window, kMeals - 2)));
    QCOMPARE(cardTexts(card(window, kMeals - 2)), expectedCard(39, 38, u"8:50 PM"_s));
    QVERIFY(!QuickDriver::findAny(window, u"mealCard%1"_s.arg(kMeals)));
    save(window, u"long_day_last_meal"_s);
    QCOMPARE(home.rig.count("GET", "/meals"), std::size_t(1));
}

QTEST_MAIN(TestHomeWalkLongDayFlick)
#include "tst_home_walk_long_day_flick.moc"
