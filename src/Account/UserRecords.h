#pragma once

#include "StrictJson.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The records in which the backend's replies about the signed-in person arrive. They are read-only
// values, decoded strictly (see StrictReader) and never encoded back: request bodies are built field
// by field by the calls that send them. Field names are the JSON keys.

// The person's profile as the backend keeps it. Only user_uuid and fitness_profile_setup are required.
struct UserInfo
{
    QString user_uuid;
    std::optional<QString> email;
    std::optional<QString> username;
    bool fitness_profile_setup = false;
    std::optional<qint64> height;
    std::optional<double> weight; // pounds under "imperial", kilograms under "metric"
    std::optional<QString> sex;
    std::optional<qint64> age;
    std::optional<QString> fitness_level; // "0-2", "3-5", "6+" active days a week
    std::optional<QString> goal;
    std::optional<qint64> tdee;
    std::optional<qint64> streak;
    std::optional<QString> profile_url;
    std::optional<qint64> calorie_goal;
    std::optional<qint64> protein_goal;
    std::optional<qint64> carbs_goal;
    std::optional<qint64> fats_goal;
    std::optional<qint64> height_feet;
    std::optional<qint64> height_inches;
    std::optional<double> weight_change_per_week;
    std::optional<double> goal_weight;
    std::optional<QString> unit; // "imperial" or "metric"
    std::optional<qint64> height_centimeters;

    // Reads the keys in the order above; the first failing key ends decoding.
    static Decoded<UserInfo> fromJson(const nlohmann::json& json);

    bool operator==(const UserInfo&) const = default;
};

// One weight-history entry. `id` is a local identity, made anew for every decoded or created entry and
// never sent; two decodings of the same JSON are therefore different entries.
struct WeightHistoricalData
{
    QUuid id = QUuid::createUuid();
    QDateTime date_recorded; // the start of the recorded day in the local time zone
    double recorded_weight = 0.0;

    // "recorded_weight" is read first, then "date_recorded" as "yyyy-MM-dd" (exactly four-digit year,
    // two-digit month and day, a real calendar date) in the local time zone.
    static Decoded<WeightHistoricalData> fromJson(const nlohmann::json& json);

    friend bool operator==(const WeightHistoricalData& a, const WeightHistoricalData& b)
    {
        return a.id == b.id && a.date_recorded == b.date_recorded && a.recorded_weight == b.recorded_weight;
    }
};

// The three meal-reminder times, kept as the backend's "HH:mm:ss" text; the reminder scheduler parses them.
struct Notifications
{
    QString breakfast_time;
    QString lunch_time;
    QString dinner_time;

    static Decoded<Notifications> fromJson(const nlohmann::json& json);

    // The reminder-times reply: an object each of whose values must decode as Notifications; the one
    // under "notifications" is the answer (its absence is a failure).
    static Decoded<Notifications> fromReplyJson(const nlohmann::json& json);
    static Decoded<Notifications> parseReply(const QByteArray& body);

    bool operator==(const Notifications&) const = default;
};

// The reply of the profile fetch.
struct UserResponse
{
    UserInfo user_info;

    static Decoded<UserResponse> fromJson(const nlohmann::json& json);
    static Decoded<UserResponse> parse(const QByteArray& body);
};

// The reply of the weight-history fetch; the history keeps the backend's order and may be empty.
struct UserWeightResponse
{
    QList<WeightHistoricalData> user_info_weight;
    bool has_user_logged_weight_today = false;

    static Decoded<UserWeightResponse> fromJson(const nlohmann::json& json);
    static Decoded<UserWeightResponse> parse(const QByteArray& body);
};

// Whether one of the entries falls on the same local calendar day as `now`. The backend's own
// has_user_logged_weight_today flag does not enter: local additions count at once.
bool isWeightLoggedToday(const std::optional<QList<WeightHistoricalData>>& entries, const QDateTime& now);
