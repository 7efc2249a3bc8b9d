// The home screen's models over the food log and the fake backend: choosing a day publishes and fetches it, the
// strip starts from the selected day when the screen comes back, a meal without a group id offers no add, save or
// delete, the burned calories follow the step source, the food editor saves and deletes through the food log and
// steps the servings down only above a quarter, and the saved-meals cover fetches, logs and asks for the rating
// prompt a second later.

#include "DashboardModel.h"
#include "FakeAppLifecycle.h"
#include "FakeHealthStore.h"
#include "FoodEditorModel.h"
#include "FoodLogRig.h"
#include "NetworkIdle.h"
#include "SavedMealsModel.h"
#include "StepCountReader.h"
#include "WaitCeiling.h"

#include <QSignalSpy>

#include <nlohmann/json.hpp>

using namespace FoodLogTest;

namespace {

// Calls the home screen's models as its QML would and checks what reaches the food log, the
// backend, the haptics and the clock. Home adds a step store, a step reader and an app lifecycle
// to the rig and builds the dashboard model on them; the editor tests need only the rig's food
// log. Local changes are checked at once, whereas anything that depends on a reply or a queued
// call is waited for first. Checks that nothing was sent look at requests still under way as well
// as at those the backend received.
struct Home
{
    // The order of these members matters: steps is built from health, and model from steps and
    // lifecycle. Destruction runs the other way round, so the model goes first.
    FakeHealthStore health;
    StepCountReader steps;
    FakeAppLifecycle lifecycle{AppLifecycle::State::Active};
    DashboardModel model;

    explicit Home(Rig& rig)
        : steps({health, rig.console, rig.clock, {}}),
          model({rig.model, rig.userInfo, rig.clock, rig.haptics, steps, lifecycle})
    {}
};

} // namespace

// Qt Test runs the private slots in the order declared here. The slot ending in _data supplies the
// rows for the slot of the same name without that ending.
class DashboardModelTest : public RigTest
{
    Q_OBJECT

private Q_SLOTS:
    void choosingADayPublishesItAndFetchesItOnce();
    void theStripStartsFromTheSelectedDayWhenTheScreenComesBack();
    void aMealWithoutAGroupIdOffersNoAddSaveOrDelete();
    void addTileNamesTheMealAndOpensTheMenu();
    void burnedCaloriesFollowTheStepReader();
    void cardsFollowTheProfileAndTheMeals();
    void editorSavesTheEditedValuesThroughTheFoodLog();
    void editorDeletesTheFoodAndIgnoresAFoodThatIsGone();
    void editorStepsDownOnlyAboveAQuarter_data();
    void editorStepsDownOnlyAboveAQuarter();
    void savedMealsFetchOnShowAndAddAsksForTheRatingPromptASecondLater();
};

void DashboardModelTest::choosingADayPublishesItAndFetchesItOnce()
{
    Home home(*m_rig);
    home.model.appeared();
    const QDate today = m_rig->clock.now().date();
    QCOMPARE(home.model.selectedDayKey(), today.toString(Qt::ISODate));
    // The strip runs from older to newer weeks, and index 3 is where it rests when it shows the
    // current week.
    QCOMPARE(home.model.currentWeekIndex(), 3);
    QVERIFY(home.model.weekDays().last().contains(today));

    // Nine days back is always outside the current week, whatever weekday today is.
    const QDate earlier = today.addDays(-9);
    home.model.chooseDay(earlier.toString(Qt::ISODate));
    // A chosen day is published as the instant of its midnight, not as a bare date; whether a
    // later tap counts as a change depends on that instant.
    QCOMPARE(m_rig->model.selectedDate(), std::optional<QDateTime>(earlier.startOfDay()));
    QCOMPARE(home.model.selectedDayKey(), earlier.toString(Qt::ISODate));
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("GET", "/meals").size(), std::size_t(1), WaitCeiling::kMs);
    QCOMPARE(m_rig->haptics.calls(), QStringList{QStringLiteral("impact:Medium")});
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->nothingInFlight(), WaitCeiling::kMs); // the fetch's reply has been read

    // The same day again: only the haptic.
    home.model.chooseDay(earlier.toString(Qt::ISODate));
    // Checked without waiting: the first fetch has already settled, so anything in flight now
    // could only come from the second tap.
    QVERIFY(m_rig->nothingInFlight());
    QCOMPARE(m_rig->requests("GET", "/meals").size(), std::size_t(1));
    QCOMPARE(m_rig->haptics.calls().size(), 2);

    // A refresh fetches the chosen day without publishing anything new.
    QSignalSpy published(&m_rig->model, &FoodLogsViewModel::selectedDateChanged);
    home.model.refresh();
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("GET", "/meals").size(), std::size_t(2), WaitCeiling::kMs);
    QCOMPARE(published.count(), 0);

    // The first tap on today's cell changes the instant to its midnight, so it is fetched.
    Home fresh(*m_rig);
    // Clears the day left by the steps above, so that the fresh model appears with no day
    // selected.
    m_rig->model.setSelectedDate(std::nullopt);
    fresh.model.appeared();
    fresh.model.chooseDay(today.toString(Qt::ISODate));
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("GET", "/meals").size(), std::size_t(3), WaitCeiling::kMs);
    // Lets the last reply arrive before the models and the rig go away.
    QVERIFY(waitForNetworkIdle(m_rig->api.network()));
}

void DashboardModelTest::theStripStartsFromTheSelectedDayWhenTheScreenComesBack()
{
    const QDate today = m_rig->clock.now().date();
    // Fifteen days back lies two or three weeks before the current one, depending on the weekday,
    // so its index is 1 or 0 and below 3.
    const QDate earlier = today.addDays(-15);
    // Selected before the model exists, as when the user left the screen with an older day chosen.
    m_rig->model.setSelectedDate(earlier.startOfDay());

    Home home(*m_rig);
    home.model.appeared();
    QCOMPARE(home.model.selectedDayKey(), earlier.toString(Qt::ISODate));
    QCOMPARE(home.model.currentWeekIndex(), WeekStrip::weekIndexOf(home.model.weekDays(), earlier));
    QVERIFY(home.model.currentWeekIndex() < 3);
    // Appearing only shows the day that is already selected; it must not fetch it again.
    QVERIFY(m_rig->nothingInFlight());
    QVERIFY(m_rig->requests("GET", "/meals").empty());

    // A selected day older than the strip keeps the current week on show.
    m_rig->model.setSelectedDate(today.addDays(-60).startOfDay());
    // The same model appears a second time. Sixty days back has no week in the strip, so the index
    // returns to 3 while the selected day itself is kept.
    home.model.appeared();
    QCOMPARE(home.model.selectedDayKey(), today.addDays(-60).toString(Qt::ISODate));
    QCOMPARE(home.model.currentWeekIndex(), 3);
}

void DashboardModelTest::aMealWithoutAGroupIdOffersNoAddSaveOrDelete()
{
    Home home(*m_rig);
    Meal orphan = simpleMeal("g", 1);
    orphan.food[0].group_id.reset();
    m_rig->model.setMeals({orphan, Meal::loadingPlaceholder(3)});

    // Index 0 is the meal without a group id, 1 the placeholder of a meal still loading, 5 is past
    // the end and -1 before the start. All four must be refused.
    for (int index : {0, 1, 5, -1}) {
        QVERIFY(!home.model.canChangeMeal(index));
        home.model.addToMeal(index);
        home.model.deleteMeal(index);
    }
    // Saving takes a name instead of an index, so one call after the loop is enough.
    home.model.saveMeal(QStringLiteral("Lunch"), QString());
    QVERIFY(!m_rig->model.addingFoodMealGroup());
    QVERIFY(!m_rig->model.addingFoodMealIndex());
    QVERIFY(!m_rig->model.expandedPlusButton());
    QVERIFY(m_rig->nothingInFlight());
    // The line above covers requests still under way, this one those already received. The haptics
    // must be silent as well: a refused action gives no feedback.
    QVERIFY(m_rig->backend.peer().requests().empty());
    QVERIFY(m_rig->haptics.calls().isEmpty());
}

void DashboardModelTest::addTileNamesTheMealAndOpensTheMenu()
{
    Home home(*m_rig);
    m_rig->model.setMeals({simpleMeal("a", 1), simpleMeal("b", 2)});
    QVERIFY(home.model.canChangeMeal(1));
    home.model.addToMeal(1);
    // Both the group id and the index of the tapped meal are stored; the second meal is used so
    // that a default of 0 could not pass.
    QCOMPARE(m_rig->model.addingFoodMealGroup(), std::optional<QString>(QStringLiteral("b")));
    QCOMPARE(m_rig->model.addingFoodMealIndex(), std::optional<int>(1));
    QVERIFY(m_rig->model.expandedPlusButton());
}

void DashboardModelTest::burnedCaloriesFollowTheStepReader()
{
    Home home(*m_rig);
    home.model.appeared();
    // The answer to the status query comes through the event loop, so it is let in before the card
    // is read.
    QVERIFY(waitForQueuedCalls());
    QCOMPARE(home.health.requestStatusQueries(), 1);
    QVERIFY(!home.model.stepsConnected());
    // "?" stands for steps that are not connected, and "0" further down for connected with nothing
    // walked yet; the two must stay distinct.
    QCOMPARE(home.model.burnedText(), QStringLiteral("?"));

    // Reading allowed, nothing walked yet: the store's change notice reloads.
    home.health.setRequestStatus(HealthStore::RequestStatus::Unnecessary);
    // The return value is the number of observers told. It is 1 although reading was not allowed
    // yet, so the reader already listens and can notice the permission being granted.
    QCOMPARE(home.health.notifyObservers(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(home.model.stepsConnected(), WaitCeiling::kMs);
    QCOMPARE(home.model.burnedText(), QStringLiteral("0"));

    // Back in front: the last day's steps give the calories.
    const QDateTime todayStart = m_rig->clock.now().date().startOfDay();
    // Yesterday's 20000 steps are a decoy: only today's 7513 may count towards the 301 calories
    // expected below.
    home.health.addSample(todayStart.addDays(-1).addSecs(3600), todayStart.addDays(-1).addSecs(7200), 20000);
    home.health.addSample(todayStart.addSecs(60), todayStart.addSecs(120), 7513);
    // The lifecycle starts out active, so it has to leave that state first for the return to be a
    // change. No notice is sent to the observers here; the return alone must cause the reload.
    home.lifecycle.setState(AppLifecycle::State::Background);
    home.lifecycle.setState(AppLifecycle::State::Active);
    QTRY_COMPARE_WITH_TIMEOUT(home.model.burnedText(), QStringLiteral("301"), WaitCeiling::kMs);

    // Disconnected later: "?" again, whatever was read before.
    home.health.setRequestStatus(HealthStore::RequestStatus::ShouldRequest);
    home.health.notifyObservers();
    QTRY_COMPARE_WITH_TIMEOUT(home.model.burnedText(), QStringLiteral("?"), WaitCeiling::kMs);

    // Off screen, the store's notices no longer reach the card.
    home.model.disappeared();
    // No observer may keep running after the screen has gone, or the store would go on reporting
    // to a card nobody sees.
    QCOMPARE(home.health.runningObservers(), 0);
}

void DashboardModelTest::cardsFollowTheProfileAndTheMeals()
{
    Home home(*m_rig);
    QSignalSpy changed(&home.model, &DashboardModel::nutritionChanged);
    // With no profile and no meals the figures are plain zeros, not errors.
    QCOMPARE(home.model.caloriesLeft(), 0);
    QCOMPARE(home.model.streak(), 0);
    QVERIFY(!home.model.hasMeals());

    UserInfo info;
    info.user_uuid = m_rig->uuid();
    info.calorie_goal = 2000;
    info.protein_goal = 150;
    info.streak = 4;
    m_rig->userInfo.setUserInfo(info);
    m_rig->model.setMeals({simpleMeal("a", 1), Meal::loadingPlaceholder(2)});
    // The profile and the meals each have to announce a change; more than one signal for either is
    // allowed.
    QVERIFY(changed.count() >= 2);
    // The goal of 2000 less the 100 calories of the one real meal; the loading placeholder adds
    // nothing.
    QCOMPARE(home.model.caloriesLeft(), 1900);
    QCOMPARE(home.model.streak(), 4);
    QVERIFY(home.model.hasMeals());
    QVERIFY(home.model.anyMealLoading());
    const QVariantList cards = home.model.macroCards();
    QCOMPARE(cards.size(), 3);
    QCOMPARE(cards[0].toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Protein"));
    // The card shows what is left, not what was eaten: 149 of the goal of 150.
    QCOMPARE(cards[0].toMap().value(QStringLiteral("amountText")).toString(), QStringLiteral("149g"));
    // The profile above sets a goal for calories and protein only; the second card, whose goal was
    // left unset, then reads "Over".
    QCOMPARE(cards[1].toMap().value(QStringLiteral("status")).toString(), QStringLiteral("Over"));
}

void DashboardModelTest::editorSavesTheEditedValuesThroughTheFoodLog()
{
    FakeMeal meal = fakeMeal("g1", 41, "2025-03-14T12:00:00", "apple", 300);
    // Two servings hold 300 calories and 20.5 g of protein, so one serving is 150 and 10.25. At
    // 2.5 servings that makes 375 and 25.625, shown as 25.6.
    meal.foods[0].servings = 2;
    meal.foods[0].protein = 20.5;
    m_rig->seed({meal});

    FoodEditorModel editor;
    QSignalSpy closed(&editor, &FoodEditorModel::closeRequested);
    editor.setFoodLogs(&m_rig->model);
    editor.setMealIndex(0);
    editor.setFoodIndex(0);
    editor.load();
    QVERIFY(editor.valid());
    QCOMPARE(editor.mealTitle(), QStringLiteral("Meal 1"));
    QVERIFY(!editor.hasChanges());
    editor.increment();
    QCOMPARE(editor.servingsText(), QStringLiteral("2.5"));
    QCOMPARE(editor.caloriesText(), QStringLiteral("375"));
    QCOMPARE(editor.proteinText(), QStringLiteral("25.6g"));
    QVERIFY(editor.hasChanges());

    // A value picked on a wheel is stored whole; the per-serving values stay.
    QCOMPARE(editor.pickerStart(FoodEditorModel::Value::Protein), 26);
    editor.pick(FoodEditorModel::Value::Fats, 7);
    QCOMPARE(editor.fatsText(), QStringLiteral("7g"));

    editor.save();
    // The editor closes at once, without waiting for the backend to answer.
    QCOMPARE(closed.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("PUT", "/meal/food").size(), std::size_t(1), WaitCeiling::kMs);
    const auto body = nlohmann::json::parse(m_rig->requests("PUT", "/meal/food")[0].body);
    QCOMPARE(body["log_id"].get<std::int64_t>(), 41);
    // Checks the JSON type as well as the value: 375.0 would compare equal but is not an integer,
    // while servings and macros go out as decimals.
    QVERIFY(body["calories"].is_number_integer());
    QCOMPARE(body["calories"].get<std::int64_t>(), 375);
    QCOMPARE(body["servings"].get<double>(), 2.5);
    QCOMPARE(body["protein"].get<double>(), 25.6);
    QCOMPARE(body["fats"].get<double>(), 7.0);
    QCOMPARE(body["carbohydrates"].get<double>(), 0.0);
    // The food log takes over the saved values only after the reply, and the meal's total has to
    // follow its food.
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->model.meals()[0].food[0].calories, std::optional<qint64>(375), WaitCeiling::kMs);
    QCOMPARE(m_rig->model.meals()[0].totalCalories, 375);
    // The reply landed: the editor now reads the saved values as stored.
    QVERIFY(!editor.hasChanges());
}

void DashboardModelTest::editorDeletesTheFoodAndIgnoresAFoodThatIsGone()
{
    m_rig->seed({fakeMeal("g1", 41, "2025-03-14T12:00:00")});
    FoodEditorModel editor;
    QSignalSpy closed(&editor, &FoodEditorModel::closeRequested);
    editor.setFoodLogs(&m_rig->model);
    editor.setMealIndex(0);
    editor.setFoodIndex(1); // one past the end
    editor.load();
    QVERIFY(!editor.valid());
    // Without a valid food both actions do nothing: they neither close the editor nor send a
    // request.
    editor.save();
    editor.deleteFood();
    QCOMPARE(closed.count(), 0);
    QVERIFY(m_rig->nothingInFlight());

    // Moving to an existing food makes the editor valid again without another load().
    editor.setFoodIndex(0);
    QVERIFY(editor.valid());
    editor.deleteFood();
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->model.meals().isEmpty(), WaitCeiling::kMs);
    // The request is addressed by the food's log id, 41, not by its position in the meal.
    QCOMPARE(m_rig->requests("DELETE", "/meal/food/41").size(), std::size_t(1));
}

void DashboardModelTest::editorStepsDownOnlyAboveAQuarter_data()
{
    QTest::addColumn<QVariant>("servings"); // the food's; null: it has none
    QTest::addColumn<int>("taps");          // decrement() calls
    QTest::addColumn<QVariant>("after");    // the edited servings then; null: none
    QTest::addColumn<qint64>("calories");   // the edited calories then; the food has 100

    QTest::newRow("a quarter stays") << QVariant(0.25) << 1 << QVariant(0.25) << qint64(100);
    QTest::newRow("no servings stay none") << QVariant() << 1 << QVariant() << qint64(100);
    QTest::newRow("three quarters step to a quarter and stop there")
        << QVariant(0.75) << 2 << QVariant(0.25) << qint64(33);
    QTest::newRow("just above a quarter steps to none eaten") << QVariant(0.3) << 1 << QVariant(0.0) << qint64(0);
}

void DashboardModelTest::editorStepsDownOnlyAboveAQuarter()
{
    QFETCH(QVariant, servings);
    QFETCH(int, taps);
    QFETCH(QVariant, after);
    Meal meal = simpleMeal("g1", 41);
    // A null QVariant becomes an absent value, which is not the same as zero servings.
    meal.food[0].servings = servings.isNull() ? std::nullopt : std::optional(servings.toDouble());
    m_rig->model.setMeals({meal});

    FoodEditorModel editor;
    editor.setFoodLogs(&m_rig->model);
    editor.setMealIndex(0);
    editor.setFoodIndex(0);
    editor.load();
    for (int i = 0; i < taps; ++i) {
        editor.decrement();
    }
    const std::optional<double> stepped = editor.values().servings;
    // Turned back into a QVariant so that "none" can be compared with the null in the row.
    QCOMPARE(stepped ? QVariant(*stepped) : QVariant(), after);
    // Calories that went missing become -1, which no row expects, so they fail instead of passing
    // as 0.
    QTEST(editor.values().calories.value_or(-1), "calories");
    // A refused tap must not mark the food as edited, so changes are expected exactly when the
    // servings moved.
    QCOMPARE(editor.hasChanges(), after != servings);
}

void DashboardModelTest::savedMealsFetchOnShowAndAddAsksForTheRatingPromptASecondLater()
{
    // The saved meal is placed in the backend's record only; the food log learns of it through
    // load().
    m_rig->meals->update(kAlice, [](FakeMealRecord& record) {
        FakeSavedMeal saved;
        saved.groupId = "s1";
        saved.name = "Breakfast";
        saved.foods = fakeMeal("s1", 7, "2025-03-14T08:00:00").foods;
        record.savedMeals = {saved};
    });
    Home home(*m_rig);
    SavedMealsModel& saved = *home.model.savedMeals();
    QSignalSpy rating(&m_rig->model, &FoodLogsViewModel::ratingPromptRequested);
    // Puts the saved-meals cover on show, so that add() can be seen to close it.
    m_rig->model.setAddingFoodSaved(true);
    saved.load();
    // The loading state has to be set as soon as load() returns, before any reply.
    QVERIFY(saved.loading());
    QTRY_VERIFY_WITH_TIMEOUT(!saved.loading(), WaitCeiling::kMs);
    QCOMPARE(m_rig->model.savedMeals().size(), 1);

    saved.add(QStringLiteral("s1"));
    QVERIFY(!m_rig->model.addingFoodSaved());
    // The log request has to finish before it is counted; the prompt must still be pending then,
    // because it follows the rig's clock and not the reply.
    waitForLogs();
    QCOMPARE(m_rig->requests("POST", "/meal/saved_meals").size(), std::size_t(1));
    QCOMPARE(rating.count(), 0);
    // The rig's clock moves only when told to, so 999 ms and then 1 ms pin the delay to exactly
    // one second without any real waiting.
    m_rig->clock.advance(std::chrono::milliseconds(999));
    QCOMPARE(rating.count(), 0);
    m_rig->clock.advance(std::chrono::milliseconds(1));
    QCOMPARE(rating.count(), 1);
}

QTEST_MAIN(DashboardModelTest)
#include "tst_dashboard_model.moc"
