// The overall deadline of a log: a reply that keeps trickling in, or an upload that never completes, is given up
// once the log has run for MealLogRunner::kLogDeadline on the clock, and ends the log exactly once.

#include "LogReplies.h"
#include "MealLogRunner.h"
#include "WaitCeiling.h"

using namespace FoodLogTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using nlohmann::json;

namespace {

const QString kGivenUp = u"The log took too long; giving up on it"_s;

// A reply that sends a status line every 20 ms for a while, then holds its meal until the test releases it (and
// sends it unless the request is gone by then): only the log's deadline can end it before that.
PeerReply tricklingReply(const std::vector<QByteArray>& first = {})
{
    std::vector<StreamPiece> pieces;
    for (const QByteArray& line : first) {
        pieces.push_back({5ms, line.toStdString()});
    }
    for (int i = 0; i < 15; ++i) {
        pieces.push_back({20ms, kStatus.toStdString()});
    }
    pieces.push_back({StreamPiece::kUntilReleased, text(mealLine("g-late")).toStdString()});
    return PeerReply::chunked(200, pieces);
}

} // namespace

class FoodLogDeadlineTest : public RigTest
{
    Q_OBJECT

    // Answers every log: "trickle" with tricklingReply(first), anything else with a meal "g-next" that comes only
    // after the trickle would have sent its own meal.
    void routeLogs(const std::vector<QByteArray>& first = {})
    {
        const auto handler = [first](const RecordedRequest& request, const FakeUser*) {
            if (request.jsonBody().value("input_text", "") == "trickle") {
                return tricklingReply(first);
            }
            return PeerReply::chunked(200, {{0ms, text(mealLine("g-next")).toStdString()}}).delayed(600ms);
        };
        m_rig->backend.addRoute("POST", "/meal", handler);
        m_rig->backend.addRoute("PUT", "/meal", handler);
    }

    void waitForFirstLine()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig->linesStartingWith(u"Received Message Chunk: "_s).isEmpty(), WaitCeiling::kMs);
    }

private Q_SLOTS:
    void tricklingReplyFailsAtTheDeadline_data()
    {
        QTest::addColumn<bool>("addToMeal");
        QTest::newRow("new meal") << false;
        QTest::newRow("add to meal") << true;
    }

    void tricklingReplyFailsAtTheDeadline()
    {
        QFETCH(bool, addToMeal);
        FoodLogsViewModel& model = m_rig->model;
        routeLogs();
        model.setMeals({simpleMeal("A", 1)});
        model.setErrorMessage(kEarlierMessage);
        if (addToMeal) {
            model.setAddingFoodMealGroup(u"A"_s);
            model.setAddingFoodMealIndex(0);
        }

        model.logTextMeal(u"trickle"_s);
        waitForFirstLine();
        QCOMPARE(groups(), addToMeal ? QStringList{u"A"_s} : (QStringList{u"A"_s, u"loading"_s}));

        m_rig->clock.advance(MealLogRunner::kLogDeadline - 1ms);
        QCOMPARE(model.logsInFlight(), 1);
        QVERIFY(!model.error());

        m_rig->clock.advance(1ms);
        QCOMPARE(model.logsInFlight(), 0);
        QVERIFY(m_rig->nothingInFlight()); // the transfer was aborted
        QCOMPARE(groups(), QStringList{u"A"_s});
        QVERIFY(model.error());
        QVERIFY(!model.errorMessage());
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
        QCOMPARE(m_rig->linesStartingWith(kGivenUp).size(), 1);

        // The banner is dismissed; the trickle's meal is let go and the next log's reply comes after it would have,
        // and neither that meal nor a second banner shows up.
        m_rig->backend.peer().release();
        model.setError(false);
        model.logTextMeal(u"next"_s);
        waitForLogs();
        QCOMPARE(groups(), (QStringList{u"A"_s, u"g-next"_s}));
        QVERIFY(!model.error());
        QCOMPARE(m_rig->linesStartingWith(kGivenUp).size(), 1);
    }

    void replyThatAlreadyEndedTheLogKeepsItsEnd_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("meal line") << text(mealLine("g-new")) << QStringList{u"g-new"_s};
        QTest::newRow("error line") << text({{"message", "error"}, {"reason", "No food found"}}) << QStringList{};
    }

    void replyThatAlreadyEndedTheLogKeepsItsEnd()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, after);
        FoodLogsViewModel& model = m_rig->model;
        routeLogs({line});

        model.logTextMeal(u"trickle"_s);
        waitForFirstLine();
        QCOMPARE(groups(), after);
        const bool banner = model.error();
        model.setError(false); // whatever the line showed has been seen

        m_rig->clock.advance(MealLogRunner::kLogDeadline);
        QCOMPARE(model.logsInFlight(), 0);
        QVERIFY(m_rig->nothingInFlight());
        QCOMPARE(groups(), after);
        QVERIFY(!model.error()); // no second banner
        QCOMPARE(banner, after.isEmpty());
    }

    void logThatEndsBeforeTheDeadlineIsLeftAlone()
    {
        FoodLogsViewModel& model = m_rig->model;
        scriptLogReply(*m_rig, 200, {kStatus, text(mealLine("g-new"))});
        model.logTextMeal(u"apple"_s);
        waitForLogs();
        QCOMPARE(groups(), QStringList{u"g-new"_s});

        m_rig->clock.advance(2 * MealLogRunner::kLogDeadline);
        QCOMPARE(groups(), QStringList{u"g-new"_s});
        QVERIFY(!model.error());
        QVERIFY(m_rig->linesStartingWith(kGivenUp).isEmpty());
    }

    void uploadStillRunningAtTheDeadlineSendsNothingLater()
    {
        FoodLogsViewModel& model = m_rig->model;
        m_rig->storage.setMode(FakeCloudStorage::Mode::Hold);
        model.logPhotoMeal(testPhoto());
        QCOMPARE(groups(), QStringList{u"loading"_s});

        m_rig->clock.advance(MealLogRunner::kLogDeadline);
        QCOMPARE(model.logsInFlight(), 0);
        QVERIFY(groups().isEmpty());
        QVERIFY(model.error());

        QVERIFY(m_rig->storage.completePending(0, true));
        QVERIFY(m_rig->nothingInFlight()); // the log is not sent
        QVERIFY(m_rig->requests("POST", "/meal").empty());
        QVERIFY(groups().isEmpty());
    }
};

QTEST_GUILESS_MAIN(FoodLogDeadlineTest)
#include "tst_food_log_deadline.moc"
