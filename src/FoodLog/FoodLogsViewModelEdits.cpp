// Corrections of FoodLogsViewModel: the food update's reply, and the food, meal and saved-meal deletions. The lists
// change only after the backend has confirmed, and only for the food or meal the request named: a reply whose
// indexes no longer point at it finds it by id or group id, or changes nothing.

#include "FoodLogsViewModel.h"

#include "ApiSession.h"
#include "Console.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace {

UrlErrorLines urlLines()
{
    return {ApiSession::missingKeySchemeLine(), ApiSession::invalidUrlLine()};
}

// The reply body of a food update or deletion is only checked for being JSON; its content is not used.
void checkReplyBody(Console& console, const QByteArray& body)
{
    // An empty body is not valid JSON, so without this return a reply that simply has no body
    // would print a parse error.
    if (body.isEmpty()) {
        return;
    }
    const Decoded<nlohmann::json> parsed = StrictJson::parse(body);
    if (!parsed) {
        console.print(QStringLiteral("Error parsing response: ") + parsed.error().toString());
    }
}

} // namespace

// ---- Food update ----

void FoodLogsViewModel::handleUpdateFoodResponse(const ApiReply& reply, const FoodUpdate& update)
{
    // A request without an HTTP reply has neither body nor status to judge, so this test comes
    // first. After it the body is checked whatever the status, but a parse error only prints a
    // line: a 200 with a malformed body still applies the update, and a 204 does not.
    if (!reply.isHttp()) {
        m_console.print(QStringLiteral("Error making PUT request: ") + reply.errorText);
        return;
    }
    checkReplyBody(m_console, reply.body);
    if (reply.succeeded(SuccessRule::Exactly200)) {
        applyFoodUpdate(update);
    }
}

void FoodLogsViewModel::applyFoodUpdate(const FoodUpdate& update)
{
    const auto position = locateFood(update.foodId, update.mealIndex, update.foodIndex);
    if (!position) {
        m_console.print(QStringLiteral("Invalid meal or food index"));
        return;
    }
    // Both references point into m_meals and hold only while no list is resized, which is the case
    // up to the end of this method.
    Meal& meal = m_meals[position->first];
    FoodLog& food = meal.food[position->second];
    food.servings = update.servings;
    food.calories = update.calories;
    food.protein = update.protein;
    food.carbohydrates = update.carbohydrates;
    food.fats = update.fats;
    // Must follow the assignments, as it sums the foods as they now stand: in a meal of 200 and
    // 300 calories, correcting the 300 to 350 gives a total of 550. The signal comes after it, so
    // listeners see matching totals.
    meal.recomputeTotals();
    Q_EMIT mealsChanged();
    m_console.print(QStringLiteral("Successfully updated meal and food data"));
}

// Tries the given position first and accepts it only if the id there matches; the bounds are
// tested before each access, so negative or outdated indexes simply fall through to the scan. If
// the food was at {2, 0} and the first meal has since gone, the scan returns {1, 0}. The pair is
// the meal's index, then the food's.
std::optional<std::pair<int, int>> FoodLogsViewModel::locateFood(qint64 foodId, int mealIndex, int foodIndex) const
{
    if (mealIndex >= 0 && mealIndex < m_meals.size()) {
        const QList<FoodLog>& foods = m_meals[mealIndex].food;
        if (foodIndex >= 0 && foodIndex < foods.size() && foods[foodIndex].id == foodId) {
            return std::pair{mealIndex, foodIndex};
        }
    }
    for (int m = 0; m < m_meals.size(); ++m) {
        const QList<FoodLog>& foods = m_meals[m].food;
        for (int f = 0; f < foods.size(); ++f) {
            if (foods[f].id == foodId) {
                return std::pair{m, f};
            }
        }
    }
    return std::nullopt;
}

// ---- Food deletion ----

void FoodLogsViewModel::deleteFood(qint64 foodId, int mealIndex, int foodIndex)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs to its end
    // without being held.
    sendFoodDelete(foodId, mealIndex, foodIndex);
}

QCoro::Task<> FoodLogsViewModel::sendFoodDelete(qint64 foodId, int mealIndex, int foodIndex)
{
    // This object may be destroyed while the request is under way; the QPointer then turns null.
    // The console is taken as a reference beforehand so that the lines after the co_await need not
    // go through this.
    const QPointer<FoodLogsViewModel> self(this);
    Console& console = m_console;
    const std::optional<QUrl> url = m_api.endpoint(urlLines(), QStringLiteral("/meal/food/") + QString::number(foodId));
    if (!url) {
        co_return;
    }
    const ApiReply reply = co_await m_api.sendWithoutBody("DELETE", *url);
    if (!reply.isHttp()) {
        console.print(QStringLiteral("Error making DELETE request: ") + reply.errorText);
        co_return;
    }
    // Only an exact 200 counts as deleted. Another status prints its line but does not return, so
    // its body is still checked before the list is left alone.
    const bool deleted = reply.succeeded(SuccessRule::Exactly200);
    if (!deleted) {
        console.print(QStringLiteral("Failed to delete food log. Status code: ") + QString::number(*reply.status));
    }
    checkReplyBody(console, reply.body);
    if (deleted && self) {
        self->applyFoodDeletion(foodId, mealIndex, foodIndex);
    }
}

void FoodLogsViewModel::applyFoodDeletion(qint64 foodId, int mealIndex, int foodIndex)
{
    const auto position = locateFood(foodId, mealIndex, foodIndex);
    if (!position) {
        m_console.print(QStringLiteral("Invalid meal or food index"));
        return;
    }
    Meal& meal = m_meals[position->first];
    // Removing the food may leave the meal empty, and then the meal goes too. After
    // m_meals.removeAt the reference meal no longer names this meal, so totals are recomputed only
    // in the other branch.
    meal.food.removeAt(position->second);
    if (meal.food.isEmpty()) {
        m_meals.removeAt(position->first);
        m_console.print(QStringLiteral("Meal removed as it no longer contains any food items"));
    } else {
        meal.recomputeTotals();
    }
    Q_EMIT mealsChanged();
    m_console.print(QStringLiteral("Successfully deleted food log"));
    reloadWidgets();
}

// ---- Meal and saved-meal deletion ----

void FoodLogsViewModel::deleteMeal(const QString& groupId, int mealIndex)
{
    // A meal without foods, such as a loading placeholder, has an empty group id. Stopping here
    // also keeps an empty id from matching such a meal when the reply is applied.
    if (groupId.isEmpty()) {
        m_console.print(QStringLiteral("Not deleting the meal: it has no group id"));
        return;
    }
    sendGroupDelete(groupId, mealIndex, GroupList::Meals);
}

void FoodLogsViewModel::deleteSavedMeal(const QString& groupId, int savedMealIndex)
{
    if (groupId.isEmpty()) {
        m_console.print(QStringLiteral("Not deleting the saved meal: it has no group id"));
        return;
    }
    sendGroupDelete(groupId, savedMealIndex, GroupList::SavedMeals);
}

// One path serves both lists: the enum picks the endpoint now and the list to change later.
// groupId is a copy because it is needed again after the co_await.
QCoro::Task<> FoodLogsViewModel::sendGroupDelete(QString groupId, int index, GroupList list)
{
    const QPointer<FoodLogsViewModel> self(this);
    Console& console = m_console;
    const QString path = list == GroupList::Meals ? QStringLiteral("/meal") : QStringLiteral("/saved_meals");
    const std::optional<QUrl> url = m_api.endpoint(urlLines(), path);
    if (!url) {
        co_return;
    }
    // Built before the co_await: g++ 12 cannot keep a braced list of literals in a coroutine frame.
    nlohmann::json body{{"group_id", groupId.toStdString()}};
    const ApiReply reply = co_await m_api.send("DELETE", *url, std::move(body));
    if (!reply.isHttp()) {
        console.print(reply.errorText.isEmpty() ? QStringLiteral("Invalid response from server")
                                                : QStringLiteral("Error making request: ") + reply.errorText);
        co_return;
    }
    // Any 2xx confirms a group deletion, whereas a food deletion needs exactly 200.
    if (!reply.succeeded(SuccessRule::Any2xx)) {
        console.print(QStringLiteral("Delete failed with status code: ") + QString::number(*reply.status));
        co_return;
    }
    console.print(QStringLiteral("done"));
    if (self) {
        self->applyGroupRemoval(groupId, index, list);
    }
}

void FoodLogsViewModel::applyGroupRemoval(const QString& groupId, int index, GroupList list)
{
    if (list == GroupList::Meals) {
        std::optional<int> at;
        // The index dates from when the request was sent, so the row counts only if it still
        // carries the group id. If the meal was at 3 and an earlier one has gone, row 3 no longer
        // matches and the search finds it at 2.
        if (index >= 0 && index < m_meals.size() && m_meals[index].groupId() == groupId) {
            at = index;
        } else {
            at = indexOfGroup(groupId);
        }
        if (!at) {
            m_console.print(QStringLiteral("Invalid index: ") + QString::number(index));
            return;
        }
        removeMeal(*at);
        return;
    }
    int at = -1;
    if (index >= 0 && index < m_savedMeals.size() && m_savedMeals[index].group_id == groupId) {
        at = index;
    } else {
        // The at < 0 condition ends the loop at the first match; -1 afterwards means the saved
        // meal is already gone, and the list stays as it is.
        for (int i = 0; i < m_savedMeals.size() && at < 0; ++i) {
            if (m_savedMeals[i].group_id == groupId) {
                at = i;
            }
        }
    }
    if (at < 0) {
        m_console.print(QStringLiteral("Invalid index: ") + QString::number(index));
        return;
    }
    m_savedMeals.removeAt(at);
    Q_EMIT savedMealsChanged();
}
