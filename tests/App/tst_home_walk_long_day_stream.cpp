// A long day (forty meals) on the Home tab of the real root window over fakes and the fake backend: a meal typed
// while the list is at its top. The list glides to its end, where the new meal's card waits, and that card fills in
// when the backend's streamed reply comes. Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "ApiSession.h"
#include "LongDayWalk.h"
#include "NetworkIdle.h"

#include "PlatewiseQmlPlugins.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <nlohmann/json.hpp>

using namespace LongDayWalk;
using QuickDriver::click;
using QuickDriver::find;

namespace {

// The glide the Home tab runs to bring a new meal into view.
QObject* glideOf(QQuickItem* scroll)
{
    return scroll->parentItem()->findChild<QObject*>(u"scrollGlide"_s, Qt::FindDirectChildrenOnly);
}

// While it lives, every animation moves on in steps of one 60 Hz frame per turn of the event loop, however long the
// machine takes to lay out each frame: an animation takes the same frames on a quick machine and on a loaded one.
class SteadyFrames : public QAnimationDriver
{
public:
    SteadyFrames()
    {
        m_tick.setInterval(0);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] {
            m_elapsed += 16;
            advance();
        });
        install();
    }
    ~SteadyFrames() override { uninstall(); }

    qint64 elapsed() const override { return m_elapsed; }

protected:
    void start() override
    {
        QAnimationDriver::start();
        m_tick.start();
    }
    void stop() override
    {
        m_tick.stop();
        QAnimationDriver::stop();
    }

private:
    QTimer m_tick;
    qint64 m_elapsed = 0;
};

} // namespace

class TestHomeWalkLongDayStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { configure(); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*qml.*"_s)); }
    void aMealStreamedInWhileAtTheTop();
};

void TestHomeWalkLongDayStream::aMealStreamedInWhileAtTheTop()
{
    Home home;
    QVERIFY(home.show());
    QQuickWindow& window = *home.window;
    QVERIFY(waitForNetworkIdle(home.rig.app->services().apiSession.network()));
    scrollToTop(window);
    QCOMPARE(scrolledBy(home.scroll), 0.0);

    // A text meal whose reply is held: the list glides to its end, where the new meal's card waits.
    const SteadyFrames frames;
    QObject* glide = glideOf(home.scroll);
    QVERIFY(glide);
    QSignalSpy glideRuns(glide, SIGNAL(runningChanged(bool)));
    home.rig.meals->setHoldLogReplies(true);
    home.foodLogs->logTextMeal(u"2 eggs"_s);
    QTRY_VERIFY_WITH_TIMEOUT(glideRuns.count() >= 2 && !glide->property("running").toBool(), WaitCeiling::kMs);
    QPointer<QQuickItem> placeholder = card(window, kMeals);
    QVERIFY(placeholder);
    QVERIFY(placeholder->property("loading").toBool());
    QVERIFY(scrolledBy(home.scroll) > 10 * window.height());
    save(window, u"long_day_meal_loading"_s);
    QVERIFY2(home.scroll->property("atYEnd").toBool() && onScreen(window, placeholder),
             qPrintable(u"the new card spans %1 to %2 of the window; %3 more to scroll"_s
                            .arg(placeholder->mapToScene(QPointF(0, 0)).y())
                            .arg(placeholder->mapToScene(QPointF(0, placeholder->height())).y())
                            .arg(home.scroll->property("originY").toReal() +
                                 home.scroll->property("contentHeight").toReal() - home.scroll->height() -
                                 home.scroll->property("contentY").toReal())));
    QCOMPARE(textIn(placeholder, u"mealTitle"_s), u"Meal 41"_s);
    QCOMPARE(textIn(placeholder, u"mealWaitingText"_s), u"Loading your meal..."_s);
    QVERIFY(!find(window, u"mealMenuButton%1"_s.arg(kMeals)));
    QCOMPARE(cardTexts(card(window, kMeals - 1)), expectedCard(40, 39, u"9:15 PM"_s));

    // The reply comes: the same card fills in with the meal the backend stored.
    QTRY_COMPARE_WITH_TIMEOUT(home.rig.count("POST", "/meal"), std::size_t(1), WaitCeiling::kMs);
    const auto request = nlohmann::json::parse(home.rig.backend.peer().requests("POST", "/meal").at(0).body);
    QCOMPARE(request["input_text"].get<std::string>(), "2 eggs");
    home.rig.backend.peer().release();
    QTRY_VERIFY_WITH_TIMEOUT(!placeholder->property("loading").toBool(), WaitCeiling::kMs);
    QCOMPARE(home.foodLogs->meals().size(), kMeals + 1);
    const std::vector<FakeMeal> stored = home.rig.meals->record(kAnn).meals;
    QCOMPARE(stored.size(), std::size_t(kMeals + 1));
    QCOMPARE(home.foodLogs->meals().last().groupId(), QString::fromStdString(stored.back().groupId));
    const CardTexts texts = cardTexts(placeholder);
    QCOMPARE(texts.title, u"Meal 41"_s);
    QCOMPARE(texts.totals.first(), QString::number(stored.back().foods.at(0).calories));
    QCOMPARE(texts.foods, QStringList{QString::fromStdString(stored.back().foods.at(0).name)});
    QVERIFY(find(window, u"mealMenuButton%1"_s.arg(kMeals)));
    // A swipe to the end shows the whole of it.
    for (int swipe = 0; swipe < 10 && !home.scroll->property("atYEnd").toBool(); ++swipe) {
        swipeUp(window);
    }
    QVERIFY(onScreen(window, placeholder));
    save(window, u"long_day_meal_streamed"_s);
}

QTEST_MAIN(TestHomeWalkLongDayStream)
#include "tst_home_walk_long_day_stream.moc"
