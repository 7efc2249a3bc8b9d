// Every way a streamed meal log can go wrong, run through the real food-log store, the real backend session and the
// fake backend on loopback, once as a new meal and once added to a meal shown. Whatever the fault, when the logs
// have ended: each log's meal is shown once if it came and not at all otherwise (and a fresh fetch of the day shows
// the same list), no placeholder or busy card is left, each failed log raised the banner exactly once, and the
// add-to-meal choice is cleared. The store's fake clock never moves here, so a log that stalls has to end through the
// stream's own idle timeout (on a clock of its own, moved once only the quiet logs are left), not through the log's
// overall deadline.

#include "FaultMatrixRig.h"
#include "MealLogRunner.h"
#include "WaitCeiling.h"

using namespace FaultMatrix;

namespace {

PeerReply stream(int status, const std::vector<QByteArray>& pieces, std::chrono::milliseconds pause = 5ms)
{
    std::vector<StreamPiece> chunks;
    for (const QByteArray& piece : pieces) {
        chunks.push_back({pause, piece.toStdString()});
    }
    return PeerReply::chunked(status, chunks);
}

// The status line, then after `wait` the line that ends the log.
PeerReply statusThen(const QByteArray& last, std::chrono::milliseconds wait)
{
    return PeerReply::chunked(200, {{5ms, kStatus.toStdString()}, {wait, last.toStdString()}});
}

QByteArray errorLine(std::optional<std::string> reason)
{
    json line{{"message", "error"}};
    if (reason) {
        line["reason"] = *reason;
    }
    return text(line);
}

QByteArray firstHalf(const QByteArray& line)
{
    return line.first(line.size() / 2);
}

const QByteArray kLongLine = QByteArray(2 << 20, 'x');
const QString kReason = u"No food found"_s;
const QString kGone = u"That meal no longer exists."_s;

// ---- The replies, each given the meal line the backend would send ----

PeerReply serverError(const QByteArray&)
{
    return stream(500, {"Internal Server Error\n"});
}
PeerReply mealAtOnce(const QByteArray& meal)
{
    return stream(200, {kStatus, meal});
}
PeerReply notFoundDetail(const QByteArray&)
{
    return PeerReply::json(404, {{"detail", "Not Found"}});
}
PeerReply notFoundAfterErrorLine(const QByteArray&)
{
    return stream(404, {kStatus, errorLine(kGone.toStdString())});
}
PeerReply droppedInsideMeal(const QByteArray& meal)
{
    return stream(200, {kStatus, firstHalf(meal)}).cutOff();
}
PeerReply droppedAfterMeal(const QByteArray& meal)
{
    return stream(200, {kStatus, meal}).cutOff();
}
PeerReply shortBodyInsideMeal(const QByteArray& meal)
{
    return PeerReply::truncated(200, (kStatus + firstHalf(meal)).toStdString(),
                                std::size_t(kStatus.size() + meal.size()), "application/x-ndjson");
}
PeerReply truncatedLastLine(const QByteArray& meal)
{
    return stream(200, {kStatus, meal.chopped(12)});
}
PeerReply stallsAfterStatus(const QByteArray& meal)
{
    // Not held for a release, which a stepped log beside it takes: the peer cuts it when it stops.
    return statusThen(meal, std::chrono::hours(1));
}
PeerReply noAnswer(const QByteArray&)
{
    return PeerReply::noAnswer();
}
// Longer than the idle timeout in all, each pause within it.
PeerReply slowStream(const QByteArray& meal)
{
    return stream(200, {kStatus, kStatus, kStatus, meal}, kLongPause);
}
// A status line, then one more and the meal, each when the test lets it go.
PeerReply steppedStream(const QByteArray& meal)
{
    return PeerReply::chunked(200, {{5ms, kStatus.toStdString()},
                                    {StreamPiece::kUntilReleased, kStatus.toStdString()},
                                    {StreamPiece::kUntilReleased, meal.toStdString()}});
}
PeerReply statusOnly(const QByteArray&)
{
    return stream(200, {kStatus, kStatus});
}
PeerReply emptyReply(const QByteArray&)
{
    return stream(200, {});
}
PeerReply errorWithReason(const QByteArray&)
{
    return stream(200, {kStatus, errorLine(kReason.toStdString())});
}
PeerReply errorWithoutReason(const QByteArray&)
{
    return stream(200, {kStatus, errorLine(std::nullopt)});
}
PeerReply invalidUtf8LineBeforeMeal(const QByteArray& meal)
{
    return stream(200, {"{\"message\":\"\xff\xfe\"}\n", meal});
}
PeerReply invalidUtf8InsideMeal(const QByteArray& meal)
{
    QByteArray broken = meal;
    broken.insert(broken.indexOf("Food "), "\xc3\x28");
    return stream(200, {kStatus, broken});
}
PeerReply longLineBeforeMeal(const QByteArray& meal)
{
    return stream(200, {kLongLine + '\n', meal});
}
PeerReply longLineThatNeverEnds(const QByteArray&)
{
    return stream(200, {kStatus, kLongLine});
}
PeerReply mealLater(const QByteArray& meal)
{
    return statusThen(meal, StreamPiece::kUntilReleased);
}
PeerReply errorLater(const QByteArray&)
{
    return statusThen(errorLine(kReason.toStdString()), StreamPiece::kUntilReleased);
}
PeerReply droppedInsideMealLater(const QByteArray& meal)
{
    return statusThen(firstHalf(meal), StreamPiece::kUntilReleased).cutOff();
}

const std::vector<Row>& rows()
{
    static const std::vector<Row> table{
        {.name = "HTTP 500 with a text body", .first = {serverError, kAbsent}},
        // The backend refuses the token before any route runs; the route's meal would show if it were reached.
        {.name = "HTTP 401: the token is refused", .first = {mealAtOnce, kAbsent}, .setup = Setup::RefusedToken},
        {.name = "HTTP 404 with a JSON detail", .first = {notFoundDetail, kAbsent}},
        {.name = "HTTP 404 after an error line", .first = {notFoundAfterErrorLine, kGone}},
        {.name = "connection refused", .first = {mealAtOnce, kAbsent}, .setup = Setup::RefusedConnection},
        {.name = "connection dropped inside the meal line", .first = {droppedInsideMeal, kAbsent}},
        {.name = "connection dropped after the meal line", .first = {droppedAfterMeal, kMeal}},
        {.name = "body cut short inside the meal line", .first = {shortBodyInsideMeal, kAbsent}},
        {.name = "last line truncated, the reply complete", .first = {truncatedLastLine, kAbsent}},
        {.name = "reply stalls after a line", .first = {stallsAfterStatus, kAbsent, Ending::Quiet}},
        {.name = "no answer at all", .first = {noAnswer, kAbsent, Ending::Quiet}},
        {.name = "slow stream, each pause within the idle timeout", .first = {slowStream, kMeal}},
        {.name = "no meal line", .first = {statusOnly, kAbsent}},
        {.name = "empty reply", .first = {emptyReply, kAbsent}},
        {.name = "error line with a reason", .first = {errorWithReason, kReason}},
        {.name = "error line without a reason", .first = {errorWithoutReason, kEarlierMessage}},
        {.name = "invalid UTF-8 line before the meal", .first = {invalidUtf8LineBeforeMeal, kMeal}},
        {.name = "invalid UTF-8 inside the meal line", .first = {invalidUtf8InsideMeal, kAbsent}},
        {.name = "2 MiB line before the meal", .first = {longLineBeforeMeal, kMeal}},
        {.name = "2 MiB line that never ends", .first = {longLineThatNeverEnds, kAbsent}},
        {.name = "overlapping logs, the first fails while the second runs",
         .first = {errorWithReason, kReason},
         .second = LogScript{mealLater, kMeal, Ending::WhenReleased},
         .logsInFlightAtBanner = 2},
        // Each request has its own idle timeout: the second goes on streaming after the first stalled.
        {.name = "overlapping logs, the first stalls while the second streams",
         .first = {stallsAfterStatus, kAbsent, Ending::Quiet},
         .second = LogScript{steppedStream, kMeal, Ending::Stepped},
         .logsInFlightAtBanner = 2},
        {.name = "overlapping logs, the first fails after the second's meal",
         .first = {droppedInsideMealLater, kAbsent, Ending::WhenReleased},
         .second = LogScript{mealAtOnce, kMeal}},
        {.name = "day changed during a log that brings its meal",
         .first = {mealLater, kMeal, Ending::WhenReleased},
         .meanwhile = Meanwhile::ChangeDay},
        {.name = "day changed during a log that fails",
         .first = {errorLater, kReason, Ending::WhenReleased},
         .meanwhile = Meanwhile::ChangeDay},
        {.name = "day changed and back during a log that brings its meal",
         .first = {mealLater, kMeal, Ending::WhenReleased},
         .meanwhile = Meanwhile::ChangeDayAndBack},
        {.name = "day changed and back during a log that fails",
         .first = {errorLater, kReason, Ending::WhenReleased},
         .meanwhile = Meanwhile::ChangeDayAndBack},
        // The meal is kept by the backend but never reaches the store, which is gone: it shows at the next sign-in.
        {.name = "signed out during a log that brings its meal",
         .first = {mealLater, kMeal, Ending::WhenReleased},
         .meanwhile = Meanwhile::SignOut},
        {.name = "signed out during a log that fails",
         .first = {errorLater, kReason, Ending::WhenReleased},
         .meanwhile = Meanwhile::SignOut},
    };
    return table;
}

// How a row ends: the day as "<group>:<foods>" rows, the banners the rig records, and how many logs were sent.
struct Expected
{
    QStringList day;
    QStringList banners;
    int logs = 0;
};

Expected expectedEnd(const Row& row, bool addToMeal)
{
    Expected expected;
    int addedToA = 0;
    QStringList newMeals;
    const std::vector<std::pair<QString, std::optional<LogScript>>> started{{u"first"_s, row.first},
                                                                            {u"second"_s, row.second}};
    for (const auto& [text, log] : started) {
        if (!log) {
            continue;
        }
        ++expected.logs;
        if (!log->bringsMeal()) {
            expected.banners << u"%1 (%2 running)"_s.arg(log->outcome).arg(row.logsInFlightAtBanner);
        } else if (addToMeal) {
            ++addedToA;
        } else {
            newMeals << u"g-%1:1"_s.arg(text);
        }
    }
    expected.day = QStringList{u"A:%1"_s.arg(1 + addedToA), u"B:1"_s} + newMeals;
    if (row.meanwhile == Meanwhile::SignOut) {
        expected.banners.clear(); // nobody is left to see them
    }
    return expected;
}

} // namespace

class FoodLogFaultMatrixTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MatrixRig> m_rig;

private Q_SLOTS:
    void init() { m_rig = std::make_unique<MatrixRig>(); }

    void cleanup()
    {
        const QString unexpected = qs(m_rig->backend.peer().describeUnexpected());
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
        m_rig.reset();
    }

    void everyLogEndsOnceAndLeavesTheListWhole_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("addToMeal");
        for (int i = 0; i < int(rows().size()); ++i) {
            QTest::addRow("%s, new meal", rows()[i].name) << i << false;
            QTest::addRow("%s, added to a meal", rows()[i].name) << i << true;
        }
    }

    void everyLogEndsOnceAndLeavesTheListWhole()
    {
        QFETCH(int, row);
        QFETCH(bool, addToMeal);
        const Row& scenario = rows()[row];
        MatrixRig& rig = *m_rig;
        rig.routeLogs(scenario);
        rig.showDay(kToday);
        QCOMPARE(shown(*rig.store), (QStringList{u"A:1"_s, u"B:1"_s}));

        const Expected expected = expectedEnd(scenario, addToMeal);
        rig.apply(scenario.setup);

        FoodLogsViewModel* store = rig.store.get();
        store->setErrorMessage(kEarlierMessage);
        if (addToMeal) {
            store->setAddingFoodMealGroup(u"A"_s);
            store->setAddingFoodMealIndex(0);
        }
        store->logTextMeal(u"first"_s);
        if (scenario.second) {
            store->logTextMeal(u"second"_s);
        }

        const auto count = [&scenario](Ending ending) {
            return int(scenario.first.ending == ending) + int(scenario.second && scenario.second->ending == ending);
        };
        const int held = count(Ending::WhenReleased);
        const int quiet = count(Ending::Quiet);
        const int stepped = count(Ending::Stepped);
        const auto chunksReceived = [&rig] { return rig.console.lines().filter(u"Received Message Chunk: "_s).size(); };

        if (scenario.meanwhile != Meanwhile::Nothing) {
            QTRY_VERIFY_WITH_TIMEOUT(!rig.console.lines().filter(u"Received Message Chunk: "_s).isEmpty(),
                                     WaitCeiling::kMs);
            QCOMPARE(store->logsInFlight(), 1);
        }
        if (scenario.meanwhile == Meanwhile::ChangeDay || scenario.meanwhile == Meanwhile::ChangeDayAndBack) {
            rig.showDay(kYesterday);
            QCOMPARE(store->logsInFlight(), 1);
            QVERIFY(!anyRowBusy(*store)); // no meal of the day shown waits for this log
        }
        if (scenario.meanwhile == Meanwhile::ChangeDayAndBack) {
            rig.showDay(kToday);
            QCOMPARE(store->logsInFlight(), 1);
            QCOMPARE(anyRowBusy(*store), addToMeal); // meal A waits for the log again
        }
        if (scenario.meanwhile == Meanwhile::ChangeDay || scenario.meanwhile == Meanwhile::ChangeDayAndBack) {
            rig.backend.peer().release(held);
        }
        if (scenario.meanwhile == Meanwhile::ChangeDay) {
            QTRY_COMPARE_WITH_TIMEOUT(store->logsInFlight(), 0, WaitCeiling::kMs);
            QCOMPARE(shown(*store), QStringList{u"Y:1"_s});
        } else if (scenario.meanwhile == Meanwhile::SignOut) {
            QVERIFY(rig.signOut());
            QVERIFY(rig.nothingInFlight()); // the reply was abandoned with the store
            rig.backend.peer().release(held);
            rig.signIn();
            store = rig.store.get();
            QVERIFY(shown(*store).isEmpty());
        } else {
            // Without the store's clock moving, only the reply itself (or its idle timeout) can end a log. Once the
            // logs that end by themselves have, the held ones are let go; once those have ended too, the quiet ones
            // are left, and the stream clock moves past their idle timeout.
            if (held > 0) {
                QTRY_COMPARE_WITH_TIMEOUT(store->logsInFlight(), held + quiet, WaitCeiling::kMs);
                rig.backend.peer().release(held);
            }
            if (quiet > 0) {
                QTRY_COMPARE_WITH_TIMEOUT(store->logsInFlight(), quiet + stepped, WaitCeiling::kMs);
                QTRY_COMPARE_WITH_TIMEOUT(rig.backend.peer().requests(addToMeal ? "PUT" : "POST", "/meal").size(),
                                          std::size_t(expected.logs), WaitCeiling::kMs);
                if (stepped > 0) {
                    // Both first lines are in; the stepped log's next line comes just before the idle timeout
                    // runs out, so only the quiet log times out, while the stepped one still runs.
                    QTRY_COMPARE_WITH_TIMEOUT(chunksReceived(), 2, WaitCeiling::kMs);
                    rig.streamClock.advance(kIdleTimeout - 1ms);
                    rig.backend.peer().release();
                    QTRY_COMPARE_WITH_TIMEOUT(chunksReceived(), 3, WaitCeiling::kMs);
                    rig.streamClock.advance(1ms);
                    QCOMPARE(store->logsInFlight(), stepped);
                    rig.backend.peer().release();
                } else {
                    rig.streamClock.advance(kIdleTimeout);
                }
            }
            QTRY_COMPARE_WITH_TIMEOUT(store->logsInFlight(), 0, WaitCeiling::kMs);
            QCOMPARE(shown(*store), expected.day);
        }
        QTRY_VERIFY_WITH_TIMEOUT(rig.nothingInFlight(), WaitCeiling::kMs);
        // No log is left waiting for its deadline either, which would fail it a second time.
        rig.clock.advance(MealLogRunner::kLogDeadline);

        QCOMPARE(rig.banners, expected.banners);
        QVERIFY(!store->addingFoodMealGroup());
        QVERIFY(!store->addingFoodMealIndex());
        QVERIFY(!store->loadingFoodMealIndex());
        QVERIFY(!anyRowBusy(*store));

        const std::size_t sent = rig.backend.peer().requests(addToMeal ? "PUT" : "POST", "/meal").size();
        QCOMPARE(sent, std::size_t(scenario.setup == Setup::RefusedConnection ? 0 : expected.logs)); // never sent again

        // Nothing lost, nothing twice: the day as the backend now has it is the list shown.
        rig.restoreSession();
        rig.showDay(kToday);
        QCOMPARE(shown(*store), expected.day);
        QCOMPARE(rig.banners, expected.banners);
    }
};

QTEST_GUILESS_MAIN(FoodLogFaultMatrixTest)
#include "tst_food_log_fault_matrix.moc"
