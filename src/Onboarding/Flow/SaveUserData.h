#pragma once

#include "UserOnboarding.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>

class Console;
class KeyValueStore;

// The calculating-plan step's one run over the onboarding record: it works out the age and the plan, writes both
// into the record, stores the whole record and reports the saved profile to product analytics.
namespace SaveUserData {

inline constexpr QLatin1StringView kProfileSavedEvent{"[Platewise] profile saved"};
inline constexpr QLatin1StringView kInvalidBirthDateEvent{
    "[Platewise] [Error] Invalid Birthdate Format Finished Onboarding"};

// A product-analytics event: its name and properties (an invalid QVariant stands for "no value").
using SendEvent = std::function<void(const QString& name, const QVariantMap& properties)>;

struct Context
{
    KeyValueStore& store;
    Console& console;
    QDate today;
    SendEvent sendEvent;
    // Whether the product-analytics client runs (set up and not opted out); empty: it does.
    std::function<bool()> analyticsStarted = {};
};

// The age for a birth date text; an unreadable one reports the record through kInvalidBirthDateEvent and gives 25.
qint64 calculateOnboardingAge(const QString& bornDate, const UserOnboarding& record, const Context& context);

// Writes `plan` and `age` into the record, stores it under "UserOnboardingData" and sends kProfileSavedEvent. When
// the record cannot be encoded, says so on the console and stores and sends nothing (the record keeps both writes).
void run(UserOnboarding& record, const Context& context);

// The 18 properties of kProfileSavedEvent for a record the run has completed.
QVariantMap profileProperties(const UserOnboarding& record);

// The text form of a record in console lines and analytics properties: its compact JSON.
QString describe(const UserOnboarding& record);

} // namespace SaveUserData
