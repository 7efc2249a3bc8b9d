/*
 * Keeps a list of daily reminders in memory, mirrors it in a JSON file and runs one clock call per
 * reminder. The constructor loads the file and schedules what it finds; add() and removePending()
 * change the list, the file and the clock calls together. When a call is due, fire() looks the
 * reminder up again, schedules its next day and hands it to the presenter if permission allows.
 * m_pending decides what exists, and m_scheduled holds just the handles needed to cancel. Both are
 * keyed by identifier, so identifiers in the list must stay unique.
 */
#include "NotificationCenter.h"

#include "Clock.h"
#include "Console.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QString tag()
{
    return QStringLiteral("[NotificationCenter] ");
}

// These texts are the file format, used for writing and reading alike. After a change to one,
// load() no longer recognises it in existing files and falls back to NotDetermined.
const std::pair<NotificationAuthorization, QString> authorizationNames[] = {
    {NotificationAuthorization::NotDetermined, QStringLiteral("notDetermined")},
    {NotificationAuthorization::Denied, QStringLiteral("denied")},
    {NotificationAuthorization::Authorized, QStringLiteral("authorized")},
    {NotificationAuthorization::Provisional, QStringLiteral("provisional")},
    {NotificationAuthorization::Ephemeral, QStringLiteral("ephemeral")},
};

QString authorizationName(NotificationAuthorization status)
{
    for (const auto& [value, name] : authorizationNames) {
        if (value == status) {
            return name;
        }
    }
    return {};
}

std::optional<NotificationAuthorization> authorizationFromName(const QString& text)
{
    for (const auto& [value, name] : authorizationNames) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

bool isValid(const NotificationRequest& request)
{
    // add() and load() both check this before they append, so later code can build a QTime from
    // the entries without checking again. 23:59 passes, 24:00 does not.
    return !request.identifier.isEmpty() && request.hour >= 0 && request.hour <= 23 && request.minute >= 0 &&
           request.minute <= 59;
}

bool isShowable(NotificationAuthorization status)
{
    return status == NotificationAuthorization::Authorized || status == NotificationAuthorization::Provisional ||
           status == NotificationAuthorization::Ephemeral;
}

std::optional<NotificationRequest> requestFromJson(const QJsonValue& value)
{
    // toObject() gives an empty object for other kinds of value, so the lookups can come before
    // the isObject() check.
    const QJsonObject object = value.toObject();
    const QJsonValue identifier = object.value(QStringLiteral("identifier"));
    const QJsonValue title = object.value(QStringLiteral("title"));
    const QJsonValue body = object.value(QStringLiteral("body"));
    const QJsonValue hour = object.value(QStringLiteral("hour"));
    const QJsonValue minute = object.value(QStringLiteral("minute"));
    // JSON numbers are doubles, and toInt() gives 0 for one that is not whole. So 8.0 is accepted
    // as hour 8, while 8.5 differs from 0 and is refused, as is the text "8".
    if (!value.isObject() || !identifier.isString() || !title.isString() || !body.isString() || !hour.isDouble() ||
        !minute.isDouble() || hour.toDouble() != hour.toInt() || minute.toDouble() != minute.toInt()) {
        return std::nullopt;
    }
    NotificationRequest request{identifier.toString(), title.toString(), body.toString(), hour.toInt(), minute.toInt()};
    if (!isValid(request)) {
        return std::nullopt;
    }
    return request;
}

} // namespace

// Handles of the calls waiting on the clock, at most one per identifier. The type is completed
// here, which keeps ScheduledCall out of the header.
struct LinuxNotificationCenter::Scheduled
{
    QHash<QString, ScheduledCall> calls;
};

LinuxNotificationCenter::LinuxNotificationCenter(const QString& dataDir, Clock& clock, Console& console,
                                                 NotificationPresenter presenter, QObject* parent)
    : QObject(parent), m_filePath(QDir(dataDir).filePath(QStringLiteral("notifications.json"))), m_clock(clock),
      m_console(console), m_presenter(std::move(presenter)), m_scheduled(std::make_unique<Scheduled>())
{
    load();
    for (const NotificationRequest& request : std::as_const(m_pending)) {
        scheduleNext(request.identifier);
    }
}

LinuxNotificationCenter::~LinuxNotificationCenter()
{
    // The waiting calls captured this, so they are cancelled before the members go away.
    for (ScheduledCall& call : m_scheduled->calls) {
        call.cancel();
    }
}

void LinuxNotificationCenter::load()
{
    QFile file(m_filePath);
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_console.print(tag() + QStringLiteral("cannot read ") + m_filePath + QStringLiteral(": ") +
                        file.errorString());
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        m_console.print(tag() + QStringLiteral("ignoring malformed ") + m_filePath);
        return;
    }
    const QJsonObject root = document.object();
    // A missing or unknown name counts as never asked.
    m_authorization = authorizationFromName(root.value(QStringLiteral("authorization")).toString())
                          .value_or(NotificationAuthorization::NotDetermined);
    const QJsonArray pending = root.value(QStringLiteral("pending")).toArray();
    for (const QJsonValue& value : pending) {
        const std::optional<NotificationRequest> request = requestFromJson(value);
        // A malformed entry costs only itself. It is not kept in the list, so the next save()
        // drops it from the file.
        if (!request) {
            m_console.print(tag() + QStringLiteral("ignoring a malformed pending notification"));
            continue;
        }
        // For a repeated identifier the last entry wins and takes the later place: a, b, a loads
        // as b, a.
        m_pending.removeIf([&](const NotificationRequest& r) { return r.identifier == request->identifier; });
        m_pending.append(*request);
    }
}

bool LinuxNotificationCenter::save(QString* error)
{
    QJsonArray pending;
    for (const NotificationRequest& request : std::as_const(m_pending)) {
        pending.append(QJsonObject{{QStringLiteral("identifier"), request.identifier},
                                   {QStringLiteral("title"), request.title},
                                   {QStringLiteral("body"), request.body},
                                   {QStringLiteral("hour"), request.hour},
                                   {QStringLiteral("minute"), request.minute}});
    }
    const QJsonObject root{{QStringLiteral("authorization"), authorizationName(m_authorization)},
                           {QStringLiteral("pending"), pending}};
    const QFileInfo info(m_filePath);
    // QSaveFile writes to a temporary file and replaces the real one in commit(), so a failure on
    // the way leaves the previous contents in place.
    QSaveFile file(m_filePath);
    if (!QDir().mkpath(info.absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(root).toJson()) < 0 || !file.commit()) {
        const QString reason = QStringLiteral("cannot write ") + m_filePath + QStringLiteral(": ") + file.errorString();
        m_console.print(tag() + reason);
        if (error) {
            *error = reason;
        }
        return false;
    }
    return true;
}

void LinuxNotificationCenter::authorizationStatus(StatusCompletion completion)
{
    if (completion) {
        completion(m_authorization);
    }
}

void LinuxNotificationCenter::requestAuthorization(RequestCompletion completion)
{
    // There is nobody to ask on a desktop: the first request is granted and remembered like an answer.
    if (m_authorization == NotificationAuthorization::NotDetermined) {
        m_authorization = NotificationAuthorization::Authorized;
        // A failed save is reported on the console and not to the caller. The grant then still
        // holds until the process ends.
        save(nullptr);
    }
    if (completion) {
        // A stored denial is not asked about again and answers false.
        completion(isShowable(m_authorization), std::nullopt);
    }
}

void LinuxNotificationCenter::add(const NotificationRequest& request, AddCompletion completion)
{
    std::optional<QString> error;
    if (!isValid(request)) {
        error = QStringLiteral("a notification needs an identifier and a time of day (hour 0-23, minute 0-59)");
    } else {
        // The copy allows a rollback when the file cannot be written, so that memory and disk keep
        // agreeing. A replaced reminder's old clock call is still running at that point, because
        // scheduleNext() comes after the successful save.
        const QList<NotificationRequest> before = m_pending;
        m_pending.removeIf([&](const NotificationRequest& r) { return r.identifier == request.identifier; });
        m_pending.append(request);
        QString saveError;
        if (save(&saveError)) {
            scheduleNext(request.identifier);
        } else {
            m_pending = before;
            error = saveError;
        }
    }
    if (completion) {
        completion(error);
    }
}

void LinuxNotificationCenter::removePending(const QStringList& identifiers)
{
    // The file is rewritten only if an entry really went away, while clock calls are looked up for
    // each identifier given.
    const qsizetype removed =
        m_pending.removeIf([&](const NotificationRequest& r) { return identifiers.contains(r.identifier); });
    for (const QString& identifier : identifiers) {
        if (auto it = m_scheduled->calls.find(identifier); it != m_scheduled->calls.end()) {
            it->cancel();
            m_scheduled->calls.erase(it);
        }
    }
    if (removed > 0) {
        save(nullptr);
    }
}

void LinuxNotificationCenter::pending(PendingCompletion completion) const
{
    if (completion) {
        completion(m_pending);
    }
}

void LinuxNotificationCenter::scheduleNext(const QString& identifier)
{
    // The earlier call must go first, or a replaced reminder would fire at its old time as well as
    // its new one.
    if (auto it = m_scheduled->calls.find(identifier); it != m_scheduled->calls.end()) {
        it->cancel();
        m_scheduled->calls.erase(it);
    }
    const auto request = std::find_if(m_pending.cbegin(), m_pending.cend(),
                                      [&](const NotificationRequest& r) { return r.identifier == identifier; });
    if (request == m_pending.cend()) {
        return;
    }
    const QDateTime now = m_clock.now().toLocalTime();
    const QTime time(request->hour, request->minute);
    QDateTime next(now.date(), time);
    // A time equal to now counts as past. Otherwise fire(), running exactly on the minute, would
    // schedule the same reminder again with no delay. At 09:00, a reminder for 09:30 waits
    // 1,800,000 ms, and one for 09:00 or 08:30 goes to tomorrow.
    if (!next.isValid() || next <= now) {
        next = QDateTime(now.date().addDays(1), time);
    }
    if (!next.isValid()) {
        // The wall-clock time does not exist that day (a daylight-saving gap): try again an hour later.
        next = now.addSecs(3600);
    }
    // msecsTo() measures elapsed time, so a night that loses an hour gives 23 hours between 08:00
    // and 08:00.
    const auto delay = std::chrono::milliseconds(now.msecsTo(next));
    // The call carries the identifier and not the request, so fire() sees the entry as it is then.
    m_scheduled->calls.insert(identifier, m_clock.schedule(delay, this, [this, identifier] { fire(identifier); }));
}

void LinuxNotificationCenter::fire(const QString& identifier)
{
    // This call has run, so its handle is dropped before scheduleNext() stores the new one.
    m_scheduled->calls.remove(identifier);
    const auto request = std::find_if(m_pending.cbegin(), m_pending.cend(),
                                      [&](const NotificationRequest& r) { return r.identifier == identifier; });
    if (request == m_pending.cend()) {
        return;
    }
    // A copy, because the presenter may change m_pending and so invalidate the iterator.
    const NotificationRequest shown = *request;
    // Scheduling comes before showing, so a presenter that removes the reminder also cancels the
    // new call. It happens without permission too, so the reminder starts to appear once
    // permission is given.
    scheduleNext(identifier);
    if (isShowable(m_authorization) && m_presenter) {
        m_presenter(shown);
    }
}
