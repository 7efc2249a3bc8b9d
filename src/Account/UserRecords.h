#pragma once

#include "StrictJson.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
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

// Where days start in the local time zone, for decoding many dates in a row. The zone is looked up once, when this
// is made, and the offset found for one day is reused for the next while no transition of the zone lies within a day
// of its midnight: a run of days costs one look-up in the zone's rules (local-time conversions through the C library
// would ask it for the zone again on every call). The starts carry the zone's offset at that instant. Not safe to
// share between threads.
class LocalDayStart
{
public:
    LocalDayStart(); // the system's zone now
    explicit LocalDayStart(QTimeZone zone);

    // The first instant of the day; on a day whose midnight is skipped by a daylight saving change this is the
    // first time that exists (01:00, say). A day skipped whole (a zone crossing the date line) has no start of its
    // own: the next instant that exists stands for it. nullopt when neither exists.
    std::optional<QDateTime> startOf(QDate day);

private:
    QTimeZone m_zone;
    bool m_known = false;
    int m_offset = 0;         // seconds ahead of UTC, in effect from m_windowStart until m_windowEnd
    qint64 m_windowStart = 0; // ms since the epoch
    qint64 m_windowEnd = 0;
};

// One weight-history entry. `id` is a local identity, made anew for every decoded or created entry and
// never sent; two decodings of the same JSON are therefore different entries.
struct WeightHistoricalData
{
    // A random (version 4) identity from the process's seeded generator: the system's random source can cost
    // microseconds per call, which a history of hundreds of entries would pay on every fetch.
    static QUuid newLocalId();

    QUuid id = newLocalId();
    QDateTime date_recorded; // the start of the recorded day in the local time zone
    double recorded_weight = 0.0;

    // "recorded_weight" is read first, then "date_recorded" as "yyyy-MM-dd" (exactly four-digit year,
    // two-digit month and day, a real calendar date) in the local time zone.
    static Decoded<WeightHistoricalData> fromJson(const nlohmann::json& json);
    // The same with the day starts of a whole history, for decoding many entries.
    static Decoded<WeightHistoricalData> fromJson(const nlohmann::json& json, LocalDayStart& dayStart);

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
