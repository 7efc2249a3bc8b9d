/*
 * Pins down how the onboarding answers are written to and read from a key-value store. One group
 * of tests encodes records and compares the JSON, another feeds hand-written JSON to the decoder
 * to fix what it accepts, and the last covers the store entry and the account that owns it.
 * Storing and claiming work together: storing new answers drops the previous owner, and claiming
 * then binds them to the first account that asks. Since both use the same store, the order of
 * these calls decides the outcome.
 */
#include "MemoryKeyValueStore.h"
#include "UserOnboarding.h"

#include <QTest>

namespace {

// Used where only the content counts: parsed objects compare equal whatever the order of their
// keys. Text that is not valid JSON throws here and fails the test.
nlohmann::json parsed(const QByteArray& bytes)
{
    return nlohmann::json::parse(bytes.toStdString());
}

// Fills every part of the record except centimeters, which belong to the metric form. The unit is
// not set, so "imperial" in the encoded text comes from the default.
UserOnboarding completeImperialRecord()
{
    UserOnboarding record;
    record.gender = QStringLiteral("male");
    record.activityLevel = QStringLiteral("3-5");
    record.height = OnboardingHeight{5, 10, std::nullopt};
    record.weight = 180;
    record.bornDate = QStringLiteral("March 14, 1990");
    record.age = 34;
    record.goal = QStringLiteral("Lose");
    record.goalWeight = 165;
    record.weightChangePerWeek = 1.0;
    record.plan = Plan{2224, 180, 50, 263, 12.0, 12};
    record.notifications =
        NotificationTimes{QStringLiteral("08:00:00"), QStringLiteral("13:00:00"), QStringLiteral("20:00:00")};
    return record;
}

} // namespace

// The stored onboarding record: its JSON form, strict reading and the user-defaults entry.
class OnboardingRecordTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultRecordIsOnlyTheUnit()
    {
        // An unset field is left out entirely and not written as null. The unit is the one field
        // with a default, so it appears even in an untouched record.
        const UserOnboarding record;
        QCOMPARE(record.encode(), QByteArray(R"({"unit":"imperial"})"));
        const Decoded<UserOnboarding> back = UserOnboarding::decode(record.encode());
        QVERIFY(back.ok());
        QVERIFY(back.value() == record);
    }

    void completeRecordIsCompactInDeclarationOrder()
    {
        // Compares bytes, so the order of the keys, the absence of blanks and the form of the
        // numbers are all fixed. Doubles keep their decimal point (1.0 and 12.0), while the
        // integer 12 for the weeks has none.
        QCOMPARE(completeImperialRecord().encode(),
                 QByteArray(R"({"gender":"male","activityLevel":"3-5","height":{"feet":5,"inches":10},)"
                            R"("weight":180,"bornDate":"March 14, 1990","age":34,"goal":"Lose","goalWeight":165,)"
                            R"("weightChangePerWeek":1.0,"unit":"imperial","plan":{"calorieGoal":2224,)"
                            R"("proteinGoal":180,"fatsGoal":50,"carbsGoal":263,"weightGoalChanged":12.0,)"
                            R"("weeksToAchieveGoal":12},"notifications":{"breakfast_time":"08:00:00",)"
                            R"("lunch_time":"13:00:00","dinner_time":"20:00:00"}})"));
        const Decoded<UserOnboarding> back = UserOnboarding::decode(completeImperialRecord().encode());
        QVERIFY(back.ok());
        QVERIFY(back.value() == completeImperialRecord());
    }

    void metricHeightCarriesOnlyCentimeters()
    {
        UserOnboarding record;
        record.unit = QStringLiteral("metric");
        // The fields are feet, inches and centimeters in this order. The two empty ones must not
        // show up in the JSON, just like the two optional plan values left empty below.
        record.height = OnboardingHeight{std::nullopt, std::nullopt, 165};
        record.plan = Plan{1584, 52, 45, 241, std::nullopt, std::nullopt};
        const nlohmann::json json = parsed(record.encode());
        QVERIFY(json["height"] == nlohmann::json::parse(R"({"centimeters":165})"));
        QVERIFY(json["plan"] == nlohmann::json::parse(R"({"calorieGoal":1584,"proteinGoal":52,"fatsGoal":45,)"
                                                      R"("carbsGoal":241})"));
        UserOnboarding emptyHeight;
        // A height that is present but has no values is written as an empty object. It stays
        // distinct from a height that was never set, which has no key at all.
        emptyHeight.height = OnboardingHeight{};
        QCOMPARE(emptyHeight.encode(), QByteArray(R"({"height":{},"unit":"imperial"})"));
    }

    void doublesReadBackExactly_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("expected");
        QTest::newRow("written whole") << QByteArray(R"({"unit":"metric","plan":{"weightGoalChanged":10.0}})") << 10.0;
        // A whole number without a decimal point is accepted for a double field, so 10 reads as
        // 10.0. The reverse case, a double for an integer field, is covered by the decoding rules.
        QTest::newRow("stored integer") << QByteArray(R"({"unit":"metric","plan":{"weightGoalChanged":10}})") << 10.0;
        QTest::newRow("fraction") << QByteArray(R"({"unit":"metric","plan":{"weightGoalChanged":0.1}})") << 0.1;
    }

    void doublesReadBackExactly()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, expected);
        const Decoded<UserOnboarding> record = UserOnboarding::decode(json);
        QVERIFY(record.ok());
        // The field is an optional, and an empty optional never equals a number. A value lost
        // while decoding therefore fails here as well.
        QCOMPARE(record.value().plan->weightGoalChanged, expected);
        // And the value survives a round trip bit for bit.
        QCOMPARE(UserOnboarding::decode(record.value().encode()).value().plan->weightGoalChanged, expected);
    }

    void decodingRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("unit alone") << QByteArray(R"({"unit":"imperial"})") << true;
        // For optional fields null means the same as a missing key. The unit is required, so a
        // null there fails like a missing unit, as a later row shows.
        QTest::newRow("nulls are absent") << QByteArray(R"({"unit":"imperial","gender":null,"plan":null})") << true;
        QTest::newRow("unknown keys ignored") << QByteArray(R"({"unit":"imperial","referral":[1,2]})") << true;
        // An integer field takes 180.0 because nothing is lost in the conversion. The row with
        // 180.5 is refused instead of being rounded or cut to 180.
        QTest::newRow("integral double as Int") << QByteArray(R"({"unit":"imperial","weight":180.0})") << true;
        // Many valid answers do not make up for the missing unit: decoding does not fall back to
        // "imperial", although a new record starts with it.
        QTest::newRow("everything but unit")
            << QByteArray(R"({"gender":"male","activityLevel":"3-5","height":{"feet":5,"inches":10},"weight":180,)"
                          R"("bornDate":"March 14, 1990","age":34,"goal":"Lose","goalWeight":165,)"
                          R"("weightChangePerWeek":1.0,"plan":{},"notifications":{}})")
            << false;
        QTest::newRow("unit null") << QByteArray(R"({"unit":null})") << false;
        QTest::newRow("unit a number") << QByteArray(R"({"unit":1})") << false;
        QTest::newRow("weight text") << QByteArray(R"({"unit":"imperial","weight":"180"})") << false;
        QTest::newRow("weight fraction") << QByteArray(R"({"unit":"imperial","weight":180.5})") << false;
        QTest::newRow("gender number") << QByteArray(R"({"unit":"imperial","gender":1})") << false;
        QTest::newRow("height array") << QByteArray(R"({"unit":"imperial","height":[5,10]})") << false;
        // An error inside a nested object makes the whole record fail. The height is not just
        // dropped with the rest kept.
        QTest::newRow("nested feet text") << QByteArray(R"({"unit":"imperial","height":{"feet":"5"}})") << false;
        QTest::newRow("plan weeks bool") << QByteArray(R"({"unit":"imperial","plan":{"weeksToAchieveGoal":true}})")
                                         << false;
        // The times use snake_case keys, unlike the rest of the record. The camel-case key counts
        // as unknown and is skipped, so the record decodes without a breakfast time, which also
        // shows that the times are optional here.
        QTest::newRow("camel-case times ignored")
            << QByteArray(R"({"unit":"imperial","notifications":{"breakfastTime":"08:00:00"}})") << true;
        QTest::newRow("breakfast number")
            << QByteArray(R"({"unit":"imperial","notifications":{"breakfast_time":8}})") << false;
        QTest::newRow("not an object") << QByteArray(R"(["unit"])") << false;
        // Text that is no JSON at all must end in a failed result and not in an exception, since
        // the test calls ok() without catching anything.
        QTest::newRow("not JSON") << QByteArray("unit=imperial") << false;
    }

    void decodingRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QCOMPARE(UserOnboarding::decode(json).ok(), ok);
    }

    void storesRawBytesAndKeepsOnlyTheLast()
    {
        MemoryKeyValueStore store;
        // An empty store gives a failure and not a default record, so a caller can tell "nothing
        // stored" from "stored but empty".
        QVERIFY(!UserOnboarding::load(store).ok());

        UserOnboarding first;
        first.gender = QStringLiteral("female");
        first.store(store);
        const UserOnboarding second = completeImperialRecord();
        second.store(store);

        // The second record replaces the first under the same key, so there is no history and no
        // other entry beside it.
        QCOMPARE(store.keys(), QStringList{QStringLiteral("UserOnboardingData")});
        QCOMPARE(store.value(QStringLiteral("UserOnboardingData")).typeId(), int(QMetaType::QByteArray));
        const Decoded<UserOnboarding> loaded = UserOnboarding::load(store);
        QVERIFY(loaded.ok());
        QVERIFY(loaded.value() == second);

        // The text is valid JSON that would decode as bytes, but it is stored as a string. Loading
        // checks the type of the entry and does not convert it.
        store.setValue(QStringLiteral("UserOnboardingData"), QStringLiteral(R"({"unit":"imperial"})"));
        QVERIFY(!UserOnboarding::load(store).ok());
    }

    void newAnswersBelongToNobody()
    {
        MemoryKeyValueStore store;
        completeImperialRecord().store(store);
        // Marks the stored answers as belonging to one account, the state a successful claim
        // leaves behind.
        store.setValue(QStringLiteral("UserOnboardingOwner"), QStringLiteral("uuid-alice"));

        UserOnboarding next;
        next.gender = QStringLiteral("female");
        next.store(store);

        // Storing the new answers has removed the owner entry too. Had it stayed, the claim for
        // uuid-bob below would be refused, and answers given after uuid-alice would still count as
        // hers.
        QCOMPARE(store.keys(), QStringList{QStringLiteral("UserOnboardingData")});
        QVERIFY(StoredOnboarding::claim(store, QStringLiteral("uuid-bob")));
        QCOMPARE(store.value(QStringLiteral("UserOnboardingOwner")), QVariant(QStringLiteral("uuid-bob")));
    }

    void claimingStoredAnswers_data()
    {
        QTest::addColumn<bool>("answersStored");
        QTest::addColumn<QVariant>("owner");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<QVariant>("ownerAfter");

        const QVariant none;
        const QVariant alice(QStringLiteral("uuid-alice"));
        const QVariant bob(QStringLiteral("uuid-bob"));
        // Without answers there is nothing to claim, and no owner is written either. An owner left
        // behind here would attach itself to nothing.
        QTest::newRow("no answers") << false << none << false << none;
        QTest::newRow("answers of nobody") << true << none << true << alice;
        // Claiming again with the same account succeeds and changes nothing, so a caller may
        // repeat it.
        QTest::newRow("answers of this account") << true << alice << true << alice;
        // A refused claim leaves the owner as it was, so the answers remain available to the
        // account they belong to.
        QTest::newRow("answers of another account") << true << bob << false << bob;
    }

    void claimingStoredAnswers()
    {
        QFETCH(bool, answersStored);
        QFETCH(QVariant, owner);
        QFETCH(bool, claimed);
        QFETCH(QVariant, ownerAfter);
        MemoryKeyValueStore store;
        if (answersStored) {
            UserOnboarding().store(store);
        }
        // This has to follow the store call, which would otherwise remove the owner again. In the
        // rows without an owner it writes an invalid QVariant, which claiming must treat like a
        // missing entry.
        store.setValue(QStringLiteral("UserOnboardingOwner"), owner);

        QCOMPARE(StoredOnboarding::claim(store, QStringLiteral("uuid-alice")), claimed);
        QCOMPARE(store.value(QStringLiteral("UserOnboardingOwner")), ownerAfter);
    }
};

// A core application without a GUI is enough, as these tests only work on values in memory.
QTEST_GUILESS_MAIN(OnboardingRecordTest)
#include "tst_onboarding_record.moc"
