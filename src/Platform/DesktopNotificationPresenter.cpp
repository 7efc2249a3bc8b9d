/*
 * Sends a notification to the desktop over the D-Bus session bus and prints it on the console when
 * that does not work. present() starts the call and returns without waiting for the reply. A
 * missing bus and an error reply both end in fallBack(), and the presented() signal tells
 * listeners which way it went.
 */
#include "NotificationCenter.h"

#include "Console.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace {

constexpr int callTimeoutMs = 5000;

} // namespace

DesktopNotificationPresenter::DesktopNotificationPresenter(Console& console, QString appName, QObject* parent)
    : QObject(parent), m_console(console), m_appName(std::move(appName))
{}

void DesktopNotificationPresenter::present(const NotificationRequest& request)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Here presented(false) is emitted before present() returns; after a sent call the signal
        // comes later, from the event loop.
        fallBack(request);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
    // D-Bus matches argument types exactly, hence the explicit integer widths. Id 0 replaces no
    // earlier notification, and -1 leaves the expiry to the notification server.
    call << m_appName << quint32(0) << QString() << request.title << request.body << QStringList() << hints
         << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, callTimeoutMs), this);
    // The request is captured by copy, since the caller's reference may be gone when the reply
    // arrives.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        const QDBusPendingReply<quint32> reply = *watcher;
        if (reply.isError()) {
            fallBack(request);
            return;
        }
        Q_EMIT presented(true);
    });
}

void DesktopNotificationPresenter::fallBack(const NotificationRequest& request)
{
    m_console.print(QStringLiteral("[Notification] ") + request.title + QStringLiteral(": ") + request.body);
    Q_EMIT presented(false);
}

NotificationPresenter DesktopNotificationPresenter::asFunction()
{
    return [self = QPointer<DesktopNotificationPresenter>(this)](const NotificationRequest& request) {
        if (self) {
            self->present(request);
        }
    };
}
