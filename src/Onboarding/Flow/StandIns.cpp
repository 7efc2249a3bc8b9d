#include "StandIns.h"

#include "PlanComputation.h"

using OnboardingPages::Page;

namespace StandIns {

namespace {

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

Choice next(const QString& label = QStringLiteral("Next"), int steps = 1)
{
    return Choice{label, QStringLiteral("nothing"), steps, false, {}};
}

Choice textAnswer(const QString& label, const QString& value, std::optional<QString> UserOnboarding::*field)
{
    const QString name = field == &UserOnboarding::gender ? QStringLiteral("gender") : QStringLiteral("activityLevel");
    return Choice{label, QStringLiteral("%1 = %2").arg(name, quoted(value)), 1, false,
                  [field, value](UserOnboarding& record) { record.*field = value; }};
}

} // namespace

QList<Choice> choicesFor(Page page, const UserOnboarding& record, QDate today)
{
    switch (page) {
    case Page::Intro:
        return {next(QStringLiteral("Get Started"))};
    case Page::Carousel:
        return {Choice{QStringLiteral("Finish the introduction"),
                       QStringLiteral("nothing (the introduction is done)"),
                       0,
                       true,
                       {}}};
    case Page::Gender:
        return {textAnswer(QStringLiteral("Male"), QStringLiteral("male"), &UserOnboarding::gender),
                textAnswer(QStringLiteral("Female"), QStringLiteral("female"), &UserOnboarding::gender),
                textAnswer(QStringLiteral("Other"), QStringLiteral("other"), &UserOnboarding::gender)};
    case Page::ActivityLevel:
        return {
            textAnswer(QStringLiteral("0-2 workouts a week"), QStringLiteral("0-2"), &UserOnboarding::activityLevel),
            textAnswer(QStringLiteral("3-5 workouts a week"), QStringLiteral("3-5"), &UserOnboarding::activityLevel),
            textAnswer(QStringLiteral("6+ workouts a week"), QStringLiteral("6+"), &UserOnboarding::activityLevel)};
    case Page::Age: {
        // The age question starts at January 1, 2005.
        const QString born = QStringLiteral("January 1, 2005");
        const qint64 age = PlanComputation::yearsBetween(QDate(2005, 1, 1), today);
        return {Choice{QStringLiteral("Next"), QStringLiteral("bornDate = %1, age = %2").arg(quoted(born)).arg(age), 1,
                       false, [born, age](UserOnboarding& r) {
                           r.bornDate = born;
                           r.age = age;
                       }}};
    }
    case Page::HeightWeight:
        // The height and weight question starts at 5 ft 6 in and 150 lb, or 170 cm and 68 kg.
        return {Choice{QStringLiteral("Continue (imperial)"),
                       QStringLiteral("height = 5 ft 6 in, weight = 150, unit = \"imperial\""), 2, false,
                       [](UserOnboarding& r) {
                           r.height = OnboardingHeight{5, 6, std::nullopt};
                           r.weight = 150;
                           r.unit = QStringLiteral("imperial");
                       }},
                Choice{QStringLiteral("Continue (metric)"),
                       QStringLiteral("height = 170 cm, weight = 68, unit = \"metric\""), 2, false,
                       [](UserOnboarding& r) {
                           r.height = OnboardingHeight{std::nullopt, std::nullopt, 170};
                           r.weight = 68;
                           r.unit = QStringLiteral("metric");
                       }}};
    case Page::ChooseGoal: {
        const std::optional<qint64> weight = record.weight;
        const auto goal = [](const char* value) {
            const QString text = QString::fromLatin1(value);
            return [text](UserOnboarding& r) { r.goal = text; };
        };
        return {Choice{QStringLiteral("Lose weight"), QStringLiteral("goal = \"Lose\""), 1, false, goal("Lose")},
                Choice{QStringLiteral("Maintain"),
                       QStringLiteral("goal = \"Maintain\", goalWeight = %1")
                           .arg(weight ? QString::number(*weight) : QStringLiteral("absent")),
                       5, false,
                       [weight](UserOnboarding& r) {
                           r.goal = QStringLiteral("Maintain");
                           r.goalWeight = weight;
                       }},
                Choice{QStringLiteral("Gain weight"), QStringLiteral("goal = \"Gain\""), 1, false, goal("Gain")}};
    }
    case Page::NewWeight: {
        // The desired-weight scale starts at the current weight.
        const qint64 current = record.weight.value_or(150);
        const auto answer = [](const char* goal, qint64 target) {
            const QString text = QString::fromLatin1(goal);
            return [text, target](UserOnboarding& r) {
                r.goal = text;
                r.goalWeight = target;
            };
        };
        const auto writes = [](const char* goal, qint64 target) {
            return QStringLiteral("goal = \"%1\", goalWeight = %2").arg(QString::fromLatin1(goal)).arg(target);
        };
        return {
            Choice{QStringLiteral("10 less"), writes("Lose", current - 10), 1, false, answer("Lose", current - 10)},
            Choice{QStringLiteral("Keep my weight"), writes("Maintain", current), 2, false,
                   answer("Maintain", current)},
            Choice{QStringLiteral("10 more"), writes("Gain", current + 10), 1, false, answer("Gain", current + 10)}};
    }
    case Page::WeeklyPace:
        // The pace question starts at 1.5 a week.
        return {Choice{QStringLiteral("Next"), QStringLiteral("weightChangePerWeek = 1.5"), 1, false,
                       [](UserOnboarding& r) { r.weightChangePerWeek = 1.5; }}};
    case Page::FollowingDiet:
        return {next(QStringLiteral("Next"), record.goal == QStringLiteral("Maintain") ? 2 : 1)};
    case Page::Notifications:
        return {next(QStringLiteral("Allow notifications"), 1), next(QStringLiteral("Don't allow"), 2)};
    case Page::ReminderTimes:
        return {Choice{QStringLiteral("Next"), QStringLiteral("notifications = 08:00:00, 13:00:00, 20:00:00"), 1, false,
                       [](UserOnboarding& r) {
                           r.notifications = NotificationTimes{QStringLiteral("08:00:00"), QStringLiteral("13:00:00"),
                                                               QStringLiteral("20:00:00")};
                       }}};
    case Page::ReferralCode:
        return {next(QStringLiteral("Skip"))};
    case Page::OtherTrackers:
    case Page::CrushGoal:
    case Page::Results:
    case Page::RealisticGoal:
    case Page::LongTermResults:
    case Page::Accomplish:
    case Page::AppleHealth:
    case Page::ThankUser:
        return {next()};
    case Page::TapAndHold:
    case Page::CalculatingPlan:
    case Page::PlanReady:
    case Page::Redirect:
    case Page::NoScreen:
        return {};
    }
    return {};
}

} // namespace StandIns
