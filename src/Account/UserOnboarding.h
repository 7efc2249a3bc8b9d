#pragma once

#include "StoredKeys.h"
#include "StrictJson.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class KeyValueStore;

// The onboarding answers and the plan computed from them, in the one stored form that the onboarding flow writes
// under "UserOnboardingData" and the account upload reads back. Field names are the JSON keys. Encoding leaves an
// absent field out (never null) and keeps declaration order; decoding is strict about types, takes a missing key or
// null as absent, ignores unknown keys, and fails as a whole when `unit` is missing.

// The height answer: feet and inches in imperial answers, centimeters in metric ones.
struct OnboardingHeight
{
    std::optional<qint64> feet;
    std::optional<qint64> inches;
    std::optional<qint64> centimeters;

    nlohmann::ordered_json toJson() const;
    static Decoded<OnboardingHeight> fromJson(const nlohmann::json& json);
    bool operator==(const OnboardingHeight&) const = default;
};

// The daily plan. weightGoalChanged (in the record's weight unit) and weeksToAchieveGoal are present only when the
// goal is to lose or gain weight.
struct Plan
{
    std::optional<qint64> calorieGoal;
    std::optional<qint64> proteinGoal;
    std::optional<qint64> fatsGoal;
    std::optional<qint64> carbsGoal;
    std::optional<double> weightGoalChanged;
    std::optional<qint64> weeksToAchieveGoal;

    nlohmann::ordered_json toJson() const;
    static Decoded<Plan> fromJson(const nlohmann::json& json);
    bool operator==(const Plan&) const = default;
};

// The three meal reminder times, 24-hour "HH:mm:ss" texts.
struct NotificationTimes
{
    std::optional<QString> breakfast_time;
    std::optional<QString> lunch_time;
    std::optional<QString> dinner_time;

    nlohmann::ordered_json toJson() const;
    static Decoded<NotificationTimes> fromJson(const nlohmann::json& json);
    bool operator==(const NotificationTimes&) const = default;
};

// The answers collected by the onboarding pages. A default record has every answer absent and unit "imperial".
struct UserOnboarding
{
    std::optional<QString> gender;        // "male", "female", "other"
    std::optional<QString> activityLevel; // "0-2", "3-5", "6+"
    std::optional<OnboardingHeight> height;
    std::optional<qint64> weight;     // pounds under "imperial", kilograms otherwise
    std::optional<QString> bornDate;  // "March 14, 1990"
    std::optional<qint64> age;        // whole years
    std::optional<QString> goal;      // "Lose", "Maintain", "Gain"
    std::optional<qint64> goalWeight; // same unit as weight
    std::optional<double> weightChangePerWeek;
    QString unit = QStringLiteral("imperial");
    std::optional<Plan> plan;
    std::optional<NotificationTimes> notifications;

    nlohmann::ordered_json toJson() const;
    static Decoded<UserOnboarding> fromJson(const nlohmann::json& json);

    // Compact UTF-8 JSON. Throws nlohmann::json::exception only for values this app never builds.
    QByteArray encode() const;
    static Decoded<UserOnboarding> decode(const QByteArray& bytes);

    // Stores the encoded record as raw bytes under "UserOnboardingData", replacing what was there, as answers that
    // belong to no account yet. Throws like encode(), before anything is written.
    void store(KeyValueStore& store) const;
    // Reads the stored record back; an error when it is missing, not bytes or not a valid record.
    static Decoded<UserOnboarding> load(const KeyValueStore& store);

    bool operator==(const UserOnboarding&) const = default;
};

// Whose the stored answers are. They are stored without an owner; the first account whose profile is fetched
// after that claims them, its backend uuid going under "UserOnboardingOwner", and from then on they are uploaded
// for that account only. Signing out keeps both, so answers never move on to the next person who signs in here.
namespace StoredOnboarding {

// Claims stored answers that have no owner for userUuid. True when answers are stored and are userUuid's.
bool claim(KeyValueStore& store, const QString& userUuid);
// Removes the stored answers and their owner, for an account that no longer exists.
void forget(KeyValueStore& store);

} // namespace StoredOnboarding

// The body of POST "/user/fitness_profiles", the answers uploaded as a person's fitness profile.
namespace FitnessProfileUpload {

// The backend's codes: "0-2" is 1, "3-5" is 2, anything else or nothing is 3.
int fitnessLevelCode(const std::optional<QString>& activityLevel);
// "Lose" is 1, "Maintain" is 2, anything else or nothing is 3.
int goalCode(const std::optional<QString>& goal);

// Absent answers are sent as 0 or as the empty text; "notifications" is there only when reminder times were chosen.
nlohmann::json body(const UserOnboarding& answers, const QString& userUuid);

} // namespace FitnessProfileUpload
