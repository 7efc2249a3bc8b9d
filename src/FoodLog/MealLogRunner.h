#pragma once

#include "Clock.h"
#include "FoodLogRecords.h"
#include "FoodLogServices.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <optional>

class AddFoodFlags;
class DayMealsStore;
class MealStreamRequest;
class UserInfoViewModel;
struct CloudUploadResult;
struct MealStreamEnd;

// Runs the person's meal logs: text, photo and barcode logs with their streamed replies, the photo upload before
// them, and the saved-meal log whose plain reply the saved-meals client hands back.
//
// Every log is one PendingLog from start to end: its form (new meal or add to meal), the group id and index of the
// meal it adds to, its log date and its rating request are fixed when it starts. A new-meal log marks the
// placeholder it appends with its own token, so its reply replaces that placeholder and nothing else; a reply to an
// add is applied to the meal whose group id it was sent for. Each log ends exactly once: with its meal, or through
// the error banner, which takes back only what this log put into the list. With nobody signed in, nothing is sent
// and the log ends through the banner at once. A log still running kLogDeadline after it started is given up: its
// request is aborted and, unless a meal or an error line already came, it ends through the banner; a reply that
// keeps trickling in never holds a placeholder for longer.
//
// Everything runs on the main thread.
class MealLogRunner : public QObject
{
    Q_OBJECT

public:
    // What the saved-meals client needs to send a saved-meal log.
    struct SavedMealLog
    {
        quint64 token = 0;
        QString userUUID;
        std::optional<QString> targetGroup; // set: the add-to-meal form
        std::optional<QString> logDate;     // new-meal form: "log_date" as fixed at the start
    };

    // How long a log may run, from its start (upload included) to its end, however its reply keeps arriving.
    static constexpr std::chrono::milliseconds kLogDeadline{std::chrono::seconds(120)};

    // The text the banner shows for any failed photo upload.
    static QString uploadFailureText();

    // userInfo tells who is signed in; day holds the list the logs place their meals in.
    MealLogRunner(const FoodLogServices& services, UserInfoViewModel& userInfo, DayMealsStore& day, AddFoodFlags& flags,
                  QObject* parent = nullptr);
    ~MealLogRunner() override;

    // POST or PUT "/meal" with "input_text", the reply read as a stream.
    void logText(const QString& text);
    // Uploads the photo, then POST or PUT "/meal" with its "bucket_path". Asks for the rating prompt.
    void logPhoto(const QImage& image);
    // Uploads the photo taken at the scan, then POST or PUT "/meal/barcode" with "bucket_path" and "barcode".
    void logBarcode(const QImage& image, const QString& barcode);

    // Starts the log of a saved meal (a placeholder, or the loading mark on the meal it adds to). nullopt when the
    // log has already ended through the banner: nobody signed in, no group id, or a target meal without one.
    std::optional<SavedMealLog> startSavedMealLog(const QString& groupId);
    // Ends it with its reply, or with nullopt when the request failed (the failure was printed by the caller).
    void finishSavedMealLog(quint64 token, const std::optional<MessageChunk>& reply);

    // Logs started and not yet ended (waiting for an upload or a reply).
    int logsInFlight() const { return int(m_logs.size()); }

Q_SIGNALS:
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
        ScheduledCall deadline; // cancelled when the log ends

        bool addsToMeal() const { return targetGroup.has_value(); }
    };

    // ---- Logs (MealLogRunner.cpp) ----
    // The new log, or nullptr when it already ended: nobody is signed in, or it adds to a meal without a group id.
    PendingLog* startLog(LogKind kind);
    PendingLog* findLog(quint64 token);
    void endLog(quint64 token);
    void giveUpLog(quint64 token);
    void failAndEnd(PendingLog& log, const std::optional<QString>& message, MessageRule rule);
    void markLoading(PendingLog& log, std::optional<int> index);
    void sendLogRequest(PendingLog& log, const QByteArray& method, const QString& path, const nlohmann::json& body);
    void handleLogLine(quint64 token, const QByteArray& line);
    void handleLogEnd(quint64 token, const MealStreamEnd& end);
    void handleErrorLine(PendingLog& log, const MessageChunk& chunk);
    void applySavedMealReply(PendingLog& log, const MessageChunk& chunk);
    // Puts the log's meal in place: its own placeholder, else the meal it adds to, else the same group.
    void placeLoggedMeal(PendingLog& log, const Meal& meal);
    void applyStreak(const std::optional<qint64>& streak);
    void failLog(PendingLog& log, const std::optional<QString>& message, MessageRule rule);
    void releaseAddToMealState(const PendingLog& log);
    void captureFoodLog(const QString& type);
    std::optional<int> targetMealIndex(const PendingLog& log) const;

    // ---- Photos (MealLogRunnerPhotos.cpp) ----
    void uploadPhoto(quint64 token, const QImage& image);
    void photoUploadFinished(quint64 token, const QDateTime& startTime, const CloudUploadResult& result);
    void sendPhotoLog(PendingLog& log, const QString& bucketPath);

    MealStreamClient& m_streams;
    CloudStorage& m_storage;
    KeyValueStore* m_appGroup;
    Console& m_console;
    Clock& m_clock;
    Haptics& m_haptics;
    WidgetCenter& m_widgets;
    ProductAnalyticsClient& m_analytics;
    UserInfoViewModel& m_userInfo;
    DayMealsStore& m_day;
    AddFoodFlags& m_flags;

    std::map<quint64, PendingLog> m_logs;
    quint64 m_nextToken = 1;
    quint64 m_loadingOwner = 0; // the log that set loadingFoodMealIndex
};
