// The meal-reminder operations of UserInfoViewModel: reading the times from the backend and saving edited ones.

#include "UserInfoViewModel.h"

#include "ApiSession.h"
#include "Console.h"
#include "UserInfoRequests.h"

using namespace UserInfoRequests;

namespace {

// The reminder-times reply: an object each of whose members must be a set of times. The result is the set under
// "notifications", nullopt when there is none, or the decoding error.
Decoded<std::optional<Notifications>> decodeReminderReply(const QByteArray& body)
{
    Decoded<nlohmann::json> document = StrictJson::parse(body);
    if (!document) {
        return document.error();
    }
    if (!document.value().is_object()) {
        return DecodeError{QString(), QStringLiteral("Expected to decode a dictionary but found something else.")};
    }
    std::optional<Notifications> used;
    for (const auto& [key, value] : document.value().items()) {
        Decoded<Notifications> times = Notifications::fromJson(value);
        if (!times) {
            return StrictJson::nested(times.error(), QString::fromStdString(key));
        }
        if (key == "notifications") {
            used = std::move(times).value();
        }
    }
    return used;
}

} // namespace

QCoro::Task<bool> UserInfoViewModel::resyncMealNotifications(std::optional<QString> userUUID)
{
    const QPointer<UserInfoViewModel> self(this);
    const QString uuid = userUUID.value_or(currentUserUUID());
    if (uuid.isEmpty()) {
        m_console.print(QStringLiteral("[MealNotifications] Skipping resync: no user uuid yet"));
        co_return false;
    }
    // The uuid goes in as a percent-encoded query item, so no text from outside can add to the query or the path.
    // An address that cannot be built is reported with the text it would have had.
    const std::optional<QUrl> url =
        m_api.endpoint({ApiSession::missingKeySchemeLine(), QString()}, QStringLiteral("/user/notifications"),
                       {{QStringLiteral("user_uuid"), uuid}});
    if (!url) {
        if (const std::optional<QString> base = m_api.baseUrl({})) {
            m_console.print(QStringLiteral("Invalid URL: ") + *base + QStringLiteral("/user/notifications?user_uuid=") +
                            QString::fromLatin1(QUrl::toPercentEncoding(uuid)));
        }
        co_return false;
    }

    const quint64 fetch = ++m_reminderFetchesStarted;
    const ApiReply reply = co_await m_api.get(*url);
    if (!self) {
        co_return false;
    }
    if (!reply.isHttp()) {
        m_console.print(QStringLiteral("Error fetching notifications: ") + reply.errorText);
        co_return false;
    }
    // The status is not looked at: an error reply simply does not decode as reminder times.
    const Decoded<std::optional<Notifications>> decoded = decodeReminderReply(reply.body);
    if (!decoded) {
        m_console.print(QStringLiteral("Error fetching notifications: ") + decoded.error().toString());
        co_return false;
    }
    if (!decoded.value()) {
        m_console.print(QStringLiteral("Failed to parse notifications from JSON"));
        co_return false;
    }
    if (fetch < m_reminderFetchPublished) {
        // A later fetch has already published what the backend holds now.
        co_return true;
    }
    m_reminderFetchPublished = fetch;
    setNotificationTimes(decoded.value());
    m_confirmedNotificationTimes = decoded.value();
    m_reminders.schedule(decoded.value());
    co_return true;
}

void UserInfoViewModel::saveNotificationTimes()
{
    const QString uuid = currentUserUUID();
    if (!m_notificationTimes) {
        m_console.print(QStringLiteral("No notifications to update"));
        return;
    }
    // The device follows the edited times whatever the backend answers.
    m_reminders.schedule(m_notificationTimes);
    const std::optional<QUrl> url = m_api.endpoint(profileLines(), QStringLiteral("/user/notifications"));
    if (!url) {
        return;
    }
    nlohmann::json body = {
        {"user_uuid", uuid.toStdString()},
        {"breakfast_time", m_notificationTimes->breakfast_time.toStdString()},
        {"lunch_time", m_notificationTimes->lunch_time.toStdString()},
        {"dinner_time", m_notificationTimes->dinner_time.toStdString()},
    };
    sendNotificationTimes(*url, std::move(body), *m_notificationTimes, ++m_reminderSaveGeneration);
}

QCoro::Task<> UserInfoViewModel::sendNotificationTimes(QUrl url, nlohmann::json body, Notifications sent,
                                                       quint64 generation)
{
    // The lines are printed with services only, even after the view model is gone.
    const QPointer<UserInfoViewModel> self(this);
    Console& console = m_console;
    const ApiReply reply = co_await m_api.send("POST", url, std::move(body));
    const bool accepted = reply.isHttp() && reply.succeeded(SuccessRule::Any2xx);
    if (!reply.isHttp()) {
        console.print(QStringLiteral("Request failed: ") + reply.errorText);
    } else if (!accepted) {
        console.print(QStringLiteral("Server error or unexpected response"));
    }
    if (!self) {
        co_return;
    }
    if (!accepted) {
        co_await restoreBackendNotificationTimes(generation);
        co_return;
    }
    if (generation == m_reminderSaveGeneration) {
        m_confirmedNotificationTimes = sent;
    }
    if (reply.body.isEmpty()) {
        co_return;
    }
    const Decoded<nlohmann::json> parsed = StrictJson::parse(reply.body);
    if (!parsed) {
        console.print(QStringLiteral("Failed to parse response: ") + parsed.error().toString());
        co_return;
    }
    console.print(QStringLiteral("Server response: ") + QString::fromStdString(parsed.value().dump()));
}

QCoro::Task<> UserInfoViewModel::restoreBackendNotificationTimes(quint64 generation)
{
    Q_EMIT failureReported(tr("Your reminder time couldn't be saved. Check your connection and try again."));
    // A later save carries all three times, so its own answer decides what is shown.
    if (generation != m_reminderSaveGeneration) {
        co_return;
    }
    if (!m_confirmedNotificationTimes) {
        // Times that never came from the backend: ask it what it holds.
        co_await resyncMealNotifications();
        co_return;
    }
    setNotificationTimes(m_confirmedNotificationTimes);
    m_reminders.schedule(m_confirmedNotificationTimes);
}
