// The steps card on screen over a scripted health store, read back from the screen: the invitation to connect while
// step reading is not connected and a tap on "Connect", then, for weeks of different walking, the header's steps and
// calories, the scale's marks, each day's initial and bar, and today's dot. Today is Friday 14 March 2025.
// Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "CapturingConsole.h"
#include "FakeAppLifecycle.h"
#include "FakeClock.h"
#include "FakeHealthStore.h"
#include "QuickDriver.h"
#include "Screenshots.h"
#include "StepCountReader.h"
#include "StepServices.h"
#include "UserInfoViewModel.h"
#include "WaitCeiling.h"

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

namespace {

// Everything the card stands on; `walked` holds the steps of each day, today first.
struct StepsRig
{
    // Members are built top to bottom and destroyed in reverse, so the clock, store, console and
    // lifecycle exist before the reader and services that are given them. At 18:00 today's morning
    // sample already lies in the past.
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(18, 0))};
    FakeHealthStore store;
    CapturingConsole console;
    FakeAppLifecycle lifecycle{AppLifecycle::State::Active};
    StepCountReader reader{{store, console, clock, {}}};
    StepServices services{{reader, lifecycle}};

    // Adds one 15-minute sample per day, ten hours after midnight: walked[1] = 12650 lands on
    // Thursday 13 March. A clock change shifts the sample by an hour but leaves it inside its own
    // day.
    void walk(const QList<double>& walked)
    {
        for (int i = 0; i < walked.size(); ++i) {
            const QDateTime start = clock.now().date().addDays(-i).startOfDay().addSecs(10 * 3600);
            store.addSample(start, start.addSecs(900), walked[i]);
        }
    }
};

// The shown items of that name, in tree order.
QList<QQuickItem*> shownItems(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    // QQuickItem::isVisible() is already false when an ancestor is hidden, so the whole subtree
    // can be skipped. Opacity and clipping are not considered.
    if (!root->isVisible()) {
        return found;
    }
    if (root->objectName() == name) {
        found << root;
    }
    for (QQuickItem* child : root->childItems()) {
        found << shownItems(child, name);
    }
    return found;
}

QStringList shownTexts(QQuickWindow& window, const QString& name)
{
    QStringList texts;
    for (QQuickItem* item : shownItems(window.contentItem(), name)) {
        texts << item->property("text").toString();
    }
    return texts;
}

// Demands exactly one shown item. None or several give a marker such as "<stepsToday shown 0
// times>", which fails a comparison readably and lets a QTRY_ wait simply try again.
QString text(QQuickWindow& window, const QString& name)
{
    const QStringList texts = shownTexts(window, name);
    return texts.size() == 1 ? texts.first() : QStringLiteral("<%1 shown %2 times>").arg(name).arg(texts.size());
}

} // namespace

class TestStepsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }
    // failOnWarning() lasts for one test function or data row, so it is set again before each. The
    // pattern also catches warnings that name steps_view_test.qml, the URL showCard() gives its
    // inline source.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*qml.*"))); }
    void connectThenTheWeek();
    void week_data();
    void week();

private:
    std::unique_ptr<QObject> showCard(StepServices& services);

    // One engine serves both tests and every row; as a member it outlives the windows, which are
    // locals of the test functions.
    QQmlEngine m_engine;
};

// The caller owns the returned window, which holds only a pointer to the services, so those must
// outlive it; both tests declare the rig first for that reason. Null means that the QML did not
// compile, the root is no window, or the window was not exposed in time.
std::unique_ptr<QObject> TestStepsView::showCard(StepServices& services)
{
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
    if (component.isError()) {
        qWarning() << component.errorString();
        return {};
    }
    // A required property has to be supplied at creation; setting it on the finished object would
    // be too late, as creation would already have failed.
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{QStringLiteral("services"), QVariant::fromValue(&services)}}));
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        return {};
    }
    return object;
}

void TestStepsView::connectThenTheWeek()
{
    StepsRig rig;
    // The week is in the store before the tap, so only the missing connection can keep its figures
    // off the card.
    rig.walk({8432, 12650, 4020, 9870, 15110, 2300, 7640});
    std::unique_ptr<QObject> object = showCard(rig.services);
    QVERIFY(object);
    auto& window = *qobject_cast<QQuickWindow*>(object.get());

    // The card asks for the status by itself; waiting for that query keeps the checks below from
    // running before it has asked.
    QTRY_COMPARE_WITH_TIMEOUT(rig.store.requestStatusQueries(), 1, WaitCeiling::kMs);
    QQuickItem* invitation = findAny(window, QStringLiteral("healthConnectCard"));
    QVERIFY(invitation && invitation->isVisible());
    QQuickItem* content = findAny(window, QStringLiteral("stepsContent"));
    QVERIFY(content && !content->isVisible());
    QCOMPARE(text(window, QStringLiteral("healthConnectTitle")), QStringLiteral("Connect to Apple Health"));
    QCOMPARE(text(window, QStringLiteral("healthConnectNote")),
             QStringLiteral("You can change that anytime in the settings"));
    QCOMPARE(text(window, QStringLiteral("connectButtonTitle")), QStringLiteral("Connect"));
    // An empty list states that no steps figure is shown; text() would return its marker instead.
    QCOMPARE(shownTexts(window, QStringLiteral("stepsToday")), QStringList());
    QVERIFY(saveScreenshot(window.grabWindow(), QStringLiteral("steps_card_not_connected")));

    click(window, find(window, QStringLiteral("connectButton")));
    // Today's steps alone, not the week's sum of 60022. The wait covers the request and the
    // reading that follow the tap.
    QTRY_COMPARE_WITH_TIMEOUT(text(window, QStringLiteral("stepsToday")), QStringLiteral("8432"), WaitCeiling::kMs);
    QCOMPARE(rig.store.authorizationRequests(), 1);
    // Reads the pointer found before the tap, which relies on the card hiding the invitation
    // instead of destroying it.
    QVERIFY(!invitation->isVisible());
    // Fits 0.04 calories a step, rounded: 8432 * 0.04 = 337.28.
    QCOMPARE(text(window, QStringLiteral("caloriesBurned")), QStringLiteral("337"));
    QVERIFY(saveScreenshot(window.grabWindow(), QStringLiteral("steps_card_connected")));

    // Leaving the screen stops the watch on new samples.
    QCOMPARE(rig.store.runningObservers(), 1);
    // Destroys the window, so the reference and item pointers above must not be used after this;
    // the rig is still alive to be asked for its observers.
    object.reset();
    QCOMPARE(rig.store.runningObservers(), 0);
}

void TestStepsView::week_data()
{
    QTest::addColumn<QList<double>>("walked"); // today first
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("calories");
    QTest::addColumn<QList<int>>("marks"); // the scale's values, 0 first

    const QList<int> toTenThousand{0, 2000, 4000, 6000, 8000, 10000};
    const QList<int> toTwentyThousand{0, 5000, 10000, 15000, 20000};
    QTest::newRow("a busy week") << QList<double>{8432, 12650, 4020, 9870, 15110, 2300, 7640} << QStringLiteral("8432")
                                 << QStringLiteral("337") << toTwentyThousand;
    QTest::newRow("12 steps burn nothing")
        << QList<double>{12, 300} << QStringLiteral("12") << QStringLiteral("0") << toTenThousand;
    QTest::newRow("13 steps burn one") << QList<double>{13} << QStringLiteral("13") << QStringLiteral("1")
                                       << toTenThousand;
    QTest::newRow("no steps all week") << QList<double>{} << QStringLiteral("0") << QStringLiteral("0")
                                       << toTenThousand;
    QTest::newRow("a day of exactly 20000")
        << QList<double>{100, 20000} << QStringLiteral("100") << QStringLiteral("4") << toTwentyThousand;
    QTest::newRow("a day of 12500") << QList<double>{0, 0, 12500} << QStringLiteral("0") << QStringLiteral("0")
                                    << toTwentyThousand;
    QTest::newRow("a day of 20001") << QList<double>{9999, 0, 0, 0, 0, 0, 20001} << QStringLiteral("9999")
                                    << QStringLiteral("400") << QList<int>{0, 10000, 20000, 30000};
}

// Connected from the start: the header, the scale and the week's days as the card shows them.
void TestStepsView::week()
{
    QFETCH(QList<double>, walked);
    QFETCH(QString, steps);
    QFETCH(QString, calories);
    QFETCH(QList<int>, marks);

    StepsRig rig;
    // Has to precede showCard(), since the card asks for the status without a tap once it is on
    // screen.
    rig.store.setRequestStatus(HealthStore::RequestStatus::Unnecessary);
    rig.walk(walked);
    std::unique_ptr<QObject> object = showCard(rig.services);
    QVERIFY(object);
    auto& window = *qobject_cast<QQuickWindow*>(object.get());

    QTRY_VERIFY_WITH_TIMEOUT(findAny(window, QStringLiteral("stepsContent"))->isVisible(), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(text(window, QStringLiteral("stepsToday")), steps, WaitCeiling::kMs);
    QCOMPARE(text(window, QStringLiteral("caloriesBurned")), calories);
    QCOMPARE(text(window, QStringLiteral("stepsTodayLabel")), QStringLiteral("Steps today"));
    QCOMPARE(text(window, QStringLiteral("caloriesBurnedLabel")), QStringLiteral("Calories Burned"));
    QCOMPARE(shownItems(window.contentItem(), QStringLiteral("healthConnectCard")).size(), 0);
    QCOMPARE(shownItems(window.contentItem(), QStringLiteral("sourcesLink")).size(), 1);

    QList<int> shownMarks;
    for (const QString& label : shownTexts(window, QStringLiteral("stepsAxisLabel"))) {
        // Keeps digits only, so a group separator of any locale drops out: "10,000" becomes 10000.
        // A shortened label such as "10K" would read as 10 and fail.
        shownMarks << QString(label).remove(QRegularExpression(QStringLiteral("[^0-9]"))).toInt();
    }
    QCOMPARE(shownMarks, marks);

    // Saturday 8 to Friday 14 March, oldest at the left; only today's initial is black, with the dot under it.
    QCOMPARE(shownTexts(window, QStringLiteral("stepsDayLabel")),
             (QStringList{QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("T"),
                          QStringLiteral("W"), QStringLiteral("T"), QStringLiteral("F")}));
    // S and T each occur twice among the initials, so the colours are compared by position: only
    // the last of the seven may be black.
    QList<bool> black;
    for (QQuickItem* label : shownItems(window.contentItem(), QStringLiteral("stepsDayLabel"))) {
        black << (label->property("color").value<QColor>() == QColor(Qt::black));
    }
    QCOMPARE(black, (QList<bool>{false, false, false, false, false, false, true}));
    const QList<QQuickItem*> dots = shownItems(window.contentItem(), QStringLiteral("todayDot"));
    QCOMPARE(dots.size(), 1);
    const QList<QQuickItem*> labels = shownItems(window.contentItem(), QStringLiteral("stepsDayLabel"));
    // The dot and the label may have different parents, so both centres are mapped to scene
    // coordinates before they are compared, to the whole pixel.
    QCOMPARE(qRound(dots[0]->mapToScene(dots[0]->boundingRect().center()).x()),
             qRound(labels.last()->mapToScene(labels.last()->boundingRect().center()).x()));

    // Each day's bar is its share of the scale (they grow over 0.3 s).
    QQuickItem* chart = find(window, QStringLiteral("stepsChart"));
    const double plotHeight = chart->property("plotHeight").toDouble();
    // Days without steps count too: seven bars are expected even for the empty week, where each
    // has height 0.
    const QList<QQuickItem*> bars = shownItems(window.contentItem(), QStringLiteral("stepBar"));
    QCOMPARE(bars.size(), 7);
    for (int day = 0; day < 7; ++day) {
        // Bars run oldest first and walked runs today first, hence 6 - day. With {12, 300}, day 5
        // reads walked[1] = 300, and day 4 would need walked[2], which is absent and counts as 0.
        const double value = 6 - day < walked.size() ? walked[6 - day] : 0.0;
        // The last mark is the top of the plot: in the busy week Monday's 15110 of 20000 fills
        // 75.55 % of its height. The height is read anew on each try, so the wait ends once the
        // bar is within half a pixel.
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(bars[day]->height() - plotHeight * value / marks.last()) < 0.5,
                                  qPrintable(QStringLiteral("day %1").arg(day)), WaitCeiling::kMs);
    }
    // Gives each row its own picture name without spaces, such as steps_card_a_busy_week.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    QVERIFY(saveScreenshot(window.grabWindow(), QStringLiteral("steps_card_") + tag));
}

QTEST_MAIN(TestStepsView)
#include "tst_steps_view.moc"
