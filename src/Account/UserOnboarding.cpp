/*
 * Converts the onboarding answers to JSON bytes and back, keeps those bytes and the account they
 * belong to in a key-value store, and builds the fitness-profile request body from them. The
 * smaller records convert themselves and UserOnboarding nests their results, so encoding and
 * decoding add only the step between JSON and bytes. Storing new answers clears the owner entry, a
 * later claim binds them to one uuid, and forgetting removes both entries. The request body is
 * built field by field, with its own key names and number codes, so a change to the stored form
 * does not reach it by itself.
 */
#include "UserOnboarding.h"

#include "KeyValueStore.h"

using StrictJson::StrictReader;

namespace {

// An empty optional adds no key, while a present zero is written: 5 feet 0 inches gives
// {"feet":5,"inches":0}.
template <typename T> void put(nlohmann::ordered_json& object, const char* key, const std::optional<T>& value)
{
    if (value) {
        object[key] = *value;
    }
}

// The JSON library cannot take a QString directly, so this overload converts it to UTF-8 first.
// For an optional QString the compiler prefers it to the template above because it is not a
// template.
void put(nlohmann::ordered_json& object, const char* key, const std::optional<QString>& value)
{
    if (value) {
        object[key] = value->toStdString();
    }
}

// A record that is present but has no fields set is written as {}, which keeps it distinct from an
// absent one.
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
    // Starts as an explicit object because a default JSON value is null, and a height with no
    // fields would then be written as null instead of {}.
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
    // The reads above are not checked one by one; finish() yields either the filled record or the
    // error.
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

// The keys must match those in toJson() letter for letter. A misspelled one raises no error, since
// a missing key counts as absent, and the value would be lost without notice.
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
    // Written unconditionally, because fromJson() rejects a record without it.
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
    // The member's "imperial" default does not stand in for a missing key: the weights are numbers
    // without a unit of their own, and a guess could turn kilograms into pounds.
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
    const QByteArray encoded = encode();
    store.setValue(SettingsKeys::userOnboardingData, encoded);
    // After the answers: should this step not happen, the new answers are still bound to the earlier account, which
    // at worst asks someone for them again, and never uploads earlier answers for someone else.
    store.remove(SettingsKeys::userOnboardingOwner);
}

Decoded<UserOnboarding> UserOnboarding::load(const KeyValueStore& store)
{
    const QVariant stored = store.value(SettingsKeys::userOnboardingData);
    if (!stored.isValid()) {
        return DecodeError{QString(), QStringLiteral("no onboarding answers are stored")};
    }
    // Checked before toByteArray(), which would also convert a text value to bytes and let it
    // through.
    if (stored.typeId() != QMetaType::QByteArray) {
        return DecodeError{QString(), QStringLiteral("the stored onboarding answers are not raw bytes")};
    }
    return decode(stored.toByteArray());
}

bool StoredOnboarding::claim(KeyValueStore& store, const QString& userUuid)
{
    if (!store.contains(SettingsKeys::userOnboardingData)) {
        return false;
    }
    // Only a missing entry counts as unowned; an owner entry of another type refuses everyone.
    // After "a" has claimed the answers, "b" gets false and "a" keeps getting true.
    const QVariant owner = store.value(SettingsKeys::userOnboardingOwner);
    if (!owner.isValid()) {
        store.setValue(SettingsKeys::userOnboardingOwner, userUuid);
        return true;
    }
    return owner.typeId() == QMetaType::QString && owner.toString() == userUuid;
}

void StoredOnboarding::forget(KeyValueStore& store)
{
    // The answers go first: if only this removal happened, the leftover owner would have nothing
    // to claim. The other order could leave answers without an owner, open to the next account.
    store.remove(SettingsKeys::userOnboardingData);
    store.remove(SettingsKeys::userOnboardingOwner);
}

int FitnessProfileUpload::fitnessLevelCode(const std::optional<QString>& activityLevel)
{
    // An empty optional never equals a text, so an absent answer falls through to 3, as "6+" does.
    if (activityLevel == QStringLiteral("0-2")) {
        return 1;
    }
    if (activityLevel == QStringLiteral("3-5")) {
        return 2;
    }
    return 3;
}

int FitnessProfileUpload::goalCode(const std::optional<QString>& goal)
{
    // The match is case-sensitive: "lose" would give 3, the same as "Gain".
    if (goal == QStringLiteral("Lose")) {
        return 1;
    }
    if (goal == QStringLiteral("Maintain")) {
        return 2;
    }
    return 3;
}

nlohmann::json FitnessProfileUpload::body(const UserOnboarding& answers, const QString& userUuid)
{
    const auto utf8 = [](const std::optional<QString>& text) { return text.value_or(QString()).toStdString(); };
    // Takes a pointer to the member, so one lambda serves all four goals. A missing plan and a
    // plan without that goal both give 0.
    const auto planValue = [&answers](std::optional<qint64> Plan::*field) -> qint64 {
        return answers.plan ? ((*answers.plan).*field).value_or(0) : 0;
    };
    const auto heightValue = [&answers](std::optional<qint64> OnboardingHeight::*field) -> qint64 {
        return answers.height ? ((*answers.height).*field).value_or(0) : 0;
    };

    // All three height fields are sent whatever the unit: a metric answer of 180 goes out as 0
    // feet, 0 inches and 180 centimeters, and "unit" tells which to read.
    nlohmann::json body = {
        {"user_uuid", userUuid.toStdString()},
        {"weight", answers.weight.value_or(0)},
        {"sex", utf8(answers.gender)},
        {"age", answers.age.value_or(0)},
        {"fitness_level", fitnessLevelCode(answers.activityLevel)},
        {"goal", goalCode(answers.goal)},
        {"calorie_goal", planValue(&Plan::calorieGoal)},
        {"height_feet", heightValue(&OnboardingHeight::feet)},
        {"height_inches", heightValue(&OnboardingHeight::inches)},
        {"born_date", utf8(answers.bornDate)},
        {"protein_goal", planValue(&Plan::proteinGoal)},
        {"fats_goal", planValue(&Plan::fatsGoal)},
        {"carbs_goal", planValue(&Plan::carbsGoal)},
        {"weight_change_per_week", answers.weightChangePerWeek.value_or(0.0)},
        {"goal_weight", answers.goalWeight.value_or(0)},
        {"unit", answers.unit.toStdString()},
        {"height_centimeters", heightValue(&OnboardingHeight::centimeters)},
    };
    // Once the record is present all three keys are sent; with only a breakfast time chosen, lunch
    // and dinner go out as empty texts.
    if (const auto& times = answers.notifications) {
        body["notifications"] = {
            {"breakfast_time", utf8(times->breakfast_time)},
            {"lunch_time", utf8(times->lunch_time)},
            {"dinner_time", utf8(times->dinner_time)},
        };
    }
    return body;
}
