// Where a log's meal lands: logs that overlap, a fetch of the day during a log, an add to an existing meal while the
// list changes, and the logs that are never sent (nobody signed in, a meal to add to without a group id).

#include "LogReplies.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>

using namespace FoodLogTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using nlohmann::json;

// Every test starts a log and then changes something it must cope with: another log, a new fetch,
// an edited list, a new choice of target, or a missing user or group id. Replies are held back on
// the fake backend where the order matters, so the change surely comes before the meal line, and
// release() lets the reply go on. The sign-out and empty-group tests have no such wait, since
// those logs must be over when the call returns.
class FoodLogTargetsTest : public RigTest
{
    Q_OBJECT

private Q_SLOTS:
    // ---- The stream table ----

    void overlappingLogsKeepTheirOwnPlaceholders_data()
    {
        QTest::addColumn<bool>("fastFails");
        QTest::newRow("both succeed") << false;
        QTest::newRow("the later one fails") << true;
    }

    void overlappingLogsKeepTheirOwnPlaceholders()
    {
        QFETCH(bool, fastFails);
        // "slow" holds the rest of its meal line until the test lets it go; "fast" answers at once. Both share no
        // bytes.
        m_rig->backend.addRoute("POST", "/meal", [=](const RecordedRequest& request, const FakeUser*) {
            // One route serves both logs, so the input text in the request decides which reply is
            // given, whichever request arrives first.
            const bool slow = request.jsonBody()["input_text"] == "slow";
            const QByteArray meal = text(mealLine(slow ? "g-slow" : "g-fast"));
            if (slow) {
                // The held part starts 20 bytes into the meal line, so the slow log waits with
                // half a line in its buffer while the fast one is read. Buffers shared between
                // logs would mix the two.
                return PeerReply::chunked(200, {{0ms, kStatus.toStdString() + meal.first(20).toStdString()},
                                                {StreamPiece::kUntilReleased, meal.sliced(20).toStdString()}});
            }
            const QByteArray fast = fastFails ? text({{"message", "error"}, {"reason", "fast failed"}}) : meal;
            return PeerReply::chunked(200, {{0ms, kStatus.toStdString()}, {20ms, fast.toStdString()}});
        });

        FoodLogsViewModel& model = m_rig->model;
        // The slow log goes first so that its placeholder sits ahead of the fast one's. The fast
        // reply then has to find the second placeholder, not simply the first one it meets.
        model.logTextMeal(u"slow"_s);
        model.logTextMeal(u"fast"_s);
        QCOMPARE(groups(), (QStringList{u"loading"_s, u"loading"_s}));
        // The count drops from 2 to 1 when the fast log ends; the slow one cannot end before the
        // release below.
        QTRY_COMPARE_WITH_TIMEOUT(model.logsInFlight(), 1, WaitCeiling::kMs);
        // The fast meal takes its own place, the second, or on failure only its own placeholder
        // goes. The slow log's placeholder stays in both rows.
        QCOMPARE(groups(), fastFails ? QStringList{u"loading"_s} : (QStringList{u"loading"_s, u"g-fast"_s}));
        m_rig->backend.peer().release();
        waitForLogs();
        QCOMPARE(groups(), fastFails ? QStringList{u"g-slow"_s} : (QStringList{u"g-slow"_s, u"g-fast"_s}));
        // When the fast log failed, the later success of the slow one does not clear the error.
        QCOMPARE(model.error(), fastFails);
    }

    void addChoiceMadeDuringALogIsKept()
    {
        // The delay keeps the log open while the choice is made.
        scriptLogReply(*m_rig, 200, {kStatus, text(mealLine("g-new"))}, 200ms);
        FoodLogsViewModel& model = m_rig->model;
        model.setMeals({simpleMeal("a", 1)});
        model.logTextMeal(u"apple"_s);
        // The person picks a meal card's add tile while the first log is still under way.
        model.setAddingFoodMealGroup(u"a"_s);
        // This log started without a target, so its end must leave the choice alone and its meal
        // must go into the list as a new one. Clearing the choice whenever some log ends would
        // lose what the person has just picked.
        model.setAddingFoodMealIndex(0);
        waitForLogs();
        QCOMPARE(groups(), (QStringList{u"a"_s, u"g-new"_s}));
        QCOMPARE(model.addingFoodMealGroup(), std::optional<QString>(u"a"_s));
        QCOMPARE(model.addingFoodMealIndex(), std::optional<int>(0));
    }

    // ---- A fetch of the day during a log ----

    void fetchDuringALog_data()
    {
        QTest::addColumn<QDate>("refetchedDay");
        QTest::addColumn<QStringList>("afterRefetch");
        QTest::addColumn<QStringList>("afterReply");
        // The new fetch replaces the list and the placeholder with it, so the meal has no place
        // waiting and is added at the end.
        QTest::newRow("same day: the meal joins the fetched list")
            << QDate(2025, 3, 14) << QStringList{u"existing"_s} << QStringList{u"existing"_s, u"g-new"_s};
        // The meal is found by its group id and must not appear twice.
        QTest::newRow("same day, the fetch already has the meal")
            << QDate(2025, 3, 14) << QStringList{u"existing"_s, u"g-new"_s} << QStringList{u"existing"_s, u"g-new"_s};
        // The reply belongs to 14 March while the 10th is shown, so the list stays as fetched.
        QTest::newRow("another day: nothing is overwritten")
            << QDate(2025, 3, 10) << QStringList{u"other"_s} << QStringList{u"other"_s};
    }

    void fetchDuringALog()
    {
        QFETCH(QDate, refetchedDay);
        QFETCH(QStringList, afterRefetch);
        QFETCH(QStringList, afterReply);

        // The two stored meals lie on different days, so the ids in the list tell which day was
        // fetched.
        m_rig->meals->update(kAlice, [](FakeMealRecord& record) {
            record.meals = {fakeMeal("existing", 1, "2025-03-14T08:00:00"),
                            fakeMeal("other", 2, "2025-03-10T08:00:00")};
        });
        // Both lines wait for the test, which lets them go once the day was fetched again.
        scriptLogReply(*m_rig, 200, {kStatus, text(mealLine("g-new", 5, "2025-03-14T12:00:00"))},
                       StreamPiece::kUntilReleased);

        FoodLogsViewModel& model = m_rig->model;
        QCoro::waitFor(model.fetchMeals(QDateTime(QDate(2025, 3, 14), QTime(9, 0))));
        model.logTextMeal(u"apple"_s);
        QCOMPARE(groups(), (QStringList{u"existing"_s, u"loading"_s}));
        if (afterRefetch.contains(u"g-new"_s)) {
            // The backend has stored the meal before its line reached the app.
            m_rig->meals->update(kAlice, [](FakeMealRecord& record) {
                record.meals.push_back(fakeMeal("g-new", 3, "2025-03-14T12:00:00"));
            });
        }
        QCoro::waitFor(model.fetchMeals(QDateTime(refetchedDay, QTime(9, 0))));
        QCOMPARE(groups(), afterRefetch);
        // The log has outlived the loss of its placeholder: a fetch replaces the list but does not
        // cancel what is under way.
        QCOMPARE(model.logsInFlight(), 1);
        // Two pieces are held, the status line and the meal line, so both have to be let go.
        m_rig->backend.peer().release(2);
        waitForLogs();
        QCOMPARE(groups(), afterReply);
        QVERIFY(!model.error());
        // In the second row the fetched copy of g-new and the one in the reply have different
        // foods. Finding the reply's food shows that the line replaced the fetched meal instead of
        // being dropped as a duplicate.
        QCOMPARE(model.meals().last().food.first().food_name,
                 afterReply.last() == u"g-new" ? u"Crème brûlée"_s : u"Apple"_s);
    }

    // ---- Adding to an existing meal ----

    void addToMeal_data()
    {
        QTest::addColumn<QString>("change"); // what happens to the list while the reply is on its way
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("replacedAt"); // -1: nothing replaced
        QTest::newRow("list unchanged") << u"none"_s << QStringList{u"A"_s, u"B"_s, u"C"_s} << 1;
        // The target starts at index 1 and moves to 0 when A goes. Using the index remembered from
        // the start would overwrite C, so the meal must be looked up by its group id.
        QTest::newRow("an earlier meal removed") << u"drop A"_s << QStringList{u"B"_s, u"C"_s} << 0;
        QTest::newRow("the target removed") << u"drop B"_s << QStringList{u"A"_s, u"C"_s} << -1;
    }

    void addToMeal()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, after);
        QFETCH(int, replacedAt);

        m_rig->seed({fakeMeal("A", 1, "2025-03-14T08:00:00"), fakeMeal("B", 2, "2025-03-14T12:00:00", "Rice", 206),
                     fakeMeal("C", 3, "2025-03-14T19:00:00")});
        // Holds the answer back so that the list can be changed between the request and its reply.
        m_rig->meals->setHoldLogReplies(true);
        m_rig->setStreak(3);
        FoodLogsViewModel& model = m_rig->model;
        model.setAddingFoodMealGroup(u"B"_s);
        model.setAddingFoodMealIndex(1);

        model.logTextMeal(u"apple"_s);
        QCOMPARE(model.meals().size(), 3); // no placeholder
        // An add marks the existing meal as loading by its index instead of adding a placeholder,
        // so the list keeps its three entries.
        QCOMPARE(model.loadingFoodMealIndex(), std::optional<int>(1));
        // The request has to have reached the backend before the list changes, or the test would
        // not cover a change during the log.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("PUT", "/meal").size(), std::size_t(1), WaitCeiling::kMs);
        const json body = m_rig->requests("PUT", "/meal")[0].jsonBody();
        QVERIFY2(body == json({{"user_uuid", kAlice.uuid}, {"input_text", "apple"}, {"group_id", "B"}}),
                 body.dump().c_str());

        // Has to come after the request was seen and before the release, since this window is what
        // the rows are about.
        changeMealsMeanwhile(change);
        m_rig->backend.peer().release();
        waitForLogs();

        QCOMPARE(groups(), after);
        if (replacedAt >= 0) {
            const Meal& replaced = model.meals()[replacedAt];
            QCOMPARE(replaced.food.size(), 2);
            QCOMPARE(replaced.food[0].food_name, u"Rice"_s);
            QCOMPARE(replaced.food[1].food_name, u"Apple"_s);
            // Rice with 206 and the added apple with 95 make 301. The new food follows the one
            // already there.
            QCOMPARE(replaced.totalCalories, qint64(206 + 95));
        } else {
            // With the target gone the meal is not put anywhere else; one console line is the only
            // trace, and it does not count as an error.
            QCOMPARE(m_rig->linesStartingWith(u"The logged meal is not on the day shown"_s).size(), 1);
        }
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
        QVERIFY(!model.error());
        // The streak moves from 3 to the 1 in the reply even in the row where the meal itself had
        // nowhere to go.
        QCOMPARE(m_rig->userInfo.userInfo()->streak, std::optional<qint64>(1)); // one day with meals
    }

    void addErrorLineLeavesTheMealsPhotosAlone()
    {
        // A text add put no photo into the meal, so an error line takes none out.
        Meal withPhotos = simpleMeal("B", 2);
        withPhotos.imageUrls = QStringList{u"https://img/1.jpg"_s};
        m_rig->model.setMeals({simpleMeal("A", 1), withPhotos});
        m_rig->model.setAddingFoodMealGroup(u"B"_s);
        m_rig->model.setAddingFoodMealIndex(1);
        // Adding to a meal uses PUT, so the reply has to be scripted for that method and not for
        // the one a new meal uses.
        scriptLogReply(*m_rig, 200, {text({{"message", "error"}, {"reason", "No food found"}})}, 5ms, "PUT");
        m_rig->model.logTextMeal(u"apple"_s);
        waitForLogs();
        QCOMPARE(m_rig->model.meals()[1].imageUrls, std::optional<QStringList>(QStringList{u"https://img/1.jpg"_s}));
        QCOMPARE(groups(), (QStringList{u"A"_s, u"B"_s}));
        QVERIFY(m_rig->model.error());
        QVERIFY(!m_rig->model.addingFoodMealGroup() && !m_rig->model.loadingFoodMealIndex());
    }

    // Whoever is signed in is the one the log is for; with nobody, every form ends through the banner at once.
    void logWithNobodySignedIn_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("addsToMeal");
        // Four forms, each as a new meal and as an add, make eight rows. Each form has its own
        // entry point in the model, so the check for a user has to hold in all of them.
        for (const QString& form : {u"text"_s, u"photo"_s, u"barcode"_s, u"saved meal"_s}) {
            QTest::addRow("%s, new meal", qPrintable(form)) << form << false;
            QTest::addRow("%s, add to a meal", qPrintable(form)) << form << true;
        }
    }

    void logWithNobodySignedIn()
    {
        QFETCH(QString, form);
        QFETCH(bool, addsToMeal);
        FoodLogsViewModel& model = m_rig->model;
        model.setMeals({simpleMeal("A", 1)});
        if (addsToMeal) {
            model.setAddingFoodMealGroup(u"A"_s);
            model.setAddingFoodMealIndex(0);
        }
        model.setErrorMessage(kEarlierMessage);
        // Signing out comes last, after the list, the target and the message are set up, so that
        // the log meets a filled model without a user.
        m_rig->signOut();

        if (form == u"text") {
            model.logTextMeal(u"apple"_s);
        } else if (form == u"photo") {
            model.logPhotoMeal(testPhoto());
        } else if (form == u"barcode") {
            model.logBarcodeMeal(testPhoto(), u"4006381333931"_s);
        } else {
            model.logSavedMeal(u"s1"_s);
        }

        // No waiting here: the log must be over when the call returns. The add choice is dropped
        // as well, so it cannot carry over to a later log.
        QCOMPARE(model.logsInFlight(), 0);
        QCOMPARE(groups(), QStringList{u"A"_s});
        QVERIFY(model.error());
        QVERIFY(!model.errorMessage());
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
        QCOMPARE(m_rig->linesStartingWith(u"Not sending the log: nobody is signed in"_s).size(), 1);
        // The photo forms must stop before the picture is stored, not just before the meal
        // request.
        QVERIFY(m_rig->storage.puts().isEmpty());
        QVERIFY(m_rig->nothingInFlight());
        QCOMPARE(m_rig->backend.peer().requestCount(), std::size_t(0));
    }

    void nothingIsSentForAnEmptyGroupId()
    {
        FoodLogsViewModel& model = m_rig->model;
        model.setMeals({simpleMeal("A", 1)});
        // An empty id is a target that is set but cannot be used, which differs from no target.
        // The log has to fail and not turn quietly into a new meal.
        model.setAddingFoodMealGroup(QString());
        model.setAddingFoodMealIndex(0);
        model.logTextMeal(u"apple"_s);
        QCOMPARE(model.logsInFlight(), 0);
        QVERIFY(model.error());
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
        QCOMPARE(groups(), QStringList{u"A"_s});
        QVERIFY(m_rig->nothingInFlight());
        QCOMPARE(m_rig->backend.peer().requestCount(), std::size_t(0));
    }
};

QTEST_GUILESS_MAIN(FoodLogTargetsTest)
#include "tst_food_log_targets.moc"
