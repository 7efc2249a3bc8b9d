// The lists the screens bind to: the day's meals, each meal's foods and the saved meals. Each change reaches a view
// as the rows it touches (a streamed meal line, an add, an edit or a deletion is one row; a fetched day keeps the rows
// of the meals that stay). Every model is watched by QAbstractItemModelTester throughout.

#include "FoodLogRig.h"
#include "WaitCeiling.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTask>
#include <QSignalSpy>

using namespace FoodLogTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using nlohmann::json;

namespace {

constexpr std::int64_t kBigId = 9007199254740993; // 2^53 + 1: a double would read it as 2^53

// What a model told its views, and the rows each signal named.
struct ModelSignals
{
    // The spies record only what happens after construction, so a test brings the model to its
    // starting state first and creates this afterwards. The tester runs in QtTest mode, so a
    // broken model contract fails the running test instead of only logging a warning.
    explicit ModelSignals(QAbstractItemModel* model)
        : reset(model, &QAbstractItemModel::modelReset), inserted(model, &QAbstractItemModel::rowsInserted),
          removed(model, &QAbstractItemModel::rowsRemoved), changed(model, &QAbstractItemModel::dataChanged),
          tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest)
    {}

    // The rows named by the recorded signals of one spy ("first-last" per signal).
    static QStringList rows(const QSignalSpy& spy, int firstArg, int lastArg)
    {
        QStringList list;
        for (const QList<QVariant>& args : spy) {
            // The row signals carry plain integers, while dataChanged carries two QModelIndex
            // values, so the type of the argument decides how the row is read. A stored index
            // still gives the row it had when the signal was sent, even if rows have moved since.
            const auto row = [&](int i) {
                const QVariant value = args.at(i);
                return value.canConvert<QModelIndex>() ? value.value<QModelIndex>().row() : value.toInt();
            };
            list << QStringLiteral("%1-%2").arg(row(firstArg)).arg(row(lastArg));
        }
        return list;
    }
    // Argument 0 of rowsInserted and rowsRemoved is the parent index, so first and last are
    // arguments 1 and 2. Inserting two rows at the top reads "0-1", one string for the one signal.
    QStringList insertedRows() const { return rows(inserted, 1, 2); }
    QStringList removedRows() const { return rows(removed, 1, 2); }
    // dataChanged has no parent argument: its top left and bottom right indexes are arguments 0
    // and 1.
    QStringList changedRows() const { return rows(changed, 0, 1); }

    // Forgets the recorded signals so that a later step can be checked on its own. The tester is
    // left alone and goes on checking the model.
    void clear()
    {
        reset.clear();
        inserted.clear();
        removed.clear();
        changed.clear();
    }

    QSignalSpy reset;
    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy changed;
    QAbstractItemModelTester tester;
};

// Reads a value the way a view does, by role name. The explicit -1 matters: without it QHash::key
// would return 0 for an unknown name, which is Qt::DisplayRole, and a misspelt role could pass for
// a real one.
QVariant role(const QAbstractListModel* model, int row, const QByteArray& name)
{
    return model->data(model->index(row), model->roleNames().key(name, -1));
}

QStringList foodNames(const FoodListModel* foods)
{
    QStringList names;
    for (int row = 0; row < foods->rowCount(); ++row) {
        names << role(foods, row, "name").toString();
    }
    return names;
}

// Sets just the three fields the tests vary; the rest keep the defaults of FoodLog, so two foods
// built from the same arguments compare equal.
FoodLog food(qint64 id, const QString& name, qint64 calories = 10)
{
    FoodLog item;
    item.id = id;
    item.food_name = name;
    item.calories = calories;
    return item;
}

// One line of a streamed reply. dump() without an indent writes no line breaks and escapes those
// inside strings, so the newline added here is the only one and marks the end of the message.
QByteArray lineText(const json& line)
{
    const std::string dumped = line.dump() + '\n';
    return QByteArray(dumped.data(), qsizetype(dumped.size()));
}

} // namespace

// Checks the list models from two sides: directly through setMeals and setFoods, and through the
// view model against the fake backend. The usual order in a test is to fill the list, attach
// ModelSignals, act, wait for the replies if there are any, then compare both the signals and the
// resulting roles.
class FoodLogModelsTest : public RigTest
{
    Q_OBJECT

private:
    MealListModel* meals() const { return m_rig->model.mealsModel(); }

private Q_SLOTS:
    void fetchedDayReplacesTheList()
    {
        // The second meal gets two foods with neighbouring ids above 2^53. The copy keeps the 206
        // calories of the first food, which is why the total expected below is 2 * 206 = 412.
        m_rig->meals->update(kAlice, [](FakeMealRecord& record) {
            FakeMeal two = fakeMeal("g-2", kBigId, "2025-03-14T12:00:00", "Rice", 206);
            two.foods.push_back(two.foods.front());
            two.foods.back().id = kBigId + 1;
            two.foods.back().name = "Egg";
            two.imageUrls = {"https://img/rice.jpg"};
            record.meals = {fakeMeal("g-1", 1, "2025-03-14T08:00:00"), two};
        });
        // A placeholder already in the list when the fetch starts. It matches neither fetched
        // meal, so it has to leave as row 0 before the two meals arrive as rows 0 to 1.
        m_rig->model.setMeals({Meal::loadingPlaceholder(7)});
        ModelSignals spy(meals());

        // waitFor runs the event loop until the coroutine has finished, so the signals compared
        // below include everything the fetch caused.
        QCoro::waitFor(m_rig->model.fetchMeals(QDateTime(QDate(2025, 3, 14), QTime(12, 0), QTimeZone::utc())));

        QCOMPARE(spy.reset.count(), 0);
        QCOMPARE(spy.removedRows(), QStringList{u"0-0"_s});
        QCOMPARE(spy.insertedRows(), QStringList{u"0-1"_s});
        QCOMPARE(meals()->rowCount(), 2);
        QCOMPARE(role(meals(), 1, "groupId").toString(), u"g-2"_s);
        QCOMPARE(role(meals(), 1, "totalCalories").toLongLong(), 2 * 206);
        QCOMPARE(role(meals(), 1, "loading").toBool(), false);
        QCOMPARE(role(meals(), 1, "firstImageUrl").toString(), u"https://img/rice.jpg"_s);
        QCOMPARE(role(meals(), 1, "foodCount").toInt(), 2);
        auto* foods = role(meals(), 1, "foods").value<FoodListModel*>();
        QVERIFY(foods);
        // The role and foodsAt must hand out the same object; otherwise a delegate bound to the
        // role would miss the changes made to the other one.
        QCOMPARE(foods, meals()->foodsAt(1));
        QCOMPARE(foodNames(foods), (QStringList{u"Rice"_s, u"Egg"_s}));
    }

    // A day fetched again: the meals at either end that stay keep their rows (and their foods' models), changed in
    // place where they differ; only the rows between are removed and inserted, so a list on screen keeps its place.
    void refetchedDayKeepsTheRowsThatStay_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after"); // a group with a "*" is that meal with other calories
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QStringList>("changed");
        // SkipEmptyParts turns "" into an empty list. Without it the split would give one empty
        // string, which would count as a group or as an expected signal.
        const auto list = [](const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); };
        QTest::newRow("same") << list("a b c") << list("a b c") << list("") << list("") << list("");
        QTest::newRow("one changed") << list("a b c") << list("a b* c") << list("") << list("") << list("1-1");
        QTest::newRow("appended") << list("a b") << list("a b c") << list("") << list("2-2") << list("");
        // "a" matches at the front and "d" at the back, so only rows 1 to 2 between them go, in a
        // single signal. The next case is the same edit in reverse.
        QTest::newRow("middle gone") << list("a b c d") << list("a d") << list("1-2") << list("") << list("");
        QTest::newRow("middle new") << list("a d") << list("a b c d") << list("") << list("1-2") << list("");
        // Changed rows are numbered after the removal: once "a" has left row 0, "c" has moved from
        // row 2 to row 1, so its change is reported as "1-1".
        QTest::newRow("first gone, last changed")
            << list("a b c") << list("b c*") << list("0-0") << list("") << list("1-1");
        // Nothing matches at either end, so both old rows go and three new ones come, still
        // without a reset.
        QTest::newRow("another day") << list("a b") << list("x y z") << list("0-1") << list("0-2") << list("");
        QTest::newRow("emptied") << list("a b") << list("") << list("0-1") << list("") << list("");
        QTest::newRow("from empty") << list("") << list("a b") << list("") << list("0-1") << list("");
    }

    void refetchedDayKeepsTheRowsThatStay()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        // Builds one meal per group name. The food id is the character code of the letter (97 for
        // "a"), so a group has the same id before and after; "b*" is group "b" with 999 calories
        // instead of 100, which makes it the same meal with different content.
        const auto day = [](const QStringList& groups) {
            QList<Meal> list;
            for (const QString& group : groups) {
                const std::string name = QString(group).remove(u'*').toStdString();
                const std::int64_t calories = group.endsWith(u'*') ? 999 : 100;
                list << meal(mealJson("2025-03-14T18:30:00",
                                      json::array({foodJson(name.front(), "Food " + name, name, calories, 1.0)}),
                                      calories));
            }
            return list;
        };
        meals()->setMeals(day(before));
        // Remembers which food model each group had before the change, keyed by group because the
        // row numbers may shift.
        QHash<QString, FoodListModel*> foodsOf;
        for (int row = 0; row < meals()->rowCount(); ++row) {
            foodsOf.insert(role(meals(), row, "groupId").toString(), meals()->foodsAt(row));
        }
        ModelSignals spy(meals());

        meals()->setMeals(day(after));

        QCOMPARE(spy.reset.count(), 0);
        QTEST(spy.removedRows(), "removed");
        QTEST(spy.insertedRows(), "inserted");
        QTEST(spy.changedRows(), "changed");
        // The signals alone could be right while the data is wrong, so the final list is compared
        // as a whole too. This also ensures that the index into "after" in the loop below matches
        // the row.
        QCOMPARE(meals()->meals(), day(after));
        for (int row = 0; row < meals()->rowCount(); ++row) {
            const QString group = role(meals(), row, "groupId").toString();
            // A group may have stood in "before" with or without its star. For a group that is
            // new, foodsOf gives a null pointer, which differs from its real model, so the
            // comparison below is false exactly when the meal did not stay.
            const bool stayed = before.contains(group) || before.contains(group + u'*');
            QCOMPARE(meals()->foodsAt(row) == foodsOf.value(group), stayed);
            QCOMPARE(role(meals(), row, "totalCalories").toLongLong(), after[row].endsWith(u'*') ? 999 : 100);
        }
    }

    // Ids beyond 2^53 keep every digit through the roles: as text, and as a 64-bit integer.
    void bigIdsStayExact()
    {
        const Meal meal = simpleMeal("g-1", kBigId);
        m_rig->model.setMeals({meal});
        const FoodListModel* foods = meals()->foodsAt(0);
        QCOMPARE(role(foods, 0, "foodId").toString(), u"9007199254740993"_s);
        const QVariant value = role(foods, 0, "foodIdValue");
        // The type is checked as well as the number: a double holding the id would already have
        // lost its last digit.
        QCOMPARE(value.typeId(), QMetaType::LongLong);
        QCOMPARE(value.toLongLong(), qint64(kBigId));
    }

    // The placeholder is one inserted row; the meal line that ends the log changes that row, and nothing else.
    void streamedMealReplacesThePlaceholderInItsRow()
    {
        // A meal that is already there occupies row 0, so the placeholder must appear as row 1 and
        // the kept row must not be named by a signal.
        m_rig->model.setMeals({simpleMeal("kept", 1)});
        const json meal = mealJson("2025-03-14T12:00:00", json::array({foodJson(kBigId, "Soup", "g-new", 120)}), 120);
        // The handler runs later, while the event loop spins, so it captures the meal by value. It
        // streams two lines: a progress line first, then the "done" line that carries the finished
        // meal.
        m_rig->backend.addRoute("POST", "/meal", [=](const RecordedRequest&, const FakeUser*) {
            return PeerReply::chunked(
                200, {{5ms, lineText({{"message", "working"}}).toStdString()},
                      {20ms, lineText({{"message", "done"}, {"meal", meal}, {"streak", 2}}).toStdString()}});
        });
        ModelSignals spy(meals());

        // The placeholder is inserted before this call returns; the checks that follow run without
        // any turn of the event loop.
        m_rig->model.logTextMeal(u"soup"_s);
        QCOMPARE(spy.insertedRows(), QStringList{u"1-1"_s});
        QCOMPARE(role(meals(), 1, "loading").toBool(), true);
        QCOMPARE(role(meals(), 1, "busy").toBool(), true);
        // Watches the food model of the placeholder itself. The "0-0" insertion expected further
        // down shows that the finished meal fills this same model instead of bringing a new one
        // that a bound view would not know.
        ModelSignals foodSpy(meals()->foodsAt(1));
        waitForLogs();

        // Exactly one change is expected for the two lines of the reply, so the progress line must
        // not touch the row.
        QCOMPARE(spy.changedRows(), QStringList{u"1-1"_s});
        QCOMPARE(spy.insertedRows(), QStringList{u"1-1"_s});
        QVERIFY(spy.reset.isEmpty() && spy.removed.isEmpty());
        QCOMPARE(role(meals(), 1, "loading").toBool(), false);
        QCOMPARE(role(meals(), 1, "groupId").toString(), u"g-new"_s);
        QCOMPARE(foodSpy.insertedRows(), QStringList{u"0-0"_s});
        QVERIFY(foodSpy.reset.isEmpty());
        QCOMPARE(role(meals()->foodsAt(1), 0, "foodIdValue").toLongLong(), qint64(kBigId));
    }

    void failedLogRemovesOnlyItsPlaceholderRow()
    {
        m_rig->model.setMeals({simpleMeal("kept", 1)});
        m_rig->backend.addRoute("POST", "/meal", [](const RecordedRequest&, const FakeUser*) {
            // The HTTP status is 200 even though the log fails; the failure is told by the message
            // in the streamed line, so the model has to act on the line and not on the status.
            return PeerReply::chunked(200, {{5ms, lineText({{"message", "error"}, {"reason", "no"}}).toStdString()}});
        });
        ModelSignals spy(meals());
        m_rig->model.logTextMeal(u"soup"_s);
        waitForLogs();
        QCOMPARE(spy.insertedRows(), QStringList{u"1-1"_s});
        QCOMPARE(spy.removedRows(), QStringList{u"1-1"_s});
        QVERIFY(spy.reset.isEmpty() && spy.changed.isEmpty());
    }

    // Adding to the second of three meals: only that row changes, its food is one inserted row, and the row shows
    // its waiting state while the reply is on its way.
    void addToMealChangesOneRow()
    {
        m_rig->seed({fakeMeal("A", 1, "2025-03-14T08:00:00"), fakeMeal("B", 2, "2025-03-14T12:00:00", "Rice", 206),
                     fakeMeal("C", 3, "2025-03-14T19:00:00")});
        m_rig->meals->setStreamPause(50ms);
        // The target is given twice, as a group and as a row. Both must name the same meal, here B
        // in row 1.
        m_rig->model.setAddingFoodMealGroup(u"B"_s);
        m_rig->model.setAddingFoodMealIndex(1);
        ModelSignals spy(meals());
        ModelSignals foodSpy(meals()->foodsAt(1));

        m_rig->model.logTextMeal(u"apple"_s);
        // Adding to a meal makes its row busy but not loading: the meal keeps its content on
        // screen, unlike a placeholder, which is both.
        QCOMPARE(role(meals(), 1, "busy").toBool(), true);
        QCOMPARE(role(meals(), 1, "loading").toBool(), false);
        waitForLogs();

        QVERIFY(spy.reset.isEmpty() && spy.inserted.isEmpty() && spy.removed.isEmpty());
        QVERIFY(!spy.changedRows().isEmpty());
        // The number of changes is left open, since the waiting state and the new food may be
        // reported separately. Equal counts mean that each recorded signal named row 1 alone.
        QCOMPARE(spy.changedRows().filter(u"1-1"_s).size(), spy.changed.size());
        QCOMPARE(role(meals(), 1, "busy").toBool(), false);
        // Rice has 206 calories and the fake backend's apple adds 95, so the meal must show 301.
        QCOMPARE(role(meals(), 1, "totalCalories").toLongLong(), 206 + 95);
        QCOMPARE(foodSpy.insertedRows(), QStringList{u"1-1"_s});
        QVERIFY(foodSpy.reset.isEmpty() && foodSpy.removed.isEmpty() && foodSpy.changed.isEmpty());
        QCOMPARE(foodNames(meals()->foodsAt(1)), (QStringList{u"Rice"_s, u"Apple"_s}));
    }

    // The waiting mark belongs to the meal a log adds to, not to a position: it moves with the meal when an earlier
    // row goes, no other meal takes it when another day replaces the list, and it comes back with the meal.
    void busyMarkFollowsItsMeal()
    {
        MealListModel* model = meals();
        const QList<Meal> day{simpleMeal("A", 1), simpleMeal("B", 2), simpleMeal("C", 3)};
        m_rig->model.setMeals(day);
        const auto busyGroups = [model] {
            QStringList groups;
            for (int row = 0; row < model->rowCount(); ++row) {
                if (role(model, row, "busy").toBool()) {
                    groups << role(model, row, "groupId").toString();
                }
            }
            return groups;
        };
        ModelSignals spy(model);

        model->setBusyRow(1);
        QCOMPARE(busyGroups(), QStringList{u"B"_s});
        QCOMPARE(spy.changedRows(), QStringList{u"1-1"_s});
        // B moves from row 1 to row 0. A mark stored as a row number would now point at C.
        model->removeAt(0);
        QCOMPARE(busyGroups(), QStringList{u"B"_s});
        // A day without B, so no row may be busy. The mark is only dormant: setting the first day
        // again below brings it back on B, with no new call to setBusyRow.
        m_rig->model.setMeals({simpleMeal("Y", 4), simpleMeal("Z", 5)});
        QVERIFY(busyGroups().isEmpty());
        m_rig->model.setMeals(day);
        QCOMPARE(busyGroups(), QStringList{u"B"_s});

        spy.clear();
        // B is in row 1 again after the day was restored, so taking the mark away has to report
        // that row, not row 0 where B stood in between.
        model->setBusyRow(std::nullopt);
        QVERIFY(busyGroups().isEmpty());
        QCOMPARE(spy.changedRows(), QStringList{u"1-1"_s});
    }

    void foodEditChangesOneRowAndOneFood()
    {
        Meal two = simpleMeal("B", kBigId);
        two.food.append(food(kBigId + 1, u"Egg"_s, 50));
        m_rig->model.setMeals({simpleMeal("A", 1), two});
        ModelSignals spy(meals());
        ModelSignals foodSpy(meals()->foodsAt(1));
        ApiReply reply;
        reply.status = 200;

        // The response handler is called directly with a status of 200, so no request and no
        // waiting are involved. It names the second food of the second meal and gives it 2
        // servings and 100 calories.
        m_rig->model.handleUpdateFoodResponse(reply, {kBigId + 1, 1, 1, 2.0, 100, 12.0, 1.0, 10.0});

        QCOMPARE(spy.changedRows(), QStringList{u"1-1"_s});
        QVERIFY(spy.reset.isEmpty() && spy.inserted.isEmpty() && spy.removed.isEmpty());
        // The first food keeps its 100 calories and Egg goes from 50 to 100, so the total must be
        // worked out again as 200, not left at 150.
        QCOMPARE(role(meals(), 1, "totalCalories").toLongLong(), 100 + 100);
        QCOMPARE(foodSpy.changedRows(), QStringList{u"1-1"_s});
        QVERIFY(foodSpy.reset.isEmpty() && foodSpy.inserted.isEmpty() && foodSpy.removed.isEmpty());
        QCOMPARE(role(meals()->foodsAt(1), 1, "servings").toDouble(), 2.0);
    }

    void deletions_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("mealRowsChanged");
        QTest::addColumn<QStringList>("mealRowsRemoved");
        QTest::addColumn<QStringList>("foodRowsRemoved");
        // A meal that keeps a food stays in the list: its own row changes because the total does,
        // and the food leaves as a row of the inner model.
        QTest::newRow("one food of two") << u"food"_s << QStringList{u"1-1"_s} << QStringList{}
                                         << QStringList{u"0-0"_s};
        // A meal without foods is not kept, so deleting its last food removes the meal row. The
        // food spy watches the other meal, B, and must see nothing.
        QTest::newRow("the only food of a meal")
            << u"last food"_s << QStringList{} << QStringList{u"0-0"_s} << QStringList{};
        QTest::newRow("a meal") << u"meal"_s << QStringList{} << QStringList{u"1-1"_s} << QStringList{};
    }

    void deletions()
    {
        QFETCH(QString, what);
        QFETCH(QStringList, mealRowsChanged);
        QFETCH(QStringList, mealRowsRemoved);
        QFETCH(QStringList, foodRowsRemoved);

        FakeMeal two = fakeMeal("B", kBigId, "2025-03-14T12:00:00", "Rice", 206);
        // B needs two foods so that deleting one leaves the meal standing; the copy gets its own
        // id because the deletion names the food by id.
        two.foods.push_back(two.foods.front());
        two.foods.back().id = kBigId + 1;
        m_rig->seed({fakeMeal("A", 1, "2025-03-14T08:00:00"), two});
        ModelSignals spy(meals());
        ModelSignals foodSpy(meals()->foodsAt(1));

        if (what == u"food") {
            // The arguments are the food id, the meal's row and the food's row within that meal.
            m_rig->model.deleteFood(kBigId, 1, 0);
        } else if (what == u"last food") {
            m_rig->model.deleteFood(1, 0, 0);
        } else {
            m_rig->model.deleteMeal(u"B"_s, 1);
        }
        // Waits until the request has been answered before comparing, so rows that the reply adds,
        // changes or takes away are counted as well.
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->nothingInFlight(), WaitCeiling::kMs);

        QCOMPARE(spy.changedRows(), mealRowsChanged);
        QCOMPARE(spy.removedRows(), mealRowsRemoved);
        QCOMPARE(foodSpy.removedRows(), foodRowsRemoved);
        QVERIFY(spy.reset.isEmpty() && spy.inserted.isEmpty() && foodSpy.reset.isEmpty());
    }

    // A fetch brings the saved meals in step row by row; a deletion removes one row.
    void savedMealListChanges()
    {
        // Only the foods of the temporary meal are used; its date has no place in a saved meal.
        // All the saved meals share one food id, so they can be told apart only by group and name.
        auto saved = [](const std::string& group, const std::string& name) {
            FakeMeal meal = fakeMeal(group, kBigId, "2025-03-01T12:00:00", "Oatmeal", 154);
            return FakeSavedMeal{group, name, meal.foods, {}};
        };
        m_rig->meals->update(kAlice, [&](FakeMealRecord& record) {
            record.savedMeals = {saved("s1", "Breakfast"), saved("s2", "Lunch"), saved("s3", "Dinner")};
        });
        SavedMealListModel* model = m_rig->model.savedMealsModel();
        ModelSignals spy(model);
        QCoro::waitFor(m_rig->model.fetchSavedMeals());
        QCOMPARE(model->rowCount(), 3);
        QVERIFY(spy.reset.isEmpty());
        QCOMPARE(role(model, 1, "name").toString(), u"Lunch"_s);
        QCOMPARE(role(model, 1, "groupId").toString(), u"s2"_s);
        QCOMPARE(role(model, 1, "totalCalories").toLongLong(), 154);
        QCOMPARE(role(model, 1, "foods").toList().first().toMap().value(u"id"_s).toString(), u"9007199254740993"_s);

        // Elsewhere "Breakfast" was deleted, "Lunch" renamed and "Snack" saved.
        m_rig->meals->update(kAlice, [&](FakeMealRecord& record) {
            record.savedMeals = {saved("s2", "Late lunch"), saved("s3", "Dinner"), saved("s4", "Snack")};
        });
        spy.clear();
        QCoro::waitFor(m_rig->model.fetchSavedMeals());
        // The rows are traced in order: "s1" leaves row 0, which moves "s2" there, so its new name
        // is a change of row 0; "s3" follows unchanged in row 1 and "s4" is inserted as row 2.
        QCOMPARE(spy.removedRows(), QStringList{u"0-0"_s});
        QCOMPARE(spy.changedRows(), QStringList{u"0-0"_s});
        QCOMPARE(spy.insertedRows(), QStringList{u"2-2"_s});
        QVERIFY(spy.reset.isEmpty());

        spy.clear();
        // The list is now s2, s3, s4, so "s3" is in row 1, and "Snack" takes that row once it has
        // gone.
        m_rig->model.deleteSavedMeal(u"s3"_s, 1);
        QTRY_COMPARE_WITH_TIMEOUT(spy.removedRows(), QStringList{u"1-1"_s}, WaitCeiling::kMs);
        QVERIFY(spy.reset.isEmpty() && spy.inserted.isEmpty() && spy.changed.isEmpty());
        QCOMPARE(role(model, 1, "name").toString(), u"Snack"_s);
    }

    // Bringing a meal's foods to a new list: the rows that differ, and a reset only when the order is lost.
    void foodRowEdits_data()
    {
        QTest::addColumn<QList<qint64>>("before");
        QTest::addColumn<QList<qint64>>("after"); // a negative id stands for the same food with new values
        QTest::addColumn<QStringList>("edits");   // in the order the signals came

        QTest::newRow("nothing changes") << QList<qint64>{1, 2} << QList<qint64>{1, 2} << QStringList{};
        QTest::newRow("one appended") << QList<qint64>{1, 2} << QList<qint64>{1, 2, 3} << QStringList{u"+2"_s};
        QTest::newRow("one inserted in the middle")
            << QList<qint64>{1, 3} << QList<qint64>{1, 2, 3} << QStringList{u"+1"_s};
        QTest::newRow("one removed") << QList<qint64>{1, 2, 3} << QList<qint64>{1, 3} << QStringList{u"-1"_s};
        QTest::newRow("one changed") << QList<qint64>{1, 2, 3} << QList<qint64>{1, -2, 3} << QStringList{u"~1"_s};
        // Each step uses the numbering the previous one left: food 1 leaves row 0, food 2 is now
        // in row 0 and changes there, and food 4 is added after food 3 as row 2.
        QTest::newRow("removed, changed and added")
            << QList<qint64>{1, 2, 3} << QList<qint64>{-2, 3, 4} << QStringList{u"-0"_s, u"~0"_s, u"+2"_s};
        // Removals run from the back, one row at a time, so the rows still to be removed keep
        // their numbers. The new food comes only after that.
        QTest::newRow("all replaced") << QList<qint64>{1, 2} << QList<qint64>{3}
                                      << QStringList{u"-1"_s, u"-0"_s, u"+0"_s};
        // Both ids exist before and after, so no removal or insertion by id explains the
        // difference. A repeated id, as in the next case, cannot tell one row from another either.
        QTest::newRow("reordered: reset") << QList<qint64>{1, 2} << QList<qint64>{2, 1} << QStringList{u"reset"_s};
        QTest::newRow("an id twice: reset") << QList<qint64>{1, 2} << QList<qint64>{1, 1} << QStringList{u"reset"_s};
    }

    void foodRowEdits()
    {
        QFETCH(QList<qint64>, before);
        QFETCH(QList<qint64>, after);
        QFETCH(QStringList, edits);

        // The sign only selects the calories, 99 for a negative id and 10 otherwise. Id and name
        // use the absolute value, so -2 is food 2 with another value and must be reported as a
        // change, not as a replacement.
        auto foods = [](const QList<qint64>& ids) {
            QList<FoodLog> list;
            for (qint64 id : ids) {
                list.append(food(std::abs(id), QString::number(std::abs(id)), id < 0 ? 99 : 10));
            }
            return list;
        };
        FoodListModel model;
        model.setFoods(foods(before));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList seen;
        // All four signals write into one list, because separate spies would lose the order
        // between a removal, a change and an insertion. Only the first row is noted, so each
        // signal gives one entry.
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex&, int first) { seen << u"+"_s + QString::number(first); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [&](const QModelIndex&, int first) { seen << u"-"_s + QString::number(first); });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex& first) { seen << u"~"_s + QString::number(first.row()); });
        connect(&model, &QAbstractItemModel::modelReset, this, [&] { seen << u"reset"_s; });

        model.setFoods(foods(after));

        QCOMPARE(seen, edits);
        // Whatever path was taken, row edits or a reset, the model must end with exactly the new
        // list.
        QCOMPARE(model.foods(), foods(after));
    }
};

// Starts a QCoreApplication, which provides the event loop the waits need without requiring a
// display.
QTEST_GUILESS_MAIN(FoodLogModelsTest)
#include "tst_food_log_models.moc"
