/*
 * Asks for notification permission after a delay and turns the answer into events, console lines
 * and the m_granted flag, which next() reads to choose how far to go. start() queues
 * requestPermission(), whose callback reaches handleResult() only while the model exists. Until a
 * grant arrives, or without a notification centre, m_granted stays false and next() takes the
 * longer step.
 */
#include "NotificationsStepModel.h"

#include "NotificationCenter.h"

#include <QPointer>

NotificationsStepModel::NotificationsStepModel(StepContext context, double progress, Services services, QObject* parent)
    : StepModel(std::move(context), progress, parent), m_services(std::move(services)),
      m_timers(m_services.clock, this, [this] { return isCurrent(); })
{}

void NotificationsStepModel::start()
{
    m_timers.after(kAskDelay, [this] { requestPermission(); });
}

void NotificationsStepModel::requestPermission()
{
    if (!m_services.notifications) {
        return;
    }
    // The answer may come before the call returns, or later: the page may be gone by then.
    QPointer<NotificationsStepModel> self(this);
    m_services.notifications->requestAuthorization([self](bool granted, const std::optional<QString>& error) {
        if (self) {
            self->handleResult(granted, error);
        }
    });
    // Set after the call, so an answer given during it reports permissionGrantedChanged before
    // askedChanged; a repeated request does not emit askedChanged again.
    if (!m_asked) {
        m_asked = true;
        Q_EMIT askedChanged();
    }
}

void NotificationsStepModel::handleResult(bool granted, const std::optional<QString>& error)
{
    if (granted) {
        event(QStringLiteral("Notifications Granted"));
        print(QStringLiteral("Notification permission granted."));
        if (m_services.registerForRemoteNotifications) {
            m_services.registerForRemoteNotifications();
        }
        // A later refusal does not clear the flag, and a second grant repeats the event and the
        // registration but not the signal.
        if (!m_granted) {
            m_granted = true;
            Q_EMIT permissionGrantedChanged();
        }
    } else if (!error) {
        event(QStringLiteral("Notifications Denied"));
        print(QStringLiteral("Notification permission denied."));
    } else {
        event(QStringLiteral("Notifications Permission Failure"));
        print(QStringLiteral("Failed to request notification permission: ") + *error);
    }
}

bool NotificationsStepModel::next()
{
    if (!isCurrent()) {
        return false;
    }
    impact(HapticImpact::Medium);
    return advance(m_granted ? 1 : 2, 250);
}
