/*
 * Keeps notification requests in a list and runs completions before returning, logging each call
 * first, so failed calls and calls without a completion are logged too. requestAuthorization()
 * moves the status that authorizationStatus() reports, while add() and removePending() change the
 * list that pending() hands out. Adding does not consult the status, so a request is stored even
 * while permission is Denied.
 */
#include "FakeNotificationCenter.h"

void FakeNotificationCenter::authorizationStatus(StatusCompletion completion)
{
    m_calls.append(QStringLiteral("status"));
    if (completion) {
        completion(m_status);
    }
}

void FakeNotificationCenter::requestAuthorization(RequestCompletion completion)
{
    m_calls.append(QStringLiteral("request"));
    bool granted = false;
    std::optional<QString> error;
    // Only an undetermined status counts as a prompt; afterwards a request repeats the decision
    // already made, without an error.
    switch (m_status) {
    case NotificationAuthorization::NotDetermined:
        ++m_promptCount;
        // A failing request leaves the answer unused, so the next request prompts again.
        if (m_requestError) {
            error = m_requestError;
        } else {
            granted = m_answer;
            m_status = m_answer ? NotificationAuthorization::Authorized : NotificationAuthorization::Denied;
        }
        break;
    case NotificationAuthorization::Denied:
        break;
    case NotificationAuthorization::Authorized:
    case NotificationAuthorization::Provisional:
    case NotificationAuthorization::Ephemeral:
        granted = true;
        break;
    }
    if (completion) {
        completion(granted, error);
    }
}

void FakeNotificationCenter::add(const NotificationRequest& request, AddCompletion completion)
{
    // Padding to two digits makes identifier "a" at 9:05 read "add:a@09:05". Values out of range
    // are logged as well, since the check comes later.
    m_calls.append(QStringLiteral("add:%1@%2:%3")
                       .arg(request.identifier)
                       .arg(request.hour, 2, 10, QLatin1Char('0'))
                       .arg(request.minute, 2, 10, QLatin1Char('0')));
    std::optional<QString> error;
    // A scripted error wins over the validity check, and either failure leaves an earlier request
    // with the same identifier in place.
    if (const auto it = m_addErrors.constFind(request.identifier); it != m_addErrors.constEnd()) {
        error = *it;
    } else if (request.identifier.isEmpty() || request.hour < 0 || request.hour > 23 || request.minute < 0 ||
               request.minute > 59) {
        error = QStringLiteral("invalid notification request");
    } else {
        bool replaced = false;
        // Replacing in place keeps one request per identifier and its position in the list.
        for (NotificationRequest& existing : m_pending) {
            if (existing.identifier == request.identifier) {
                existing = request;
                replaced = true;
            }
        }
        if (!replaced) {
            m_pending.append(request);
        }
    }
    if (completion) {
        completion(error);
    }
}

void FakeNotificationCenter::removePending(const QStringList& identifiers)
{
    m_calls.append(QStringLiteral("remove:") + identifiers.join(QLatin1Char(',')));
    // Identifiers that match nothing are ignored here, though the log still names them.
    m_pending.removeIf([&](const NotificationRequest& r) { return identifiers.contains(r.identifier); });
}

void FakeNotificationCenter::pending(PendingCompletion completion) const
{
    m_calls.append(QStringLiteral("pending"));
    if (completion) {
        completion(m_pending);
    }
}

std::optional<NotificationRequest> FakeNotificationCenter::pendingRequest(const QString& identifier) const
{
    for (const NotificationRequest& request : m_pending) {
        if (request.identifier == identifier) {
            return request;
        }
    }
    return std::nullopt;
}
