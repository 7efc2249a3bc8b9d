// The logs of FoodLogsViewModel: how one starts, how the lines of its streamed reply are applied, and the single
// way every log that brings no meal ends (the error banner).

#include "FoodLogsViewModel.h"

#include "Console.h"
#include "Haptics.h"
#include "KeyValueStore.h"
#include "MealStreamRequest.h"
#include "ProductAnalyticsClient.h"
#include "UserInfoViewModel.h"
#include "WidgetIdentity.h"

#include <QTimeZone>

// ---- Starting and ending ----

FoodLogsViewModel::PendingLog& FoodLogsViewModel::startLog(LogKind kind, const QString& userUUID)
{
    PendingLog log;
    log.token = m_nextToken++;
    log.kind = kind;
    log.userUUID = userUUID;
    log.targetGroup = m_addingFoodMealGroup;
    if (log.addsToMeal()) {
        log.targetIndex = m_addingFoodMealIndex;
    }
    if (kind != LogKind::Saved) {
        // The rating request travels with the log that was started after it was made.
        log.ratingRequested = m_pendingRatingPrompt;
        setPendingRatingPrompt(false);
    }
    if (!log.addsToMeal()) {
        m_meals.append(Meal::loadingPlaceholder(log.token));
        Q_EMIT mealsChanged();
        log.logDate = logDateForNewMeal();
    }
    return m_logs.emplace(log.token, std::move(log)).first->second;
}

FoodLogsViewModel::PendingLog* FoodLogsViewModel::findLog(quint64 token)
{
    const auto found = m_logs.find(token);
    return found == m_logs.end() ? nullptr : &found->second;
}

void FoodLogsViewModel::endLog(quint64 token)
{
    m_logs.erase(token);
}

bool FoodLogsViewModel::checkTargetGroup(PendingLog& log)
{
    if (!log.addsToMeal() || !log.targetGroup->isEmpty()) {
        return true;
    }
    m_console.print(QStringLiteral("Not sending the log: the meal to add to has no group id"));
    failLog(log, std::nullopt, MessageRule::ClearWhenAbsent);
    endLog(log.token);
    return false;
}

void FoodLogsViewModel::captureFoodLog(const QString& userUUID, const QString& type)
{
    m_analytics.capture(QStringLiteral("food log"),
                        {{QStringLiteral("user_uuid"), userUUID}, {QStringLiteral("type"), type}});
}

// ---- Text ----

void FoodLogsViewModel::logTextMeal(const QString& userUUID, const QString& text)
{
    captureFoodLog(userUUID, QStringLiteral("text input"));
    PendingLog& log = startLog(LogKind::Text, userUUID);
    if (!checkTargetGroup(log)) {
        return;
    }
    nlohmann::json body{{"user_uuid", userUUID.toStdString()}, {"input_text", text.toStdString()}};
    if (log.addsToMeal()) {
        m_loadingOwner = log.token;
        setLoadingFoodMealIndex(log.targetIndex);
        body["group_id"] = log.targetGroup->toStdString();
        sendLogRequest(log, "PUT", QStringLiteral("/meal"), body);
    } else {
        if (log.logDate) {
            body["log_date"] = log.logDate->toStdString();
        }
        sendLogRequest(log, "POST", QStringLiteral("/meal"), body);
    }
}

void FoodLogsViewModel::sendLogRequest(PendingLog& log, const QByteArray& method, const QString& path,
                                       const nlohmann::json& body)
{
    const QPointer<FoodLogsViewModel> self(this);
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

void FoodLogsViewModel::handleLogLine(quint64 token, const QByteArray& line)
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
        reloadWidgets();
        log->outcome = LogOutcome::Succeeded;
        if (log->ratingRequested) {
            log->ratingRequested = false;
            Q_EMIT ratingPromptRequested();
        }
    }
}

void FoodLogsViewModel::handleErrorLine(PendingLog& log, const MessageChunk& chunk)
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

void FoodLogsViewModel::handleLogEnd(quint64 token, const MealStreamEnd& end)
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

// ---- Placing the result ----

void FoodLogsViewModel::placeLoggedMeal(PendingLog& log, const Meal& meal)
{
    Meal placed = meal;
    placed.logToken = 0;
    std::optional<int> index = indexOfPlaceholder(log.token);
    if (!index && log.addsToMeal()) {
        index = targetMealIndex(log);
    }
    if (!index && !log.placedGroup.isEmpty()) {
        index = indexOfGroup(log.placedGroup); // a second meal line of the same reply
    }
    if (!index) {
        index = indexOfGroup(placed.groupId()); // a refetch of the day already brought the meal
    }
    log.placedGroup = placed.groupId();
    if (index) {
        replaceMeal(*index, placed);
        return;
    }
    if (!log.addsToMeal() && isOnShownDay(placed)) {
        // The day was fetched again while the meal was analysed, and the fetch came before the meal existed.
        m_meals.append(placed);
        Q_EMIT mealsChanged();
        return;
    }
    m_console.print(QStringLiteral("The logged meal is not on the day shown; the list is left as it is"));
}

void FoodLogsViewModel::applyStreak(const std::optional<qint64>& streak)
{
    // A reply without a streak says nothing about it: the known streak stays.
    if (!streak || !m_userInfo.userInfo()) {
        return;
    }
    UserInfo info = *m_userInfo.userInfo();
    info.streak = streak;
    m_userInfo.setUserInfo(info);
}

std::optional<int> FoodLogsViewModel::indexOfPlaceholder(quint64 token) const
{
    for (int i = 0; i < m_meals.size(); ++i) {
        if (m_meals[i].logToken == token && m_meals[i].isLoading()) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<int> FoodLogsViewModel::indexOfGroup(const QString& groupId) const
{
    if (groupId.isEmpty()) {
        return std::nullopt;
    }
    for (int i = 0; i < m_meals.size(); ++i) {
        if (m_meals[i].groupId() == groupId) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<int> FoodLogsViewModel::targetMealIndex(const PendingLog& log) const
{
    if (!log.addsToMeal()) {
        return std::nullopt;
    }
    const std::optional<int>& index = log.targetIndex;
    if (index && *index >= 0 && *index < m_meals.size() && m_meals[*index].groupId() == *log.targetGroup) {
        return index;
    }
    return indexOfGroup(*log.targetGroup);
}

bool FoodLogsViewModel::isOnShownDay(const Meal& meal) const
{
    if (!m_shownDay) {
        return true; // no day fetched yet: the list is the one the logs built
    }
    const std::optional<QDateTime> logged = FoodLogDates::parseLogDate(meal.logDate);
    return logged && m_shownDay->contains(*logged);
}

void FoodLogsViewModel::replaceMeal(int index, const Meal& meal)
{
    m_meals[index] = meal;
    Q_EMIT mealsChanged();
}

void FoodLogsViewModel::removeMeal(int index)
{
    m_meals.removeAt(index);
    Q_EMIT mealsChanged();
}

// ---- Failure ----

void FoodLogsViewModel::failLog(PendingLog& log, const std::optional<QString>& message, MessageRule rule)
{
    log.outcome = LogOutcome::Failed;
    log.ratingRequested = false;
    if (const std::optional<int> placeholder = indexOfPlaceholder(log.token)) {
        removeMeal(*placeholder);
    }
    if (log.addedPhotoUrl) {
        if (const std::optional<int> target = targetMealIndex(log)) {
            Meal& meal = m_meals[*target];
            if (meal.imageUrls) {
                const qsizetype at = meal.imageUrls->lastIndexOf(*log.addedPhotoUrl);
                if (at >= 0) {
                    meal.imageUrls->removeAt(at);
                    Q_EMIT mealsChanged();
                }
            }
        }
        log.addedPhotoUrl.reset();
    }
    releaseAddToMealState(log);
    if (message || rule == MessageRule::ClearWhenAbsent) {
        setErrorMessage(message);
    }
    setError(true);
    reloadWidgets();
}

void FoodLogsViewModel::releaseAddToMealState(const PendingLog& log)
{
    // The add-to-meal choice is cleared when it is still the one this log started with; a meal chosen after the
    // log started belongs to the person's next log.
    if (m_addingFoodMealGroup == log.targetGroup && m_addingFoodMealIndex == log.targetIndex) {
        setAddingFoodMealIndex(std::nullopt);
        setAddingFoodMealGroup(std::nullopt);
    }
    if (m_loadingOwner == log.token) {
        m_loadingOwner = 0;
        setLoadingFoodMealIndex(std::nullopt);
    }
}
