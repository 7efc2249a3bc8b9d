#pragma once

#include "PageTimers.h"
#include "StepModel.h"

#include <QString>

#include <functional>
#include <optional>

class NotificationCenter;

// The notification-permission page: one second after it comes on screen it asks for permission by itself (every
// time it is shown; a person who decided earlier is answered at once), and "Next" goes to the reminder times when
// permission was granted, or skips them to the referral code otherwise (also while the answer has not arrived).
class NotificationsStepModel : public StepModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding router creates each page's model")
    Q_PROPERTY(bool hasAskedForNotifications READ hasAskedForNotifications NOTIFY askedChanged)
    Q_PROPERTY(bool permissionGranted READ permissionGranted NOTIFY permissionGrantedChanged)

public:
    static constexpr std::chrono::milliseconds kAskDelay{1000};

    struct Services
    {
        Clock& clock;
        NotificationCenter* notifications; // null: nothing is asked, as if the person said no
        // Registration for remote notifications, asked for once permission is granted; may be empty.
        std::function<void()> registerForRemoteNotifications;
    };

    NotificationsStepModel(StepContext context, double progress, Services services, QObject* parent = nullptr);

    // The page came on screen: the question goes out one second later.
    void start();
    // The page went away: a question not yet asked is not asked.
    void stop() { m_timers.stop(); }

    bool hasAskedForNotifications() const { return m_asked; }
    bool permissionGranted() const { return m_granted; }

    // "Next": a medium haptic, then one screen on with permission, two without.
    Q_INVOKABLE bool next();

Q_SIGNALS:
    void askedChanged();
    void permissionGrantedChanged();

private:
    void requestPermission();
    void handleResult(bool granted, const std::optional<QString>& error);

    Services m_services;
    PageTimers m_timers;
    bool m_asked = false;
    bool m_granted = false;
};
