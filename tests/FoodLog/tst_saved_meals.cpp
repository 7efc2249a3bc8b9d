// The saved-meals client: the list, saving a meal, and logging a saved meal as a new meal or into an existing one,
// whose every end without a meal goes through the error banner like any other log.

#include "FoodLogRig.h"
#include "Utf8.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>

using namespace FoodLogTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using nlohmann::json;

namespace {

// Of the built meal just the foods are used; its date plays no part in a saved meal. The food and
// the single image are the same for every group, which is what the tests look for after a fetch or
// a log.
FakeSavedMeal fakeSaved(const std::string& group, const std::string& name)
{
    FakeMeal meal = fakeMeal(group, 77, "2025-03-01T12:00:00", "Oatmeal", 154);
    return FakeSavedMeal{group, name, meal.foods, {"https://img/oats.jpg"}};
}

} // namespace

// The rig, m_rig, and waitForLogs() come from RigTest. Many checks compare exact request counts or
// the whole list of console lines, so they hold only if a test starts with a rig that carries
// nothing over from the one before.
class SavedMealsTest : public RigTest
{
    Q_OBJECT

private Q_SLOTS:
    // ---- The list ----

    void fetchPublishesTheList()
    {
        // The meals are put into the fake server's record, not into the model, so what the model
        // shows later must have come through the request. The accented name checks that the text
        // survives the way there and back.
        m_rig->meals->update(kAlice, [](FakeMealRecord& record) {
            record.savedMeals = {fakeSaved("s1", "Breakfast"), fakeSaved("s2", "Crème brûlée night")};
        });
        // waitFor() runs the event loop until the task is finished, so the list and the console
        // can be read directly afterwards, without polling.
        QCoro::waitFor(m_rig->model.fetchSavedMeals());

        const QList<SavedMeal>& saved = m_rig->model.savedMeals();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved[1].name, u"Crème brûlée night"_s);
        QCOMPARE(saved[0].foods.first().food_name, u"Oatmeal"_s);
        QCOMPARE(saved[0].imageUrls, std::optional<QStringList>(QStringList{u"https://img/oats.jpg"_s}));
        const auto requests = m_rig->requests("GET", "/saved_meals");
        // Counted before requests[0] is read: a failed comparison leaves the test, which keeps the
        // index valid.
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(requests[0].queryValue("user_uuid"), std::optional<std::string>(kAlice.uuid));
        QCOMPARE(m_rig->console.lines().first(), u"fetching saved meals"_s);
        QCOMPARE(m_rig->console.lines().last(), u"Saved meals: [\"Breakfast\", \"Crème brûlée night\"]"_s);
    }

    // Three ways to fail: by status, by the shape of the JSON, and by bytes that are not text. The
    // last two come with status 200, so a good status alone must not replace the list.
    void failedFetchKeepsTheList_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line");
        QTest::newRow("HTTP 500") << 500 << QByteArray("{}") << u"Fetch meals failed: HTTP 500"_s;
        // The sole entry has "food" where "foods" is required. The expected message names the path
        // down to the entry and key, saved_meals[0].foods, and one bad entry fails the whole
        // fetch.
        QTest::newRow("food instead of foods")
            << 200
            << QByteArray(R"({"saved_meals":[{"group_id":"g","totalCalories":1,"totalProtein":1,"totalCarbs":1,)"
                          R"("totalFats":1,"food":[],"name":"x"}]})")
            << u"Fetch meals failed: saved_meals[0].foods: No value associated with key \"foods\"."_s;
        QTest::newRow("not UTF-8") << 200 << QByteArray("\xff{")
                                   << u"Fetch meals failed: The given data was not valid JSON."_s;
    }

    void failedFetchKeepsTheList()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, line);
        // The handler runs later, when the request arrives, so it captures copies of the status
        // and body. toStdString() passes the bytes on as they are, which the row that is not UTF-8
        // depends on.
        m_rig->backend.addRoute("GET", "/saved_meals", [=](const RecordedRequest&, const FakeUser*) {
            return PeerReply::text(status, body.toStdString(), "application/json");
        });
        // A list with one recognisable entry is set first; with an empty one, a failed fetch that
        // cleared the list would go unnoticed.
        SavedMeal kept;
        kept.group_id = u"kept"_s;
        m_rig->model.setSavedMeals({kept});
        QCoro::waitFor(m_rig->model.fetchSavedMeals());
        QCOMPARE(m_rig->model.savedMeals(), QList<SavedMeal>{kept});
        QCOMPARE(m_rig->console.lines().last(), line);
        // Bytes that are not UTF-8 produce a line of their own besides the final failure line. The
        // other rows do not check that this line is absent.
        if (!Utf8::isValid(body)) {
            QVERIFY(m_rig->console.lines().contains(u"Failed to decode response as UTF-8 string"_s));
        }
    }

    void saveMeal()
    {
        m_rig->seed({fakeMeal("g-1", 5, "2025-03-14T12:00:00", "Salmon", 208)});
        // The call is not awaited here; the request goes on in the background, so the next line
        // polls the console until the answer has been handled.
        m_rig->model.saveMeal(u"Fish day"_s, u"g-1"_s);
        // The whole list is compared, so a failure line beside "done" would fail the test too.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->console.lines(), QStringList{u"done"_s}, WaitCeiling::kMs); // answered 201
        const auto requests = m_rig->requests("POST", "/saved_meals");
        QCOMPARE(requests.size(), std::size_t(1));
        QVERIFY(requests[0].jsonBody() ==
                json({{"user_uuid", kAlice.uuid}, {"name", "Fish day"}, {"group_id", "g-1"}}));
        // Saving does not touch the model's own list, although the server's record has the meal by
        // now.
        QVERIFY(m_rig->model.savedMeals().isEmpty()); // listed after the next fetch
        QCOMPARE(m_rig->meals->record(kAlice).savedMeals.size(), std::size_t(1));
    }

    // ---- Logging a saved meal ----

    void logAsNewMeal_data()
    {
        QTest::addColumn<bool>("pastDay");
        QTest::newRow("today") << false;
        QTest::newRow("a past day") << true;
    }

    void logAsNewMeal()
    {
        QFETCH(bool, pastDay);
        m_rig->meals->update(kAlice, [](FakeMealRecord& record) { record.savedMeals = {fakeSaved("s1", "Oats")}; });
        // Starting from 0 makes the 1 checked at the end a sign that the streak was really updated
        // by this log.
        m_rig->setStreak(0);
        FoodLogsViewModel& model = m_rig->model;
        // For today the selected date is left alone, and the request must then carry no log_date
        // at all. The chosen day is noon UTC, which the request writes as "2025-03-14T12:00:00",
        // without a zone.
        if (pastDay) {
            model.setSelectedDate(QDateTime(QDate(2025, 3, 14), QTime(12, 0), QTimeZone::utc()));
        }
        model.setAddingFoodSaved(true); // the picker is open

        model.logSavedMeal(u"s1"_s);
        // Checked before waiting: the picker closes and the loading placeholder appears within the
        // call itself, not when the answer comes. After waitForLogs() the placeholder would be
        // gone.
        QVERIFY(!model.addingFoodSaved());
        QCOMPARE(model.meals().size(), 1);
        QVERIFY(model.meals()[0].isLoading());
        waitForLogs();

        const auto requests = m_rig->requests("POST", "/meal/saved_meals");
        QCOMPARE(requests.size(), std::size_t(1));
        json expected{{"user_uuid", kAlice.uuid}, {"group_id", "s1"}};
        // The body is compared as a whole, so a log_date sent for today would fail the other row.
        if (pastDay) {
            expected["log_date"] = "2025-03-14T12:00:00";
        }
        QVERIFY2(requests[0].jsonBody() == expected, requests[0].body.c_str());
        // Still one meal: the answer takes the place of the placeholder and is not added beside
        // it.
        QCOMPARE(model.meals().size(), 1);
        QCOMPARE(model.meals()[0].food.first().food_name, u"Oatmeal"_s);
        QCOMPARE(model.meals()[0].imageUrls, std::optional<QStringList>(QStringList{u"https://img/oats.jpg"_s}));
        QCOMPARE(m_rig->userInfo.userInfo()->streak, std::optional<qint64>(1));
        QVERIFY(!model.error());
        // A saved meal asks for no haptic and no widget reload of its own.
        QVERIFY(m_rig->haptics.calls().isEmpty());
        QCOMPARE(m_rig->widgets.reloadCount(), 0);
    }

    void logIntoAMeal()
    {
        m_rig->meals->update(kAlice, [](FakeMealRecord& record) { record.savedMeals = {fakeSaved("s1", "Oats")}; });
        m_rig->seed({fakeMeal("A", 1, "2025-03-14T08:00:00"), fakeMeal("B", 2, "2025-03-14T12:00:00", "Milk", 103)});
        m_rig->setStreak(7);
        FoodLogsViewModel& model = m_rig->model;
        // Group and index serve different ends: the group is sent as adding_to_group_id, and the
        // index tells which meal is shown as loading. With them set, the log goes out as PUT and
        // not as POST.
        model.setAddingFoodMealGroup(u"B"_s);
        model.setAddingFoodMealIndex(1);
        model.setAddingFoodSaved(true);

        model.logSavedMeal(u"s1"_s);
        // Read before the wait, since the loading mark is gone once the answer has been handled.
        QCOMPARE(model.loadingFoodMealIndex(), std::optional<int>(1));
        QVERIFY(!model.addingFoodSaved());
        waitForLogs();

        const auto requests = m_rig->requests("PUT", "/meal/saved_meals");
        QCOMPARE(requests.size(), std::size_t(1));
        QVERIFY(requests[0].jsonBody() ==
                json({{"user_uuid", kAlice.uuid}, {"group_id", "s1"}, {"adding_to_group_id", "B"}}));
        QCOMPARE(model.meals().size(), 2);
        // The meal keeps its own food first and gets the saved one behind it, and no third meal
        // appears in the list.
        QCOMPARE(model.meals()[1].food.size(), 2);
        QCOMPARE(model.meals()[1].food[1].food_name, u"Oatmeal"_s);
        // All three marks must be cleared after an add; a leftover target would steer the next log
        // into the same meal.
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
        QCOMPARE(m_rig->userInfo.userInfo()->streak, std::optional<qint64>(7)); // an add reports no streak
    }

    // Each row is a canned answer with the state it must leave behind. The line column holds the
    // start of a console line, as for "Response received: ", which is followed by the body.
    void reply_data()
    {
        QTest::addColumn<bool>("adds");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<int>("streak"); // the profile's streak afterwards; it is 3 before
        QTest::addColumn<QString>("line");

        // json::array() makes sure of a list even with a single food, where plain braces can be
        // taken for something else.
        const json meal = mealJson("2025-03-14T12:00:00", json::array({foodJson(5, "Oatmeal", "g-new", 154)}), 154);
        auto body = [](const json& document) {
            const std::string text = document.dump();
            return QByteArray(text.data(), qsizetype(text.size()));
        };
        // The reply brings 12 while the profile holds 3, so an ignored streak and an applied one
        // cannot be mixed up.
        QTest::newRow("meal and streak 12") << false << 200 << body({{"message", "ok"}, {"meal", meal}, {"streak", 12}})
                                            << true << 12 << u"Response received: "_s;
        QTest::newRow("no streak keeps the known one")
            << false << 200 << body({{"message", "ok"}, {"meal", meal}}) << true << 3 << u"Response received: "_s;
        // The streak and the meal are handled apart: 3 becomes 12 although no meal can be placed
        // and the error is raised.
        QTest::newRow("no meal: the streak counts, the log fails")
            << false << 200 << body({{"message", "ok"}, {"streak", 12}}) << false << 12
            << u"The saved meal reply carries no meal"_s;
        QTest::newRow("HTTP 500") << false << 500 << body({{"detail", "x"}}) << false << 3
                                  << u"Saved meal log failed with status code: 500"_s;
        QTest::newRow("empty body") << false << 200 << QByteArray() << false << 3 << u"No data received"_s;
        // Without "message" the whole reply fails to decode, so the meal it does carry is not
        // placed.
        QTest::newRow("not a message")
            << false << 200 << body({{"meal", meal}}) << false << 3
            << u"Failed to decode response: message: No value associated with key \"message\"."_s;
        // The same body as in the row for a new meal, but the streak stays at 3: when adding to a
        // meal, a streak in the reply is not taken over.
        QTest::newRow("add: no meal") << true << 200 << body({{"message", "ok"}, {"streak", 12}}) << false << 3
                                      << u"The saved meal reply carries no meal"_s;
        QTest::newRow("add: HTTP 404") << true << 404 << body({{"detail", "x"}}) << false << 3
                                       << u"Saved meal log failed with status code: 404"_s;
    }

    void reply()
    {
        QFETCH(bool, adds);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, placed);
        QFETCH(int, streak);
        QFETCH(QString, line);

        // The canned answer is set just for the verb this row should use.
        m_rig->backend.addRoute(adds ? "PUT" : "POST", "/meal/saved_meals",
                                [=](const RecordedRequest&, const FakeUser*) {
                                    return PeerReply::text(status, body.toStdString(), "application/json");
                                });
        m_rig->setStreak(3);
        FoodLogsViewModel& model = m_rig->model;
        // It has the group that the replies use. The rows that add put it in the model as their
        // target; for a new meal the list starts empty.
        const Meal existing = simpleMeal("g-new", 5);
        if (adds) {
            model.setMeals({existing});
            model.setAddingFoodMealGroup(u"g-new"_s);
            model.setAddingFoodMealIndex(0);
        }

        model.logSavedMeal(u"s1"_s);
        waitForLogs();

        // Exactly one matching line: the outcome is reported, and not reported twice.
        QCOMPARE(m_rig->linesStartingWith(line).size(), 1);
        QCOMPARE(m_rig->userInfo.userInfo()->streak, std::optional<qint64>(streak));
        // The error is raised exactly when no meal was placed, whatever the status was.
        QCOMPARE(model.error(), !placed);
        // The marks have to go after a failed add as well, or the meal would go on looking as if
        // it were loading.
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
        // Both rows that add end without a meal, so this branch sees new meals alone: the
        // placeholder has become the Oatmeal meal, with no second entry.
        if (placed) {
            QCOMPARE(model.meals().size(), 1);
            QCOMPARE(model.meals()[0].food.first().food_name, u"Oatmeal"_s);
        } else {
            // The placeholder of a new meal goes; a meal being added to stays as it was.
            QCOMPARE(model.meals(), adds ? QList<Meal>{existing} : QList<Meal>{});
        }
    }

    void withNobodySignedInNothingIsSent()
    {
        m_rig->signOut();
        // The task has to finish by itself although no request goes out; otherwise this wait would
        // not end.
        QCoro::waitFor(m_rig->model.fetchSavedMeals());
        m_rig->model.saveMeal(u"Lunch"_s, u"g-1"_s);
        // Checked together with the count below: a request still under way could reach the server
        // after its count was read.
        QVERIFY(m_rig->nothingInFlight());
        QCOMPARE(m_rig->backend.peer().requestCount(), std::size_t(0));
        // The fetch writes its opening line before it finds nobody signed in, while saving writes
        // just its refusal.
        QCOMPARE(m_rig->console.lines(),
                 (QStringList{u"fetching saved meals"_s, u"Fetch saved meals skipped: nobody is signed in"_s,
                              u"Not saving the meal: nobody is signed in"_s}));
    }

    void emptyGroupIdSendsNothing()
    {
        FoodLogsViewModel& model = m_rig->model;
        model.setAddingFoodSaved(true);
        // The picker closes as for any log, but with no group no placeholder is made and the error
        // is raised at once, with no wait.
        model.logSavedMeal(QString());
        QVERIFY(!model.addingFoodSaved());
        QVERIFY(model.meals().isEmpty());
        QVERIFY(model.error());
        // The error is already set by now, so for saving the test shows just that no request is
        // sent.
        model.saveMeal(u"Lunch"_s, QString());
        QVERIFY(m_rig->nothingInFlight());
        QCOMPARE(m_rig->backend.peer().requestCount(), std::size_t(0));
    }
};

QTEST_GUILESS_MAIN(SavedMealsTest)
#include "tst_saved_meals.moc"
