// The step loader and the steps card's model over a scripted health store: what a reload writes, what starts one
// (appearing, the app becoming active, the store's change notices) and what does not, the watch's life, the card's
// texts, scale and day labels (in other languages too), and the "Connect" action.

#include "CapturingConsole.h"
#include "FakeAppLifecycle.h"
#include "FakeClock.h"
#include "FakeHealthStore.h"
#include "HealthStepsLoader.h"
#include "NetworkIdle.h"
#include "StepCountReader.h"
#include "StepServices.h"
#include "StepsCardModel.h"
#include "WaitCeiling.h"

#include <QScopeGuard>
#include <QTest>

#include <memory>

using Request = HealthStore::RequestStatus;
using State = AppLifecycle::State;

namespace {

// Members are built in the order they are declared: the reader needs the store, console and clock,
// and the services need the reader and the lifecycle. Tests create their loader or card after the
// Rig, so it is destroyed first, while everything it was given still exists.
struct Rig
{
    // Friday 14 March 2025, in the tests' UTC.
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(12, 0))};
    FakeHealthStore store;
    CapturingConsole console;
    FakeAppLifecycle lifecycle{State::Active};
    StepCountReader reader{{store, console, clock, {}}};
    StepServices services{{reader, lifecycle}};

    // Taken from the fake clock, so the expected days do not depend on when the tests run.
    QDate today() const { return clock.now().date(); }
    // `steps[i]` walked on the day i days before today.
    void walk(const QList<double>& steps)
    {
        // Replaces what was walked before instead of adding to it, so a second call in a test sets
        // new totals.
        store.clearSamples();
        for (int i = 0; i < steps.size(); ++i) {
            // The steps lie between 09:00 and 09:10, away from the day's edges. The list is newest
            // first, the reverse of the loader's data.
            const QDateTime start = today().addDays(-i).startOfDay().addSecs(9 * 3600);
            store.addSample(start, start.addSecs(600), steps[i]);
        }
    }
    // The reader takes "no request needed" as connected. This only sets the store's status; it has
    // nothing to do with Qt's signal connections.
    void connect() { store.setRequestStatus(Request::Unnecessary); }
};

QList<double> valuesOf(const QList<StepsData>& days)
{
    QList<double> values;
    for (const StepsData& day : days) {
        values.append(day.value);
    }
    return values;
}

} // namespace

class TestStepsLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstAppearanceWhileConnectedFillsTheWeek();
    void neverAnsweredShowsNothing();
    void onlyBecomingActiveReloads_data();
    void onlyBecomingActiveReloads();
    void aChangeNoticeReloadsAndIsAcknowledgedAtOnce();
    void oneWatchWhileShown();
    void noWatchWithoutHealthData();
    void aDisconnectedReloadKeepsTheLastWeek();
    void aLoaderGoneMidReloadWritesNothing();

    void numbers_data();
    void numbers();
    void scale_data();
    void scale();
    void headerFollowsTheLastDay_data();
    void headerFollowsTheLastDay();
    void dayLabelsComeFromTheDates_data();
    void dayLabelsComeFromTheDates();
    void connectAsksThenShowsTheWeekWhateverTheAnswer_data();
    void connectAsksThenShowsTheWeekWhateverTheAnswer();
    void connectWhenConnectedAsksNothing();
};

void TestStepsLoader::firstAppearanceWhileConnectedFillsTheWeek()
{
    Rig rig;
    rig.connect();
    rig.walk({700, 600, 500, 400, 300, 200, 100});
    HealthStepsLoader loader(rig.reader, rig.lifecycle);
    // Returns before the week is there; the answers come through the event loop, which the next
    // line keeps running.
    loader.appeared();
    QTRY_COMPARE_WITH_TIMEOUT(loader.data().size(), 7, WaitCeiling::kMs);
    QVERIFY(loader.authorizationStatus());
    // walk() takes today first and data() gives the oldest day first, so the same numbers appear
    // in reverse.
    QCOMPARE(valuesOf(loader.data()), (QList<double>{100, 200, 300, 400, 500, 600, 700}));
    QCOMPARE(loader.data().first().date, rig.today().addDays(-6).startOfDay());
    QCOMPARE(loader.data().last().date, rig.today().startOfDay());
}

void TestStepsLoader::neverAnsweredShowsNothing()
{
    Rig rig;
    rig.walk({5000});
    HealthStepsLoader loader(rig.reader, rig.lifecycle);
    loader.appeared();
    // An empty list is also the starting state. Waiting until the status was asked makes sure the
    // checks below look at the result of a reload and not at one that has not begun.
    QTRY_COMPARE_WITH_TIMEOUT(rig.store.requestStatusQueries(), 1, WaitCeiling::kMs);
    // Lets queued work run, so a step query started by mistake would be seen by the last check.
    QVERIFY(waitForQueuedCalls());
    QVERIFY(!loader.authorizationStatus());
    QVERIFY(loader.data().isEmpty());
    QVERIFY(rig.store.sumQueries().isEmpty());
}

// `reloads` is the number of times the path enters Active. The app starts out Active, so each path
// first has to leave that state.
void TestStepsLoader::onlyBecomingActiveReloads_data()
{
    QTest::addColumn<QList<State>>("path");
    QTest::addColumn<int>("reloads");

    QTest::newRow("background, then active") << QList<State>{State::Background, State::Active} << 1;
    QTest::newRow("inactive, then active") << QList<State>{State::Inactive, State::Active} << 1;
    QTest::newRow("to the background only") << QList<State>{State::Background} << 0;
    QTest::newRow("inactive only") << QList<State>{State::Inactive} << 0;
    // Coming back through two other states still counts as one return, so there is one reload.
    QTest::newRow("inactive, background, active")
        << QList<State>{State::Inactive, State::Background, State::Active} << 1;
    QTest::newRow("active twice") << QList<State>{State::Background, State::Active, State::Inactive, State::Active}
                                  << 2;
}

void TestStepsLoader::onlyBecomingActiveReloads()
{
    QFETCH(QList<State>, path);
    QFETCH(int, reloads);

    Rig rig;
    rig.connect();
    HealthStepsLoader loader(rig.reader, rig.lifecycle);
    loader.appeared();
    QTRY_COMPARE_WITH_TIMEOUT(loader.data().size(), 7, WaitCeiling::kMs);
    // Appearing has already caused a reload, so only what is asked beyond this count belongs to
    // the path.
    const int before = rig.store.requestStatusQueries();
    for (const State state : path) {
        rig.lifecycle.setState(state);
    }
    QVERIFY(waitForQueuedCalls());
    // Each reload asks for the request status once, which makes the number of these questions a
    // count of the reloads.
    QCOMPARE(rig.store.requestStatusQueries() - before, reloads);
}

void TestStepsLoader::aChangeNoticeReloadsAndIsAcknowledgedAtOnce()
{
    Rig rig;
    rig.connect();
    rig.walk({100});
    HealthStepsLoader loader(rig.reader, rig.lifecycle);
    loader.appeared();
    QTRY_COMPARE_WITH_TIMEOUT(loader.data().size(), 7, WaitCeiling::kMs);

    // The store holds its answers: the notice is acknowledged before the reload it starts can finish.
    rig.walk({2500});
    rig.store.setHoldAnswers(true);
    // The return value is checked with no event loop in between, so the one watch has to
    // acknowledge the notice during the call itself.
    QCOMPARE(rig.store.notifyObservers(), 1);
    // One held answer, not seven: the reload is still waiting for the connection question, which
    // comes before the daily sums.
    QTRY_COMPARE_WITH_TIMEOUT(rig.store.heldAnswers(), 1, WaitCeiling::kMs);
    // The old figure stays on show while the reload is under way.
    QCOMPARE(loader.data().last().value, 100.0);
    // Holding has to end before the release: the released status answer starts the seven sum
    // queries, and these would otherwise be held in their turn.
    rig.store.setHoldAnswers(false);
    rig.store.releaseHeld();
    QTRY_COMPARE_WITH_TIMEOUT(loader.data().last().value, 2500.0, WaitCeiling::kMs);
}

void TestStepsLoader::oneWatchWhileShown()
{
    Rig rig;
    // The store was not set to connected here. The watch starts all the same, as it depends on
    // health data and the step type being there, not on the user's answer.
    HealthStepsLoader loader(rig.reader, rig.lifecycle);
    loader.appeared();
    loader.appeared();
    // The second appeared() without a disappeared() in between must keep the first watch; two
    // would reload twice for each change.
    QCOMPARE(rig.store.observersStarted(), 1);
    QCOMPARE(rig.store.runningObservers(), 1);
    loader.disappeared();
    QCOMPARE(rig.store.runningObservers(), 0);
    // After disappearing, a change in the store finds nobody to tell.
    QCOMPARE(rig.store.notifyObservers(), 0);
    loader.appeared();
    // observersStarted() counts from the beginning and runningObservers() only the present ones:
    // the second showing makes it 2 started, 1 running.
    QCOMPARE(rig.store.observersStarted(), 2);
    QCOMPARE(rig.store.runningObservers(), 1);
    // Lets the reloads begun by appeared() run on while the loader and the store still exist.
    QVERIFY(waitForQueuedCalls());
}

void TestStepsLoader::noWatchWithoutHealthData()
{
    // The step type is missing in both rounds, so the second one shows that available health data
    // alone does not start a watch.
    for (const bool available : {false, true}) {
        Rig rig;
        rig.store.setAvailable(available);
        rig.store.setHasStepType(false);
        HealthStepsLoader loader(rig.reader, rig.lifecycle);
        loader.appeared();
        QCOMPARE(rig.store.observersStarted(), 0);
        QVERIFY(!loader.isObserving());
        QVERIFY(waitForQueuedCalls());
        QVERIFY(!loader.authorizationStatus());
    }
}

void TestStepsLoader::aDisconnectedReloadKeepsTheLastWeek()
{
    Rig rig;
    rig.connect();
    rig.walk({321});
    HealthStepsLoader loader(rig.reader, rig.lifecycle);
    loader.appeared();
    QTRY_COMPARE_WITH_TIMEOUT(loader.data().size(), 7, WaitCeiling::kMs);

    rig.store.setRequestStatus(Request::ShouldRequest);
    // The app has to leave Active first, as only a change into it starts a reload.
    rig.lifecycle.setState(State::Background);
    rig.lifecycle.setState(State::Active);
    // Waits for the status to fall, which proves that the reload has run; the week loaded before
    // must then still be there.
    QTRY_VERIFY_WITH_TIMEOUT(!loader.authorizationStatus(), WaitCeiling::kMs);
    QCOMPARE(loader.data().size(), 7);
    QCOMPARE(loader.data().last().value, 321.0);
}

void TestStepsLoader::aLoaderGoneMidReloadWritesNothing()
{
    Rig rig;
    rig.connect();
    rig.store.setHoldAnswers(true);
    auto loader = std::make_unique<HealthStepsLoader>(rig.reader, rig.lifecycle);
    loader->appeared();
    // Stops the reload in the middle: the connection question is open and no step query has been
    // sent.
    QTRY_COMPARE_WITH_TIMEOUT(rig.store.heldAnswers(), 1, WaitCeiling::kMs);
    // Destroying the loader must end its watch at once, without a call to disappeared().
    loader.reset();
    QCOMPARE(rig.store.runningObservers(), 0);
    rig.store.setHoldAnswers(false);
    // The answer now arrives for a loader that is gone. The reload must end there, which shows in
    // the absence of step queries.
    rig.store.releaseHeld();
    QVERIFY(waitForQueuedCalls());
    QVERIFY(rig.store.sumQueries().isEmpty());
}

// The row names give the calories before rounding, at 0.04 for each step: 8432 * 0.04 = 337.28,
// shown as 337.
void TestStepsLoader::numbers_data()
{
    QTest::addColumn<double>("steps");
    QTest::addColumn<qint64>("whole");
    QTest::addColumn<qint64>("burned");

    QTest::newRow("no steps") << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("8432 steps: 337.28") << 8432.0 << qint64(8432) << qint64(337);
    QTest::newRow("12 steps: 0.48") << 12.0 << qint64(12) << qint64(0);
    QTest::newRow("13 steps: 0.52") << 13.0 << qint64(13) << qint64(1);
    QTest::newRow("7512 steps: 300.48") << 7512.0 << qint64(7512) << qint64(300);
    QTest::newRow("7513 steps: 300.52") << 7513.0 << qint64(7513) << qint64(301);
    // 12.5 rounds to 13 and 12.5 * 0.04 = 0.5 rounds to 1. Rounding halves to the nearest even
    // number would give 12 and 0.
    QTest::newRow("12.5 steps: halves round up") << 12.5 << qint64(13) << qint64(1);
    QTest::newRow("37.5 steps: 1.5") << 37.5 << qint64(38) << qint64(2);
    // NaN needs its own answer, because converting it to an integer is undefined in C++.
    QTest::newRow("not a number") << qQNaN() << qint64(0) << qint64(0);
}

void TestStepsLoader::numbers()
{
    QFETCH(double, steps);
    QFETCH(qint64, whole);
    QFETCH(qint64, burned);
    QCOMPARE(StepCounts::wholeSteps(steps), whole);
    QCOMPARE(StepCounts::burnedCalories(steps), burned);
}

// The upper end is at least 10000 and otherwise the highest value rounded up to a multiple of
// 10000. The marks are 2000 apart up to 10000, 5000 apart at 20000 and 10000 apart at 30000.
void TestStepsLoader::scale_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QList<double>>("marks");

    const QList<double> tenThousand{0, 2000, 4000, 6000, 8000, 10000};
    QTest::newRow("no days") << QList<double>{} << 10000.0 << tenThousand;
    QTest::newRow("a quiet week") << QList<double>{0, 1200, 9999.5} << 10000.0 << tenThousand;
    QTest::newRow("exactly 10000") << QList<double>{10000} << 10000.0 << tenThousand;
    QTest::newRow("12500") << QList<double>{3000, 12500} << 20000.0 << QList<double>{0, 5000, 10000, 15000, 20000};
    QTest::newRow("exactly 20000") << QList<double>{20000} << 20000.0 << QList<double>{0, 5000, 10000, 15000, 20000};
    // One step past 20000 moves the end to 30000, while exactly 20000 in the row above stays. The
    // rounding up must leave exact multiples alone.
    QTest::newRow("20001") << QList<double>{20001} << 30000.0 << QList<double>{0, 10000, 20000, 30000};
}

void TestStepsLoader::scale()
{
    QFETCH(QList<double>, values);
    QFETCH(double, upper);
    QFETCH(QList<double>, marks);

    QList<StepsData> days;
    for (const double value : values) {
        // The records share one date, as the scale depends on their values alone.
        days.append(StepsData::make(QDate(2025, 3, 14).startOfDay(), value));
    }
    QCOMPARE(StepCounts::yDomainUpperBound(days), upper);
    QCOMPARE(StepCounts::yAxisValues(upper), marks);
}

void TestStepsLoader::headerFollowsTheLastDay_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QList<double>>("walked"); // today first
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("calories");
    QTest::addColumn<int>("bars");

    QTest::newRow("connected, nothing walked")
        << true << QList<double>{} << QStringLiteral("0") << QStringLiteral("0") << 7;
    // Yesterday has the higher count, but the header must show today's 8432; yesterday's 20000
    // only stretches the scale.
    QTest::newRow("8432 today") << true << QList<double>{8432, 20000} << QStringLiteral("8432") << QStringLiteral("337")
                                << 7;
    // Steps exist in the store but are not shown: without a connection there are no bars and the
    // header falls back to 0.
    QTest::newRow("not connected") << false << QList<double>{8432} << QStringLiteral("0") << QStringLiteral("0") << 0;
}

void TestStepsLoader::headerFollowsTheLastDay()
{
    QFETCH(bool, connected);
    QFETCH(QList<double>, walked);
    QFETCH(QString, steps);
    QFETCH(QString, calories);
    QFETCH(int, bars);

    Rig rig;
    if (connected) {
        rig.connect();
    }
    rig.walk(walked);
    StepsCardModel card;
    card.setServices(&rig.services);
    card.appeared();
    // For the row without a connection, the expected status and bar count are also the starting
    // values. Without this wait the next two lines could pass before the reload had asked
    // anything.
    QTRY_COMPARE_WITH_TIMEOUT(rig.store.requestStatusQueries(), 1, WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(card.authorizationStatus(), connected, WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(card.bars().size(), bars, WaitCeiling::kMs);
    QCOMPARE(card.stepsText(), steps);
    QCOMPARE(card.caloriesText(), calories);
    // max_element on an empty list returns its end, which must not be dereferenced, hence the case
    // for no walked days.
    const double upper = walked.isEmpty() ? 0 : *std::max_element(walked.begin(), walked.end());
    // The highest value among the rows is 20000, so a connected card above 10000 ends at exactly
    // 20000; a card without data keeps 10000.
    QCOMPARE(card.yUpperBound(), connected && upper > 10000 ? 20000.0 : 10000.0);
}

void TestStepsLoader::dayLabelsComeFromTheDates_data()
{
    QTest::addColumn<QString>("locale");
    // The fixed Friday makes the week run from Saturday 8 to Friday 14 March. In French that is
    // samedi, dimanche, lundi, mardi, mercredi, jeudi, vendredi: SDLMMJV. The labels are capitals
    // although French writes day names in lower case.
    QTest::addColumn<QString>("labels"); // Saturday to Friday, one letter each

    QTest::newRow("English") << QStringLiteral("en_US") << QStringLiteral("SSMTWTF");
    QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("SSMDMDF");
    QTest::newRow("French") << QStringLiteral("fr_FR") << QStringLiteral("SDLMMJV");
}

void TestStepsLoader::dayLabelsComeFromTheDates()
{
    QFETCH(QString, locale);
    QFETCH(QString, labels);

    QLocale::setDefault(QLocale(locale));
    // The default locale is shared by the whole process. The guard sets it back to C even when a
    // failed check leaves the test early, so later tests are not affected.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    Rig rig;
    rig.connect();
    StepsCardModel card;
    card.setServices(&rig.services);
    card.appeared();
    QTRY_COMPARE_WITH_TIMEOUT(card.bars().size(), 7, WaitCeiling::kMs);

    QStringList shown;
    QList<bool> today;
    for (const QVariant& bar : card.bars()) {
        // Each bar is a map inside a QVariant. A misspelt key would give an empty value here
        // rather than an error.
        shown.append(bar.toMap().value(QStringLiteral("label")).toString());
        today.append(bar.toMap().value(QStringLiteral("today")).toBool());
    }
    QCOMPARE(shown.join(QString()), labels);
    // Only the last bar may be marked as today, as the list ends with the current day.
    QCOMPARE(today, (QList<bool>{false, false, false, false, false, false, true}));
    // A record without a date has no label.
    QVERIFY(StepCounts::dayInitial(StepsData{}).isEmpty());
}

void TestStepsLoader::connectAsksThenShowsTheWeekWhateverTheAnswer_data()
{
    QTest::addColumn<bool>("granted");
    QTest::newRow("allowed") << true;
    QTest::newRow("refused") << false;
}

void TestStepsLoader::connectAsksThenShowsTheWeekWhateverTheAnswer()
{
    QFETCH(bool, granted);

    Rig rig;
    rig.walk({4321});
    // Sets the answer to the coming request only; the store still reports that the user has to be
    // asked.
    rig.store.setAuthorizationAnswer({granted, std::nullopt});
    StepsCardModel card;
    card.setServices(&rig.services);
    card.appeared();
    QTRY_COMPARE_WITH_TIMEOUT(rig.store.requestStatusQueries(), 1, WaitCeiling::kMs);
    QVERIFY(waitForQueuedCalls());
    // Makes sure the card starts out unconnected, so that the change after the tap can come only
    // from the request.
    QVERIFY(!card.authorizationStatus());

    card.connectTapped();
    // Has to become true in the refused row as well: the status says that the question was
    // answered, not what the answer was.
    QTRY_VERIFY_WITH_TIMEOUT(card.authorizationStatus(), WaitCeiling::kMs);
    QCOMPARE(rig.store.authorizationRequests(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(card.stepsText(), QStringLiteral("4321"), WaitCeiling::kMs);
}

void TestStepsLoader::connectWhenConnectedAsksNothing()
{
    Rig rig;
    rig.connect();
    StepsCardModel card;
    card.setServices(&rig.services);
    card.appeared();
    QTRY_VERIFY_WITH_TIMEOUT(card.authorizationStatus(), WaitCeiling::kMs);
    // Walked after the first reload was seen to connect, so that the tap has new steps to bring
    // in.
    rig.walk({99});
    card.connectTapped();
    QTRY_COMPARE_WITH_TIMEOUT(card.stepsText(), QStringLiteral("99"), WaitCeiling::kMs);
    // A tap while connected reloads the week but must not ask the user for access again.
    QCOMPARE(rig.store.authorizationRequests(), 0);
}

// The card's model is tested without its view, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestStepsLoader)
#include "tst_steps_loader.moc"
