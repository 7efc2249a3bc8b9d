#pragma once

#include "FoodLogDates.h"
#include "FoodLogRecords.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>

class ApiSession;
class Clock;
class CloudStorage;
class Console;
class Haptics;
class KeyValueStore;
class MealStreamClient;
class MealStreamRequest;
class ProductAnalyticsClient;
class UserInfoViewModel;
class WidgetCenter;
struct ApiReply;
struct CloudUploadResult;
struct MealStreamEnd;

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

// Everything the app knows about food for the signed-in person: the meals of the day the dashboard shows, the
// saved meals, the state of an add-food action under way, and the last logging error. The signed-in shell creates
// one and hands it to every screen; the capture, dashboard and saved-meal screens read and write what it publishes
// and call its operations, and never call the backend for meals themselves.
//
// Every log (text, photo, barcode, saved meal) is one PendingLog from start to end: its form (new meal or add to
// meal), the group id and index of the meal it adds to, its log date and its rating request are fixed when it
// starts. A new-meal log marks the placeholder it appends with its own token, so its reply replaces that placeholder
// and nothing else; a reply to an add is applied to the meal whose group id it was sent for. Each log ends once:
// with its meal, or through the error banner, which takes back only what this log put into the list.
//
// Everything runs on the main thread.
class FoodLogsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the signed-in shell and handed to the screens")

    // Lists of maps with the records' JSON keys (a food's "id" as decimal text; a meal also has "groupId").
    Q_PROPERTY(QVariantList meals READ mealsVariant NOTIFY mealsChanged)
    Q_PROPERTY(QVariantList saved_meals READ savedMealsVariant NOTIFY savedMealsChanged)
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
    struct Services
    {
        ApiSession& api;           // the day fetch, the edits and deletions, the saved-meal calls
        MealStreamClient& streams; // the streamed logging requests
        CloudStorage& storage;     // meal photos
        KeyValueStore* appGroup;   // the widgets' store ("user_uuid" for the error event); may be null
        Console& console;
        Clock& clock;
        Haptics& haptics;
        WidgetCenter& widgets;
        ProductAnalyticsClient& analytics;
    };

    // The text the banner shows for any failed photo upload.
    static QString uploadFailureText();

    FoodLogsViewModel(const Services& services, UserInfoViewModel& userInfo, QObject* parent = nullptr);
    ~FoodLogsViewModel() override;

    // ---- Published state (each setter returns early when nothing changes) ----
    const QList<Meal>& meals() const { return m_meals; }
    void setMeals(const QList<Meal>& meals);
    const QList<SavedMeal>& savedMeals() const { return m_savedMeals; }
    void setSavedMeals(const QList<SavedMeal>& savedMeals);
    bool expandedPlusButton() const { return m_expandedPlusButton; }
    void setExpandedPlusButton(bool expanded);
    bool addingFood() const { return m_addingFood; }
    void setAddingFood(bool adding);
    bool addingFoodTextInput() const { return m_addingFoodTextInput; }
    void setAddingFoodTextInput(bool adding);
    bool addingFoodSaved() const { return m_addingFoodSaved; }
    void setAddingFoodSaved(bool adding);
    const std::optional<QString>& addingFoodMealGroup() const { return m_addingFoodMealGroup; }
    void setAddingFoodMealGroup(const std::optional<QString>& groupId);
    std::optional<int> addingFoodMealIndex() const { return m_addingFoodMealIndex; }
    void setAddingFoodMealIndex(std::optional<int> index);
    std::optional<int> loadingFoodMealIndex() const { return m_loadingFoodMealIndex; }
    void setLoadingFoodMealIndex(std::optional<int> index);
    int selectedView() const { return m_selectedView; }
    void setSelectedView(int view);
    bool error() const { return m_error; }
    void setError(bool error);
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString>& message);
    const std::optional<QDateTime>& selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const std::optional<QDateTime>& date);
    bool pendingRatingPrompt() const { return m_pendingRatingPrompt; }
    void setPendingRatingPrompt(bool pending);

    QVariantList mealsVariant() const;
    QVariantList savedMealsVariant() const;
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
    int logsInFlight() const { return int(m_logs.size()); }

    // ---- Day fetch ----
    // GET "/meals" for the local calendar day that contains date; on success publishes that day's meals (dropping
    // any placeholder) and reloads the widgets. A reply is dropped when a later fetch was started meanwhile, so the
    // list always ends as the day asked for last.
    QCoro::Task<> fetchMeals(QString userUUID, QDateTime date);
    // The "log_date" of a new meal, or nullopt (the key is then left out): only while a day other than today is
    // selected; one minute after that day's last finished meal, else the selected instant, in UTC.
    std::optional<QString> logDateForNewMeal() const;

    // ---- Logging (each new-meal form appends a loading placeholder at once) ----
    // POST or PUT "/meal" with "input_text", the reply read as a stream.
    Q_INVOKABLE void logTextMeal(const QString& userUUID, const QString& text);
    // Uploads the photo, then POST or PUT "/meal" with its "bucket_path". Asks for the rating prompt.
    Q_INVOKABLE void logPhotoMeal(const QString& userUUID, const QImage& image);
    // Uploads the photo taken at the scan, then POST or PUT "/meal/barcode" with "bucket_path" and "barcode".
    Q_INVOKABLE void logBarcodeMeal(const QString& userUUID, const QImage& image, const QString& barcode);
    // POST or PUT "/meal/saved_meals" (one plain reply); toggles addingFoodSaved, which closes the picker.
    Q_INVOKABLE void logSavedMeal(const QString& userUUID, const QString& groupId);

    // ---- Edits and deletions: the lists change only after the backend confirmed ----
    // The reply of the food editor's PUT "/meal/food": status 200 sets the food's five values and the meal totals.
    void handleUpdateFoodResponse(const ApiReply& reply, const FoodUpdate& update);
    // DELETE "/meal/food/<id>": status 200 removes the food (and its meal when it was the last one).
    void deleteFood(qint64 foodId, int mealIndex, int foodIndex);
    // DELETE "/meal" / "/saved_meals" with {"group_id"}: any 2xx removes that meal or saved meal.
    Q_INVOKABLE void deleteMeal(const QString& groupId, int mealIndex);
    Q_INVOKABLE void deleteSavedMeal(const QString& groupId, int savedMealIndex);

    // ---- Saved meals ----
    // GET "/saved_meals"; any 2xx publishes the list.
    QCoro::Task<> fetchSavedMeals(QString userUUID);
    // POST "/saved_meals" {"user_uuid", "name", "group_id"}; changes nothing locally.
    Q_INVOKABLE void saveMeal(const QString& userUUID, const QString& name, const QString& groupId);

Q_SIGNALS:
    void mealsChanged();
    void savedMealsChanged();
    void expandedPlusButtonChanged();
    void addingFoodChanged();
    void addingFoodTextInputChanged();
    void addingFoodSavedChanged();
    void addingFoodMealGroupChanged();
    void addingFoodMealIndexChanged();
    void loadingFoodMealIndexChanged();
    void selectedViewChanged();
    void errorChanged();
    void errorMessageChanged();
    void selectedDateChanged();
    void pendingRatingPromptChanged();
    // A logged meal arrived for a log that asked for the store-rating prompt; the shell shows it.
    void ratingPromptRequested();

private:
    enum class LogKind
    {
        Text,
        Photo,
        Barcode,
        Saved,
    };
    enum class LogOutcome
    {
        Pending,
        Succeeded,
        Failed,
    };
    // How a failure treats errorMessage when it brings no text of its own.
    enum class MessageRule
    {
        KeepWhenAbsent,  // an error line without a reason: the banner shows what it held
        ClearWhenAbsent, // any other end: the banner shows its default text
    };

    struct PendingLog
    {
        quint64 token = 0;
        LogKind kind = LogKind::Text;
        QString userUUID;
        QString barcode;                    // barcode logs
        std::optional<QString> targetGroup; // set: the add-to-meal form, adding to the meal with this group id
        std::optional<int> targetIndex;     // that meal's position when the log started
        std::optional<QString> logDate;     // new-meal form: "log_date" as fixed at the start
        bool ratingRequested = false;
        std::optional<QString> addedPhotoUrl; // photo URL this log appended to the meal it adds to
        QString placedGroup;                  // group id of the meal this log's reply placed
        LogOutcome outcome = LogOutcome::Pending;
        QPointer<MealStreamRequest> request;

        bool addsToMeal() const { return targetGroup.has_value(); }
    };

    // ---- Logs (FoodLogsViewModelLogging.cpp) ----
    PendingLog& startLog(LogKind kind, const QString& userUUID);
    PendingLog* findLog(quint64 token);
    void endLog(quint64 token);
    // False (and the log failed and ended) when it adds to a meal that has no group id: nothing is sent for it.
    bool checkTargetGroup(PendingLog& log);
    void sendLogRequest(PendingLog& log, const QByteArray& method, const QString& path, const nlohmann::json& body);
    void handleLogLine(quint64 token, const QByteArray& line);
    void handleLogEnd(quint64 token, const MealStreamEnd& end);
    void handleErrorLine(PendingLog& log, const MessageChunk& chunk);
    // Puts the log's meal in place: its own placeholder, else the meal it adds to, else the same group.
    void placeLoggedMeal(PendingLog& log, const Meal& meal);
    void applyStreak(const std::optional<qint64>& streak);
    void failLog(PendingLog& log, const std::optional<QString>& message, MessageRule rule);
    void releaseAddToMealState(const PendingLog& log);
    void captureFoodLog(const QString& userUUID, const QString& type);

    std::optional<int> indexOfPlaceholder(quint64 token) const;
    std::optional<int> indexOfGroup(const QString& groupId) const;
    std::optional<int> targetMealIndex(const PendingLog& log) const;
    bool isOnShownDay(const Meal& meal) const;
    void replaceMeal(int index, const Meal& meal);
    void removeMeal(int index);

    // ---- Photos (FoodLogsViewModelPhotos.cpp) ----
    void uploadPhoto(quint64 token, const QImage& image);
    void photoUploadFinished(quint64 token, const QDateTime& startTime, const CloudUploadResult& result);
    void sendPhotoLog(PendingLog& log, const QString& bucketPath);

    // ---- Saved meals and deletions (FoodLogsViewModelSaved.cpp, FoodLogsViewModelEdits.cpp) ----
    QCoro::Task<> sendSavedMealLog(quint64 token, QString groupId);
    void applySavedMealReply(PendingLog& log, const MessageChunk& chunk);
    QCoro::Task<> sendSaveMeal(QString userUUID, QString name, QString groupId);
    QCoro::Task<> sendFoodDelete(qint64 foodId, int mealIndex, int foodIndex);
    enum class GroupList
    {
        Meals,
        SavedMeals,
    };
    QCoro::Task<> sendGroupDelete(QString groupId, int index, GroupList list);
    void applyFoodUpdate(const FoodUpdate& update);
    void applyFoodDeletion(qint64 foodId, int mealIndex, int foodIndex);
    void applyGroupRemoval(const QString& groupId, int index, GroupList list);
    // The food's position: at the given indexes when the id still matches there, else wherever it is now.
    std::optional<std::pair<int, int>> locateFood(qint64 foodId, int mealIndex, int foodIndex) const;

    void reloadWidgets();

    ApiSession& m_api;
    MealStreamClient& m_streams;
    CloudStorage& m_storage;
    KeyValueStore* m_appGroup;
    Console& m_console;
    Clock& m_clock;
    Haptics& m_haptics;
    WidgetCenter& m_widgets;
    ProductAnalyticsClient& m_analytics;
    UserInfoViewModel& m_userInfo;

    QList<Meal> m_meals;
    QList<SavedMeal> m_savedMeals;
    bool m_expandedPlusButton = false;
    bool m_addingFood = false;
    bool m_addingFoodTextInput = false;
    bool m_addingFoodSaved = false;
    std::optional<QString> m_addingFoodMealGroup;
    std::optional<int> m_addingFoodMealIndex;
    std::optional<int> m_loadingFoodMealIndex;
    int m_selectedView = 0;
    bool m_error = false;
    std::optional<QString> m_errorMessage;
    std::optional<QDateTime> m_selectedDate;
    bool m_pendingRatingPrompt = false;

    std::map<quint64, PendingLog> m_logs;
    quint64 m_nextToken = 1;
    quint64 m_loadingOwner = 0; // the log that set loadingFoodMealIndex
    quint64 m_fetchGeneration = 0;
    std::optional<FoodLogDates::DayWindow> m_shownDay; // the day whose meals `meals` holds
};
