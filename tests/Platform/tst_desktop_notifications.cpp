// The desktop presenter on a private session bus (the test runs under dbus-run-session): with a notification
// service it calls Notify with the reminder's text; without one the reminder becomes a console line.

#include "CapturingConsole.h"
#include "NotificationCenter.h"
#include "WaitCeiling.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// A stand-in for the desktop's notification service: records each Notify call.
class FakeNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString appName;
        QString summary;
        QString body;
        QVariantMap hints;
        int timeout = 0;
    };
    QList<Call> calls;

public Q_SLOTS:
    // A D-Bus caller finds this slot by its name and its parameter types, so the unused parameters
    // have to stay for the signature to match.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(replacesId)
        Q_UNUSED(appIcon)
        Q_UNUSED(actions)
        calls.append({appName, summary, body, hints, timeout});
        // The size after the append serves as the notification id: the first call returns 1, and 0
        // is never returned.
        return uint(calls.size());
    }
};

class TestDesktopNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fallsBackToTheConsoleWithoutAService();
    void notifiesThroughTheService();
};

void TestDesktopNotifications::initTestCase()
{
    // A skip raised in initTestCase skips the whole test class, so neither test runs without a
    // bus.
    if (!QDBusConnection::sessionBus().isConnected()) {
        QSKIP("no session bus: run this test under dbus-run-session");
    }
}

// Relies on no program on the bus owning the notification service's name.
void TestDesktopNotifications::fallsBackToTheConsoleWithoutAService()
{
    CapturingConsole console;
    DesktopNotificationPresenter presenter(console);
    QSignalSpy presented(&presenter, &DesktopNotificationPresenter::presented);
    presenter.present({u"meal_reminder_lunch"_s, u"Lunch time 🥗"_s, u"Don't forget to log your lunch."_s, 13, 0});
    // wait() counts only signals that arrive after it starts, so the presenter has to report from
    // the event loop and not from inside present().
    QVERIFY(presented.wait(WaitCeiling::kMs));
    // The signal's argument tells the two routes apart: false for the console line, true for the
    // service.
    QCOMPARE(presented.first().first().toBool(), false);
    QCOMPARE(console.lines(), QStringList{u"[Notification] Lunch time 🥗: Don't forget to log your lunch."_s});
}

void TestDesktopNotifications::notifiesThroughTheService()
{
    // The service on a connection of its own, as a separate program would be.
    QDBusConnection serviceBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-service"_s);
    FakeNotificationService service;
    // The object is exported before the name is claimed, so a caller that sees the name also finds
    // the object behind it.
    QVERIFY(serviceBus.registerObject(u"/org/freedesktop/Notifications"_s, &service, QDBusConnection::ExportAllSlots));
    QVERIFY(serviceBus.registerService(u"org.freedesktop.Notifications"_s));

    CapturingConsole console;
    DesktopNotificationPresenter presenter(console, u"Platewise"_s);
    QSignalSpy presented(&presenter, &DesktopNotificationPresenter::presented);
    const NotificationPresenter present = presenter.asFunction();
    present({u"meal_reminder_dinner"_s, u"Dinner time 🍽️"_s, u"Don't forget to log your dinner."_s, 20, 0});
    // The fake service answers from this same thread's event loop, which wait() runs. A presenter
    // that blocked until the reply came would keep Notify from being called.
    QVERIFY(presented.wait(WaitCeiling::kMs));
    QCOMPARE(presented.first().first().toBool(), true);
    QCOMPARE(service.calls.size(), 1);
    QCOMPARE(service.calls.at(0).appName, u"Platewise"_s);
    QCOMPARE(service.calls.at(0).summary, u"Dinner time 🍽️"_s);
    QCOMPARE(service.calls.at(0).body, u"Don't forget to log your dinner."_s);
    // In the notification protocol, -1 leaves the display time to the service.
    QCOMPARE(service.calls.at(0).timeout, -1);
    QVERIFY(console.lines().isEmpty());

    serviceBus.unregisterService(u"org.freedesktop.Notifications"_s);
    QDBusConnection::disconnectFromBus(u"fake-service"_s);
}

QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktop_notifications.moc"
