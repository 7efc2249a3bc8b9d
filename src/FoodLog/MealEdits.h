#pragma once

#include "FoodLogServices.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

class DayMealsStore;
struct ApiReply;

// What the food editor sent with a food update, handed back with the reply so that the change lands on that food.
struct FoodUpdate
{
    qint64 foodId = 0;
    int mealIndex = 0;
    int foodIndex = 0;
    double servings = 0.0;
    qint64 calories = 0;
    double protein = 0.0;
    double carbohydrates = 0.0;
    double fats = 0.0;
};

// Corrections of the day's meals: the food update's reply, and the food and meal deletions. The list changes only
// after the backend has confirmed, and only for the food or meal the request named: a reply whose indexes no longer
// point at it finds it by id or group id, or changes nothing. Each change is one row of the meals list.
class MealEdits : public QObject
{
    Q_OBJECT

public:
    MealEdits(const FoodLogServices& services, DayMealsStore& day, QObject* parent = nullptr);

    // PUT "/meal/food" with the food's id and its five edited values; the reply goes to handleUpdateFoodResponse.
    void updateFood(const FoodUpdate& update);
    // The reply of the food editor's PUT "/meal/food": status 200 sets the food's five values and the meal totals.
    void handleUpdateFoodResponse(const ApiReply& reply, const FoodUpdate& update);
    // DELETE "/meal/food/<id>": status 200 removes the food (and its meal when it was the last one).
    void deleteFood(qint64 foodId, int mealIndex, int foodIndex);
    // DELETE "/meal" with {"group_id"}: any 2xx removes that meal.
    void deleteMeal(const QString& groupId, int mealIndex);

private:
    QCoro::Task<> sendFoodUpdate(FoodUpdate update);
    QCoro::Task<> sendFoodDelete(qint64 foodId, int mealIndex, int foodIndex);
    QCoro::Task<> sendMealDelete(QString groupId, int index);
    void applyFoodUpdate(const FoodUpdate& update);
    void applyFoodDeletion(qint64 foodId, int mealIndex, int foodIndex);
    void applyMealRemoval(const QString& groupId, int index);
    // The food's position: at the given indexes when the id still matches there, else wherever it is now.
    std::optional<std::pair<int, int>> locateFood(qint64 foodId, int mealIndex, int foodIndex) const;

    ApiSession& m_api;
    DayMealsStore& m_day;
    Console& m_console;
    WidgetCenter& m_widgets;
};
