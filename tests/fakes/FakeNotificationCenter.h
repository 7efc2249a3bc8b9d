#pragma once

#include "NotificationCenter.h"

#include <QHash>
#include <QStringList>

// An in-memory NotificationCenter whose completions run before each call returns. The test sets the permission
// status and the person's answer to the prompt, can make add() fail for an identifier, and reads back the pending
// requests and a log of calls ("status", "request", "add:<id>@HH:mm", "remove:<id>,<id>", "pending").
class FakeNotificationCenter final : public NotificationCenter
{
public:
    void authorizationStatus(StatusCompletion completion) override;
    void requestAuthorization(RequestCompletion completion) override;
    void add(const NotificationRequest& request, AddCompletion completion = {}) override;
    void removePending(const QStringList& identifiers) override;
    void pending(PendingCompletion completion) const override;

    void setStatus(NotificationAuthorization status) { m_status = status; }
    NotificationAuthorization status() const { return m_status; }
    // What the person answers when asked (while NotDetermined): the status becomes Authorized or Denied.
    void setAnswer(bool grant) { m_answer = grant; }
    // The prompt's request itself fails with this error (the status stays NotDetermined).
    void setRequestError(std::optional<QString> error) { m_requestError = std::move(error); }
    // add() for this identifier fails with this error text.
    void failAdd(const QString& identifier, const QString& error) { m_addErrors.insert(identifier, error); }

    QList<NotificationRequest> pendingRequests() const { return m_pending; }
    std::optional<NotificationRequest> pendingRequest(const QString& identifier) const;
    int promptCount() const { return m_promptCount; }
    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    NotificationAuthorization m_status = NotificationAuthorization::NotDetermined;
    bool m_answer = true;
    std::optional<QString> m_requestError;
    QHash<QString, QString> m_addErrors;
    QList<NotificationRequest> m_pending;
    int m_promptCount = 0;
    mutable QStringList m_calls;
};
