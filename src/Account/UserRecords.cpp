#include "UserRecords.h"

#include <QDate>

using StrictJson::StrictReader;

namespace {

int digitsValue(QStringView text)
{
    int value = 0;
    for (const QChar c : text) {
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// "yyyy-MM-dd" and nothing else: four-digit year, two-digit month and day, ASCII digits only, a real
// calendar date. The backend always writes the day this way; anything looser (a time suffix, a
// single-digit month) is treated as corrupt rather than guessed at.
std::optional<QDateTime> startOfRecordedDay(const QString& text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') {
        return std::nullopt;
    }
    for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!isAsciiDigit(text[i])) {
            return std::nullopt;
        }
    }
    const QStringView view(text);
    const QDate day(digitsValue(view.sliced(0, 4)), digitsValue(view.sliced(5, 2)), digitsValue(view.sliced(8, 2)));
    if (!day.isValid()) {
        return std::nullopt;
    }
    // The first instant of the day in the local zone; on a day whose midnight is skipped by a daylight
    // saving change this is the first time that exists (01:00, say). A day skipped whole (a zone
    // crossing the date line) has no start of its own: the next instant that exists stands for it.
    QDateTime start = day.startOfDay();
    if (!start.isValid()) {
        start = day.addDays(1).startOfDay();
    }
    if (!start.isValid()) {
        return std::nullopt;
    }
    return start;
}

} // namespace

Decoded<UserInfo> UserInfo::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    UserInfo info;
    reader.required("user_uuid", info.user_uuid);
    reader.optional("email", info.email);
    reader.optional("username", info.username);
    reader.required("fitness_profile_setup", info.fitness_profile_setup);
    reader.optional("height", info.height);
    reader.optional("weight", info.weight);
    reader.optional("sex", info.sex);
    reader.optional("age", info.age);
    reader.optional("fitness_level", info.fitness_level);
    reader.optional("goal", info.goal);
    reader.optional("tdee", info.tdee);
    reader.optional("streak", info.streak);
    reader.optional("profile_url", info.profile_url);
    reader.optional("calorie_goal", info.calorie_goal);
    reader.optional("protein_goal", info.protein_goal);
    reader.optional("carbs_goal", info.carbs_goal);
    reader.optional("fats_goal", info.fats_goal);
    reader.optional("height_feet", info.height_feet);
    reader.optional("height_inches", info.height_inches);
    reader.optional("weight_change_per_week", info.weight_change_per_week);
    reader.optional("goal_weight", info.goal_weight);
    reader.optional("unit", info.unit);
    reader.optional("height_centimeters", info.height_centimeters);
    return reader.finish(std::move(info));
}

Decoded<WeightHistoricalData> WeightHistoricalData::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    WeightHistoricalData entry;
    reader.required("recorded_weight", entry.recorded_weight);
    QString dateText;
    reader.required("date_recorded", dateText);
    if (!reader.failed()) {
        if (const std::optional<QDateTime> start = startOfRecordedDay(dateText)) {
            entry.date_recorded = *start;
        } else {
            reader.fail("date_recorded", QStringLiteral("Date string does not match format expected by formatter."));
        }
    }
    return reader.finish(std::move(entry));
}

Decoded<Notifications> Notifications::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    Notifications times;
    reader.required("breakfast_time", times.breakfast_time);
    reader.required("lunch_time", times.lunch_time);
    reader.required("dinner_time", times.dinner_time);
    return reader.finish(std::move(times));
}

Decoded<Notifications> Notifications::fromReplyJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    if (reader.failed()) {
        return *reader.error();
    }
    // Every value has to be a valid set of times, not only the one that is used.
    std::optional<Notifications> used;
    for (const auto& [key, value] : json.items()) {
        const QString keyText = QString::fromStdString(key);
        Decoded<Notifications> times = fromJson(value);
        if (!times) {
            return StrictJson::nested(times.error(), keyText);
        }
        if (keyText == u"notifications") {
            used = std::move(times).value();
        }
    }
    if (!used) {
        return DecodeError{QStringLiteral("notifications"),
                           QStringLiteral("No value associated with key \"notifications\".")};
    }
    return *used;
}

Decoded<Notifications> Notifications::parseReply(const QByteArray& body)
{
    Decoded<nlohmann::json> document = StrictJson::parse(body);
    if (!document) {
        return document.error();
    }
    return fromReplyJson(document.value());
}

Decoded<UserResponse> UserResponse::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    UserResponse response;
    reader.required("user_info", response.user_info);
    return reader.finish(std::move(response));
}

Decoded<UserResponse> UserResponse::parse(const QByteArray& body)
{
    return StrictJson::decodeBody<UserResponse>(body);
}

Decoded<UserWeightResponse> UserWeightResponse::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    UserWeightResponse response;
    reader.required("user_info_weight", response.user_info_weight);
    reader.required("has_user_logged_weight_today", response.has_user_logged_weight_today);
    return reader.finish(std::move(response));
}

Decoded<UserWeightResponse> UserWeightResponse::parse(const QByteArray& body)
{
    return StrictJson::decodeBody<UserWeightResponse>(body);
}

bool isWeightLoggedToday(const std::optional<QList<WeightHistoricalData>>& entries, const QDateTime& now)
{
    if (!entries || entries->isEmpty()) {
        return false;
    }
    const QDate today = now.toLocalTime().date();
    for (const WeightHistoricalData& entry : *entries) {
        if (entry.date_recorded.toLocalTime().date() == today) {
            return true;
        }
    }
    return false;
}
