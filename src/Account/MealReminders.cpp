/*
 * Turns a record of three time texts into notification requests, one per meal. schedule() clears
 * the old requests, then takes each meal's text through timeText() and timeComponents() and adds a
 * request under that meal's fixed identifier, the same one removeAll() uses to find it again. The
 * class keeps no state of its own beyond references to the centre and the console, which must
 * outlive the callbacks handed out here.
 */
#include "MealReminders.h"

#include "Console.h"
#include "NotificationCenter.h"

#include <QCoreApplication>

namespace {

// Must equal the context literal in the QT_TRANSLATE_NOOP marks below; otherwise the lookup misses
// the extracted texts and the English text is shown.
constexpr char kContext[] = "MealReminders";

QString reminderText(const char* englishText)
{
    return QCoreApplication::translate(kContext, englishText);
}

// A decimal integer with an optional sign and nothing else.
std::optional<int> wholeNumber(QStringView text)
{
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        if (text.size() == 1) {
            return std::nullopt;
        }
    }
    // This loop decides which characters count, so the blank in "08: 7" makes the minute fail.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool sign = i == 0 && (c == u'+' || c == u'-');
        if (!sign && (c < u'0' || c > u'9')) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    // Catches what the loop lets through: an empty text, and digits too large for an int such as
    // "99999999999".
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

// Line breaks are not blanks here: "08:00" followed by one fails, as the break stays in the minute
// piece.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

// Both identifiers() and schedule() walk this list, so a new meal must be added here as well as to
// each switch; otherwise it is neither scheduled nor removed.
QList<MealReminders::Meal> MealReminders::meals()
{
    return {Meal::Breakfast, Meal::Lunch, Meal::Dinner};
}

// Pending requests are found again by these texts. After renaming one, a request left under the
// old name would no longer be removed.
QString MealReminders::identifier(Meal meal)
{
    switch (meal) {
    case Meal::Breakfast:
        return QStringLiteral("meal_reminder_breakfast");
    case Meal::Lunch:
        return QStringLiteral("meal_reminder_lunch");
    case Meal::Dinner:
        return QStringLiteral("meal_reminder_dinner");
    }
    return {};
}

QStringList MealReminders::identifiers()
{
    QStringList list;
    for (const Meal meal : meals()) {
        list << identifier(meal);
    }
    return list;
}

QString MealReminders::title(Meal meal)
{
    switch (meal) {
    case Meal::Breakfast:
        return reminderText(QT_TRANSLATE_NOOP("MealReminders", "Breakfast time 🍳"));
    case Meal::Lunch:
        return reminderText(QT_TRANSLATE_NOOP("MealReminders", "Lunch time 🥗"));
    case Meal::Dinner:
        return reminderText(QT_TRANSLATE_NOOP("MealReminders", "Dinner time 🍽️"));
    }
    return {};
}

QString MealReminders::body(Meal meal)
{
    switch (meal) {
    case Meal::Breakfast:
        return reminderText(QT_TRANSLATE_NOOP("MealReminders", "Don't forget to log your breakfast."));
    case Meal::Lunch:
        return reminderText(QT_TRANSLATE_NOOP("MealReminders", "Don't forget to log your lunch."));
    case Meal::Dinner:
        return reminderText(QT_TRANSLATE_NOOP("MealReminders", "Don't forget to log your dinner."));
    }
    return {};
}

QString MealReminders::timeText(const Notifications& times, Meal meal)
{
    switch (meal) {
    case Meal::Breakfast:
        return times.breakfast_time;
    case Meal::Lunch:
        return times.lunch_time;
    case Meal::Dinner:
        return times.dinner_time;
    }
    return {};
}

// For example, " 7:05:00 " gives hour 7 and minute 5, and "24:00" gives nothing. The pieces are
// views into text, so no copy is made.
std::optional<MealReminders::TimeOfDay> MealReminders::timeComponents(const QString& text)
{
    QStringView trimmed(text);
    while (!trimmed.isEmpty() && isBlank(trimmed.front())) {
        trimmed = trimmed.sliced(1);
    }
    while (!trimmed.isEmpty() && isBlank(trimmed.back())) {
        trimmed.chop(1);
    }
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const QList<QStringView> pieces = trimmed.split(u':', Qt::SkipEmptyParts);
    if (pieces.size() < 2) {
        return std::nullopt;
    }
    const std::optional<int> hour = wholeNumber(pieces[0]);
    // The sign passes wholeNumber(), so negative hours are stopped here: "-1" fails, while "-0"
    // counts as 0.
    if (!hour || *hour < 0 || *hour > 23) {
        return std::nullopt;
    }
    const std::optional<int> minute = wholeNumber(pieces[1]);
    if (!minute || *minute < 0 || *minute > 59) {
        return std::nullopt;
    }
    return TimeOfDay{*hour, *minute};
}

// The callbacks capture the centre and the completion but not this object, so it may be gone
// before the person answers. An earlier refusal is reported as (false, true) without asking again.
void MealReminders::requestAuthorizationIfNeeded(AuthorizationCompletion completion)
{
    NotificationCenter& center = m_center;
    center.authorizationStatus([&center, completion = std::move(completion)](NotificationAuthorization status) {
        switch (status) {
        case NotificationAuthorization::Denied:
            completion(false, true);
            return;
        case NotificationAuthorization::NotDetermined:
            // An error of the request itself is not the person's answer; it counts as not granted.
            center.requestAuthorization(
                [completion](bool granted, const std::optional<QString>&) { completion(granted, !granted); });
            return;
        case NotificationAuthorization::Authorized:
        case NotificationAuthorization::Provisional:
        case NotificationAuthorization::Ephemeral:
            completion(true, false);
            return;
        }
    });
}

void MealReminders::schedule(const std::optional<Notifications>& times)
{
    // Removal comes before the check for times, so passing nullopt clears the reminders and leaves
    // none.
    removeAll();
    if (!times) {
        return;
    }
    for (const Meal meal : meals()) {
        const std::optional<TimeOfDay> time = timeComponents(timeText(*times, meal));
        // A meal whose text does not parse is skipped without affecting the others. With
        // "08:00:00", an unreadable lunch and "19:30:00", two requests are added, for 8:00 and
        // 19:30.
        if (!time) {
            continue;
        }
        const NotificationRequest request{identifier(meal), title(meal), body(meal), time->hour, time->minute};
        // The callback may run after this loop has ended, so it holds the console by reference and
        // its own copy of the identifier.
        Console& console = m_console;
        m_center.add(request, [&console, id = request.identifier](const std::optional<QString>& error) {
            if (error) {
                console.print(QStringLiteral("[MealNotifications] Failed to schedule ") + id + QStringLiteral(": ") +
                              *error);
            }
        });
    }
}

// Only the three meal identifiers are passed on, so requests pending under other names are not
// named for removal.
void MealReminders::removeAll()
{
    m_center.removePending(identifiers());
}
