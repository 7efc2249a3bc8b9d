// The saved-meals client of FoodLogsViewModel: the list, saving a meal under a name, and logging a saved meal again
// (one plain reply, not a stream; it ends like every other log: with its meal, or through the error banner).

#include "FoodLogsViewModel.h"

#include "ApiSession.h"
#include "Console.h"
#include "Utf8.h"


namespace {

// Handed to every endpoint call in this file. The callers print nothing of their own when no URL
// comes back.
UrlErrorLines urlLines()
{
    return {ApiSession::missingKeySchemeLine(), ApiSession::invalidUrlLine()};
}

} // namespace

// ---- The list ----

QCoro::Task<> FoodLogsViewModel::fetchSavedMeals(QString userUUID)
{
    // The view model may be destroyed while the request is out, so the guard is taken before the
    // first co_await and tested before members are used again.
    const QPointer<FoodLogsViewModel> self(this);
    // Taken as a reference up front so that printing after the wait does not go through this
    // object. It relies on the console outliving the request.
    Console& console = m_console;
    console.print(QStringLiteral("fetching saved meals"));
    const std::optional<QUrl> url =
        m_api.endpoint(urlLines(), QStringLiteral("/saved_meals"), {{QStringLiteral("user_uuid"), userUUID}});
    if (!url) {
        co_return;
    }
    const ApiReply reply = co_await m_api.get(*url);
    // The order of the checks matters: the status is dereferenced below only once the reply is
    // known to be HTTP.
    if (!reply.isHttp()) {
        console.print(QStringLiteral("Fetch meals failed: ") + reply.errorText);
        co_return;
    }
    if (!reply.succeeded(SuccessRule::Any2xx)) {
        console.print(QStringLiteral("Fetch meals failed: HTTP ") + QString::number(*reply.status));
        co_return;
    }
    // The raw text is printed before parsing, so a reply that fails to decode can still be read in
    // the console. Bad UTF-8 alone does not end the fetch; the parser decides that.
    const std::optional<QString> text = Utf8::decode(reply.body);
    console.print(text ? QStringLiteral("Raw JSON Response: ") + *text
                       : QStringLiteral("Failed to decode response as UTF-8 string"));
    Decoded<SavedMealsResponse> decoded = SavedMealsResponse::parse(reply.body);
    if (!decoded) {
        console.print(QStringLiteral("Fetch meals failed: ") + decoded.error().toString());
        co_return;
    }
    QStringList names;
    for (const SavedMeal& saved : decoded.value().saved_meals) {
        names << QStringLiteral("\"%1\"").arg(saved.name);
    }
    console.print(QStringLiteral("Saved meals: [") + names.join(QStringLiteral(", ")) + u']');
    // Reached only after a full decode. Every earlier return leaves the saved meals already held
    // as they were.
    if (self) {
        self->setSavedMeals(decoded.value().saved_meals);
    }
}

// ---- Saving a meal ----

void FoodLogsViewModel::saveMeal(const QString& userUUID, const QString& name, const QString& groupId)
{
    if (groupId.isEmpty()) {
        m_console.print(QStringLiteral("Not saving the meal: it has no group id"));
        return;
    }
    sendSaveMeal(userUUID, name, groupId);
}

// The strings are taken by value because the coroutine goes on after saveMeal has returned and its
// references may be gone. After the wait only the local console reference is used, so no guard on
// the object is needed.
QCoro::Task<> FoodLogsViewModel::sendSaveMeal(QString userUUID, QString name, QString groupId)
{
    Console& console = m_console;
    const std::optional<QUrl> url = m_api.endpoint(urlLines(), QStringLiteral("/saved_meals"));
    if (!url) {
        co_return;
    }
    nlohmann::json body{
        {"user_uuid", userUUID.toStdString()}, {"name", name.toStdString()}, {"group_id", groupId.toStdString()}};
    const ApiReply reply = co_await m_api.send("POST", *url, std::move(body));
    if (!reply.isHttp()) {
        console.print(reply.errorText.isEmpty() ? QStringLiteral("Invalid response from server")
                                                : QStringLiteral("Error making request: ") + reply.errorText);
        co_return;
    }
    if (!reply.succeeded(SuccessRule::Any2xx)) {
        console.print(QStringLiteral("Save meal failed with status code: ") + QString::number(*reply.status));
        co_return;
    }
    // Success is only printed. The new entry is not added to the saved list here; that takes
    // another fetchSavedMeals.
    console.print(QStringLiteral("done"));
}

// ---- Logging a saved meal ----

void FoodLogsViewModel::logSavedMeal(const QString& userUUID, const QString& groupId)
{
    // Two group ids are in play: groupId names the saved meal to copy, while the log's targetGroup
    // names the meal it is added to, if any.
    PendingLog& log = startLog(LogKind::Saved, userUUID);
    // The loading mark is set before the checks below; if one of them fails, failLog clears it
    // through releaseAddToMealState.
    if (log.addsToMeal()) {
        m_loadingOwner = log.token;
        setLoadingFoodMealIndex(log.targetIndex);
    }
    // A toggle, not a state: it flips on every call, including those that fail right after.
    setAddingFoodSaved(!m_addingFoodSaved);
    if (groupId.isEmpty()) {
        m_console.print(QStringLiteral("Not logging the saved meal: it has no group id"));
        const quint64 token = log.token;
        failLog(log, std::nullopt, MessageRule::ClearWhenAbsent);
        endLog(token);
        return;
    }
    if (!checkTargetGroup(log)) {
        return;
    }
    sendSavedMealLog(log.token, groupId);
}

QCoro::Task<> FoodLogsViewModel::sendSavedMealLog(quint64 token, QString groupId)
{
    const QPointer<FoodLogsViewModel> self(this);
    Console& console = m_console;
    // Not tested for null: a QCoro task runs at once up to its first suspension, so the log that
    // logSavedMeal has just started is still there.
    PendingLog* log = findLog(token);
    const std::optional<QUrl> url = m_api.endpoint(urlLines(), QStringLiteral("/meal/saved_meals"));
    if (!url) {
        failLog(*log, std::nullopt, MessageRule::ClearWhenAbsent);
        endLog(token);
        co_return;
    }
    // Here group_id is the saved meal. The meal being added to travels separately as
    // adding_to_group_id, and only with PUT.
    nlohmann::json body{{"user_uuid", log->userUUID.toStdString()}, {"group_id", groupId.toStdString()}};
    QByteArray method = "POST";
    if (log->addsToMeal()) {
        method = "PUT";
        body["adding_to_group_id"] = log->targetGroup->toStdString();
    } else if (log->logDate) {
        body["log_date"] = log->logDate->toStdString();
    }

    const ApiReply reply = co_await m_api.send(method, *url, body);
    if (!self) {
        co_return;
    }
    // The pointer from before the wait may be stale, since the log can have been erased meanwhile.
    // Only the token is good across a suspension.
    log = findLog(token);
    if (!log) {
        co_return;
    }
    // This text goes to the console only. The banner gets no message, and ClearWhenAbsent removes
    // an older one.
    std::optional<QString> failure;
    // Starts as an error and is replaced only by the parse below, so its value may be read only
    // when failure is empty.
    Decoded<MessageChunk> chunk = DecodeError{};
    if (!reply.isHttp()) {
        failure = reply.errorText.isEmpty() ? QStringLiteral("Invalid response from server")
                                            : QStringLiteral("Error making request: ") + reply.errorText;
    } else if (!reply.succeeded(SuccessRule::Any2xx)) {
        failure = QStringLiteral("Saved meal log failed with status code: ") + QString::number(*reply.status);
    } else if (reply.body.isEmpty()) {
        failure = QStringLiteral("No data received");
    } else {
        chunk = MessageChunk::parse(reply.body);
        if (!chunk) {
            failure = QStringLiteral("Failed to decode response: ") + chunk.error().toString();
        }
    }
    if (failure) {
        console.print(*failure);
        failLog(*log, std::nullopt, MessageRule::ClearWhenAbsent);
    } else {
        console.print(QStringLiteral("Response received: ") + chunk.value().describe());
        applySavedMealReply(*log, chunk.value());
    }
    // Ends the log after success and failure alike; the log pointer is invalid from here on.
    endLog(token);
}

// Sets the outcome but leaves erasing the log to sendSavedMealLog. Unlike a streamed reply, an
// error here ends the matter even if a meal comes with it.
void FoodLogsViewModel::applySavedMealReply(PendingLog& log, const MessageChunk& chunk)
{
    if (chunk.isError()) {
        // An error reply without a reason keeps the message already set.
        failLog(log, chunk.reason, MessageRule::KeepWhenAbsent);
        return;
    }
    // The streak is taken before the meal is checked, so a new-meal reply that lacks its meal
    // still updates it.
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
