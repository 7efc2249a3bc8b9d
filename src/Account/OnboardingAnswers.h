#pragma once

#include "StrictJson.h"

#include <QByteArray>
#include <QString>

#include <optional>

class KeyValueStore;

// The onboarding answers as the onboarding flow stores them under "UserOnboardingData": a JSON object whose keys
// are the field names below. Account only reads them back, to upload them as the person's fitness profile once
// signed in, and keeps its own reader so that it does not depend on the onboarding module. A missing optional key
// or null gives an absent field; a missing "unit" or a value of the wrong JSON type fails the whole record.
struct OnboardingAnswers
{
    struct Height
    {
        std::optional<qint64> feet;
        std::optional<qint64> inches;
        std::optional<qint64> centimeters;

        static Decoded<Height> fromJson(const nlohmann::json& json);
    };

    struct Plan
    {
        std::optional<qint64> calorieGoal;
        std::optional<qint64> proteinGoal;
        std::optional<qint64> fatsGoal;
        std::optional<qint64> carbsGoal;
        std::optional<double> weightGoalChanged; // read only to check its type
        std::optional<qint64> weeksToAchieveGoal;

        static Decoded<Plan> fromJson(const nlohmann::json& json);
    };

    // The reminder times chosen during onboarding, "HH:mm:ss" each.
    struct NotificationTimes
    {
        std::optional<QString> breakfast_time;
        std::optional<QString> lunch_time;
        std::optional<QString> dinner_time;

        static Decoded<NotificationTimes> fromJson(const nlohmann::json& json);
    };

    static constexpr QLatin1StringView kStoreKey{"UserOnboardingData"};

    std::optional<QString> gender;
    std::optional<QString> activityLevel; // "0-2", "3-5" or "6+"
    std::optional<Height> height;
    std::optional<qint64> weight; // pounds under "imperial", kilograms under "metric"
    std::optional<QString> bornDate;
    std::optional<qint64> age;
    std::optional<QString> goal; // "Lose", "Maintain" or "Gain"
    std::optional<qint64> goalWeight;
    std::optional<double> weightChangePerWeek;
    QString unit; // "imperial" or "metric"
    std::optional<Plan> plan;
    std::optional<NotificationTimes> notifications;

    static Decoded<OnboardingAnswers> fromJson(const nlohmann::json& json);
    static Decoded<OnboardingAnswers> parse(const QByteArray& stored);

    // The stored bytes, or nullopt when nothing is stored under kStoreKey. Raw bytes are what the onboarding flow
    // writes; text is accepted as its UTF-8 bytes.
    static std::optional<QByteArray> storedData(const KeyValueStore& defaults);

    // The body of POST "/user/fitness_profiles" for this person's backend uuid. Absent answers are sent as 0 or as
    // the empty text; "notifications" is present only when reminder times were chosen.
    nlohmann::json uploadBody(const QString& userUuid) const;

    // The codes the backend takes for the activity level and the goal.
    static int fitnessLevelCode(const std::optional<QString>& activityLevel);
    static int goalCode(const std::optional<QString>& goal);
};
