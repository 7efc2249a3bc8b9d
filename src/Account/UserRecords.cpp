/*
 * Turns backend JSON about the signed-in person into typed records, rejecting a reply as a whole
 * when a part of it does not decode. Raw bodies enter through the parse functions, become JSON and
 * go to a fromJson, where a StrictReader collects fields and finish() yields either the record or
 * the error. Dates take a longer path: the text is checked for shape, turned into a calendar day,
 * then into the instant that day starts locally. A weight history shares one LocalDayStart across
 * its entries, so the result of one zone look-up serves the following days. The last function
 * works on already decoded entries and compares local calendar days.
 */
#include "UserRecords.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTimeZone>

#include <limits>

using StrictJson::StrictReader;

namespace {

// Builds the number from left to right, so "2024" goes 2, 20, 202, 2024. The caller must have
// checked that all characters are ASCII digits, since nothing is verified here; empty text gives
// 0. There is no overflow guard, which is fine for the two to four digits passed in.
int digitsValue(QStringView text)
{
    int value = 0;
    for (const QChar c : text) {
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// QChar::isDigit() would also accept digits of other scripts, for which the subtraction of '0' in
// digitsValue gives nonsense.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// "yyyy-MM-dd" and nothing else: four-digit year, two-digit month and day, ASCII digits only, a real
// calendar date. The backend always writes the day this way; anything looser (a time suffix, a
// single-digit month) is treated as corrupt rather than guessed at.
std::optional<QDate> recordedDay(const QString& text)
{
    // The length test comes first because the index accesses after it rely on ten characters being
    // there.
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
    // The shape alone does not make a date: "2024-02-30" passes the checks above and is turned
    // away here, as is year 0000, which QDate does not have.
    if (!day.isValid()) {
        return std::nullopt;
    }
    return day;
}

constexpr qint64 kMsecsPerDay = 86400000;
constexpr qint64 kUnixEpochJulianDay = 2440588;

} // namespace

Decoded<UserInfo> UserInfo::fromJson(const nlohmann::json& json)
{
    // Plain members are read with required() and std::optional members with optional(); a new
    // member has to be added here too, or it keeps its default.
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

LocalDayStart::LocalDayStart() : LocalDayStart(QTimeZone::systemTimeZone()) {}

LocalDayStart::LocalDayStart(QTimeZone zone) : m_zone(std::move(zone)) {}

// Answers from the cached offset when it surely applies, otherwise asks the zone and refills the
// cache. The cache is replaced rather than extended, so dates that jump back and forth across a
// transition cost a look-up each time, while dates in order do not.
std::optional<QDateTime> LocalDayStart::startOf(QDate day)
{
    // Midnight of the day as if the zone were UTC: 1970-01-02 is one day past the epoch and gives
    // 86400000. With a cached offset of 3600 seconds the local start is 3600000 ms earlier,
    // 82800000.
    const qint64 midnightUtc = (day.toJulianDay() - kUnixEpochJulianDay) * kMsecsPerDay;
    if (m_known) {
        // With one offset in force from a day before until a day after, local midnight is that instant and no
        // other.
        const qint64 start = midnightUtc - qint64(m_offset) * 1000;
        if (start - kMsecsPerDay >= m_windowStart && start + kMsecsPerDay < m_windowEnd) {
            return QDateTime::fromMSecsSinceEpoch(start, Qt::OffsetFromUTC, m_offset);
        }
    }
    // A zone Qt cannot name: the C library's local time answers.
    const auto startOfDay = [this](QDate date) {
        return m_zone.isValid() ? date.startOfDay(m_zone) : date.startOfDay();
    };
    QDateTime start = startOfDay(day);
    // Only a day without any valid start gets here; a skipped midnight alone has already been
    // moved to the first existing time by startOfDay.
    if (!start.isValid()) {
        start = startOfDay(day.addDays(1));
    }
    if (!start.isValid()) {
        return std::nullopt;
    }
    // Without a valid zone there are no transitions to ask for, so m_known stays false and every
    // call takes the slow path.
    if (m_zone.isValid()) {
        m_known = true;
        m_offset = start.offsetFromUtc();
        // These limits stand for "no bound"; they remain in place for a zone without transitions,
        // and the upper one also when no later transition is known.
        m_windowStart = std::numeric_limits<qint64>::min() / 2;
        m_windowEnd = std::numeric_limits<qint64>::max() / 2;
        if (m_zone.hasTransitions()) {
            // The offset holds from the transition that brought it (when that is the one before; otherwise only
            // from this start on) until the next one.
            const QTimeZone::OffsetData previous = m_zone.previousTransition(start);
            m_windowStart = previous.atUtc.isValid() && previous.offsetFromUtc == m_offset
                                ? previous.atUtc.toMSecsSinceEpoch()
                                : start.toMSecsSinceEpoch();
            const QTimeZone::OffsetData next = m_zone.nextTransition(start);
            if (next.atUtc.isValid()) {
                m_windowEnd = next.atUtc.toMSecsSinceEpoch();
            }
        }
    }
    // Has the same fixed-offset form as the cached path, so the kind of QDateTime returned does
    // not depend on which path answered.
    return QDateTime::fromMSecsSinceEpoch(start.toMSecsSinceEpoch(), Qt::OffsetFromUTC, start.offsetFromUtc());
}

QUuid WeightHistoricalData::newLocalId()
{
    // Held by reference so that each draw advances the shared generator; a copy would start from
    // the same state and could repeat identities.
    QRandomGenerator& random = *QRandomGenerator::global();
    const quint64 high = random.generate64();
    const quint64 low = random.generate64();
    // Version 4 and the RFC 4122 variant, as QUuid::createUuid() makes them.
    return QUuid(uint(high >> 32), ushort(high >> 16), ushort((high & 0x0FFF) | 0x4000),
                 uchar(((low >> 56) & 0x3F) | 0x80), uchar(low >> 48), uchar(low >> 40), uchar(low >> 32),
                 uchar(low >> 24), uchar(low >> 16), uchar(low >> 8), uchar(low));
}

Decoded<WeightHistoricalData> WeightHistoricalData::fromJson(const nlohmann::json& json)
{
    // This cache lives for one call only, so a loop should pass its own LocalDayStart to the other
    // overload.
    LocalDayStart dayStart;
    return fromJson(json, dayStart);
}

Decoded<WeightHistoricalData> WeightHistoricalData::fromJson(const nlohmann::json& json, LocalDayStart& dayStart)
{
    StrictReader reader(json);
    WeightHistoricalData entry;
    reader.required("recorded_weight", entry.recorded_weight);
    QString dateText;
    reader.required("date_recorded", dateText);
    // The date is interpreted only if both fields were read. Malformed text and a day for which no
    // start was found end in the same error.
    if (!reader.failed()) {
        const std::optional<QDate> day = recordedDay(dateText);
        const std::optional<QDateTime> start = day ? dayStart.startOf(*day) : std::nullopt;
        if (start) {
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
    // Checked before the loop because items() would also walk an array, using the indexes as keys.
    if (reader.failed()) {
        return *reader.error();
    }
    // Every value has to be a valid set of times, not only the one that is used.
    std::optional<Notifications> used;
    for (const auto& [key, value] : json.items()) {
        const QString keyText = QString::fromStdString(key);
        Decoded<Notifications> times = fromJson(value);
        if (!times) {
            // The key is added to the inner error, so the failure tells which set of times was
            // bad.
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
    // A null pointer skips the loop, whereas an empty array passes through it and gives an empty
    // history.
    if (const nlohmann::json* entries = reader.requiredArray("user_info_weight")) {
        // One look-up of the local zone for the whole history.
        LocalDayStart dayStart;
        response.user_info_weight.reserve(qsizetype(entries->size()));
        qsizetype index = 0;
        for (const nlohmann::json& element : *entries) {
            Decoded<WeightHistoricalData> entry = WeightHistoricalData::fromJson(element, dayStart);
            if (!entry) {
                // One bad entry fails the whole reply instead of being dropped. The index counts
                // from zero, so a fault in the third entry is reported under user_info_weight[2].
                reader.fail(StrictJson::nested(entry.error(),
                                               QStringLiteral("user_info_weight[") + QString::number(index) + u']'));
                break;
            }
            response.user_info_weight.append(std::move(entry).value());
            ++index;
        }
    }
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
    // Both sides are converted to local time before their dates are compared, as `now` may come in
    // another time zone: 23:30 UTC is already the next day at +02:00. The whole list is searched,
    // so the order of entries does not matter.
    const QDate today = now.toLocalTime().date();
    for (const WeightHistoricalData& entry : *entries) {
        if (entry.date_recorded.toLocalTime().date() == today) {
            return true;
        }
    }
    return false;
}
