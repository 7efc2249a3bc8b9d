#pragma once

#include "MealReminders.h"
#include "UserRecords.h"
#include "WidgetIdentity.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <optional>

class ApiSession;
class Clock;
class Console;
class KeyValueStore;
class NotificationCenter;
class ProductAnalyticsClient;
class WidgetCenter;
struct ApiReply;
struct UserOnboarding;

// The signed-in person's profile as the backend keeps it, their weight history and meal-reminder times, and every
// user endpoint that reads or changes them. The signed-in shell creates one for its lifetime and hands it to every
// tab; screens call it and observe what it publishes, and never call the backend themselves.
//
// Every call runs on the main thread. A call started here keeps running when the view model goes away, but then
// drops its result.
class UserInfoViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the signed-in shell and handed to the screens")

    Q_PROPERTY(bool hasUserInfo READ hasUserInfo NOTIFY userInfoChanged)
    Q_PROPERTY(QString currentUserUUID READ currentUserUUID NOTIFY currentUserUUIDChanged)
    Q_PROPERTY(bool hasUserWeight READ hasUserWeight NOTIFY userWeightChanged)
    // Read on each access from the weight list and the clock.
    Q_PROPERTY(bool isWeightLoggedToday READ isWeightLoggedToday NOTIFY userWeightChanged)
    // The backend's own answer; null until a weight history arrived.
    Q_PROPERTY(
        QVariant hasUserLoggedWeightToday READ hasUserLoggedWeightTodayValue NOTIFY hasUserLoggedWeightTodayChanged)
    Q_PROPERTY(bool hasNotificationTimes READ hasNotificationTimes NOTIFY notificationTimesChanged)

public:
    // The services a view model talks to. appGroup is the store shared with the widgets; it may be null when it
    // could not be opened.
    struct Services
    {
        ApiSession& api;
        KeyValueStore& defaults;
        KeyValueStore* appGroup;
        Console& console;
        Clock& clock;
        NotificationCenter& notifications;
        WidgetCenter& widgets;
        ProductAnalyticsClient& analytics;
    };

    explicit UserInfoViewModel(const Services& services, QObject* parent = nullptr);
    ~UserInfoViewModel() override;

    // Published state. The setters are for the owners that patch the local copy (the food log writes the streak,
    // the macro-goal editor the daily goals, the reminder editor an edited time); each returns early when nothing
    // changed.
    const std::optional<UserInfo>& userInfo() const { return m_userInfo; }
    void setUserInfo(const std::optional<UserInfo>& info);
    const std::optional<QList<WeightHistoricalData>>& userWeight() const { return m_userWeight; }
    void setUserWeight(const std::optional<QList<WeightHistoricalData>>& weights);
    std::optional<bool> hasUserLoggedWeightToday() const { return m_hasUserLoggedWeightToday; }
    const std::optional<Notifications>& notificationTimes() const { return m_notificationTimes; }
    void setNotificationTimes(const std::optional<Notifications>& times);

    bool hasUserInfo() const { return m_userInfo.has_value(); }
    bool hasUserWeight() const { return m_userWeight.has_value(); }
    bool hasNotificationTimes() const { return m_notificationTimes.has_value(); }
    QVariant hasUserLoggedWeightTodayValue() const;
    bool isWeightLoggedToday() const;

    // The backend uuid to address the person by: the profile's, else the one the widgets' store holds for the
    // signed-in login subject, else the empty text.
    QString currentUserUUID() const;

    // The reminder scheduler, for the reminder editor's permission question.
    MealReminders& mealReminders() { return m_reminders; }

    // GET "/user_info/v2", retried after 1 s and 2 s on a 5xx status or a transport error. Publishes the profile,
    // hands the identity to the widgets, claims stored onboarding answers that have no owner yet for this account
    // and uploads them while the backend has no fitness profile. The record, or nullopt on any failure.
    QCoro::Task<std::optional<UserInfo>> fetchUserInfo();
    // POST "/user/fitness_profiles" with the stored onboarding answers, and the same answers patched into the local
    // copy at once. Returns before the reply. Answers of another account are never sent: when there are none this
    // account may use, "isOnboardingCompleted" goes back to false so that this person is asked for their own. When
    // the answers carried reminder times and the backend took them, the reminder times are fetched again.
    void postFitnessProfile(const QString& userUUID);
    // GET "/user_info/weight"; publishes the history and the backend's logged-today flag.
    QCoro::Task<> fetchWeightHistory();

    // GET "/user/notifications": publishes the reminder times and reschedules the reminders from them. uuid
    // defaults to currentUserUUID(). True when times arrived and were scheduled.
    QCoro::Task<bool> resyncMealNotifications(std::optional<QString> userUUID = std::nullopt);
    // Reschedules from notificationTimes at once, then stores them with POST "/user/notifications". When the backend
    // refuses or cannot be reached, failureReported() says so and the times (and the reminders) return to what the
    // backend holds, unless a later save is already under way.
    Q_INVOKABLE void saveNotificationTimes();

    // One PUT "/user/fitness_profile" each; a 2xx answer refetches the profile. Any other outcome (no backend
    // address, no HTTP reply, a status outside 2xx) reports profileUpdateFailedText() through failureReported.
    Q_INVOKABLE void updateActivityLevel(int level);
    Q_INVOKABLE void updateGoalWeight(int goalWeight);
    Q_INVOKABLE void updateWeightChangePerWeek(double weightChangePerWeek);
    Q_INVOKABLE void updateHeight(int feet, int inches, int centimeters);

    static QString profileUpdateFailedText();

    // Switches the backend to "imperial" or "metric" and converts the stored measurements: up to four requests
    // in order, stopping at the first failure, after which the profile is fetched again. True when every needed
    // request succeeded. A switch after an interrupted one resumes it (see InterruptedConversion).
    QCoro::Task<bool> convertUnit(QString target);

    // PUT "/user/weight" for the local calendar day of date (sent as noon of that day); on success the entry entryId
    // (a null id for a new entry), else the first entry of that day, gets the weight, else a new entry is appended.
    // True when the backend took it.
    QCoro::Task<bool> saveWeight(QDateTime date, QUuid entryId, double weight);
    // DELETE "/user/weight" for the local calendar day of date; on status 200 the entry entryId is removed from the
    // list. True when the backend took it.
    QCoro::Task<bool> removeWeight(QDateTime date, QUuid entryId);
    // The same without waiting for the answer.
    Q_INVOKABLE void addOrUpdateWeight(const QDateTime& date, const QUuid& entryId, double weight);
    Q_INVOKABLE void deleteWeight(const QDateTime& date, const QUuid& entryId);

Q_SIGNALS:
    void userInfoChanged();
    void userWeightChanged();
    void hasUserLoggedWeightTodayChanged();
    void notificationTimesChanged();
    void currentUserUUIDChanged();
    // A change the person asked for (a profile edit, a weight entry, a reminder time, a unit switch) did not reach
    // the backend. The tab view shows the text in its error banner.
    void failureReported(const QString& message);

private:
    void sendFetchFailureEvent();
    void refreshCurrentUserUUID();
    void applyOnboardingProfile(const UserOnboarding& answers);
    void restartOnboarding();
    void setHasUserLoggedWeightToday(std::optional<bool> value);

    QCoro::Task<> sendFitnessProfile(QUrl url, nlohmann::json body, QString userUUID);
    QCoro::Task<> sendNotificationTimes(QUrl url, nlohmann::json body, Notifications sent, quint64 generation);
    QCoro::Task<> restoreBackendNotificationTimes(quint64 generation);
    QCoro::Task<> sendFitnessProfileField(nlohmann::json body);
    void applyWeightUpdate(const QUuid& entryId, const QDateTime& date, double weight);

    // The steps of convertUnit(); each answers false on a failed or unsendable request.
    enum class ConversionStep
    {
        GoalsWeight,
        UnitOfMeasurement,
        FitnessProfile,
        PlanGoals,
    };
    QCoro::Task<bool> runConversionStep(ConversionStep step, QString baseUrl, nlohmann::json body);
    QCoro::Task<bool> refetchAfterFailedStep();
    QCoro::Task<bool> convertAndStore(QString baseUrl, QString uuid, QString target);

    // A unit switch that stopped part-way. The backend then holds some values converted and some not, so a later
    // switch of the same person works from the profile as it was before the first attempt and skips the steps that
    // already went through: no value is ever converted twice.
    struct InterruptedConversion
    {
        QString userUUID;
        UserInfo source;   // the profile before the first attempt, in its own unit
        QString target;    // the unit that attempt switched to
        int stepsDone = 0; // steps of ConversionStep that reached the backend, in order
    };

    ApiSession& m_api;
    KeyValueStore& m_defaults;
    Console& m_console;
    Clock& m_clock;
    WidgetCenter& m_widgets;
    ProductAnalyticsClient& m_analytics;
    WidgetIdentity m_widgetIdentity;
    MealReminders m_reminders;

    std::optional<UserInfo> m_userInfo;
    std::optional<QList<WeightHistoricalData>> m_userWeight;
    std::optional<bool> m_hasUserLoggedWeightToday;
    std::optional<Notifications> m_notificationTimes;
    // The reminder times the backend is known to hold (the last resync, the last accepted save): shown again when
    // it refuses an edit.
    std::optional<Notifications> m_confirmedNotificationTimes;
    quint64 m_reminderSaveGeneration = 0;
    // Reminder-time fetches started so far, and the latest one whose times were published: a reply to an older
    // fetch that arrives after a newer one's is dropped, so stale times never replace fresher ones.
    quint64 m_reminderFetchesStarted = 0;
    quint64 m_reminderFetchPublished = 0;
    std::optional<InterruptedConversion> m_interruptedConversion;
    QString m_lastUserUUID;
};
