/*
 * Updates and deletes foods and whole meals, on the server first and in the shown day only once
 * the server has confirmed. Each public method starts a coroutine that sends the request, and an
 * apply method then changes the day's list through its model. Rows can move while a request is
 * out, so the indexes given by the caller are only hints, and the food id or group id decides
 * which row is changed. A failed request leaves the list untouched and is not retried.
 */
#include "MealEdits.h"

#include "ApiSession.h"
#include "Console.h"
#include "DayMealsStore.h"
#include "FoodLogRequests.h"
#include "MealListModel.h"
#include "WidgetCenter.h"

#include <QPointer>

namespace {

using FoodLogRequests::urlLines;

// The reply body of a food update or deletion is only checked for being JSON; its content is not used.
void checkReplyBody(Console& console, const QByteArray& body)
{
    // A reply without a body is acceptable and must not be reported as a parse error.
    if (body.isEmpty()) {
        return;
    }
    const Decoded<nlohmann::json> parsed = StrictJson::parse(body);
    if (!parsed) {
        console.print(QStringLiteral("Error parsing response: ") + parsed.error().toString());
    }
}

} // namespace

MealEdits::MealEdits(const FoodLogServices& services, DayMealsStore& day, QObject* parent)
    : QObject(parent), m_api(services.api), m_day(day), m_console(services.console), m_widgets(services.widgets)
{}

// ---- Food update ----

void MealEdits::updateFood(const FoodUpdate& update)
{
    sendFoodUpdate(update);
}

// The update is taken by value: it is needed again after the wait, when the caller's object may be
// gone.
QCoro::Task<> MealEdits::sendFoodUpdate(FoodUpdate update)
{
    const QPointer<MealEdits> self(this);
    const std::optional<QUrl> url = m_api.endpoint(urlLines(), QStringLiteral("/meal/food"));
    if (!url) {
        co_return;
    }
    // The food's id is sent as log_id. The meal and food indexes stay here, since they only help
    // to find the row afterwards.
    const nlohmann::json body{
        {"log_id", update.foodId},   {"servings", update.servings},           {"calories", update.calories},
        {"protein", update.protein}, {"carbohydrates", update.carbohydrates}, {"fats", update.fats}};
    const ApiReply reply = co_await m_api.send("PUT", *url, body);
    if (self) {
        self->handleUpdateFoodResponse(reply, update);
    }
}

void MealEdits::handleUpdateFoodResponse(const ApiReply& reply, const FoodUpdate& update)
{
    if (!reply.isHttp()) {
        m_console.print(QStringLiteral("Error making PUT request: ") + reply.errorText);
        return;
    }
    // A body that does not parse is printed but does not stop the update; the status alone
    // decides.
    checkReplyBody(m_console, reply.body);
    // Only 200 counts. Another success code, such as 204, leaves the list as it was.
    if (reply.succeeded(SuccessRule::Exactly200)) {
        applyFoodUpdate(update);
    }
}

void MealEdits::applyFoodUpdate(const FoodUpdate& update)
{
    const auto position = locateFood(update.foodId, update.mealIndex, update.foodIndex);
    if (!position) {
        m_console.print(QStringLiteral("Invalid meal or food index"));
        return;
    }
    // The meal is edited as a copy and handed back whole through the model, so the list never
    // holds new food values beside old totals.
    Meal meal = m_day.meals()[position->first];
    FoodLog& food = meal.food[position->second];
    food.servings = update.servings;
    food.calories = update.calories;
    food.protein = update.protein;
    food.carbohydrates = update.carbohydrates;
    food.fats = update.fats;
    meal.recomputeTotals();
    m_day.model()->replace(position->first, meal);
    m_console.print(QStringLiteral("Successfully updated meal and food data"));
}

// Tries the hinted position first and accepts it only if the id matches, then searches the whole
// day. If food 7 was at meal 2, food 1 and meal 0 has since been removed, the hint no longer fits
// and the search returns meal 1, food 1. Should an id occur twice, a matching hint wins, otherwise
// the first in list order.
std::optional<std::pair<int, int>> MealEdits::locateFood(qint64 foodId, int mealIndex, int foodIndex) const
{
    const QList<Meal>& meals = m_day.meals();
    // The bounds are tested before indexing, so a negative or outdated index simply falls through
    // to the search.
    if (mealIndex >= 0 && mealIndex < meals.size()) {
        const QList<FoodLog>& foods = meals[mealIndex].food;
        if (foodIndex >= 0 && foodIndex < foods.size() && foods[foodIndex].id == foodId) {
            return std::pair{mealIndex, foodIndex};
        }
    }
    for (int m = 0; m < meals.size(); ++m) {
        const QList<FoodLog>& foods = meals[m].food;
        for (int f = 0; f < foods.size(); ++f) {
            if (foods[f].id == foodId) {
                return std::pair{m, f};
            }
        }
    }
    return std::nullopt;
}

// ---- Food deletion ----

void MealEdits::deleteFood(qint64 foodId, int mealIndex, int foodIndex)
{
    sendFoodDelete(foodId, mealIndex, foodIndex);
}

QCoro::Task<> MealEdits::sendFoodDelete(qint64 foodId, int mealIndex, int foodIndex)
{
    const QPointer<MealEdits> self(this);
    Console& console = m_console;
    // The food is named in the path, so food 42 gives /meal/food/42 and no body is sent.
    const std::optional<QUrl> url = m_api.endpoint(urlLines(), QStringLiteral("/meal/food/") + QString::number(foodId));
    if (!url) {
        co_return;
    }
    const ApiReply reply = co_await m_api.sendWithoutBody("DELETE", *url);
    if (!reply.isHttp()) {
        console.print(QStringLiteral("Error making DELETE request: ") + reply.errorText);
        co_return;
    }
    // Kept in a variable because the body is checked for failed deletions as well, before the
    // result is acted on.
    const bool deleted = reply.succeeded(SuccessRule::Exactly200);
    if (!deleted) {
        console.print(QStringLiteral("Failed to delete food log. Status code: ") + QString::number(*reply.status));
    }
    checkReplyBody(console, reply.body);
    if (deleted && self) {
        self->applyFoodDeletion(foodId, mealIndex, foodIndex);
    }
}

void MealEdits::applyFoodDeletion(qint64 foodId, int mealIndex, int foodIndex)
{
    const auto position = locateFood(foodId, mealIndex, foodIndex);
    if (!position) {
        m_console.print(QStringLiteral("Invalid meal or food index"));
        return;
    }
    Meal meal = m_day.meals()[position->first];
    meal.food.removeAt(position->second);
    // A meal does not stay in the list without foods: removing the last one removes its row.
    // Otherwise the totals are recomputed before the copy goes back.
    if (meal.food.isEmpty()) {
        m_day.model()->removeAt(position->first);
        m_console.print(QStringLiteral("Meal removed as it no longer contains any food items"));
    } else {
        meal.recomputeTotals();
        m_day.model()->replace(position->first, meal);
    }
    m_console.print(QStringLiteral("Successfully deleted food log"));
    // Reached only when the food was found and removed; the early return above skips the reload.
    m_widgets.reloadAllTimelines();
}

// ---- Meal deletion ----

void MealEdits::deleteMeal(const QString& groupId, int mealIndex)
{
    if (groupId.isEmpty()) {
        m_console.print(QStringLiteral("Not deleting the meal: it has no group id"));
        return;
    }
    sendMealDelete(groupId, mealIndex);
}

// Takes its own copy of the group id, which is needed both for the request and for finding the row
// after the wait.
QCoro::Task<> MealEdits::sendMealDelete(QString groupId, int index)
{
    const QPointer<MealEdits> self(this);
    const bool deleted = co_await FoodLogRequests::deleteGroup(m_api, m_console, QStringLiteral("/meal"), groupId);
    if (deleted && self) {
        self->applyMealRemoval(groupId, index);
    }
}

void MealEdits::applyMealRemoval(const QString& groupId, int index)
{
    // The caller's index goes in together with the group id because the row may have moved during
    // the request; the lambda tells the shared helper how to read a meal's group id.
    const std::optional<int> at =
        FoodLogRequests::rowOfGroup(m_day.meals(), index, groupId, [](const Meal& meal) { return meal.groupId(); });
    if (!at) {
        // Prints the index the caller gave, as no current row was found.
        m_console.print(QStringLiteral("Invalid index: ") + QString::number(index));
        return;
    }
    m_day.model()->removeAt(*at);
}
