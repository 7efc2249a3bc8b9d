/*
 * Converts the onboarding answers to JSON bytes and back, and keeps them under one key in the
 * settings store. Writing runs from store() through encode() to toJson(), which nests the height,
 * plan and notification records; reading runs from load() through decode(). Each fromJson() reads
 * the same keys its toJson() writes, so a new field has to be added to both. Empty optionals are
 * left out instead of being written as null, and the order of the put() calls is the key order in
 * the output, because ordered_json keeps insertion order.
 */
#include "OnboardingRecord.h"

#include "KeyValueStore.h"

using StrictJson::StrictReader;

namespace {

template <typename T> void put(nlohmann::ordered_json& object, const char* key, const std::optional<T>& value)
{
    if (value) {
        object[key] = *value;
    }
}

// Non-template overload, preferred over the template for QString, a type nlohmann::json cannot
// convert by itself. toStdString() yields UTF-8, the encoding dump() expects.
void put(nlohmann::ordered_json& object, const char* key, const std::optional<QString>& value)
{
    if (value) {
        object[key] = value->toStdString();
    }
}

// Goes by presence, not content: a record that is set but has no fields filled is written as {},
// while an unset one leaves its key out.
template <typename Record>
void putRecord(nlohmann::ordered_json& object, const char* key, const std::optional<Record>& value)
{
    if (value) {
        object[key] = value->toJson();
    }
}

} // namespace

nlohmann::ordered_json OnboardingHeight::toJson() const
{
    // Starting from object() matters when all three fields are empty: a default-constructed json
    // is null, and the result would be null instead of {}. With only feet and inches set, the
    // object has those two keys and no centimeters.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    put(json, "feet", feet);
    put(json, "inches", inches);
    put(json, "centimeters", centimeters);
    return json;
}

Decoded<OnboardingHeight> OnboardingHeight::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    OnboardingHeight height;
    reader.optional("feet", height.feet);
    reader.optional("inches", height.inches);
    reader.optional("centimeters", height.centimeters);
    return reader.finish(std::move(height));
}

nlohmann::ordered_json Plan::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    put(json, "calorieGoal", calorieGoal);
    put(json, "proteinGoal", proteinGoal);
    put(json, "fatsGoal", fatsGoal);
    put(json, "carbsGoal", carbsGoal);
    put(json, "weightGoalChanged", weightGoalChanged);
    put(json, "weeksToAchieveGoal", weeksToAchieveGoal);
    return json;
}

Decoded<Plan> Plan::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    Plan plan;
    reader.optional("calorieGoal", plan.calorieGoal);
    reader.optional("proteinGoal", plan.proteinGoal);
    reader.optional("fatsGoal", plan.fatsGoal);
    reader.optional("carbsGoal", plan.carbsGoal);
    reader.optional("weightGoalChanged", plan.weightGoalChanged);
    reader.optional("weeksToAchieveGoal", plan.weeksToAchieveGoal);
    return reader.finish(std::move(plan));
}

nlohmann::ordered_json NotificationTimes::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    put(json, "breakfast_time", breakfast_time);
    put(json, "lunch_time", lunch_time);
    put(json, "dinner_time", dinner_time);
    return json;
}

Decoded<NotificationTimes> NotificationTimes::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    NotificationTimes times;
    reader.optional("breakfast_time", times.breakfast_time);
    reader.optional("lunch_time", times.lunch_time);
    reader.optional("dinner_time", times.dinner_time);
    return reader.finish(std::move(times));
}

nlohmann::ordered_json UserOnboarding::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    put(json, "gender", gender);
    put(json, "activityLevel", activityLevel);
    putRecord(json, "height", height);
    put(json, "weight", weight);
    put(json, "bornDate", bornDate);
    put(json, "age", age);
    put(json, "goal", goal);
    put(json, "goalWeight", goalWeight);
    put(json, "weightChangePerWeek", weightChangePerWeek);
    // unit is not optional, so its key is written even when the string is empty; fromJson() in
    // turn requires it.
    json["unit"] = unit.toStdString();
    putRecord(json, "plan", plan);
    putRecord(json, "notifications", notifications);
    return json;
}

Decoded<UserOnboarding> UserOnboarding::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    UserOnboarding record;
    reader.optional("gender", record.gender);
    reader.optional("activityLevel", record.activityLevel);
    reader.optional("height", record.height);
    reader.optional("weight", record.weight);
    reader.optional("bornDate", record.bornDate);
    reader.optional("age", record.age);
    reader.optional("goal", record.goal);
    reader.optional("goalWeight", record.goalWeight);
    reader.optional("weightChangePerWeek", record.weightChangePerWeek);
    reader.required("unit", record.unit);
    reader.optional("plan", record.plan);
    reader.optional("notifications", record.notifications);
    return reader.finish(std::move(record));
}

QByteArray UserOnboarding::encode() const
{
    return QByteArray::fromStdString(toJson().dump());
}

Decoded<UserOnboarding> UserOnboarding::decode(const QByteArray& bytes)
{
    return StrictJson::decodeBody<UserOnboarding>(bytes);
}

void UserOnboarding::store(KeyValueStore& store) const
{
    // Replaces the previously stored record as a whole; the value is a QByteArray, the type load()
    // insists on.
    store.setValue(SettingsKeys::userOnboardingData, encode());
}

Decoded<UserOnboarding> UserOnboarding::load(const KeyValueStore& store)
{
    const QVariant stored = store.value(SettingsKeys::userOnboardingData);
    // A missing value is an error, not an empty record, so callers can tell "nothing stored" from
    // a stored record with few answers.
    if (!stored.isValid()) {
        return DecodeError{QString(), QStringLiteral("no onboarding answers are stored")};
    }
    // Checked before toByteArray(), which would quietly convert other types such as a QString
    // instead of rejecting them.
    if (stored.typeId() != QMetaType::QByteArray) {
        return DecodeError{QString(), QStringLiteral("the stored onboarding answers are not raw bytes")};
    }
    return decode(stored.toByteArray());
}
