#pragma once

#include "AddFoodFlags.h"
#include "FoodLogRecords.h"
#include "FoodLogServices.h"
#include "MealEdits.h"
#include "MealListModel.h"
#include "SavedMealListModel.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class DayMealsStore;
class MealLogRunner;
class SavedMealsStore;
class UserInfoViewModel;

// Everything the app knows about food for the signed-in person, as the one object the screens and the shell are
// given: the meals of the day the dashboard shows, the saved meals, the state of an add-food action under way, and
// the last logging error. The capture, dashboard and saved-meal screens read and write what it publishes and call
// its operations, and never call the backend for meals themselves; nor do they pass the person's uuid: the
// operations act for whoever is signed in (UserInfoViewModel::currentUserUUID), and send nothing when nobody is.
//
// The work is done by parts with one job each: the day's meals (DayMealsStore), the logs (MealLogRunner), the saved
// meals (SavedMealsStore) and the edits and deletions (MealEdits). This class builds them, wires them together and
// publishes their state under one set of names; the add-food flags it publishes are its own (AddFoodFlags), which
// the parts are handed.
class FoodLogsViewModel : public AddFoodFlags
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the signed-in shell and handed to the screens")

    // The lists, updated row by row (a day fetched keeps the rows of the meals that stay).
    Q_PROPERTY(MealListModel* mealsModel READ mealsModel CONSTANT)
    Q_PROPERTY(SavedMealListModel* savedMealsModel READ savedMealsModel CONSTANT)
    Q_PROPERTY(
        bool expandedPlusButton READ expandedPlusButton WRITE setExpandedPlusButton NOTIFY expandedPlusButtonChanged)
    Q_PROPERTY(bool addingFood READ addingFood WRITE setAddingFood NOTIFY addingFoodChanged)
    Q_PROPERTY(bool addingFoodTextInput READ addingFoodTextInput WRITE setAddingFoodTextInput NOTIFY
                   addingFoodTextInputChanged)
    Q_PROPERTY(bool addingFoodSaved READ addingFoodSaved WRITE setAddingFoodSaved NOTIFY addingFoodSavedChanged)
    // The optional values are null (or undefined) in QML when absent.
    Q_PROPERTY(QVariant addingFoodMealGroup READ addingFoodMealGroupValue WRITE setAddingFoodMealGroupValue NOTIFY
                   addingFoodMealGroupChanged)
    Q_PROPERTY(QVariant addingFoodMealIndex READ addingFoodMealIndexValue WRITE setAddingFoodMealIndexValue NOTIFY
                   addingFoodMealIndexChanged)
    Q_PROPERTY(QVariant loadingFoodMealIndex READ loadingFoodMealIndexValue WRITE setLoadingFoodMealIndexValue NOTIFY
                   loadingFoodMealIndexChanged)
    Q_PROPERTY(int selectedView READ selectedView WRITE setSelectedView NOTIFY selectedViewChanged)
    Q_PROPERTY(bool error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(QVariant errorMessage READ errorMessageValue WRITE setErrorMessageValue NOTIFY errorMessageChanged)
    Q_PROPERTY(QVariant selectedDate READ selectedDateValue WRITE setSelectedDateValue NOTIFY selectedDateChanged)
    // Set by the text and voice screens before they log; the next log to start takes it with it.
    Q_PROPERTY(bool pendingRatingPrompt READ pendingRatingPrompt WRITE setPendingRatingPrompt NOTIFY
                   pendingRatingPromptChanged)

public:
    using Services = FoodLogServices;

    // The text the banner shows for any failed photo upload.
    static QString uploadFailureText();

    FoodLogsViewModel(const Services& services, UserInfoViewModel& userInfo, QObject* parent = nullptr);
    ~FoodLogsViewModel() override;

    // ---- The lists ----
    MealListModel* mealsModel() const;
    SavedMealListModel* savedMealsModel() const;
    const QList<Meal>& meals() const;
    // Replaces the day's meals as a whole (one change of the list: the rows of the meals that stay are kept);
    // returns early when nothing differs.
    void setMeals(const QList<Meal>& meals);
    const QList<SavedMeal>& savedMeals() const;
    void setSavedMeals(const QList<SavedMeal>& savedMeals);

    // ---- Published state ----
    // The add-food flags are this object's own (AddFoodFlags); the selected day is kept with the day's meals.
    const std::optional<QDateTime>& selectedDate() const;
    void setSelectedDate(const std::optional<QDateTime>& date);

    QVariant addingFoodMealGroupValue() const;
    void setAddingFoodMealGroupValue(const QVariant& value);
    QVariant addingFoodMealIndexValue() const;
    void setAddingFoodMealIndexValue(const QVariant& value);
    QVariant loadingFoodMealIndexValue() const;
    void setLoadingFoodMealIndexValue(const QVariant& value);
    QVariant errorMessageValue() const;
    void setErrorMessageValue(const QVariant& value);
    QVariant selectedDateValue() const;
    void setSelectedDateValue(const QVariant& value);

    // Logs started and not yet ended (waiting for an upload or a reply).
    int logsInFlight() const;

    // ---- Day fetch (DayMealsStore::fetch, DayMealsStore::logDateForNewMeal) ----
    QCoro::Task<> fetchMeals(QDateTime date);
    std::optional<QString> logDateForNewMeal() const;

    // ---- Logging ----
    // Each new-meal form appends a loading placeholder at once. What each log sends: MealLogRunner::logText,
    // logPhoto and logBarcode, and SavedMealsStore::log.
    Q_INVOKABLE void logTextMeal(const QString& text);
    Q_INVOKABLE void logPhotoMeal(const QImage& image);
    Q_INVOKABLE void logBarcodeMeal(const QImage& image, const QString& barcode);
    Q_INVOKABLE void logSavedMeal(const QString& groupId);

    // ---- Edits and deletions: the lists change only after the backend confirmed ----
    // The food editor's save: sends the food's five values and applies them once the backend answers 200.
    void updateFood(const FoodUpdate& update);
    void handleUpdateFoodResponse(const ApiReply& reply, const FoodUpdate& update);
    void deleteFood(qint64 foodId, int mealIndex, int foodIndex);
    Q_INVOKABLE void deleteMeal(const QString& groupId, int mealIndex);
    Q_INVOKABLE void deleteSavedMeal(const QString& groupId, int savedMealIndex);

    // ---- Saved meals (SavedMealsStore::fetch, SavedMealsStore::save) ----
    QCoro::Task<> fetchSavedMeals();
    Q_INVOKABLE void saveMeal(const QString& name, const QString& groupId);

    // Asks the shell for the store-rating prompt (the saved-meals list does, a moment after logging one).
    void requestRatingPrompt() { Q_EMIT ratingPromptRequested(); }

Q_SIGNALS:
    // Any change of the day's meals or of the saved meals (the models say which rows).
    void mealsChanged();
    void savedMealsChanged();
    void selectedDateChanged();
    // A logged meal arrived for a log that asked for the store-rating prompt; the shell shows it.
    void ratingPromptRequested();

private:
    void forwardSignals();

    DayMealsStore* m_day;
    MealLogRunner* m_runner;
    SavedMealsStore* m_saved;
    MealEdits* m_edits;
};
