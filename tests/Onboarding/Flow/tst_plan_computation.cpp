/*
 * Checks the calorie and macro arithmetic against hand-worked numbers, then the run that completes
 * an onboarding record, stores it and reports it. The arithmetic is driven by tables: a method
 * ending in _data fills named rows, and Qt Test calls the method of the same name once per row.
 * Records for the rows are put together from short lists of answers, and expected plans from a
 * small helper, so a row reads as input, age and result. The tests of the whole run each build
 * their own in-memory store, console and event list around a fixed day, so they share no state and
 * do not depend on the clock.
 */
#include "CapturingConsole.h"
#include "MemoryKeyValueStore.h"
#include "PlanComputation.h"
#include "SaveUserData.h"

#include <QTest>

using PlanComputation::Macros;
using namespace Qt::StringLiterals;

// Registers both types with the meta-type system, through which addColumn and QFETCH pass table
// values. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(UserOnboarding)
Q_DECLARE_METATYPE(Plan)

namespace QTest {
// QCOMPARE calls this to print both sides when two plans differ. Qt Test frees the returned text
// with delete[], so it has to come from qstrdup, which allocates with new[].
template <> char* toString(const Plan& plan)
{
    // Generic because the plan mixes whole-number and double optionals. An empty one prints as
    // "-", which keeps "no value" apart from 0 in a failure message.
    const auto text = [](const auto& value) { return value ? QString::number(*value) : QStringLiteral("-"); };
    return qstrdup(QStringLiteral("Plan{%1 kcal, %2 P, %3 F, %4 C, changed %5, weeks %6}")
                       .arg(text(plan.calorieGoal), text(plan.proteinGoal), text(plan.fatsGoal), text(plan.carbsGoal),
                            text(plan.weightGoalChanged), text(plan.weeksToAchieveGoal))
                       .toUtf8()
                       .constData());
}
template <> char* toString(const Macros& macros)
{
    return qstrdup((QByteArray::number(macros.protein) + '/' + QByteArray::number(macros.fats) + '/' +
                    QByteArray::number(macros.carbs))
                       .constData());
}
} // namespace QTest

namespace {

// The answers behind one table row. The constructor's defaults let a row leave out the goal, goal
// weight and pace. A null pointer or empty optional means the question was not answered.
struct Answers
{
    Answers(const char* gender, const char* activity, const char* unit, std::optional<OnboardingHeight> height,
            std::optional<qint64> weight, const char* goal = nullptr, std::optional<qint64> goalWeight = {},
            std::optional<double> pace = {})
        : gender(gender), activity(activity), unit(unit), height(height), weight(weight), goal(goal),
          goalWeight(goalWeight), pace(pace)
    {}

    const char* gender;
    const char* activity;
    const char* unit;
    std::optional<OnboardingHeight> height;
    std::optional<qint64> weight;
    const char* goal;
    std::optional<qint64> goalWeight;
    std::optional<double> pace;
};

// Turns the answers into a record, leaving a field at its default when there is no answer. Birth
// date, age and plan are not set here: the tables hand the age to computePlan separately, and run
// works it out itself.
UserOnboarding recordOf(const Answers& a)
{
    UserOnboarding record;
    if (a.gender) {
        record.gender = QString::fromLatin1(a.gender);
    }
    if (a.activity) {
        record.activityLevel = QString::fromLatin1(a.activity);
    }
    // Copied without a null test, unlike the other texts, so each set of answers has to name a
    // unit.
    record.unit = QString::fromLatin1(a.unit);
    record.height = a.height;
    record.weight = a.weight;
    if (a.goal) {
        record.goal = QString::fromLatin1(a.goal);
    }
    record.goalWeight = a.goalWeight;
    record.weightChangePerWeek = a.pace;
    return record;
}

OnboardingHeight feet(qint64 f, qint64 i)
{
    return OnboardingHeight{f, i, std::nullopt};
}

// Leaves feet and inches empty, the mirror of feet(), so a height carries one system of units.
OnboardingHeight centimeters(qint64 cm)
{
    return OnboardingHeight{std::nullopt, std::nullopt, cm};
}

// Without the last two arguments the weight change and the weeks are empty, which is what a plan
// without a gain or loss holds. That differs from 0.0 and 0, as the row that loses at the goal
// weight shows.
Plan plan(qint64 kcal, qint64 protein, qint64 fats, qint64 carbs, std::optional<double> changed = std::nullopt,
          std::optional<qint64> weeks = std::nullopt)
{
    return Plan{kcal, protein, fats, carbs, changed, weeks};
}

// The male losing example: 5 ft 10 in, 180 lb, "3-5", goal 165 lb at 1 lb a week.
Answers losingMan()
{
    // Returned by value, so each row can alter its own copy without touching the others.
    return Answers{"male", "3-5", "imperial", feet(5, 10), 180, "Lose", 165, 1.0};
}

// Everything one call of SaveUserData::run needs, with what it leaves behind kept for the checks.
struct Run
{
    MemoryKeyValueStore store;
    CapturingConsole console;
    QList<std::pair<QString, QVariantMap>> events;
    // Has to be declared after store and console, since members are initialised in declaration
    // order. The callback captures this, so a Run must stay where it was made: a copy's callback
    // would still append to the first one's events.
    SaveUserData::Context context{store, console, QDate(2024, 6, 1),
                                  [this](const QString& name, const QVariantMap& properties) {
                                      events.append({name, properties});
                                  }};
};

} // namespace

// The plan computation: the worked examples digit for digit, the rules around them and the mended faults, and the
// run that stores the record and reports it.
class PlanComputationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void computesPlan_data()
    {
        QTest::addColumn<UserOnboarding>("record");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<Plan>("expected");

        // By hand: 180 lb is about 81.6 kg and 5 ft 10 in is 177.8 cm, so 10 * 81.6 + 6.25 * 177.8
        // - 5 * 35 + 5 is about 1757.6. Times 1.55 that is about 2724, and 1 lb a week takes off
        // 3500 / 7 = 500, leaving 2224. The 15 lb would need 15 weeks, so the plan stops at 12
        // weeks and 12 lb.
        QTest::newRow("worked example 1: imperial, losing")
            << recordOf(losingMan()) << qint64(35) << plan(2224, 180, 50, 263, 12.0, 12);
        // 1320.25 * 1.2 = 1584.3, cut to 1584. Maintaining leaves the weight change and the weeks
        // empty.
        QTest::newRow("worked example 2: metric, maintaining")
            << recordOf({"female", "0-2", "metric", centimeters(165), 60, "Maintain"}) << qint64(30)
            << plan(1584, 52, 45, 241);
        // female, "0-2", 170.18 cm, 120 lb: BMR 1326.84..., TDEE 1592.21...
        QTest::newRow("empty record uses the defaults") << UserOnboarding{} << qint64(24) << plan(1592, 48, 46, 245);

        // The distance is zero, so the change and the weeks are 0 but present, while the 500 kcal
        // a day still come off.
        Answers sameWeight = losingMan();
        sameWeight.goalWeight = 180;
        QTest::newRow("lose at the goal weight still adjusts")
            << recordOf(sameWeight) << qint64(35) << plan(2224, 180, 50, 263, 0.0, 0);
        // 2 lb a week takes 1000 kcal a day off the 2724, giving 1724. Eleven weeks lie under the
        // 12-week cap, so the full 22 lb stay.
        Answers eleven = losingMan();
        eleven.goalWeight = 158; // 22 lb at 2 lb a week: exactly 11 weeks
        eleven.pace = 2.0;
        QTest::newRow("11 weeks keep the exact distance")
            << recordOf(eleven) << qint64(35) << plan(1724, 180, 33, 175, 22.0, 11);
        // The 500 kcal are added instead. Protein follows body weight and stays at 180 g, so the
        // extra calories go to fats and carbohydrates.
        Answers gain = losingMan();
        gain.goal = "Gain";
        gain.goalWeight = 192; // 12 lb at 1 lb a week: 12 weeks
        QTest::newRow("gain, 12 weeks") << recordOf(gain) << qint64(35) << plan(3224, 180, 83, 438, 12.0, 12);
        // Expects the numbers of the first example, which need both the male constant and the
        // losing branch to be picked.
        Answers anyCase = losingMan();
        anyCase.gender = "Male";
        anyCase.goal = "LOSE";
        QTest::newRow("gender and goal in any case")
            << recordOf(anyCase) << qint64(35) << plan(2224, 180, 50, 263, 12.0, 12);
        // 6.25 * 165 + 10 * 60 - 150 - 161 = 1320.25; * 1.725 = 2277.43...; protein 1 g per lb of 132 lb.
        QTest::newRow("6+ factor and protein")
            << recordOf({"female", "6+", "metric", centimeters(165), 60}) << qint64(30) << plan(2277, 132, 58, 306);
        // Same body as the second example and the same result: an unknown level falls back to the
        // 1.2 factor and 0.4 g of protein per lb.
        QTest::newRow("unknown activity level")
            << recordOf({"female", "daily", "metric", centimeters(165), 60}) << qint64(30) << plan(1584, 52, 45, 241);
        // Half a pound a week is 250 kcal a day, so 2724 becomes 2474. The 15 lb would take 30
        // weeks; the cap leaves 12 weeks and 6 lb.
        Answers zeroPace = losingMan();
        zeroPace.pace = 0.0; // counts as not answered: 0.5 lb a week
        QTest::newRow("non-positive pace counts as absent")
            << recordOf(zeroPace) << qint64(35) << plan(2474, 180, 58, 307, 6.0, 12);

        // Mended: the weekly pace of a metric plan is converted to pounds before the 3500-kcal rule.
        // 1320.25 * 1.55 = 2046.3875; 0.5 kg = 1.1025 lb a week = 551.25 kcal a day.
        QTest::newRow("metric lose converts the pace")
            << recordOf({"female", "3-5", "metric", centimeters(165), 60, "Lose", 55, 0.5}) << qint64(30)
            << plan(1495, 132, 32, 169, 5.0, 10);
        // 2046.3875 + 551.25 = 2597.6375, cut to 2597. The conversion touches the calories alone:
        // the weight change stays in the record's unit, 5 kg at 0.5 kg a week for 10 weeks.
        QTest::newRow("metric gain converts the pace")
            << recordOf({"female", "3-5", "metric", centimeters(165), 60, "Gain", 65, 0.5}) << qint64(30)
            << plan(2597, 132, 68, 362, 5.0, 10);

        // Mended: every gender has a floor, and a daily need below zero lands on it.
        // 4 ft, 70 lb, 90 years, losing 2 lb a week: TDEE 562.15... - 1000 < 0.
        const Answers frail{"other", "0-2", "imperial", feet(4, 0), 70, "Lose", 60, 2.0};
        QTest::newRow("other gender gets the 1100 floor")
            << recordOf(frail) << qint64(90) << plan(1100, 28, 32, 173, 10.0, 5);
        Answers unknownGender = frail;
        unknownGender.gender = "nonbinary";
        QTest::newRow("unknown gender gets the 1100 floor")
            << recordOf(unknownGender) << qint64(90) << plan(1100, 28, 32, 173, 10.0, 5);
        // With the male constant the daily need is about 761, still below zero after the 1000 kcal
        // cut, so the male floor of 1500 applies. The macros are split from the floor: 28 g of
        // protein cost 112 kcal and leave 1388.
        Answers frailMan = frail;
        frailMan.gender = "MALE";
        QTest::newRow("male floor") << recordOf(frailMan) << qint64(90) << plan(1500, 28, 46, 243, 10.0, 5);

        // Mended: 23 lb at 2 lb a week needs 11.5 weeks; 12 weeks at that pace would be 24 lb, one more than asked.
        Answers overshoot = losingMan();
        overshoot.goalWeight = 157;
        overshoot.pace = 2.0;
        QTest::newRow("12-week cap never exceeds the goal")
            << recordOf(overshoot) << qint64(35) << plan(1724, 180, 33, 175, 23.0, 12);
    }

    void computesPlan()
    {
        QFETCH(UserOnboarding, record);
        QFETCH(qint64, age);
        QFETCH(Plan, expected);
        QCOMPARE(PlanComputation::computePlan(record, age), expected);
    }

    // The order of the split matters. Protein comes first, from body weight in pounds; 30 percent
    // of the calories left, cut to a whole number, goes to fats at 9 kcal a gram; what then
    // remains goes to carbohydrates at 4 kcal a gram. Grams are cut, not rounded.
    void splitsMacros_data()
    {
        QTest::addColumn<qint64>("calories");
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<Macros>("expected");
        QTest::newRow("example 1") << qint64(2224) << qint64(180) << u"3-5"_s << u"imperial"_s << Macros{180, 50, 263};
        // 60 kg is cut to 132 lb, and 0.4 of that to 52 g, or 208 kcal. Of the 1376 left, 412.8 is
        // cut to 412 for fats, 45 g, and the other 964 give 241 g. Without cutting the fat
        // calories the carbohydrates would come to 240.
        QTest::newRow("example 2, 132.3 lb truncated")
            << qint64(1584) << qint64(60) << u"0-2"_s << u"metric"_s << Macros{52, 45, 241};
        QTest::newRow("6+ is 1 g per lb")
            << qint64(3000) << qint64(200) << u"6+"_s << u"imperial"_s << Macros{200, 73, 385};
        QTest::newRow("any other level is 0.4")
            << qint64(3000) << qint64(200) << u"7+"_s << u"imperial"_s << Macros{80, 89, 469};
        // Mended: protein never costs more than the calories; fats and carbohydrates never go below zero.
        QTest::newRow("protein capped at the calories")
            << qint64(1500) << qint64(400) << u"6+"_s << u"imperial"_s << Macros{375, 0, 0};
        // 1503 / 4 gives 375 g and leaves 3 kcal, too few for a gram of either.
        QTest::newRow("cap leaves the odd calories")
            << qint64(1503) << qint64(400) << u"6+"_s << u"imperial"_s << Macros{375, 0, 0};
        // 400 g cost 1600 kcal and fit. The last 100 split into 30 for fats, 3 g, and 70 for
        // carbohydrates, 17 g.
        QTest::newRow("just below the cap")
            << qint64(1700) << qint64(400) << u"6+"_s << u"imperial"_s << Macros{400, 3, 17};
    }

    void splitsMacros()
    {
        QFETCH(qint64, calories);
        QFETCH(qint64, weight);
        QFETCH(QString, activity);
        QFETCH(QString, unit);
        QFETCH(Macros, expected);
        const Macros macros = PlanComputation::calculateMacros(calories, weight, activity, unit);
        QCOMPARE(macros, expected);
        // Also holds for rows added later, whatever numbers they expect.
        QVERIFY(macros.fats >= 0 && macros.carbs >= 0);
    }

    // A null QDate in the expected column stands for a text that must be refused. The accepted
    // form is the full English month, the day, a comma and a four-digit year, with nothing around
    // it; the day has to exist in that year.
    void readsBirthDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("two-digit day") << u"March 14, 1990"_s << QDate(1990, 3, 14);
        QTest::newRow("one-digit day") << u"March 4, 1990"_s << QDate(1990, 3, 4);
        QTest::newRow("leading zero") << u"March 04, 1990"_s << QDate(1990, 3, 4);
        QTest::newRow("leap day") << u"February 29, 2000"_s << QDate(2000, 2, 29);
        QTest::newRow("no February 30") << u"February 30, 1990"_s << QDate();
        QTest::newRow("no leap day in 2001") << u"February 29, 2001"_s << QDate();
        QTest::newRow("abbreviated month") << u"Mar 14, 1990"_s << QDate();
        QTest::newRow("other order") << u"14 March 1990"_s << QDate();
        QTest::newRow("no comma") << u"March 14 1990"_s << QDate();
        QTest::newRow("surrounding blank") << u" March 14, 1990"_s << QDate();
        QTest::newRow("two-digit year") << u"March 14, 90"_s << QDate();
        QTest::newRow("empty") << QString() << QDate();
    }

    void readsBirthDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        // An empty result becomes a null QDate here, so refusals and real dates can be compared
        // the same way.
        QCOMPARE(PlanComputation::parseBornDate(text).value_or(QDate()), expected);
    }

    // The birthday itself already counts as a completed year; the day before does not.
    void countsWholeYears_data()
    {
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<qint64>("years");
        QTest::newRow("birthday today") << QDate(1990, 6, 1) << QDate(2024, 6, 1) << qint64(34);
        QTest::newRow("birthday tomorrow") << QDate(1990, 6, 2) << QDate(2024, 6, 1) << qint64(33);
        QTest::newRow("earlier month") << QDate(1990, 3, 14) << QDate(2024, 6, 1) << qint64(34);
        // In a year without February 29 the new age starts on March 1, so the two rows differ by
        // one day and one year.
        QTest::newRow("leap-day birthday, Feb 28") << QDate(2000, 2, 29) << QDate(2023, 2, 28) << qint64(22);
        QTest::newRow("leap-day birthday, Mar 1") << QDate(2000, 2, 29) << QDate(2023, 3, 1) << qint64(23);
        QTest::newRow("born today") << QDate(2024, 6, 1) << QDate(2024, 6, 1) << qint64(0);
    }

    void countsWholeYears()
    {
        QFETCH(QDate, born);
        QFETCH(QDate, today);
        QFETCH(qint64, years);
        QCOMPARE(PlanComputation::yearsBetween(born, today), years);
    }

    // A record without answers must come out with an age and a plan and nothing else: the defaults
    // used for the computation are not written back as if they had been answered.
    void runOnEmptyRecordAddsOnlyPlanAndAge()
    {
        Run run;
        UserOnboarding record;
        SaveUserData::run(record, run.context);

        UserOnboarding expected;
        expected.age = 24; // January 1, 2000 to June 1, 2024
        expected.plan = plan(1592, 48, 46, 245);
        QVERIFY(record == expected);
        QCOMPARE(run.store.value(QStringLiteral("UserOnboardingData")).toByteArray(), expected.encode());
        // The console text shows the unit alone, though the record ends up with an age and a plan
        // as well.
        QCOMPARE(run.console.lines().value(0), QStringLiteral(R"(User Info Struct {"unit":"imperial"})"));

        QCOMPARE(run.events.size(), 1);
        QCOMPARE(run.events[0].first, QStringLiteral("[Platewise] profile saved"));
        const QVariantMap properties = run.events[0].second;
        // Catches a property that is added or dropped without being named in the checks below.
        QCOMPARE(properties.size(), 18);
        // Unanswered texts are reported as the word "unknown", while unanswered numbers are
        // reported as empty values.
        for (const char* unknown : {"gender", "activityLevel", "bornDate", "goal"}) {
            QCOMPARE(properties.value(QString::fromLatin1(unknown)), QVariant(u"unknown"_s));
        }
        for (const char* none : {"height_feet", "height_inches", "height_centimeters", "weight", "goalWeight",
                                 "weightChangePerWeek", "weightGoalChanged", "weeksToAchieveGoal"}) {
            // QVariantMap::value also returns an invalid QVariant for a missing key, so contains
            // has to show first that the property was sent at all.
            QVERIFY2(properties.contains(QString::fromLatin1(none)), none);
            QVERIFY2(!properties.value(QString::fromLatin1(none)).isValid(), none);
        }
        QCOMPARE(properties.value(u"unit"_s), QVariant(u"imperial"_s));
        QCOMPARE(properties.value(u"age"_s).toLongLong(), 24);
        QCOMPARE(properties.value(u"calorieGoal"_s).toLongLong(), 1592);
        QCOMPARE(properties.value(u"carbsGoal"_s).toLongLong(), 245);
    }

    // Follows a complete record through the run: the birth date gives the age, the age gives the
    // plan, and the event and the store must both agree with the record afterwards.
    void runReportsTheRecordAsWritten()
    {
        Run run;
        // Moves the fixed day so that the age comes to 35, the age of the first worked example,
        // whose plan is then expected unchanged.
        run.context.today = QDate(2025, 6, 1);
        UserOnboarding record = recordOf(losingMan());
        record.bornDate = QStringLiteral("March 14, 1990"); // 35 on June 1, 2025
        SaveUserData::run(record, run.context);

        QCOMPARE(record.age, 35);
        QCOMPARE(*record.plan, plan(2224, 180, 50, 263, 12.0, 12));
        const QVariantMap properties = run.events.value(0).second;
        QCOMPARE(properties.value(u"gender"_s), QVariant(u"male"_s));
        QCOMPARE(properties.value(u"height_feet"_s).toLongLong(), 5);
        QCOMPARE(properties.value(u"height_inches"_s).toLongLong(), 10);
        QVERIFY(!properties.value(u"height_centimeters"_s).isValid());
        QCOMPARE(properties.value(u"weightChangePerWeek"_s).toDouble(), 1.0);
        QCOMPARE(properties.value(u"weightGoalChanged"_s).toDouble(), 12.0);
        QCOMPARE(properties.value(u"weeksToAchieveGoal"_s).toLongLong(), 12);
        // Reading the record back shows that encoding loses nothing, the plan's optional fields
        // included.
        QVERIFY(UserOnboarding::load(run.store).value() == record);
    }

    // A birth date that is present but unreadable is treated differently from a missing one: the
    // age becomes 25 instead of 24, an error event is sent, and the run still goes on to store and
    // report.
    void unreadableBirthDateReportsAndUses25()
    {
        Run run;
        UserOnboarding record;
        record.bornDate = QStringLiteral("February 30, 1990");
        // Taken before the run, because run changes the record and the error event must describe
        // it as it was handed in.
        const QString before = SaveUserData::describe(record);
        SaveUserData::run(record, run.context);

        QCOMPARE(record.age, 25);
        // The unreadable text is kept as entered, not cleared or replaced.
        QCOMPARE(record.bornDate, QStringLiteral("February 30, 1990"));
        QCOMPARE(run.events.size(), 2);
        // The error comes first, and the usual report still follows it.
        QCOMPARE(run.events[0].first,
                 QStringLiteral("[Platewise] [Error] Invalid Birthdate Format Finished Onboarding"));
        QCOMPARE(run.events[0].second, (QVariantMap{{u"userInfoStruct"_s, before}}));
        QCOMPARE(run.events[1].first, QStringLiteral("[Platewise] profile saved"));
        QCOMPARE(run.events[1].second.value(u"age"_s).toLongLong(), 25);
    }

    // The second run gets a record that already holds a plan, so values left over from the first
    // would show.
    void runAgainOverwritesEverything()
    {
        Run run;
        UserOnboarding record = recordOf(losingMan());
        SaveUserData::run(record, run.context);
        record.goal = QStringLiteral("Maintain");
        SaveUserData::run(record, run.context);

        // Goal weight and pace are still in the record, but maintaining must empty both plan
        // fields rather than keep the 12 weeks and 12 lb of the first run.
        QVERIFY(!record.plan->weeksToAchieveGoal && !record.plan->weightGoalChanged);
        QVERIFY(UserOnboarding::load(run.store).value() == record);
        QCOMPARE(run.events.size(), 2);
    }
};

// These tests open no window, so a core application without a GUI is enough. The moc include has
// to follow because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(PlanComputationTest)
#include "tst_plan_computation.moc"
