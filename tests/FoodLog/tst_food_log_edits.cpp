// Food updates and the food, meal and saved-meal deletions: each success rule, the meal totals afterwards, and a
// reply that arrives after the list changed landing on the food or meal it was sent for, or nowhere.

#include "FoodLogRig.h"
#include "WaitCeiling.h"

#include <QSignalSpy>

using namespace FoodLogTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using nlohmann::json;

namespace {

// The smallest positive integer a double cannot hold: an id that passed through a floating-point
// number on its way would come back as 9007199254740992 and no longer match its food.
constexpr std::int64_t kBigId = 9007199254740993; // 2^53 + 1

// Missing calories or protein are stored as 0 on the backend side, while threeFoodMeal() leaves
// them out of the list shown, so the two describe the same foods and add up to the same totals.
FakeFood fakeFood(std::int64_t id, const std::string& group, std::optional<std::int64_t> calories,
                  std::optional<double> protein)
{
    FakeFood food;
    food.id = id;
    food.name = "Food " + std::to_string(id);
    food.groupId = group;
    food.logDate = "2025-03-14T12:00:00";
    food.calories = calories.value_or(0);
    food.protein = protein.value_or(0.0);
    return food;
}

// A meal whose third food has no values at all.
Meal threeFoodMeal()
{
    // 999 is deliberately not the sum of the foods, which is 100 + 50 = 150. The totals expected
    // after an edit therefore have to be added up from the foods, not adjusted from the number
    // that came with the meal.
    json foods = json::array({foodJson(kBigId, "Rice", "M", 100, 10.04), foodJson(kBigId + 1, "Egg", "M", 50, 0.03),
                              foodJson(kBigId + 2, "Water", "M")});
    return meal(mealJson("2025-03-14T12:00:00", foods, 999));
}

// The group id is what a saved-meal deletion is matched by; the name only follows from it. A null
// group gives the entry that emptyGroupIdSendsNothing() needs.
SavedMeal savedMeal(const QString& group)
{
    SavedMeal saved;
    saved.group_id = group;
    saved.name = u"Saved "_s + group;
    return saved;
}

} // namespace

// The update tests hand a finished reply straight to handleUpdateFoodResponse(), so they can check
// the result at once. The deletion tests send a real request to the fake backend and first wait
// for a console line or a signal, because the list changes only when the reply is in.
class FoodLogEditsTest : public RigTest
{
    Q_OBJECT

private Q_SLOTS:
    // ---- Food update ----

    void foodUpdateReply_data()
    {
        QTest::addColumn<int>("status"); // 0: no HTTP reply
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QStringList>("lines");

        const QString done = u"Successfully updated meal and food data"_s;
        QTest::newRow("200") << 200 << QByteArray(R"({"message":"ok"})") << true << QStringList{done};
        // The status alone decides: an unreadable body is reported, but the update is still
        // applied. The order matters too, as the parse error has to be printed before the success
        // line.
        QTest::newRow("200 with a body that is not JSON")
            << 200 << QByteArray("ok") << true
            << QStringList{u"Error parsing response: The given data was not valid JSON."_s, done};
        // Success means exactly 200 for an update; another 2xx status counts as a failure.
        QTest::newRow("201 changes nothing and prints nothing") << 201 << QByteArray() << false << QStringList{};
        QTest::newRow("500") << 500 << QByteArray(R"({"detail":"x"})") << false << QStringList{};
        QTest::newRow("transport error") << 0 << QByteArray() << false
                                         << QStringList{u"Error making PUT request: Connection refused"_s};
    }

    void foodUpdateReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, applied);
        QFETCH(QStringList, lines);

        FoodLogsViewModel& model = m_rig->model;
        const QList<Meal> before{simpleMeal("A", 1), threeFoodMeal()};
        model.setMeals(before);
        ApiReply reply;
        // Without an HTTP status the reply keeps its default one and carries only an error text,
        // as after a connection that was never made.
        if (status) {
            reply.status = status;
        } else {
            reply.errorText = u"Connection refused"_s;
        }
        reply.body = body;

        // Sent for meal 1, food 2, the food without values. After the id and the two indexes come
        // servings, calories, protein, carbohydrates and fats, as the checks below read them back.
        model.handleUpdateFoodResponse(reply, {kBigId + 2, 1, 2, 1.5, 40, 0.25, 0.24, 0.05});

        // The whole output is compared, so the rows with an empty list also prove that nothing was
        // printed.
        QCOMPARE(m_rig->console.lines(), lines);
        if (!applied) {
            QCOMPARE(model.meals(), before);
            return;
        }
        const Meal& meal = model.meals()[1];
        const FoodLog& food = meal.food[2];
        // All five values are there afterwards, although the food had none before.
        QCOMPARE(food.servings, std::optional<double>(1.5));
        QCOMPARE(food.calories, std::optional<qint64>(40));
        QCOMPARE(food.protein, std::optional<double>(0.25));
        QCOMPARE(food.carbohydrates, std::optional<double>(0.24));
        QCOMPARE(food.fats, std::optional<double>(0.05));
        // 100 + 50 + 40: the updated food now counts beside the two that were left alone.
        QCOMPARE(meal.totalCalories, qint64(190));
        QCOMPARE(meal.totalProtein, 10.3); // 10.04 + 0.03 + 0.25 = 10.32
        // Only the total is rounded to one decimal, 0.24 to 0.2; the food itself keeps 0.24, as
        // checked above.
        QCOMPARE(meal.totalCarbs, 0.2);
        QCOMPARE(meal.totalFats, 0.1); // 0.05 rounds away from zero
        // An update leaves the widgets alone, unlike a food deletion, which reloads them once.
        QCOMPARE(m_rig->widgets.reloadCount(), 0);
    }

    void foodUpdateFindsItsFood_data()
    {
        QTest::addColumn<int>("mealIndex");
        QTest::addColumn<int>("foodIndex");
        QTest::addColumn<qint64>("foodId");
        QTest::addColumn<int>("appliedToMeal"); // -1: nothing changes
        QTest::newRow("indexes still right") << 1 << 0 << qint64(kBigId) << 1;
        // The list has two meals, so index 2 is already out of range; the food must be found by
        // its id in meal 1.
        QTest::newRow("the meal moved up") << 2 << 0 << qint64(kBigId) << 1;
        // The index one past the end is the edge case of the range check: it must not be read, and
        // since no meal holds food 42 the update is dropped.
        QTest::newRow("meal index equal to the count, food gone") << 2 << 0 << qint64(42) << -1;
        // Both indexes are valid but the food there is not number 43, so its values must not be
        // overwritten.
        QTest::newRow("another food at the indexes") << 0 << 0 << qint64(43) << -1;
    }

    void foodUpdateFindsItsFood()
    {
        QFETCH(int, mealIndex);
        QFETCH(int, foodIndex);
        QFETCH(qint64, foodId);
        QFETCH(int, appliedToMeal);

        FoodLogsViewModel& model = m_rig->model;
        const QList<Meal> before{simpleMeal("A", 1), threeFoodMeal()};
        model.setMeals(before);
        ApiReply reply;
        reply.status = 200;
        model.handleUpdateFoodResponse(reply, {foodId, mealIndex, foodIndex, 2.0, 200, 20.0, 0.0, 0.0});
        if (appliedToMeal < 0) {
            QCOMPARE(model.meals(), before);
            QCOMPARE(m_rig->console.lines(), QStringList{u"Invalid meal or food index"_s});
        } else {
            QCOMPARE(model.meals()[appliedToMeal].food[0].calories, std::optional<qint64>(200));
            // The first food goes from 100 to 200 calories and the egg keeps its 50, which makes
            // 250.
            QCOMPARE(model.meals()[appliedToMeal].totalCalories, qint64(250));
        }
    }

    // ---- Food deletion ----

    void deleteFood_data()
    {
        QTest::addColumn<int>("status"); // 0: the fake backend's own route answers
        QTest::addColumn<int>("foodIndex");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("deleted");

        QTest::newRow("200 removes the food") << 0 << 2 << QStringList{u"Successfully deleted food log"_s} << true;
        // A food deletion takes only 200 as success, whereas deleteMeal() below also accepts 204.
        QTest::newRow("204 leaves it") << 204 << 2 << QStringList{u"Failed to delete food log. Status code: 204"_s}
                                       << false;
        QTest::newRow("404 leaves it") << 404 << 2 << QStringList{u"Failed to delete food log. Status code: 404"_s}
                                       << false;
    }

    void deleteFood()
    {
        QFETCH(int, status);
        QFETCH(int, foodIndex);
        QFETCH(QStringList, lines);
        QFETCH(bool, deleted);

        // The backend must hold the same foods as the list shown, because in the row with status 0
        // its own route has to find the food and delete it.
        m_rig->meals->update(kAlice, [](FakeMealRecord& record) {
            record.meals = {FakeMeal{"M",
                                     "2025-03-14T12:00:00",
                                     {fakeFood(kBigId, "M", 100, 10.04), fakeFood(kBigId + 1, "M", 50, 0.03),
                                      fakeFood(kBigId + 2, "M", std::nullopt, std::nullopt)},
                                     {}}};
        });
        if (status) {
            // The food id is the last part of the path, so the route matches by prefix.
            m_rig->backend.addRoute("DELETE", PathPattern::prefix("/meal/food/"),
                                    [=](const RecordedRequest&, const FakeUser*) { return PeerReply::empty(status); });
        }
        FoodLogsViewModel& model = m_rig->model;
        const QList<Meal> before{threeFoodMeal()};
        model.setMeals(before);

        model.deleteFood(kBigId + foodIndex, 0, foodIndex);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->console.lines(), lines, WaitCeiling::kMs);

        // The path must carry every digit of the id: for index 2 that is 9007199254740995, which a
        // double would turn into 9007199254740996 and so into another request.
        const auto requests = m_rig->requests("DELETE", "/meal/food/" + std::to_string(kBigId + foodIndex));
        QCOMPARE(requests.size(), std::size_t(1));
        QVERIFY(requests[0].body.empty());
        QVERIFY(!requests[0].header("Content-Type"));
        QCOMPARE(requests[0].header("Authorization"), std::optional<std::string>("Bearer token-alice"));
        QVERIFY(requests[0].header("X-App-Version"));
        if (!deleted) {
            QCOMPARE(model.meals(), before);
            QCOMPARE(m_rig->widgets.reloadCount(), 0);
            return;
        }
        const Meal& meal = model.meals()[0];
        QCOMPARE(meal.food.size(), 2);
        // With the third food gone, 100 + 50 calories remain, and 10.04 + 0.03 = 10.07 g of
        // protein shows as 10.1.
        QCOMPARE(meal.totalCalories, qint64(150));
        QCOMPARE(meal.totalProtein, 10.1);
        QCOMPARE(m_rig->widgets.reloadCount(), 1);
    }

    void deletingTheLastFoodRemovesTheMeal()
    {
        m_rig->seed({fakeMeal("A", 1, "2025-03-14T08:00:00"), fakeMeal("B", kBigId, "2025-03-14T12:00:00")});
        m_rig->model.deleteFood(kBigId, 1, 0);
        // The exact list also fixes the order: the emptied meal is reported before the deletion
        // itself.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->console.lines(),
                                  (QStringList{u"Meal removed as it no longer contains any food items"_s,
                                               u"Successfully deleted food log"_s}),
                                  WaitCeiling::kMs);
        QCOMPARE(m_rig->model.meals().size(), 1);
        QCOMPARE(m_rig->model.meals()[0].groupId(), u"A"_s);
        // Removing the food and then its meal still makes a single reload.
        QCOMPARE(m_rig->widgets.reloadCount(), 1);
    }

    // ---- Meal and saved-meal deletion ----

    void deleteMeal_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("change"); // what happens to the list before the reply arrives
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("line");

        QTest::newRow("200 removes it") << 200 << u"none"_s << QStringList{u"A"_s, u"C"_s} << u"done"_s;
        QTest::newRow("204 removes it") << 204 << u"none"_s << QStringList{u"A"_s, u"C"_s} << u"done"_s;
        QTest::newRow("404 keeps it") << 404 << u"none"_s << QStringList{u"A"_s, u"B"_s, u"C"_s}
                                      << u"Delete failed with status code: 404"_s;
        // Once A is gone, B sits at index 0 and C at index 1. Deleting by the index that was sent
        // would take C, so B has to be found by its group id.
        QTest::newRow("an earlier meal removed meanwhile") << 200 << u"drop A"_s << QStringList{u"C"_s} << u"done"_s;
        // Index 1 now holds C, which must survive: with B no longer in the list, the reply may not
        // delete whatever took its place.
        QTest::newRow("the meal gone meanwhile")
            << 200 << u"drop B"_s << QStringList{u"A"_s, u"C"_s} << u"Invalid index: 1"_s;
    }

    void deleteMeal()
    {
        QFETCH(int, status);
        QFETCH(QString, change);
        QFETCH(QStringList, after);
        QFETCH(QString, line);

        // The delay keeps the reply back until the list has been changed.
        m_rig->backend.addRoute("DELETE", "/meal", [=](const RecordedRequest&, const FakeUser*) {
            return PeerReply::empty(status).delayed(100ms);
        });
        FoodLogsViewModel& model = m_rig->model;
        model.setMeals({simpleMeal("A", 1), simpleMeal("B", 2), simpleMeal("C", 3)});

        model.deleteMeal(u"B"_s, 1);
        // This has to stay between the request and the wait; after the wait the reply would
        // already have been handled with the old list.
        changeMealsMeanwhile(change);
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->console.lines().contains(line), WaitCeiling::kMs);

        QCOMPARE(groups(), after);
        const auto requests = m_rig->requests("DELETE", "/meal");
        QCOMPARE(requests.size(), std::size_t(1));
        // The request names the meal by group id alone; the index stays local, so a stale one
        // cannot mislead the backend.
        QVERIFY(requests[0].jsonBody() == json({{"group_id", "B"}}));
        QCOMPARE(requests[0].header("Content-Type"), std::optional<std::string>("application/json"));
        QCOMPARE(m_rig->widgets.reloadCount(), 0);
    }

    void emptyGroupIdSendsNothing()
    {
        m_rig->model.setMeals({simpleMeal("A", 1)});
        // The entry has an empty group id itself, so a lookup by id would find it; the deletion
        // must be refused before that.
        m_rig->model.setSavedMeals({savedMeal(QString())});
        m_rig->model.deleteMeal(QString(), 0);
        m_rig->model.deleteSavedMeal(QString(), 0);
        QVERIFY(m_rig->nothingInFlight());
        // Nothing is in flight and nothing has reached the peer, so the lists can be checked
        // without waiting.
        QCOMPARE(m_rig->backend.peer().requestCount(), std::size_t(0));
        QCOMPARE(m_rig->model.meals().size(), 1);
        QCOMPARE(m_rig->model.savedMeals().size(), 1);
    }

    void deleteSavedMeal_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("index right") << 1 << QStringList{u"s1"_s, u"s3"_s};
        // Index 0 is s1, which must stay; the group id leads to s2 instead.
        QTest::newRow("index stale, found by group id") << 0 << QStringList{u"s1"_s, u"s3"_s};
        QTest::newRow("index beyond the end") << 5 << QStringList{u"s1"_s, u"s3"_s};
    }

    void deleteSavedMeal()
    {
        QFETCH(int, index);
        QFETCH(QStringList, after);
        m_rig->meals->update(kAlice, [](FakeMealRecord& record) {
            // The backend knows just the meal to be deleted, so an empty list at the end shows
            // that the request got there.
            record.savedMeals = {FakeSavedMeal{"s2", "Lunch", {}, {}}};
        });
        FoodLogsViewModel& model = m_rig->model;
        model.setSavedMeals({savedMeal(u"s1"_s), savedMeal(u"s2"_s), savedMeal(u"s3"_s)});
        // Created after setSavedMeals(), so that the signal of filling the list is not counted as
        // the deletion's.
        QSignalSpy changed(&model, &FoodLogsViewModel::savedMealsChanged);
        model.deleteSavedMeal(u"s2"_s, index);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, WaitCeiling::kMs);
        QStringList groups;
        for (const SavedMeal& saved : model.savedMeals()) {
            groups << saved.group_id;
        }
        QCOMPARE(groups, after);
        QVERIFY(m_rig->meals->record(kAlice).savedMeals.empty());
    }
};

// The tests need an event loop for the replies they wait for, but no window system.
QTEST_GUILESS_MAIN(FoodLogEditsTest)
#include "tst_food_log_edits.moc"
