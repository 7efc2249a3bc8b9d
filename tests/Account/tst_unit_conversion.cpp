// The unit switch: the arithmetic, the four requests in order, and the stop at the first failure.

#include "AccountRig.h"
#include "ScriptedReplies.h"
#include "UnitConversion.h"

#include <QCoro/QCoroTask>
#include <QTest>

using namespace AccountTest;
using nlohmann::json;

namespace {

// Values that convert to round results: 154.3 lb is 70.0 kg, 140 lb is 63.5 kg, and 5 ft 7 in is
// 67 in, or 170 cm. The carbs goal of 0 is there to show that a zero goal is not sent.
json imperialProfile()
{
    return {{"user_uuid", kAlice.uuid}, {"fitness_profile_setup", true},
            {"unit", "imperial"},       {"weight", 154.3},
            {"height_feet", 5},         {"height_inches", 7},
            {"goal_weight", 140.0},     {"weight_change_per_week", 1.5},
            {"calorie_goal", 1900},     {"protein_goal", 150},
            {"carbs_goal", 0},          {"fats_goal", 60}};
}

// The capital letter in the unit is deliberate, since the rule ignores case. Goal weight and pace
// are absent, which makes this the profile for the tests of skipped fields.
json metricProfile()
{
    return {{"user_uuid", kAlice.uuid}, {"fitness_profile_setup", true}, {"unit", "Metric"},
            {"weight", 70.0},           {"height_centimeters", 170},     {"calorie_goal", 2100}};
}

// Calling value() insists on a profile that decodes, so each table row has to be a valid one.
UserInfo decoded(const json& profile)
{
    return UserInfo::fromJson(profile).value();
}

} // namespace

// The switch is judged by the requests the fake backend records and by the profile it ends up
// with. modelWith brings a view model to a known state and clears the record, so the lists the
// tests compare begin with the first request of convertUnit.
class UnitConversionTest : public SignedInRigTest
{
    Q_OBJECT

private:
    // A view model that holds the profile the fake backend keeps, with the requests of that fetch forgotten.
    std::unique_ptr<UserInfoViewModel> modelWith(const json& profile)
    {
        m_rig->setProfile(kAlice, profile);
        auto model = std::make_unique<UserInfoViewModel>(m_rig->services());
        // QVERIFY returns without a value and so cannot be used in a function with a result. A
        // failed fetch is passed on as a null pointer, which the tests check before they use the
        // model.
        if (!QCoro::waitFor(model->fetchUserInfo())) {
            return nullptr;
        }
        // Cleared only after the fetch has finished, so its own GET requests do not appear in the
        // expected lists. The empty console lets later tests compare the complete output with a
        // single line.
        m_rig->backend.peer().clearRequests();
        m_rig->console.clear();
        return model;
    }

    // One entry per request in the recorded order, written as method, space and path. The tests
    // compare the order as well as the content.
    QStringList sentRequests() const
    {
        QStringList list;
        for (const RecordedRequest& request : m_rig->backend.peer().requests()) {
            list << qs(request.method + ' ' + request.path);
        }
        return list;
    }

    // Gives the body only if exactly one such request was sent. For none or several it returns a
    // null JSON value, which equals no expected object, so a duplicated step fails as surely as a
    // missing one.
    json body(const std::string& method, const std::string& path) const
    {
        const auto sent = m_rig->requests(method, path);
        return sent.size() == 1 ? sent[0].jsonBody() : json();
    }

private Q_SLOTS:
    // Every screen and the unit switch decide the unit by this one rule.
    void unitInForce_data()
    {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<QVariant>("unit"); // null: the profile has no unit
        QTest::addColumn<bool>("metric");
        // Upper and lower case make no difference for metric. Anything else, including no unit and
        // an unknown one, counts as imperial.
        QTest::newRow("metric") << true << QVariant(QStringLiteral("metric")) << true;
        QTest::newRow("Metric") << true << QVariant(QStringLiteral("Metric")) << true;
        QTest::newRow("METRIC") << true << QVariant(QStringLiteral("METRIC")) << true;
        QTest::newRow("imperial") << true << QVariant(QStringLiteral("imperial")) << false;
        QTest::newRow("Imperial") << true << QVariant(QStringLiteral("Imperial")) << false;
        QTest::newRow("absent") << true << QVariant() << false;
        QTest::newRow("empty") << true << QVariant(QString()) << false;
        QTest::newRow("other") << true << QVariant(QStringLiteral("stones")) << false;
        // Spaces are not trimmed, so a padded metric falls back to imperial.
        QTest::newRow("padded") << true << QVariant(QStringLiteral(" metric")) << false;
        QTest::newRow("no profile") << false << QVariant() << false;
    }

    void unitInForce()
    {
        QFETCH(bool, hasProfile);
        QFETCH(QVariant, unit);
        QFETCH(bool, metric);
        // Stays empty for the row without a profile, which is a different input from a profile
        // without a unit.
        std::optional<UserInfo> profile;
        if (hasProfile) {
            profile = UserInfo{};
            if (!unit.isNull()) {
                profile->unit = unit.toString();
            }
        }
        QCOMPARE(UnitConversion::isMetric(profile), metric);
        // The name returned is one of two fixed spellings, not the stored text: METRIC comes back
        // as metric, and stones as imperial.
        QCOMPARE(UnitConversion::currentUnit(profile), metric ? QStringLiteral("metric") : QStringLiteral("imperial"));
    }

    // Each row gives a profile, a direction and the exact set of fields to send. Whatever cannot
    // be converted must be missing from the result, not present as 0 or null.
    void numbers_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<bool>("towardsMetric");
        QTest::addColumn<QByteArray>("fields");

        // 5 ft 7 in is 67 in, times 2.54 is 170.18, so 170 cm. The goal of 140 lb gives 63.5 kg,
        // and the pace of 1.5 lb gives 0.68, rounded to 0.7. The height is sent in both systems.
        QTest::newRow("5 ft 7 in to 170 cm, goal and pace")
            << QByteArray::fromStdString(imperialProfile().dump()) << true
            << QByteArray(R"({"feet":5,"inches":7,"centimeters":170,"goal_weight":63.5,
                             "weight_change_per_week":0.7})");
        // 170 cm is 66.93 in, which rounds to 67 and splits into 5 ft 7 in. The profile has no
        // goal weight and no pace, so neither field appears.
        QTest::newRow("170 cm to 5 ft 7 in") << QByteArray::fromStdString(metricProfile().dump()) << false
                                             << QByteArray(R"({"feet":5,"inches":7,"centimeters":170})");
        // 183 cm is 72.05 in, just over six feet, so the inches have to come out as 0.
        QTest::newRow("183 cm to 6 ft 0 in")
            << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true,"height_centimeters":183})") << false
            << QByteArray(R"({"feet":6,"inches":0,"centimeters":183})");
        // Missing inches count as 0 when there are feet: 72 in times 2.54 is 182.88, so 183 cm.
        QTest::newRow("feet only") << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true,"height_feet":6})")
                                   << true << QByteArray(R"({"feet":6,"inches":0,"centimeters":183})");
        // A profile kept in centimetres has no imperial height: its height must not become 0 cm.
        QTest::newRow("no imperial height towards metric")
            << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true,"height_centimeters":170,
                             "goal_weight":150.0})")
            << true << QByteArray(R"({"goal_weight":68.0})");
        // A height or goal of zero and a negative pace count as nothing to convert, so the result
        // is an empty object and not a set of zeros.
        QTest::newRow("zero height, zero goal, negative pace")
            << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true,"height_feet":0,"height_inches":0,
                             "goal_weight":0.0,"weight_change_per_week":-1.0})")
            << true << QByteArray("{}");
        // An empty result is also what lets the switch leave out the profile request, as
        // noFieldsNoGoalsSkipTheirSteps shows.
        QTest::newRow("nothing to convert towards imperial")
            << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true})") << false << QByteArray("{}");
    }

    void numbers()
    {
        QFETCH(QByteArray, profile);
        QFETCH(bool, towardsMetric);
        QFETCH(QByteArray, fields);
        const json converted =
            UnitConversion::convertedFitnessFields(decoded(json::parse(profile.toStdString())), towardsMetric);
        // Whole objects are compared, so an extra field fails the row too. The second argument
        // prints what was actually produced.
        QVERIFY2(converted == json::parse(fields.toStdString()), converted.dump().c_str());
    }

    // Weights are rounded to one decimal after the conversion: 154.3 lb is 69.99 kg and becomes
    // 70.0, and 70 kg is 154.32 lb and becomes 154.3, so this pair survives a round trip. 0.5 kg
    // gives 1.10 lb, and 200 lb gives 90.72 kg.
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("towardsMetric");
        QTest::addColumn<double>("expected");
        QTest::newRow("154.3 lb") << 154.3 << true << 70.0;
        QTest::newRow("70 kg") << 70.0 << false << 154.3;
        QTest::newRow("0.5 kg a week") << 0.5 << false << 1.1;
        QTest::newRow("200 lb") << 200.0 << true << 90.7;
    }

    void rounding()
    {
        QFETCH(double, value);
        QFETCH(bool, towardsMetric);
        QFETCH(double, expected);
        QCOMPARE(UnitConversion::convertWeight(value, towardsMetric), expected);
        // Halves are rounded away from zero on both sides, so -2.25 becomes -2.3 and -2.5 becomes
        // -3. 2.25 and 2.5 are exact in binary, which makes these true halves. The three checks do
        // not depend on the row.
        QCOMPARE(UnitConversion::roundToTenth(2.25), 2.3);
        QCOMPARE(UnitConversion::roundToTenth(-2.25), -2.3);
        QCOMPARE(UnitConversion::roundToWhole(-2.5), qint64(-3));
    }

    // Fixes the order of a complete switch: weight, unit, profile fields, goals, and then a fresh
    // read of the profile and the weight history.
    void towardsMetricSendsFourRequestsInOrder()
    {
        const auto model = modelWith(imperialProfile());
        QVERIFY(model);
        QVERIFY(QCoro::waitFor(model->convertUnit(QStringLiteral("metric"))));

        QCOMPARE(
            sentRequests(),
            (QStringList{QStringLiteral("POST /update_goals_weight"),
                         QStringLiteral("POST /user/update_unit_of_measurement"),
                         QStringLiteral("PUT /user/fitness_profile"), QStringLiteral("POST /user/update_fitness_goal"),
                         QStringLiteral("GET /user_info/v2"), QStringLiteral("GET /user_info/weight")}));
        // This request names the account by user id and email, where the other three use the uuid.
        // The weight is already converted, and the metric field carries the target unit.
        QVERIFY(body("POST", "/update_goals_weight") ==
                json({{"user_id", kAlice.userId}, {"email", kAlice.email}, {"weight", 70.0}, {"metric", "metric"}}));
        // The comparison above would accept an integer 70, so the decimal type is checked on its
        // own.
        QVERIFY(body("POST", "/update_goals_weight")["weight"].is_number_float());
        QVERIFY(body("POST", "/user/update_unit_of_measurement") ==
                json({{"user_uuid", kAlice.uuid}, {"unit_of_measurement", "metric"}}));
        QVERIFY(body("PUT", "/user/fitness_profile") == json({{"user_uuid", kAlice.uuid},
                                                              {"feet", 5},
                                                              {"inches", 7},
                                                              {"centimeters", 170},
                                                              {"goal_weight", 63.5},
                                                              {"weight_change_per_week", 0.7}}));
        // The goals in force before the switch; a goal of 0 is not sent.
        QVERIFY(body("POST", "/user/update_fitness_goal") ==
                json({{"user_uuid", kAlice.uuid}, {"calorie_goal", 1900}, {"protein_goal", 150}, {"fats_goal", 60}}));

        // These values follow the fetch at the end of the switch, so they show what the backend
        // holds after the four steps.
        const UserInfo& info = *model->userInfo();
        QCOMPARE(info.unit, QStringLiteral("metric"));
        QCOMPARE(info.weight, 70.0);
        QCOMPARE(info.height_centimeters, qint64(170));
        // Each failing step logs a line that begins this way, so a successful switch must leave
        // none.
        QVERIFY(m_rig->console.lines().filter(QStringLiteral("Convert unit")).isEmpty());
    }

    void towardsImperialSkipsWhatIsMissing()
    {
        const auto model = modelWith(metricProfile());
        QVERIFY(model);
        QVERIFY(QCoro::waitFor(model->convertUnit(QStringLiteral("imperial"))));
        // The calorie goal of 2100 is the only goal in this profile and is enough for the goals
        // request. All four steps are therefore sent, followed by the two reads.
        QCOMPARE(sentRequests().size(), 6);
        QVERIFY(body("POST", "/update_goals_weight")["weight"] == json(154.3));
        // With no goal weight and no pace in the profile, the request carries the height alone.
        QVERIFY(body("PUT", "/user/fitness_profile") ==
                json({{"user_uuid", kAlice.uuid}, {"feet", 5}, {"inches", 7}, {"centimeters", 170}}));
    }

    // Without a height, goal weight or pace there is nothing to put in the profile request, and
    // without goals nothing to restore. Both steps are left out, no empty request is sent, and the
    // switch still succeeds.
    void noFieldsNoGoalsSkipTheirSteps()
    {
        const auto model = modelWith(
            {{"user_uuid", kAlice.uuid}, {"fitness_profile_setup", true}, {"unit", "metric"}, {"weight", 80.0}});
        QVERIFY(model);
        QVERIFY(QCoro::waitFor(model->convertUnit(QStringLiteral("imperial"))));
        QCOMPARE(sentRequests(),
                 (QStringList{QStringLiteral("POST /update_goals_weight"),
                              QStringLiteral("POST /user/update_unit_of_measurement"),
                              QStringLiteral("GET /user_info/v2"), QStringLiteral("GET /user_info/weight")}));
    }

    // sentSteps counts the requests up to and including the one that fails, so the third step
    // gives 3.
    void stopsAtTheFirstFailure_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("sentSteps");
        QTest::addColumn<QString>("line");
        QTest::newRow("weight") << QStringLiteral("POST") << QStringLiteral("/update_goals_weight") << 1
                                << QStringLiteral("Convert unit: weight update failed (HTTP 500)");
        QTest::newRow("unit") << QStringLiteral("POST") << QStringLiteral("/user/update_unit_of_measurement") << 2
                              << QStringLiteral("Convert unit: unit update failed (HTTP 500)");
        QTest::newRow("fitness profile") << QStringLiteral("PUT") << QStringLiteral("/user/fitness_profile") << 3
                                         << QStringLiteral("Convert unit: fitness_profile update failed (HTTP 500)");
        QTest::newRow("plan") << QStringLiteral("POST") << QStringLiteral("/user/update_fitness_goal") << 4
                              << QStringLiteral("Convert unit: plan restore failed (HTTP 500)");
    }

    void stopsAtTheFirstFailure()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, sentSteps);
        QFETCH(QString, line);
        const auto model = modelWith(imperialProfile());
        QVERIFY(model);
        // Replaces the route of one step with a 500 after the model has been loaded. The steps
        // before it still reach the normal routes and do change the backend.
        m_rig->backend.addRoute(ss(method), ss(path), scripted({PeerReply::json(500, {{"detail", "down"}})}));

        QVERIFY(!QCoro::waitFor(model->convertUnit(QStringLiteral("metric"))));
        const QStringList sent = sentRequests();
        // The extra request is the read after the failure. If the unit step fails, two steps and
        // one read make 3, and the failing request is at index 1.
        QCOMPARE(sent.size(), sentSteps + 1);
        QCOMPARE(sent.at(sentSteps - 1), method + u' ' + path);
        // Fetched again so that the screens show what the backend now holds; the history is not.
        QCOMPARE(sent.last(), QStringLiteral("GET /user_info/v2"));
        // Exactly one line is expected, naming the step that failed; the steps that were never
        // sent log nothing.
        QCOMPARE(m_rig->console.lines().filter(QStringLiteral("Convert unit")), QStringList{line});
    }

    // Without the read after the failure the model would still show imperial and 154.3, although
    // the backend has moved on to metric and 70.0.
    void halfConvertedProfileIsShownAsTheBackendHoldsIt()
    {
        const auto model = modelWith(imperialProfile());
        QVERIFY(model);
        m_rig->backend.addRoute("PUT", "/user/fitness_profile", scripted({PeerReply::json(500, {{"detail", "x"}})}));
        QVERIFY(!QCoro::waitFor(model->convertUnit(QStringLiteral("metric"))));
        // The unit and the weight did switch on the backend before the failure.
        QCOMPARE(model->userInfo()->unit, QStringLiteral("metric"));
        QCOMPARE(model->userInfo()->weight, 70.0);
        // The height belongs to the step that failed, so it is still the imperial one.
        QCOMPARE(model->userInfo()->height_feet, qint64(5));
    }

    // After a switch that stopped part-way, switching again finishes it or undoes it: whichever step failed, the
    // backend ends with each value converted exactly once (or not at all when the person switches back).
    void retryAfterAFailedStep_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("retryTarget");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("goalWeight");
        QTest::addColumn<double>("pace");
        // Derives the expected values from the target of the second switch. Going on to metric
        // must give the converted numbers, and going back to imperial the starting ones, whichever
        // step had failed.
        const auto row = [](const char* name, const char* method, const char* path, const char* target) {
            const bool back = QByteArray(target) == "imperial";
            QTest::newRow(name) << QString::fromLatin1(method) << QString::fromLatin1(path)
                                << QString::fromLatin1(target) << QString::fromLatin1(back ? "imperial" : "metric")
                                << (back ? 154.3 : 70.0) << (back ? 140.0 : 63.5) << (back ? 1.5 : 0.7);
        };
        row("weight failed, again", "POST", "/update_goals_weight", "metric");
        row("unit failed, again", "POST", "/user/update_unit_of_measurement", "metric");
        row("fitness profile failed, again", "PUT", "/user/fitness_profile", "metric");
        row("plan failed, again", "POST", "/user/update_fitness_goal", "metric");
        row("unit failed, back", "POST", "/user/update_unit_of_measurement", "imperial");
        row("fitness profile failed, back", "PUT", "/user/fitness_profile", "imperial");
    }

    void retryAfterAFailedStep()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, retryTarget);
        const auto model = modelWith(imperialProfile());
        QVERIFY(model);
        m_rig->backend.addRoute(ss(method), ss(path), scripted({PeerReply::json(500, {{"detail", "down"}})}));
        QVERIFY(!QCoro::waitFor(model->convertUnit(QStringLiteral("metric"))));

        // Installing the normal routes again removes the failure. The account record is the same
        // object as before, so the second switch meets the half-converted profile.
        installAccountRoutes(m_rig->backend, m_rig->accounts);
        // The risk is converting a value twice. If the unit step failed, the backend holds 70.0
        // while the unit still says imperial; reading that as pounds would give 31.8 kg.
        QVERIFY(QCoro::waitFor(model->convertUnit(retryTarget)));

        const json profile = m_rig->accounts->record(kAlice).profile;
        // QTEST compares with the table column of the given name, which is why these four columns
        // are not fetched above.
        QTEST(QString::fromStdString(profile.value("unit", std::string())), "unit");
        QTEST(profile.value("weight", 0.0), "weight");
        QTEST(profile.value("goal_weight", 0.0), "goalWeight");
        QTEST(profile.value("weight_change_per_week", 0.0), "pace");
        QCOMPARE(model->userInfo()->weight, profile.value("weight", 0.0));
        // Once finished, the next switch starts from the profile as it now is.
        m_rig->backend.peer().clearRequests();
        QVERIFY(QCoro::waitFor(model->convertUnit(retryTarget)));
        // The unit already matches the target, so the list has to start with the unit request. A
        // weight request in first place would mean that the weight was being converted once more.
        QCOMPARE(sentRequests().first(), QStringLiteral("POST /user/update_unit_of_measurement"));
    }

    void sameUnitOnlySwitches_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << 200;
        QTest::newRow("refused") << 500;
    }

    // When the profile is already in the target unit there is nothing to convert, so just the unit
    // request is sent and its status decides the result.
    void sameUnitOnlySwitches()
    {
        QFETCH(int, status);
        const auto model = modelWith(metricProfile()); // "Metric" counts as metric
        QVERIFY(model);
        m_rig->backend.addRoute("POST", "/user/update_unit_of_measurement",
                                scripted({PeerReply::json(status, {{"message", "x"}})}));
        QCOMPARE(QCoro::waitFor(model->convertUnit(QStringLiteral("metric"))), status == 200);
        // The list is the same for both rows: the profile is read again even after a refusal, and
        // the weight history is not read in either case.
        QCOMPARE(sentRequests(), (QStringList{QStringLiteral("POST /user/update_unit_of_measurement"),
                                              QStringLiteral("GET /user_info/v2")}));
    }

    // A weight of 0 counts as no weight. The check comes before the first request, so the switch
    // fails without leaving the backend half converted.
    void noWeightNoConversion()
    {
        json profile = imperialProfile();
        profile["weight"] = 0.0;
        const auto model = modelWith(profile);
        QVERIFY(model);
        QVERIFY(!QCoro::waitFor(model->convertUnit(QStringLiteral("metric"))));
        QCOMPARE(m_rig->console.lines(),
                 QStringList{QStringLiteral("Convert unit: no current weight to convert from")});
        QVERIFY(sentRequests().isEmpty());
    }

    void missingApiUrl()
    {
        const auto model = modelWith(imperialProfile());
        QVERIFY(model);
        // Removed only after modelWith has loaded the profile, so that the failure falls within
        // the switch itself. It, too, must be noticed before anything is sent.
        m_rig->bundle.remove(QStringLiteral("API_URL"));
        QVERIFY(!QCoro::waitFor(model->convertUnit(QStringLiteral("metric"))));
        QCOMPARE(m_rig->console.lines(),
                 QStringList{QStringLiteral("API_URL is not set in the scheme environment variables")});
        QVERIFY(sentRequests().isEmpty());
    }
};

// The test class is declared in a source file, so the moc output has to be included after it for
// the slots to be found.
QTEST_GUILESS_MAIN(UnitConversionTest)
#include "tst_unit_conversion.moc"
