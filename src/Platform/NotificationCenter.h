#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class Console;

// Whether the person lets the app show notifications.
enum class NotificationAuthorization
{
    NotDetermined, // never asked
    Denied,
    Authorized,
    Provisional,
    Ephemeral,
};

// One pending local notification: shown every day at hour:minute of the device's current time zone, until removed.
// Shown with the default sound.
struct NotificationRequest
{
    QString identifier;
    QString title;
    QString body;
    int hour = 0;   // 0-23
    int minute = 0; // 0-59

    bool operator==(const NotificationRequest&) const = default;
};

// Local notifications: permission, and the daily reminders the app leaves with the system.
//
// Completions run on the main thread. A phone's centre calls them later; the Linux centre and the fake call them
// before the call returns. Callers must be fine with both.
class NotificationCenter
{
public:
    using StatusCompletion = std::function<void(NotificationAuthorization status)>;
    // granted, and an error text when the request itself failed (then granted is false).
    using RequestCompletion = std::function<void(bool granted, const std::optional<QString>& error)>;
    // nullopt when the request was added.
    using AddCompletion = std::function<void(const std::optional<QString>& error)>;
    using PendingCompletion = std::function<void(const QList<NotificationRequest>& pending)>;

    virtual ~NotificationCenter() = default;

    virtual void authorizationStatus(StatusCompletion completion) = 0;
    // Asks for alert, badge and sound. Asks the person only while the status is NotDetermined; otherwise answers
    // from the status at once.
    virtual void requestAuthorization(RequestCompletion completion) = 0;

    // Adds the request, replacing a pending one with the same identifier. Adding does not need permission: without
    // it the reminder is kept but never shown. Fails for an empty identifier or an hour or minute out of range.
    virtual void add(const NotificationRequest& request, AddCompletion completion = {}) = 0;
    // Removes the pending requests with these identifiers; unknown identifiers are ignored.
    virtual void removePending(const QStringList& identifiers) = 0;
    // Every pending request, in the order they were added.
    virtual void pending(PendingCompletion completion) const = 0;
};

// Shows one notification on the desktop now.
using NotificationPresenter = std::function<void(const NotificationRequest& request)>;

// Shows notifications through the desktop notification service (Notify of org.freedesktop.Notifications on the
// session bus, which may start the service on demand). When there is no session bus, or the service does not answer
// within a few seconds or refuses, the notification becomes a console line "[Notification] <title>: <body>".
// Never blocks: the call to the service is answered later.
class DesktopNotificationPresenter : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotificationPresenter(Console& console, QString appName = QStringLiteral("Platewise"),
                                          QObject* parent = nullptr);

    void present(const NotificationRequest& request);
    // A presenter function for LinuxNotificationCenter that calls present() while this object lives.
    NotificationPresenter asFunction();

Q_SIGNALS:
    // Once per present(): whether the desktop service took the notification (false: it went to the console).
    void presented(bool reachedDesktop);

private:
    void fallBack(const NotificationRequest& request);

    Console& m_console;
    QString m_appName;
};

// The Linux centre. Pending requests and the answer to the permission question are kept as JSON in
// <dataDir>/notifications.json, so they outlive the process like a phone's. While the app runs, each pending
// request fires at its next hour:minute on the clock and is then scheduled for the day after. Permission is
// granted when asked (the answer is stored); NotDetermined before. Requests are shown only while authorized.
class LinuxNotificationCenter final : public QObject, public NotificationCenter
{
    Q_OBJECT

public:
    // Reads the file (a missing file is an empty centre; an unreadable or malformed one is reported on the console
    // and treated as empty) and schedules every pending request.
    LinuxNotificationCenter(const QString& dataDir, Clock& clock, Console& console, NotificationPresenter presenter,
                            QObject* parent = nullptr);
    ~LinuxNotificationCenter() override;

    void authorizationStatus(StatusCompletion completion) override;
    void requestAuthorization(RequestCompletion completion) override;
    void add(const NotificationRequest& request, AddCompletion completion = {}) override;
    void removePending(const QStringList& identifiers) override;
    void pending(PendingCompletion completion) const override;

    QString filePath() const { return m_filePath; }

private:
    struct Scheduled;

    void load();
    bool save(QString* error);
    void scheduleNext(const QString& identifier);
    void fire(const QString& identifier);

    QString m_filePath;
    Clock& m_clock;
    Console& m_console;
    NotificationPresenter m_presenter;
    NotificationAuthorization m_authorization = NotificationAuthorization::NotDetermined;
    QList<NotificationRequest> m_pending;
    std::unique_ptr<Scheduled> m_scheduled;
};
