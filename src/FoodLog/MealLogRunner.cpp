// How a log starts, how the lines of its streamed reply (or the one reply of a saved-meal log) are applied, and the
// single way every log that brings no meal ends (the error banner).

#include "MealLogRunner.h"

#include "AddFoodFlags.h"
#include "Console.h"
#include "DayMealsStore.h"
#include "Haptics.h"
#include "KeyValueStore.h"
#include "MealListModel.h"
#include "MealStreamRequest.h"
#include "ProductAnalyticsClient.h"
#include "UserInfoViewModel.h"
#include "WidgetCenter.h"
#include "WidgetIdentity.h"

QString MealLogRunner::uploadFailureText()
{
    return QStringLiteral("Couldn't upload your photo. Check your connection and try again.");
}

MealLogRunner::MealLogRunner(const FoodLogServices& services, UserInfoViewModel& userInfo, DayMealsStore& day,
                             AddFoodFlags& flags, QObject* parent)
    : QObject(parent), m_streams(services.streams), m_storage(services.storage), m_appGroup(services.appGroup),
      m_console(services.console), m_clock(services.clock), m_haptics(services.haptics), m_widgets(services.widgets),
      m_analytics(services.analytics), m_userInfo(userInfo), m_day(day), m_flags(flags)
{}

MealLogRunner::~MealLogRunner()
{
    // Aborts the transfers still running; their handlers are not called any more.
    for (auto& [token, log] : m_logs) {
        delete log.request.data();
    }
}

// ---- Starting and ending ----

MealLogRunner::PendingLog* MealLogRunner::startLog(LogKind kind)
{
    PendingLog log;
    log.token = m_nextToken++;
    log.kind = kind;
    log.userUUID = m_userInfo.currentUserUUID();
    log.targetGroup = m_flags.addingFoodMealGroup();
    if (log.addsToMeal()) {
        log.targetIndex = m_flags.addingFoodMealIndex();
    }
    if (kind != LogKind::Saved) {
        // The rating request travels with the log that was started after it was made.
        log.ratingRequested = m_flags.pendingRatingPrompt();
        m_flags.setPendingRatingPrompt(false);
    }
    if (!log.addsToMeal()) {
        m_day.model()->append(Meal::loadingPlaceholder(log.token));
        log.logDate = m_day.logDateForNewMeal();
    }
    PendingLog& stored = m_logs.emplace(log.token, std::move(log)).first->second;
    const quint64 token = stored.token;
    stored.deadline = m_clock.schedule(kLogDeadline, this, [this, token] { giveUpLog(token); });
    if (stored.userUUID.isEmpty()) {
        m_console.print(QStringLiteral("Not sending the log: nobody is signed in"));
        failAndEnd(stored, std::nullopt, MessageRule::ClearWhenAbsent);
        return nullptr;
    }
    if (stored.addsToMeal() && stored.targetGroup->isEmpty()) {
        m_console.print(QStringLiteral("Not sending the log: the meal to add to has no group id"));
        failAndEnd(stored, std::nullopt, MessageRule::ClearWhenAbsent);
        return nullptr;
    }
    return &stored;
}

MealLogRunner::PendingLog* MealLogRunner::findLog(quint64 token)
{
    const auto found = m_logs.find(token);
    return found == m_logs.end() ? nullptr : &found->second;
}

void MealLogRunner::endLog(quint64 token)
{
    const auto found = m_logs.find(token);
    if (found == m_logs.end()) {
        return;
    }
    found->second.deadline.cancel();
    m_logs.erase(found);
}

void MealLogRunner::giveUpLog(quint64 token)
{
    PendingLog* log = findLog(token);
    if (!log) {
        return;
    }
    m_console.print(QStringLiteral("The log took too long; giving up on it"));
    // Deleting the request aborts the transfer and calls none of its handlers again, so no later line or end of
    // this reply reaches the log. An upload still running finds the log gone when it completes.
    delete log->request.data();
    if (log->outcome == LogOutcome::Pending) {
        failLog(*log, std::nullopt, MessageRule::ClearWhenAbsent);
    }
    endLog(token);
}

void MealLogRunner::failAndEnd(PendingLog& log, const std::optional<QString>& message, MessageRule rule)
{
    const quint64 token = log.token;
    failLog(log, message, rule);
    endLog(token);
}

void MealLogRunner::markLoading(PendingLog& log, std::optional<int> index)
{
    m_loadingOwner = log.token;
    m_flags.setLoadingFoodMealIndex(index);
}

void MealLogRunner::captureFoodLog(const QString& type)
{
    m_analytics.capture(QStringLiteral("food log"),
                        {{QStringLiteral("user_uuid"), m_userInfo.currentUserUUID()}, {QStringLiteral("type"), type}});
}

// ---- Text ----

void MealLogRunner::logText(const QString& text)
{
    captureFoodLog(QStringLiteral("text input"));
    PendingLog* log = startLog(LogKind::Text);
    if (!log) {
        return;
    }
    nlohmann::json body{{"user_uuid", log->userUUID.toStdString()}, {"input_text", text.toStdString()}};
    if (log->addsToMeal()) {
        markLoading(*log, log->targetIndex);
        body["group_id"] = log->targetGroup->toStdString();
        sendLogRequest(*log, "PUT", QStringLiteral("/meal"), body);
    } else {
        if (log->logDate) {
            body["log_date"] = log->logDate->toStdString();
        }
        sendLogRequest(*log, "POST", QStringLiteral("/meal"), body);
    }
}

void MealLogRunner::sendLogRequest(PendingLog& log, const QByteArray& method, const QString& path,
                                   const nlohmann::json& body)
{
    const QPointer<MealLogRunner> self(this);
    const quint64 token = log.token;
    log.request = m_streams.send(
        method, path, body,
        [self, token](const QByteArray& line) {
            if (self) {
                self->handleLogLine(token, line);
            }
        },
        [self, token](const MealStreamEnd& end) {
            if (self) {
                self->handleLogEnd(token, end);
            }
        });
}

// ---- The streamed reply ----

void MealLogRunner::handleLogLine(quint64 token, const QByteArray& line)
{
    PendingLog* log = findLog(token);
    if (!log) {
        return;
    }
    const Decoded<MessageChunk> decoded = MessageChunk::parse(line);
    if (!decoded) {
        m_console.print(QStringLiteral("Unknown data format, received data chunk: ") + QString::fromUtf8(line));
        return;
    }
    const MessageChunk& chunk = decoded.value();
    m_console.print(QStringLiteral("Received Message Chunk: ") + chunk.describe());
    if (chunk.isError()) {
        m_console.print(QStringLiteral("there was an error"));
        handleErrorLine(*log, chunk);
    }
    if (chunk.meal && log->outcome != LogOutcome::Failed) {
        m_haptics.impact(HapticImpact::Soft);
        placeLoggedMeal(*log, *chunk.meal);
        applyStreak(chunk.streak);
        releaseAddToMealState(*log);
        m_widgets.reloadAllTimelines();
        log->outcome = LogOutcome::Succeeded;
        if (log->ratingRequested) {
            log->ratingRequested = false;
            Q_EMIT ratingPromptRequested();
        }
    }
}

void MealLogRunner::handleErrorLine(PendingLog& log, const MessageChunk& chunk)
{
    if (log.outcome != LogOutcome::Pending) {
        // The log has already ended one way; a second ending would contradict what the person saw.
        return;
    }
    const QString widgetUuid =
        m_appGroup ? m_appGroup->value(QString(WidgetIdentity::kUserUuidKey)).toString() : QString();
    m_analytics.capture(QStringLiteral("[Error] Food Log Error"), {{QStringLiteral("user_uuid"), widgetUuid}});
    failLog(log, chunk.reason, MessageRule::KeepWhenAbsent);
}

void MealLogRunner::handleLogEnd(quint64 token, const MealStreamEnd& end)
{
    Q_UNUSED(end) // the request has printed how it ended
    PendingLog* log = findLog(token);
    if (!log) {
        return;
    }
    if (log->outcome == LogOutcome::Pending) {
        // Neither a meal nor an error line came: a failed transfer, an error status, or a reply that just stopped.
        failLog(*log, std::nullopt, MessageRule::ClearWhenAbsent);
    }
    endLog(token);
}

// ---- Saved meals ----

std::optional<MealLogRunner::SavedMealLog> MealLogRunner::startSavedMealLog(const QString& groupId)
{
    PendingLog* log = startLog(LogKind::Saved);
    if (!log) {
        return std::nullopt;
    }
    if (groupId.isEmpty()) {
        m_console.print(QStringLiteral("Not logging the saved meal: it has no group id"));
        failAndEnd(*log, std::nullopt, MessageRule::ClearWhenAbsent);
        return std::nullopt;
    }
    if (log->addsToMeal()) {
        markLoading(*log, log->targetIndex);
    }
    return SavedMealLog{log->token, log->userUUID, log->targetGroup, log->logDate};
}

void MealLogRunner::finishSavedMealLog(quint64 token, const std::optional<MessageChunk>& reply)
{
    PendingLog* log = findLog(token);
    if (!log) {
        return;
    }
    if (reply) {
        applySavedMealReply(*log, *reply);
    } else {
        failLog(*log, std::nullopt, MessageRule::ClearWhenAbsent);
    }
    endLog(token);
}

void MealLogRunner::applySavedMealReply(PendingLog& log, const MessageChunk& chunk)
{
    if (chunk.isError()) {
        failLog(log, chunk.reason, MessageRule::KeepWhenAbsent);
        return;
    }
    if (!log.addsToMeal()) {
        applyStreak(chunk.streak);
    }
    if (!chunk.meal) {
        m_console.print(QStringLiteral("The saved meal reply carries no meal"));
        failLog(log, std::nullopt, MessageRule::ClearWhenAbsent);
        return;
    }
    placeLoggedMeal(log, *chunk.meal);
    releaseAddToMealState(log);
    log.outcome = LogOutcome::Succeeded;
}

// ---- Placing the result ----

void MealLogRunner::placeLoggedMeal(PendingLog& log, const Meal& meal)
{
    Meal placed = meal;
    placed.logToken = 0;
    std::optional<int> index = m_day.indexOfPlaceholder(log.token);
    if (!index && log.addsToMeal()) {
        index = targetMealIndex(log);
    }
    if (!index && !log.placedGroup.isEmpty()) {
        index = m_day.indexOfGroup(log.placedGroup); // a second meal line of the same reply
    }
    if (!index) {
        index = m_day.indexOfGroup(placed.groupId()); // a refetch of the day already brought the meal
    }
    log.placedGroup = placed.groupId();
    if (index) {
        m_day.model()->replace(*index, placed);
        return;
    }
    if (!log.addsToMeal() && m_day.isOnShownDay(placed)) {
        // The day was fetched again while the meal was analysed, and the fetch came before the meal existed.
        m_day.model()->append(placed);
        return;
    }
    m_console.print(QStringLiteral("The logged meal is not on the day shown; the list is left as it is"));
}

void MealLogRunner::applyStreak(const std::optional<qint64>& streak)
{
    // A reply without a streak says nothing about it: the known streak stays.
    if (!streak || !m_userInfo.userInfo()) {
        return;
    }
    UserInfo info = *m_userInfo.userInfo();
    info.streak = streak;
    m_userInfo.setUserInfo(info);
}

std::optional<int> MealLogRunner::targetMealIndex(const PendingLog& log) const
{
    if (!log.addsToMeal()) {
        return std::nullopt;
    }
    const QList<Meal>& meals = m_day.meals();
    const std::optional<int>& index = log.targetIndex;
    if (index && *index >= 0 && *index < meals.size() && meals[*index].groupId() == *log.targetGroup) {
        return index;
    }
    return m_day.indexOfGroup(*log.targetGroup);
}

// ---- Failure ----

void MealLogRunner::failLog(PendingLog& log, const std::optional<QString>& message, MessageRule rule)
{
    log.outcome = LogOutcome::Failed;
    log.ratingRequested = false;
    if (const std::optional<int> placeholder = m_day.indexOfPlaceholder(log.token)) {
        m_day.model()->removeAt(*placeholder);
    }
    if (log.addedPhotoUrl) {
        if (const std::optional<int> target = targetMealIndex(log)) {
            Meal meal = m_day.meals()[*target];
            if (meal.imageUrls) {
                const qsizetype at = meal.imageUrls->lastIndexOf(*log.addedPhotoUrl);
                if (at >= 0) {
                    meal.imageUrls->removeAt(at);
                    m_day.model()->replace(*target, meal);
                }
            }
        }
        log.addedPhotoUrl.reset();
    }
    releaseAddToMealState(log);
    if (message || rule == MessageRule::ClearWhenAbsent) {
        m_flags.setErrorMessage(message);
    }
    m_flags.setError(true);
    m_widgets.reloadAllTimelines();
}

void MealLogRunner::releaseAddToMealState(const PendingLog& log)
{
    // The add-to-meal choice is cleared when it is still the one this log started with; a meal chosen after the
    // log started belongs to the person's next log.
    if (m_flags.addingFoodMealGroup() == log.targetGroup && m_flags.addingFoodMealIndex() == log.targetIndex) {
        m_flags.setAddingFoodMealIndex(std::nullopt);
        m_flags.setAddingFoodMealGroup(std::nullopt);
    }
    if (m_loadingOwner == log.token) {
        m_loadingOwner = 0;
        m_flags.setLoadingFoodMealIndex(std::nullopt);
    }
}
