// The step reader over a scripted health store: the seven-day window in zones with clock changes and a skipped
// midnight, answers in any order and from another thread, failed days, a store without the step type, the
// connection question, and both access requests with every answer the store can give.

#include "CapturingConsole.h"
#include "FakeClock.h"
#include "FakeHealthStore.h"
#include "StepCountReader.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>

#include <QTest>
#include <QTimeZone>

#include <optional>

using Status = HealthStore::AuthorizationStatus;

namespace {

// The reader under test with its surroundings. Members are initialised in the order they are
// declared, so the reader has to stay last: it is constructed from the store, console and clock,
// and its settings action counts in settingsOpened.
struct Rig
{
    // Without a zone the reader is left to its default, and the tests then work out the days with
    // startOfDay() in the system's zone. The default time is noon, well away from either midnight.
    explicit Rig(const QDateTime& now = QDateTime(QDate(2025, 3, 14), QTime(12, 0)),
                 std::optional<QTimeZone> zone = std::nullopt)
        : clock(now), reader({store, console, clock, [this] { ++settingsOpened; }, zone})
    {}

    FakeHealthStore store;
    CapturingConsole console;
    FakeClock clock;
    // Counts how often the reader ran the action that opens the settings.
    int settingsOpened = 0;
    StepCountReader reader;

    // Runs an event loop until the coroutine has finished, so answers that arrive through the
    // queue are delivered while the test waits.
    QList<StepsData> lastSevenDays() { return QCoro::waitFor(reader.last7DaysStepCount()); }
};

// Stops the whole run when the system lacks the zone. An invalid QTimeZone would otherwise lead to
// day boundaries that fail far from the cause.
QTimeZone zoneNamed(const QByteArray& id)
{
    const QTimeZone zone(id);
    if (!zone.isValid()) {
        qFatal("time zone %s is not installed", id.constData());
    }
    return zone;
}

} // namespace

class TestStepCountReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sevenLocalDays_data();
    void sevenLocalDays();
    void anyAnswerOrderGivesOldestFirst_data();
    void anyAnswerOrderGivesOldestFirst();
    void aFailedDayCountsZeroAndTheOthersStay();
    void withoutTheStepTypeTheListIsEmpty();
    void connectedFollowsTheRequestStatusAlone_data();
    void connectedFollowsTheRequestStatusAlone();
    void bothRequestsAnswerAlike_data();
    void bothRequestsAnswerAlike();
    void aStoreAnsweringTwiceIsHeardOnce();
    void linuxHasNoStepData();
};

void TestStepCountReader::sevenLocalDays_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("now");    // local time in that zone
    QTest::addColumn<QList<int>>("hours"); // each day's length, oldest first
    QTest::addColumn<QDate>("lateStart");  // a day that starts after midnight (midnight skipped); invalid: none

    // The parentheses matter: this is seven entries of 24, while braces would make a list of the
    // two numbers 7 and 24.
    const QList<int> plain(7, 24);
    const QTimeZone berlin = zoneNamed("Europe/Berlin");
    QTest::newRow("noon on an ordinary day")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(2025, 3, 14), QTime(12, 0), berlin) << plain << QDate();
    // Today is only 30 seconds old but still counts as the seventh day, so the window is 8 to 14
    // March. In UTC it is still 13 March at this moment.
    QTest::newRow("half a minute after midnight")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(2025, 3, 14), QTime(0, 0, 30), berlin) << plain << QDate();
    // The counterpart of the row above: one second before midnight the window still ends with 13
    // March and starts on the 7th.
    QTest::newRow("a second before midnight")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(2025, 3, 13), QTime(23, 59, 59), berlin) << plain << QDate();
    // The window runs from 26 March to 1 April. The clocks go forward on 30 March, which is index
    // 4, so that day has 23 hours.
    QTest::newRow("a week with the spring change (23 h)")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(2025, 4, 1), QTime(10, 0), berlin)
        << QList<int>{24, 24, 24, 24, 23, 24, 24} << QDate();
    // The window runs from 21 to 27 October. The clocks go back on 26 October, index 5, which
    // makes that day 25 hours long.
    QTest::newRow("a week with the autumn change (25 h)")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(2025, 10, 27), QTime(8, 0), berlin)
        << QList<int>{24, 24, 24, 24, 24, 25, 24} << QDate();
    const QTimeZone newYork = zoneNamed("America/New_York");
    // At 01:30 the change at 02:00 is still to come, yet today already has to be measured as 23
    // hours, because its interval reaches to the next midnight and not to the present moment.
    QTest::newRow("the change day itself, before the change")
        << QByteArray("America/New_York") << QDateTime(QDate(2025, 3, 9), QTime(1, 30), newYork)
        << QList<int>{24, 24, 24, 24, 24, 24, 23} << QDate();
    // Chile moved its clocks from 00:00 to 01:00 on 11 September 2022: that day starts at 01:00.
    const QTimeZone santiago = zoneNamed("America/Santiago");
    // The window is 6 to 12 September. The 11th, index 5, starts at 01:00 and so lasts 23 hours; a
    // reader that built its boundaries from the time 00:00 would ask for a moment that does not
    // exist.
    QTest::newRow("a day whose midnight is skipped")
        << QByteArray("America/Santiago") << QDateTime(QDate(2022, 9, 12), QTime(12, 0), santiago)
        << QList<int>{24, 24, 24, 24, 24, 23, 24} << QDate(2022, 9, 11);
}

void TestStepCountReader::sevenLocalDays()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(QList<int>, hours);
    QFETCH(QDate, lateStart);

    const QTimeZone tz = zoneNamed(zone);
    // The clock is handed over in UTC, so the reader has to find the local day through the zone.
    // Half a minute past midnight in Berlin reaches it as 23:00:30 on the day before.
    Rig rig(now.toUTC(), tz);
    const QDate today = now.date();
    // Each day: one step right at its start and a thousand steps in its last second, so an interval that is an hour
    // too long or too short shows in the sums.
    for (int i = 0; i < 7; ++i) {
        // Index 0 is six days ago and index 6 is today, the order in which the reader must
        // deliver.
        const QDate day = today.addDays(i - 6);
        const QDateTime start = day.startOfDay(tz);
        const QDateTime next = day.addDays(1).startOfDay(tz);
        rig.store.addSample(start, start.addSecs(10), i + 1);
        // This sample ends exactly at the next day's start. It belongs to the day it began in and
        // must not be counted in both.
        rig.store.addSample(next.addSecs(-1), next, 1000 * (i + 1));
    }

    const QList<StepsData> days = rig.lastSevenDays();
    QCOMPARE(days.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const QDate day = today.addDays(i - 6);
        const StepsData& record = days[i];
        QCOMPARE(record.date, day.startOfDay(tz));
        // The date is converted back to the zone before its day and time are read, so the check
        // holds however the record's QDateTime expresses the moment.
        QCOMPARE(record.date.toTimeZone(tz).date(), day);
        QCOMPARE(record.date.toTimeZone(tz).time(), day == lateStart ? QTime(1, 0) : QTime(0, 0));
        // Measured in elapsed seconds, not clock time: the 23-hour day gives 82800 and the 25-hour
        // day 90000.
        QCOMPARE(record.date.secsTo(day.addDays(1).startOfDay(tz)), qint64(hours[i]) * 3600);
        // The two samples add up to 1001 times the day's number. The third day must give 3 + 3000
        // = 3003, so swapped days or a sample lost at either edge change the value.
        QCOMPARE(record.value, double(1001 * (i + 1)));
        QCOMPARE(record.day, QLocale().dayName(day.dayOfWeek()));
        QVERIFY(!record.id.isNull());
    }
    // Seven queries went out at once, today first, each over exactly its day.
    const QList<FakeHealthStore::SumQuery>& queries = rig.store.sumQueries();
    QCOMPARE(queries.size(), 7);
    for (int offset = 0; offset < 7; ++offset) {
        // Offsets count back from today here, the reverse of the order in the result. Each end is
        // the next local day's start, so neighbouring intervals meet without a gap or an overlap.
        QCOMPARE(queries[offset].start, today.addDays(-offset).startOfDay(tz));
        QCOMPARE(queries[offset].end, today.addDays(1 - offset).startOfDay(tz));
    }
    // A second read reads afresh and makes new records.
    const QList<StepsData> again = rig.lastSevenDays();
    QCOMPARE(rig.store.sumQueries().size(), 14);
    QVERIFY(again.first().id != days.first().id);
}

// Each order lists all seven queries once, by their number in the order they were sent. The last
// row also has the answers come from a second thread.
void TestStepCountReader::anyAnswerOrderGivesOldestFirst_data()
{
    QTest::addColumn<QList<int>>("order"); // the queries' answers, by query (0 = today)
    QTest::addColumn<bool>("otherThread");

    QTest::newRow("today first") << QList<int>{0, 1, 2, 3, 4, 5, 6} << false;
    QTest::newRow("oldest first") << QList<int>{6, 5, 4, 3, 2, 1, 0} << false;
    QTest::newRow("shuffled") << QList<int>{3, 0, 6, 1, 5, 2, 4} << false;
    QTest::newRow("shuffled, from another thread") << QList<int>{4, 1, 6, 0, 2, 5, 3} << true;
}

void TestStepCountReader::anyAnswerOrderGivesOldestFirst()
{
    QFETCH(QList<int>, order);
    QFETCH(bool, otherThread);

    Rig rig;
    const QDate today = rig.clock.now().date();
    for (int i = 0; i < 7; ++i) {
        // Samples lie from 01:00 to about 01:07, inside the day. The value 100 + i tells the days
        // apart: today has 100 and the oldest day 106.
        rig.store.addSample(today.addDays(-i).startOfDay().addSecs(3600), today.addDays(-i).startOfDay().addSecs(4000),
                            100 + i);
    }
    // Held answers keep all the queries open together, so the order of release alone decides which
    // one finishes first.
    rig.store.setHoldAnswers(true);
    rig.store.setAnswerFromOtherThread(otherThread);

    std::optional<QList<StepsData>> delivered;
    int calls = 0;
    // The callback form is used so that calls can be counted; the captured locals must live until
    // the answer has come.
    rig.reader.fetchDailySteps([&](bool ok, std::optional<QList<StepsData>> list) {
        ++calls;
        // QVERIFY returns from the lambda only, not from the test. A failure leaves `delivered`
        // empty, which the check after the wait then catches too.
        QVERIFY(ok);
        delivered = std::move(list);
    });
    // Seven answers waiting before a single one was released: the reader does not wait for one day
    // before it asks for the next.
    QCOMPARE(rig.store.heldAnswers(), 7);
    rig.store.releaseHeld(order);
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, WaitCeiling::kMs);
    QVERIFY(delivered);
    QCOMPARE(delivered->size(), 7);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE((*delivered)[i].date, today.addDays(i - 6).startOfDay());
        // The list is oldest first, so index 0 holds 106 and index 6, today, holds 100, whatever
        // the order of the answers.
        QCOMPARE((*delivered)[i].value, double(100 + 6 - i));
    }
}

void TestStepCountReader::aFailedDayCountsZeroAndTheOthersStay()
{
    Rig rig;
    const QDate today = rig.clock.now().date();
    for (int i = 0; i < 7; ++i) {
        rig.store.addSample(today.addDays(-i).startOfDay().addSecs(60), today.addDays(-i).startOfDay().addSecs(90),
                            500);
    }
    // Two ways for a day to yield no sum: a failed query two days ago and one without statistics
    // five days ago. Both must become 0 instead of dropping the day or failing the week.
    rig.store.failIntervalStartingAt(today.addDays(-2).startOfDay());
    rig.store.noStatisticsForIntervalStartingAt(today.addDays(-5).startOfDay());

    const QList<StepsData> days = rig.lastSevenDays();
    QCOMPARE(days.size(), 7);
    QList<double> values;
    for (const StepsData& day : days) {
        values.append(day.value);
    }
    // Two days ago is index 6 - 2 = 4 and five days ago is index 6 - 5 = 1. The extra parentheses
    // keep the macro from splitting the list at its commas.
    QCOMPARE(values, (QList<double>{500, 0, 500, 500, 0, 500, 500}));
    QVERIFY(rig.console.lines().isEmpty());
}

// The callback gets false and no list, while the coroutine form turns the same failure into an
// empty list. No sum query goes out in either case.
void TestStepCountReader::withoutTheStepTypeTheListIsEmpty()
{
    Rig rig;
    rig.store.setHasStepType(false);
    bool called = false;
    rig.reader.fetchDailySteps([&](bool ok, std::optional<QList<StepsData>> list) {
        called = true;
        QVERIFY(!ok);
        QVERIFY(!list);
    });
    // Checked without waiting: the refusal is given before fetchDailySteps() returns.
    QVERIFY(called); // at once
    QVERIFY(rig.lastSevenDays().isEmpty());
    QVERIFY(rig.store.sumQueries().isEmpty());
    QVERIFY(rig.console.lines().isEmpty());
}

// Rows without health data or without the step type expect 0 queries: the reader must answer "not
// connected" itself, even though the store would have said that no request is needed.
void TestStepCountReader::connectedFollowsTheRequestStatusAlone_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("stepType");
    QTest::addColumn<HealthStore::RequestStatus>("status");
    QTest::addColumn<Status>("authorization");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("queries");

    using R = HealthStore::RequestStatus;
    QTest::newRow("no health data") << false << true << R::Unnecessary << Status::SharingAuthorized << false << 0;
    QTest::newRow("no step type") << true << false << R::Unnecessary << Status::SharingAuthorized << false << 0;
    QTest::newRow("still to be asked") << true << true << R::ShouldRequest << Status::NotDetermined << false << 1;
    QTest::newRow("status unknown or failed") << true << true << R::Unknown << Status::NotDetermined << false << 1;
    // The authorization is still undetermined, but since no request is needed any more the reader
    // counts as connected.
    QTest::newRow("answered") << true << true << R::Unnecessary << Status::NotDetermined << true << 1;
    // Whether reading was allowed is not what it tells.
    QTest::newRow("answered, sharing denied") << true << true << R::Unnecessary << Status::SharingDenied << true << 1;
}

void TestStepCountReader::connectedFollowsTheRequestStatusAlone()
{
    QFETCH(bool, available);
    QFETCH(bool, stepType);
    QFETCH(HealthStore::RequestStatus, status);
    QFETCH(Status, authorization);
    QFETCH(bool, connected);
    QFETCH(int, queries);

    Rig rig;
    rig.store.setAvailable(available);
    rig.store.setHasStepType(stepType);
    rig.store.setRequestStatus(status);
    rig.store.setAuthorizationStatus(authorization);
    QCOMPARE(QCoro::waitFor(rig.reader.isHealthConnected()), connected);
    QCOMPARE(rig.store.requestStatusQueries(), queries);
    QVERIFY(rig.console.lines().isEmpty());
}

void TestStepCountReader::bothRequestsAnswerAlike_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("stepType");
    QTest::addColumn<Status>("status");
    QTest::addColumn<bool>("success");
    // QTest columns hold a plain QString, so the empty one stands for "no error" and is turned
    // into an empty optional in the test.
    QTest::addColumn<QString>("error"); // empty: none
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("opensSettings"); // the card's request only

    const QString ok = QStringLiteral("Authorization successful.");
    // The store is set to grant access, yet the result is false: the reader stops before it asks,
    // so that answer is not used and the request count stays 0.
    QTest::newRow("no health data") << false << true << Status::NotDetermined << true << QString() << false
                                    << QStringLiteral("Health data is not available on this device.") << 0 << false;
    QTest::newRow("no step type") << true << false << Status::NotDetermined << true << QString() << false
                                  << QStringLiteral("Unable to create step type.") << 0 << false;
    // A known refusal ends the call without another request. It is the one row that leads to the
    // settings, and only for requestAuthorization().
    QTest::newRow("denied before")
        << true << true << Status::SharingDenied << true << QString() << false
        << QStringLiteral("Authorization previously denied. Consider guiding the user to change settings.") << 0
        << true;
    QTest::newRow("accepted") << true << true << Status::NotDetermined << true << QString() << true << ok << 1 << false;
    // An earlier permission is no short cut: the store is asked again and its answer decides the
    // result.
    QTest::newRow("allowed before: asked again")
        << true << true << Status::SharingAuthorized << true << QString() << true << ok << 1 << false;
    QTest::newRow("an error") << true << true << Status::NotDetermined << false << QStringLiteral("Request cancelled")
                              << false << QStringLiteral("Authorization error: Request cancelled") << 1 << false;
    // A failure without an error text must still give false and a line of its own, so it cannot
    // pass for a success.
    QTest::newRow("no success, no error")
        << true << true << Status::NotDetermined << false << QString() << false
        << QStringLiteral("Authorization was not successful but no error was returned.") << 1 << false;
}

void TestStepCountReader::bothRequestsAnswerAlike()
{
    QFETCH(bool, available);
    QFETCH(bool, stepType);
    QFETCH(Status, status);
    QFETCH(bool, success);
    QFETCH(QString, error);
    QFETCH(bool, result);
    QFETCH(QString, line);
    QFETCH(int, requests);
    QFETCH(bool, opensSettings);

    // Both entry points run against a fresh Rig, so the console lines and counters of the first
    // cannot hide or add to those of the second.
    for (const bool fromCard : {false, true}) {
        Rig rig;
        rig.store.setAvailable(available);
        rig.store.setHasStepType(stepType);
        rig.store.setAuthorizationStatus(status);
        rig.store.setAuthorizationAnswer({success, error.isEmpty() ? std::nullopt : std::optional<QString>(error)});
        const bool answer =
            QCoro::waitFor(fromCard ? rig.reader.requestAuthorization() : rig.reader.requestAuthorizationOnboarding());
        QCOMPARE(answer, result);
        // Compares the whole console, so a second line or a missing one fails as well as a wrong
        // text.
        QCOMPARE(rig.console.lines(), QStringList{line});
        QCOMPARE(rig.store.authorizationRequests(), requests);
        // The onboarding request has to leave the settings closed in every row, including the one
        // for an earlier refusal.
        QCOMPARE(rig.settingsOpened, fromCard && opensSettings ? 1 : 0);
    }
}

void TestStepCountReader::aStoreAnsweringTwiceIsHeardOnce()
{
    Rig rig;
    rig.store.setAnswerTwice(true);
    int answers = 0;
    rig.reader.requestStepReadAuthorization([&](bool granted) {
        ++answers;
        QVERIFY(granted);
    });
    QTRY_COMPARE_WITH_TIMEOUT(answers, 1, WaitCeiling::kMs);
    // A second request keeps the event loop running, which gives a late repeat of the first answer
    // the chance to arrive. The count below must still be 1.
    QVERIFY(QCoro::waitFor(rig.reader.requestAuthorizationOnboarding()));
    QCOMPARE(answers, 1);
    // Two requests give two lines. If the repeated answers were handled as well, there would be
    // more.
    QCOMPARE(rig.console.lines(), QStringList(2, QStringLiteral("Authorization successful.")));
    QCOMPARE(rig.lastSevenDays().size(), 7);
}

void TestStepCountReader::linuxHasNoStepData()
{
    CapturingConsole console;
    FakeClock clock;
    LinuxHealthStore store(console);
    // The settings action is left empty. It is not needed, because the request ends at the check
    // for health data before it could be called.
    StepCountReader reader({store, console, clock, {}});

    QVERIFY(!QCoro::waitFor(reader.isHealthConnected()));
    // Asked a second time on purpose: the store's notice may appear only once, as the console
    // check below shows.
    QVERIFY(!QCoro::waitFor(reader.isHealthConnected()));
    QCOMPARE(console.lines(), QStringList{QStringLiteral("[Health] Step counts are not available on this system")});
    QVERIFY(!QCoro::waitFor(reader.requestAuthorizationOnboarding()));
    QCOMPARE(console.lines().last(), QStringLiteral("Health data is not available on this device."));
    // The store's notice and the request's own line make two; the request does not repeat the
    // notice.
    QCOMPARE(console.lines().size(), 2);
}

// Needs no display, only the event loop of a QCoreApplication, which the waits above rely on.
QTEST_GUILESS_MAIN(TestStepCountReader)
#include "tst_step_count_reader.moc"
