// Built with -ffp-contract=off (see CMakeLists.txt): the truncations below must see the same products and sums on
// every machine, which a fused multiply-add would change in the last bit.
#include "PlanComputation.h"

#include "BirthDate.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace PlanComputation {

namespace {

bool isImperial(const QString& unit)
{
    return unit == u"imperial";
}

double activityFactor(const QString& level)
{
    if (level == u"3-5") {
        return 1.55;
    }
    if (level == u"6+") {
        return 1.725;
    }
    return 1.2; // "0-2" and anything unrecognised
}

double heightInCentimeters(const UserOnboarding& record)
{
    // The height step writes the members of the record's own unit; should a record carry only the other
    // system's members, they still describe the person better than the default height does.
    const OnboardingHeight height = record.height.value_or(OnboardingHeight{});
    const auto fromFeet = [&] {
        return double(height.feet.value_or(0)) * kCentimetersPerFoot +
               double(height.inches.value_or(0)) * kCentimetersPerInch;
    };
    const bool hasImperial = height.feet || height.inches;
    if (isImperial(record.unit)) {
        if (hasImperial) {
            return fromFeet();
        }
        if (height.centimeters) {
            return double(*height.centimeters);
        }
    } else {
        if (height.centimeters) {
            return double(*height.centimeters);
        }
        if (hasImperial) {
            return fromFeet();
        }
    }
    return double(kDefaultFeet) * kCentimetersPerFoot + double(kDefaultInches) * kCentimetersPerInch;
}

// Whole kcal from a daily need; a need that is not a finite number counts as nothing (the floor then applies).
qint64 truncatedCalories(double tdee)
{
    if (!std::isfinite(tdee)) {
        return 0;
    }
    return qint64(std::clamp(tdee, -1.0e9, 1.0e9));
}

} // namespace

Macros calculateMacros(qint64 calories, qint64 weight, const QString& activityLevel, const QString& unit)
{
    const qint64 pounds = isImperial(unit) ? weight : qint64(double(weight) * kPoundsPerKilogram);
    const double factor = (activityLevel == u"6+" || activityLevel == u"3-5") ? 1.0 : 0.4;
    qint64 protein = qint64(factor * double(pounds));
    // Protein may not cost more calories than there are, or fats and carbohydrates would go negative.
    protein = std::clamp<qint64>(protein, 0, std::max<qint64>(calories, 0) / 4);
    const qint64 rest = calories - 4 * protein;
    Macros macros;
    macros.protein = protein;
    macros.fats = (rest * 30) / 900;
    macros.carbs = (rest - (rest * 30) / 100) / 4;
    return macros;
}

Plan computePlan(const UserOnboarding& record, qint64 age)
{
    const QString gender = record.gender.value_or(kDefaultGender).toLower();
    const QString activityLevel = record.activityLevel.value_or(kDefaultActivityLevel);
    const qint64 weight = record.weight.value_or(kDefaultWeight);
    const QString goal = record.goal.value_or(kDefaultGoal).toLower();
    const qint64 goalWeight = record.goalWeight.value_or(kDefaultGoalWeight);
    const bool imperial = isImperial(record.unit);
    const bool male = gender == u"male";

    const double cm = heightInCentimeters(record);
    const double kg = imperial ? double(weight) / kPoundsPerKilogram : double(weight);
    const double s = male ? 5.0 : -161.0;
    const double bmr = 6.25 * cm + 10.0 * kg - 5.0 * double(age) + s;
    double tdee = bmr * activityFactor(activityLevel);

    Plan plan;
    if (goal == u"lose" || goal == u"gain") {
        // The pace page only offers positive paces; anything else counts as not answered.
        const double pace = record.weightChangePerWeek.value_or(kDefaultWeeklyPace);
        const double rate = (std::isfinite(pace) && pace > 0.0) ? pace : kDefaultWeeklyPace;
        const qint64 diff = goalWeight > weight ? goalWeight - weight : weight - goalWeight;
        const double weeksNeeded = std::ceil(double(diff) / rate);
        if (weeksNeeded > kWeekCap - 1) {
            plan.weeksToAchieveGoal = kWeekCap;
            // Twelve weeks at this pace may overshoot a goal that needs between 11 and 12 of them.
            plan.weightGoalChanged = std::min(rate * kWeekCap, double(diff));
        } else {
            plan.weeksToAchieveGoal = qint64(weeksNeeded);
            plan.weightGoalChanged = double(diff);
        }
        // The 3500-kcal rule is per pound: a metric pace is in kilograms a week.
        const double poundsPerWeek = imperial ? rate : rate * kPoundsPerKilogram;
        const double adjustment = poundsPerWeek * kKcalPerPound / 7.0;
        tdee = goal == u"lose" ? tdee - adjustment : tdee + adjustment;
    }

    const qint64 floor = male ? kMaleCalorieFloor : kCalorieFloor;
    const qint64 calories = std::max(truncatedCalories(tdee), floor);
    const Macros macros = calculateMacros(calories, weight, activityLevel, record.unit);
    plan.calorieGoal = calories;
    plan.proteinGoal = macros.protein;
    plan.fatsGoal = macros.fats;
    plan.carbsGoal = macros.carbs;
    return plan;
}

std::optional<QDate> parseBornDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z]+) ([0-9]{1,2}), ([0-9]{4})$"));
    static const QLatin1StringView months[] = {
        QLatin1StringView("January"), QLatin1StringView("February"), QLatin1StringView("March"),
        QLatin1StringView("April"),   QLatin1StringView("May"),      QLatin1StringView("June"),
        QLatin1StringView("July"),    QLatin1StringView("August"),   QLatin1StringView("September"),
        QLatin1StringView("October"), QLatin1StringView("November"), QLatin1StringView("December")};
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString monthName = match.captured(1);
    int month = 0;
    for (int i = 0; i < 12; ++i) {
        if (monthName.compare(months[i], Qt::CaseInsensitive) == 0) {
            month = i + 1;
            break;
        }
    }
    const QDate date(match.captured(3).toInt(), month, match.captured(2).toInt());
    if (month == 0 || !date.isValid()) {
        return std::nullopt;
    }
    return date;
}

qint64 yearsBetween(QDate born, QDate today)
{
    return BirthDate::completedYears(born, today);
}

} // namespace PlanComputation
