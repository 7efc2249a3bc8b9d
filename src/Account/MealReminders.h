#pragma once

#include "UserRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Console;
class NotificationCenter;

// The three daily meal reminders the app leaves with the notification centre: their identifiers, texts and times,
// the permission question, and replacing them from the reminder times the backend keeps.
class MealReminders
{
public:
    enum class Meal
    {
        Breakfast,
        Lunch,
        Dinner,
    };

    struct TimeOfDay
    {
        int hour = 0;
        int minute = 0;
        bool operator==(const TimeOfDay&) const = default;
    };

    // (granted, denied): the reminder editor warns exactly when denied is true.
    using AuthorizationCompletion = std::function<void(bool granted, bool denied)>;

    MealReminders(NotificationCenter& center, Console& console) : m_center(center), m_console(console) {}

    // Breakfast, lunch, dinner: always handled in this order.
    static QList<Meal> meals();
    static QString identifier(Meal meal);
    // The three identifiers, in meal order.
    static QStringList identifiers();
    static QString title(Meal meal);
    static QString body(Meal meal);
    static QString timeText(const Notifications& times, Meal meal);

    // Hour and minute of a "HH:mm[:ss]" text: blanks and tabs at both ends are ignored, empty pieces between colons
    // are dropped, the hour must be 0-23 and the minute 0-59 (an optional sign is accepted); seconds are ignored.
    static std::optional<TimeOfDay> timeComponents(const QString& text);

    // Asks the person only while nobody has; calls completion exactly once, on the main thread.
    void requestAuthorizationIfNeeded(AuthorizationCompletion completion);

    // Replaces the pending reminders: the three are always removed first, then one is added per meal whose time
    // parses. Permission is neither asked for nor checked.
    void schedule(const std::optional<Notifications>& times);

    // Removes the three pending reminders (sign-out, account deletion).
    void removeAll();

private:
    NotificationCenter& m_center;
    Console& m_console;
};
