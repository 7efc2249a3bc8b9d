/*
 * Reads the stored onboarding record and reshapes it into the body of the profile upload. The path
 * runs from storedData() through parse() and fromJson() to uploadBody(), which flattens the nested
 * height and plan into one object and replaces two text answers with number codes. A missing
 * record and an unreadable one stay apart on the way: the first is nullopt from storedData(), the
 * second a failed decode.
 */
#include "OnboardingAnswers.h"

#include "KeyValueStore.h"

#include <QVariant>

using StrictJson::StrictReader;

namespace {

// The JSON library takes std::string and expects UTF-8, which toStdString() yields; a null QString
// becomes the empty text.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

// The reads are not checked one by one; finish() decides whether the caller gets the filled value
// or a failure. The other fromJson() methods follow the same pattern.
Decoded<OnboardingAnswers::Height> OnboardingAnswers::Height::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    Height height;
    reader.optional("feet", height.feet);
    reader.optional("inches", height.inches);
    reader.optional("centimeters", height.centimeters);
    return reader.finish(std::move(height));
}

Decoded<OnboardingAnswers::Plan> OnboardingAnswers::Plan::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    Plan plan;
    reader.optional("calorieGoal", plan.calorieGoal);
    reader.optional("proteinGoal", plan.proteinGoal);
    reader.optional("fatsGoal", plan.fatsGoal);
    reader.optional("carbsGoal", plan.carbsGoal);
    reader.optional("weightGoalChanged", plan.weightGoalChanged);
    // Decoded but not used by uploadBody(), so its value does not reach the backend.
    reader.optional("weeksToAchieveGoal", plan.weeksToAchieveGoal);
    return reader.finish(std::move(plan));
}

Decoded<OnboardingAnswers::NotificationTimes> OnboardingAnswers::NotificationTimes::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    NotificationTimes times;
    reader.optional("breakfast_time", times.breakfast_time);
    reader.optional("lunch_time", times.lunch_time);
    reader.optional("dinner_time", times.dinner_time);
    return reader.finish(std::move(times));
}

Decoded<OnboardingAnswers> OnboardingAnswers::fromJson(const nlohmann::json& json)
{
    StrictReader reader(json);
    OnboardingAnswers answers;
    reader.optional("gender", answers.gender);
    reader.optional("activityLevel", answers.activityLevel);
    reader.optional("height", answers.height);
    reader.optional("weight", answers.weight);
    reader.optional("bornDate", answers.bornDate);
    reader.optional("age", answers.age);
    reader.optional("goal", answers.goal);
    reader.optional("goalWeight", answers.goalWeight);
    reader.optional("weightChangePerWeek", answers.weightChangePerWeek);
    // The one required key: without it, a weight of 70 could be pounds or kilograms.
    reader.required("unit", answers.unit);
    reader.optional("plan", answers.plan);
    reader.optional("notifications", answers.notifications);
    return reader.finish(std::move(answers));
}

// Empty input is not valid JSON and fails to decode, which storedData() relies on for values of a
// foreign type.
Decoded<OnboardingAnswers> OnboardingAnswers::parse(const QByteArray& stored)
{
    return StrictJson::decodeBody<OnboardingAnswers>(stored);
}

std::optional<QByteArray> OnboardingAnswers::storedData(const KeyValueStore& defaults)
{
    const QVariant value = defaults.value(QString(kStoreKey));
    // The switch tests the type actually held rather than whether it converts: a stored number 5
    // would convert to the bytes "5" and pass as JSON. An invalid QVariant, meaning no value, has
    // the type UnknownType.
    switch (value.metaType().id()) {
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::QString:
        return value.toString().toUtf8();
    case QMetaType::UnknownType:
        return std::nullopt;
    default:
        // Something else under the key: it is there but cannot be the record, so decoding reports it.
        return QByteArray();
    }
}

// The match is exact, and an empty optional equals no text, so an absent or unfamiliar answer gets
// 3, the same code as "6+".
int OnboardingAnswers::fitnessLevelCode(const std::optional<QString>& activityLevel)
{
    if (activityLevel == QStringLiteral("0-2")) {
        return 1;
    }
    if (activityLevel == QStringLiteral("3-5")) {
        return 2;
    }
    return 3;
}

// As with the activity level, everything but the two exact texts falls through to 3: "Gain", an
// absent goal and also "lose" in lower case.
int OnboardingAnswers::goalCode(const std::optional<QString>& goal)
{
    if (goal == QStringLiteral("Lose")) {
        return 1;
    }
    if (goal == QStringLiteral("Maintain")) {
        return 2;
    }
    return 3;
}

nlohmann::json OnboardingAnswers::uploadBody(const QString& userUuid) const
{
    // The member pointer picks the field, and both kinds of absence, no plan at all and a plan
    // without that field, end as 0.
    const auto planValue = [this](std::optional<qint64> Plan::*field) -> qint64 {
        return plan ? ((*plan).*field).value_or(0) : 0;
    };
    // A height given only as 180 centimeters is sent as 0 feet, 0 inches and 180 centimeters.
    const auto heightValue = [this](std::optional<qint64> Height::*field) -> qint64 {
        return height ? ((*height).*field).value_or(0) : 0;
    };

    // Weights go out as stored, without conversion, so "unit" has to travel with them for the
    // numbers to have a meaning.
    nlohmann::json body = {
        {"user_uuid", utf8(userUuid)},
        {"weight", weight.value_or(0)},
        {"sex", utf8(gender.value_or(QString()))},
        {"age", age.value_or(0)},
        {"fitness_level", fitnessLevelCode(activityLevel)},
        {"goal", goalCode(goal)},
        {"calorie_goal", planValue(&Plan::calorieGoal)},
        {"height_feet", heightValue(&Height::feet)},
        {"height_inches", heightValue(&Height::inches)},
        {"born_date", utf8(bornDate.value_or(QString()))},
        {"protein_goal", planValue(&Plan::proteinGoal)},
        {"fats_goal", planValue(&Plan::fatsGoal)},
        {"carbs_goal", planValue(&Plan::carbsGoal)},
        {"weight_change_per_week", weightChangePerWeek.value_or(0.0)},
        {"goal_weight", goalWeight.value_or(0)},
        {"unit", utf8(unit)},
        {"height_centimeters", heightValue(&Height::centimeters)},
    };
    // Once any notifications object was stored, all three keys are written: with only lunch
    // chosen, breakfast and dinner are sent as empty texts. Without the object the key is left out
    // altogether.
    if (notifications) {
        body["notifications"] = {
            {"breakfast_time", utf8(notifications->breakfast_time.value_or(QString()))},
            {"lunch_time", utf8(notifications->lunch_time.value_or(QString()))},
            {"dinner_time", utf8(notifications->dinner_time.value_or(QString()))},
        };
    }
    return body;
}
