// The weight-history entries and the fitness-profile field updates of UserInfoViewModel.

#include "UserInfoViewModel.h"

#include "ApiSession.h"
#include "Console.h"
#include "UserInfoRequests.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <algorithm>

using namespace UserInfoRequests;

namespace {

// Dates go out in UTC, as the backend expects them; digits only, so the C locale of toString() is exact.
QString utcText(const QDateTime& date, const QString& format)
{
    // The conversion can move the calendar day: 20:30 at UTC-5 goes out as 01:30 of the next day.
    return date.toTimeZone(QTimeZone::utc()).toString(format);
}

} // namespace

// ---- Weight-history entries ----

void UserInfoViewModel::addOrUpdateWeight(const QDateTime& date, const QUuid& entryId, double weight)
{
    // The task is not awaited, so the caller returns while the request is still under way.
    sendWeightUpdate(date, entryId, weight);
}

// The arguments are taken by value because the coroutine outlives the caller's references. The
// list on screen changes only after the backend has accepted the weight.
QCoro::Task<> UserInfoViewModel::sendWeightUpdate(QDateTime date, QUuid entryId, double weight)
{
    const QPointer<UserInfoViewModel> self(this);
    const std::optional<QUrl> url = m_api.endpoint(profileLines(), QStringLiteral("/user/weight"));
    if (!url) {
        co_return;
    }
    const QString formatted = utcText(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m_console.print(QStringLiteral("Formatted Date: ") + formatted);
    nlohmann::json body = {
        {"user_uuid", currentUserUUID().toStdString()},
        {"date", formatted.toStdString()},
        {"weight", weight},
    };
    // Taken before the wait, because reading m_console afterwards would go through a view model
    // that may be gone.
    Console& console = m_console;
    const ApiReply reply = co_await m_api.send("PUT", *url, std::move(body));
    if (!reply.isHttp()) {
        console.print(QStringLiteral("Error updating weight: ") + reply.errorText);
        co_return;
    }
    if (!reply.succeeded(SuccessRule::Any2xx)) {
        console.print(QStringLiteral("Update weight failed: HTTP ") + QString::number(*reply.status));
        co_return;
    }
    if (self) {
        applyWeightUpdate(entryId, date, weight);
    }
}

// Merges an accepted weight into the loaded list: first by id, then by local calendar day, and as
// a new entry when neither matches.
void UserInfoViewModel::applyWeightUpdate(const QUuid& entryId, const QDateTime& date, double weight)
{
    if (!m_userWeight) {
        // Nothing to merge into; the next weight-history fetch brings the entry.
        return;
    }
    // The edit is made on a copy because setUserWeight() compares it with the held list and
    // signals only a difference; changed in place, the two would be equal and no signal would go
    // out.
    QList<WeightHistoricalData> list = *m_userWeight;
    auto target = list.end();
    // A null id names no entry, so the search goes straight to the day.
    if (!entryId.isNull()) {
        target = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.id == entryId; });
    }
    if (target == list.end()) {
        // Both sides are compared in local time, so a weight for 20:00 replaces the one recorded
        // at 08:00 that day. The first match in list order is taken.
        const QDate day = date.toLocalTime().date();
        target = std::find_if(list.begin(), list.end(),
                              [&](const auto& entry) { return entry.date_recorded.toLocalTime().date() == day; });
    }
    if (target != list.end()) {
        // The entry keeps its own date, even when the person picked another day for it.
        target->recorded_weight = weight;
    } else {
        // The new entry goes to the end of the list whatever its date, and its id is not set from
        // entryId.
        WeightHistoricalData entry;
        entry.date_recorded = date;
        entry.recorded_weight = weight;
        list.append(entry);
    }
    setUserWeight(list);
}

void UserInfoViewModel::deleteWeight(const QDateTime& date, const QUuid& entryId)
{
    sendWeightDelete(date, entryId);
}

// The request names the entry by its UTC day; entryId is used only to remove it from the local
// list.
QCoro::Task<> UserInfoViewModel::sendWeightDelete(QDateTime date, QUuid entryId)
{
    const QPointer<UserInfoViewModel> self(this);
    const std::optional<QUrl> url = m_api.endpoint(profileLines(), QStringLiteral("/user/weight"));
    if (!url) {
        co_return;
    }
    const QString formatted = utcText(date, QStringLiteral("yyyy-MM-dd"));
    m_console.print(QStringLiteral("Formatted Date: ") + formatted);
    nlohmann::json body = {
        {"user_uuid", currentUserUUID().toStdString()},
        {"date", formatted.toStdString()},
    };
    Console& console = m_console;
    const ApiReply reply = co_await m_api.send("DELETE", *url, std::move(body));
    if (!reply.isHttp()) {
        console.print(QStringLiteral("Error deleting weight: ") + reply.errorText);
        co_return;
    }
    // Stricter than the weight update: another 2xx status, such as 204, leaves the local list as
    // it was.
    if (!reply.succeeded(SuccessRule::Exactly200)) {
        console.print(QStringLiteral("Delete failed or unexpected status"));
        co_return;
    }
    if (!self || !m_userWeight) {
        co_return;
    }
    // Copied after the reply, so changes made to the list during the wait are kept.
    QList<WeightHistoricalData> list = *m_userWeight;
    // When no entry has this id the copy stays equal to the held list, and setUserWeight() signals
    // nothing.
    list.removeIf([&](const auto& entry) { return entry.id == entryId; });
    setUserWeight(list);
}

// ---- Fitness-profile field updates ----

void UserInfoViewModel::updateActivityLevel(int level)
{
    sendFitnessProfileField({{"activity_level", level}});
}

void UserInfoViewModel::updateGoalWeight(int goalWeight)
{
    sendFitnessProfileField({{"goal_weight", goalWeight}});
}

void UserInfoViewModel::updateWeightChangePerWeek(double weightChangePerWeek)
{
    sendFitnessProfileField({{"weight_change_per_week", weightChangePerWeek}});
}

void UserInfoViewModel::updateHeight(int feet, int inches, int centimeters)
{
    // The three figures are sent as given, with no conversion here, so the caller must pass feet,
    // inches and centimetres that describe the same height.
    sendFitnessProfileField({{"feet", feet}, {"inches", inches}, {"centimeters", centimeters}});
}

QString UserInfoViewModel::profileUpdateFailedText()
{
    // The macro yields only the text, so the context passed to translate() must be the same as the
    // one inside it for the translation to be found.
    return QCoreApplication::translate(
        "UserInfoViewModel",
        QT_TRANSLATE_NOOP("UserInfoViewModel",
                          "We couldn't save your change. Please check your connection and try again."));
}

// Takes just the changed fields and adds the user itself. Unlike the weight calls, it never edits
// the local copy: success triggers a refetch, and each failure is reported through
// failureReported() while the view model exists.
QCoro::Task<> UserInfoViewModel::sendFitnessProfileField(nlohmann::json body)
{
    // The editors close as soon as they have asked; a change that does not reach the backend is told in the banner.
    const QPointer<UserInfoViewModel> self(this);
    const std::optional<QUrl> url = m_api.endpoint(profileLines(), QStringLiteral("/user/fitness_profile"));
    if (!url) {
        // Nothing has been awaited yet, so the view model is still there and needs no check.
        Q_EMIT failureReported(profileUpdateFailedText());
        co_return;
    }
    body["user_uuid"] = currentUserUUID().toStdString();
    Console& console = m_console;
    const ApiReply reply = co_await m_api.send("PUT", *url, std::move(body));
    if (!reply.isHttp()) {
        // No status at all (refused, dropped, timed out): never a success.
        console.print(QStringLiteral("Error making request: ") + reply.errorText);
        if (self) {
            Q_EMIT self->failureReported(profileUpdateFailedText());
        }
        co_return;
    }
    if (!reply.succeeded(SuccessRule::Any2xx)) {
        // One wording for every field group.
        console.print(QStringLiteral("Failed to update fitness level, status code: ") + QString::number(*reply.status));
        // The console line is printed either way, but the signal needs a living sender.
        if (self) {
            Q_EMIT self->failureReported(profileUpdateFailedText());
        }
        co_return;
    }
    // fetchUserInfo() is a member, so it may run only while the view model exists. No member is
    // used after it, so no second check follows.
    if (self) {
        // The published profile shows the new value once the refetch has arrived.
        co_await fetchUserInfo();
    }
}
