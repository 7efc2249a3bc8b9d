#pragma once

#include "FoodLogRecords.h"
#include "FoodLogServices.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

class AddFoodFlags;
class MealLogRunner;
class SavedMealListModel;
class UserInfoViewModel;

// The person's saved meals: the list (in a SavedMealListModel), saving a logged meal under a name, logging a saved
// meal again and deleting one. Logging a saved meal is a log like any other: the log runner starts and ends it,
// this class sends its request and hands the one plain reply back. Nothing is sent while nobody is signed in.
class SavedMealsStore : public QObject
{
    Q_OBJECT

public:
    // userInfo tells who is signed in; the runner starts and ends the saved-meal logs.
    SavedMealsStore(const FoodLogServices& services, UserInfoViewModel& userInfo, AddFoodFlags& flags,
                    MealLogRunner& runner, QObject* parent = nullptr);

    SavedMealListModel* model() const { return m_model; }
    const QList<SavedMeal>& savedMeals() const;

    // GET "/saved_meals"; any 2xx publishes the list.
    QCoro::Task<> fetch();
    // POST "/saved_meals" {"user_uuid", "name", "group_id"}; changes nothing locally.
    void save(const QString& name, const QString& groupId);
    // POST or PUT "/meal/saved_meals" (one plain reply); toggles addingFoodSaved, which closes the picker.
    void log(const QString& groupId);
    // DELETE "/saved_meals" with {"group_id"}: any 2xx removes that saved meal.
    void remove(const QString& groupId, int index);

private:
    QCoro::Task<> sendSave(QString userUUID, QString name, QString groupId);
    QCoro::Task<> sendLog(quint64 token, QString userUUID, QString groupId, std::optional<QString> targetGroup,
                          std::optional<QString> logDate);
    QCoro::Task<> sendDelete(QString groupId, int index);
    void applyRemoval(const QString& groupId, int index);

    ApiSession& m_api;
    UserInfoViewModel& m_userInfo;
    Console& m_console;
    AddFoodFlags& m_flags;
    MealLogRunner& m_runner;
    SavedMealListModel* m_model;
};
