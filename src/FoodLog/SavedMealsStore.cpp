/*
 * Keeps the saved-meal list in step with the backend and sends the requests that save, log and
 * delete a meal. The public calls check their input and start coroutines that go on after the
 * caller returns, so strings are passed to them by value. Whatever a coroutine needs after its
 * co_await is either guarded by a QPointer or held in a local reference. The list changes only
 * when a fetch has been parsed or a deletion has succeeded; a log instead reports its end to the
 * runner under the token it was started with.
 */
#include "SavedMealsStore.h"

#include "AddFoodFlags.h"
#include "ApiSession.h"
#include "Console.h"
#include "FoodLogRequests.h"
#include "MealLogRunner.h"
#include "SavedMealListModel.h"
#include "UserInfoViewModel.h"
#include "Utf8.h"

#include <QPointer>

using FoodLogRequests::urlLines;

SavedMealsStore::SavedMealsStore(const FoodLogServices& services, UserInfoViewModel& userInfo, AddFoodFlags& flags,
                                 MealLogRunner& runner, QObject* parent)
    : QObject(parent), m_api(services.api), m_userInfo(userInfo), m_console(services.console), m_flags(flags),
      m_runner(runner), m_model(new SavedMealListModel(this))
{}

const QList<SavedMeal>& SavedMealsStore::savedMeals() const
{
    return m_model->savedMeals();
}

// ---- The list ----

QCoro::Task<> SavedMealsStore::fetch()
{
    // The store may be destroyed while the request is under way; this pointer then turns null and
    // the list update is skipped.
    const QPointer<SavedMealsStore> self(this);
    // Bound before the first co_await so that later messages need no access to `this`; the console
    // itself must outlive the request.
    Console& console = m_console;
    console.print(QStringLiteral("fetching saved meals"));
    const QString userUUID = m_userInfo.currentUserUUID();
    if (userUUID.isEmpty()) {
        console.print(QStringLiteral("Fetch saved meals skipped: nobody is signed in"));
        co_return;
    }
    const std::optional<QUrl> url =
        m_api.endpoint(urlLines(), QStringLiteral("/saved_meals"), {{QStringLiteral("user_uuid"), userUUID}});
    if (!url) {
        co_return;
    }
    const ApiReply reply = co_await m_api.get(*url);
    if (!FoodLogRequests::fetchSucceeded(console, reply)) {
        co_return;
    }
    // The text serves the printout only. Parsing below works on the raw bytes, so a failed
    // conversion here does not end the fetch by itself.
    const std::optional<QString> text = Utf8::decode(reply.body);
    console.print(text ? QStringLiteral("Raw JSON Response: ") + *text
                       : QStringLiteral("Failed to decode response as UTF-8 string"));
    Decoded<SavedMealsResponse> decoded = SavedMealsResponse::parse(reply.body);
    // A reply that cannot be parsed leaves the rows as they were, rather than emptying the list.
    if (!decoded) {
        console.print(QStringLiteral("Fetch meals failed: ") + decoded.error().toString());
        co_return;
    }
    QStringList names;
    for (const SavedMeal& saved : decoded.value().saved_meals) {
        names << QStringLiteral("\"%1\"").arg(saved.name);
    }
    console.print(QStringLiteral("Saved meals: [") + names.join(QStringLiteral(", ")) + u']');
    if (self) {
        self->m_model->setSavedMeals(decoded.value().saved_meals);
    }
}

// ---- Saving a meal ----

void SavedMealsStore::save(const QString& name, const QString& groupId)
{
    if (groupId.isEmpty()) {
        m_console.print(QStringLiteral("Not saving the meal: it has no group id"));
        return;
    }
    const QString userUUID = m_userInfo.currentUserUUID();
    if (userUUID.isEmpty()) {
        m_console.print(QStringLiteral("Not saving the meal: nobody is signed in"));
        return;
    }
    sendSave(userUUID, name, groupId);
}

// The strings are taken by value because the coroutine's frame must own them: references would
// dangle once save() and its caller have returned. After the co_await only locals are used, so no
// guard on the store is needed.
QCoro::Task<> SavedMealsStore::sendSave(QString userUUID, QString name, QString groupId)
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
        console.print(FoodLogRequests::transportFailureText(reply));
        co_return;
    }
    // A reply with a status can still be a refusal, so transport failures and statuses outside 2xx
    // are reported separately; the status is read only once isHttp() has held.
    if (!reply.succeeded(SuccessRule::Any2xx)) {
        console.print(QStringLiteral("Save meal failed with status code: ") + QString::number(*reply.status));
        co_return;
    }
    console.print(QStringLiteral("done"));
}

// ---- Logging a saved meal ----

void SavedMealsStore::log(const QString& groupId)
{
    // Flipped before the runner is asked, so the flag changes even when no log is started.
    m_flags.setAddingFoodSaved(!m_flags.addingFoodSaved());
    const std::optional<MealLogRunner::SavedMealLog> started = m_runner.startSavedMealLog(groupId);
    // An empty result means the runner started nothing, so no request goes out. Otherwise the
    // token ties the later finishSavedMealLog call to this start.
    if (started) {
        sendLog(started->token, started->userUUID, groupId, started->targetGroup, started->logDate);
    }
}

QCoro::Task<> SavedMealsStore::sendLog(quint64 token, QString userUUID, QString groupId,
                                       std::optional<QString> targetGroup, std::optional<QString> logDate)
{
    // Guards the runner, not the store: after the co_await the coroutine touches only the runner
    // and the console.
    const QPointer<MealLogRunner> runner(&m_runner);
    Console& console = m_console;
    const std::optional<QUrl> url = m_api.endpoint(urlLines(), QStringLiteral("/meal/saved_meals"));
    if (!url) {
        // A started log has to be ended on this path too, or the runner would be left with a log
        // that never finishes; nullopt stands for failure.
        m_runner.finishSavedMealLog(token, std::nullopt);
        co_return;
    }
    nlohmann::json body{{"user_uuid", userUUID.toStdString()}, {"group_id", groupId.toStdString()}};
    QByteArray method = "POST";
    // A target group takes precedence over a date: with both set, the request is a PUT carrying
    // adding_to_group_id and log_date is left out. With neither, it is a POST with just the user
    // and the group.
    if (targetGroup) {
        method = "PUT";
        body["adding_to_group_id"] = targetGroup->toStdString();
    } else if (logDate) {
        body["log_date"] = logDate->toStdString();
    }

    const ApiReply reply = co_await m_api.send(method, *url, body);
    if (!runner) {
        co_return;
    }
    std::optional<QString> failure;
    // Starts out as an error and is replaced only in the parsing branch. Its value is read below
    // only when `failure` is unset, which requires a successful parse.
    Decoded<MessageChunk> chunk = DecodeError{};
    if (!reply.isHttp()) {
        failure = FoodLogRequests::transportFailureText(reply);
    } else if (!reply.succeeded(SuccessRule::Any2xx)) {
        failure = QStringLiteral("Saved meal log failed with status code: ") + QString::number(*reply.status);
    } else if (reply.body.isEmpty()) {
        // A 2xx status alone is not enough: the runner is to be given a decoded chunk, so an empty
        // body counts as a failure.
        failure = QStringLiteral("No data received");
    } else {
        chunk = MessageChunk::parse(reply.body);
        if (!chunk) {
            failure = QStringLiteral("Failed to decode response: ") + chunk.error().toString();
        }
    }
    if (failure) {
        console.print(*failure);
        runner->finishSavedMealLog(token, std::nullopt);
    } else {
        console.print(QStringLiteral("Response received: ") + chunk.value().describe());
        runner->finishSavedMealLog(token, chunk.value());
    }
}

// ---- Deleting a saved meal ----

void SavedMealsStore::remove(const QString& groupId, int index)
{
    if (groupId.isEmpty()) {
        m_console.print(QStringLiteral("Not deleting the saved meal: it has no group id"));
        return;
    }
    sendDelete(groupId, index);
}

QCoro::Task<> SavedMealsStore::sendDelete(QString groupId, int index)
{
    const QPointer<SavedMealsStore> self(this);
    const bool deleted =
        co_await FoodLogRequests::deleteGroup(m_api, m_console, QStringLiteral("/saved_meals"), groupId);
    // Rows are touched only after the backend has confirmed the deletion, and only if the store
    // still exists.
    if (deleted && self) {
        self->applyRemoval(groupId, index);
    }
}

void SavedMealsStore::applyRemoval(const QString& groupId, int index)
{
    // The list may have changed while the request ran, so the row is looked up now from both the
    // index and the group id instead of trusting the index given earlier.
    const std::optional<int> at = FoodLogRequests::rowOfGroup(savedMeals(), index, groupId,
                                                              [](const SavedMeal& saved) { return saved.group_id; });
    if (!at) {
        m_console.print(QStringLiteral("Invalid index: ") + QString::number(index));
        return;
    }
    m_model->removeAt(*at);
}
