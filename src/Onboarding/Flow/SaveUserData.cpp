/*
 * Completes the onboarding record and reports it. The run goes in a fixed order: print the record,
 * derive the age from the birth date, compute the plan from record and age, write both back,
 * store, then send the profile event. The event comes last because its properties are read from
 * the completed record, and a failed store ends the run before it.
 */
#include "SaveUserData.h"

#include "Console.h"
#include "KeyValueStore.h"
#include "PlanComputation.h"

namespace SaveUserData {

namespace {

// An empty optional becomes an invalid QVariant, so its key stays in the map without a value.
template <typename T> QVariant valueOrNone(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

QString textOrUnknown(const std::optional<QString>& value)
{
    return value.value_or(QStringLiteral("unknown"));
}

} // namespace

QString describe(const UserOnboarding& record)
{
    // An encoding error becomes a placeholder text here, so neither the console line nor the
    // invalid-date event can fail on a JSON exception.
    try {
        return QString::fromUtf8(record.encode());
    } catch (const nlohmann::json::exception& error) {
        return QStringLiteral("<unprintable record: %1>").arg(QString::fromUtf8(error.what()));
    }
}

qint64 calculateOnboardingAge(const QString& bornDate, const UserOnboarding& record, const Context& context)
{
    if (const std::optional<QDate> born = PlanComputation::parseBornDate(bornDate)) {
        return PlanComputation::yearsBetween(*born, context.today);
    }
    // This is reached before run writes the new plan and age, so the reported record shows them as
    // they were before this run.
    context.sendEvent(kInvalidBirthDateEvent, QVariantMap{{QStringLiteral("userInfoStruct"), describe(record)}});
    return PlanComputation::kInvalidBirthDateAge;
}

QVariantMap profileProperties(const UserOnboarding& record)
{
    // A missing height or plan is replaced by a default-constructed one, so the field reads below
    // need no check of their own.
    const OnboardingHeight height = record.height.value_or(OnboardingHeight{});
    const Plan plan = record.plan.value_or(Plan{});
    return QVariantMap{
        {QStringLiteral("gender"), textOrUnknown(record.gender)},
        {QStringLiteral("activityLevel"), textOrUnknown(record.activityLevel)},
        {QStringLiteral("height_feet"), valueOrNone(height.feet)},
        {QStringLiteral("height_inches"), valueOrNone(height.inches)},
        {QStringLiteral("height_centimeters"), valueOrNone(height.centimeters)},
        {QStringLiteral("weight"), valueOrNone(record.weight)},
        {QStringLiteral("bornDate"), textOrUnknown(record.bornDate)},
        {QStringLiteral("age"), valueOrNone(record.age)},
        {QStringLiteral("goal"), textOrUnknown(record.goal)},
        {QStringLiteral("goalWeight"), valueOrNone(record.goalWeight)},
        {QStringLiteral("weightChangePerWeek"), valueOrNone(record.weightChangePerWeek)},
        {QStringLiteral("unit"), record.unit},
        {QStringLiteral("calorieGoal"), valueOrNone(plan.calorieGoal)},
        {QStringLiteral("proteinGoal"), valueOrNone(plan.proteinGoal)},
        {QStringLiteral("fatsGoal"), valueOrNone(plan.fatsGoal)},
        {QStringLiteral("carbsGoal"), valueOrNone(plan.carbsGoal)},
        {QStringLiteral("weightGoalChanged"), valueOrNone(plan.weightGoalChanged)},
        {QStringLiteral("weeksToAchieveGoal"), valueOrNone(plan.weeksToAchieveGoal)},
    };
}

void run(UserOnboarding& record, const Context& context)
{
    context.console.print(QStringLiteral("User Info Struct ") + describe(record));

    // A missing birth date falls back to the default text and goes through the same parsing; the
    // record's own bornDate stays unset, so the profile reports it as "unknown".
    const QString bornDate = record.bornDate.value_or(PlanComputation::kDefaultBornDate);
    const qint64 age = calculateOnboardingAge(bornDate, record, context);
    // The age is passed in separately because record.age still holds its earlier value at this
    // point.
    record.plan = PlanComputation::computePlan(record, age);
    record.age = age;

    try {
        record.store(context.store);
    } catch (const nlohmann::json::exception& error) {
        context.console.print(QStringLiteral("Failed to save user data: ") + QString::fromUtf8(error.what()));
        return;
    }

    // The check decides only whether the console line is printed; the event below is handed to
    // sendEvent either way, so sendEvent must be set, as calling an empty std::function throws.
    if (!context.analyticsStarted || context.analyticsStarted()) {
        context.console.print(QStringLiteral("User data sent to product analytics"));
    }
    context.sendEvent(kProfileSavedEvent, profileProperties(record));
}

} // namespace SaveUserData
