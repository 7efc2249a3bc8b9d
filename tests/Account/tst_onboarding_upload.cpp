// The upload of the stored onboarding answers after a profile fetch, the local copy patched from them, and whose
// answers may be uploaded for which account.

#include "AccountRig.h"
#include "NetworkIdle.h"
#include "UserOnboarding.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <memory>

using namespace AccountTest;
using nlohmann::json;

namespace {

// The backend's view before onboarding. The values differ from the stored answers on purpose: age
// 41 and streak 3 must survive the patch, while weight 1.0 has to give way, so a test can tell a
// patched field from an untouched one. The uuid follows the user passed in, which lets the same
// profile serve Bob.
json notSetUpProfile(const FakeUser& user = kAlice)
{
    return {{"user_uuid", user.uuid}, {"fitness_profile_setup", false}, {"age", 41}, {"streak", 3}, {"weight", 1.0},
            {"unit", "metric"}};
}

// The answers, their owner and the completion flag are three separate entries, so a test can seed
// or check each on its own.
const QString kAnswersKey = QStringLiteral("UserOnboardingData");
// Holds the uuid of the account the answers belong to. A missing entry means they belong to nobody
// yet, and the next fetch that finds answers fills it in.
const QString kOwnerKey = QStringLiteral("UserOnboardingOwner");
const QString kCompletedKey = QStringLiteral("isOnboardingCompleted");

} // namespace

// The upload has no call of its own: it is a consequence of fetchUserInfo. The tests therefore
// seed the defaults first, then build a UserInfoViewModel and wait for the fetch. The local patch
// can be checked as soon as the fetch returns, but the POST may still be on its way, so an
// expected upload is polled for up to WaitCeiling::kMs.
class OnboardingUploadTest : public SignedInRigTest
{
    Q_OBJECT

private:
    // Stores the raw bytes, not parsed JSON, so a test can later compare the entry byte for byte.
    void store(const QByteArray& answers) { m_rig->defaults.setValue(kAnswersKey, answers); }

    // The starting point is a profile that still needs the answers. A test that needs another one
    // calls setProfile again before it fetches, as nothingIsUploadedOnceSetUp does.
    void prepareRig() override { m_rig->setProfile(kAlice, notSetUpProfile()); }

private Q_SLOTS:
    // Pairs of stored answers and the exact body they must produce. Across the rows the activity
    // levels 0-2, 3-5 and 6+ become 1, 2 and 3, and the goals Lose, Maintain and Gain become 1, 2
    // and 3.
    void uploadBody_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("expected");

        // The nested height and plan are flattened into the body. weightGoalChanged and
        // weeksToAchieveGoal are not sent, and since whole objects are compared, sending them
        // would fail the row. The missing dinner time goes up as an empty string, and the absent
        // centimetres as 0.
        QTest::newRow("imperial, complete")
            << QByteArray(R"({"gender":"female","activityLevel":"3-5","height":{"feet":5,"inches":7},"weight":154,
                "bornDate":"March 14, 1990","age":34,"goal":"Lose","goalWeight":140,"weightChangePerWeek":1.5,
                "unit":"imperial","plan":{"calorieGoal":1800,"proteinGoal":140,"fatsGoal":60,"carbsGoal":170,
                "weightGoalChanged":14.0,"weeksToAchieveGoal":10},"notifications":{"breakfast_time":"08:00:00",
                "lunch_time":"13:00:00"}})")
            << QByteArray(R"({"user_uuid":"uuid-alice","weight":154,"sex":"female","age":34,"fitness_level":2,
                "goal":1,"calorie_goal":1800,"height_feet":5,"height_inches":7,"born_date":"March 14, 1990",
                "protein_goal":140,"fats_goal":60,"carbs_goal":170,"weight_change_per_week":1.5,"goal_weight":140,
                "unit":"imperial","height_centimeters":0,"notifications":{"breakfast_time":"08:00:00",
                "lunch_time":"13:00:00","dinner_time":""}})");
        // Missing numbers and texts are sent as 0 or an empty string, but a missing notifications
        // object leaves the key out altogether.
        QTest::newRow("6+ and Gain, no times")
            << QByteArray(R"({"activityLevel":"6+","goal":"Gain","unit":"metric","height":{"centimeters":181},
                "weight":80})")
            << QByteArray(R"({"user_uuid":"uuid-alice","weight":80,"sex":"","age":0,"fitness_level":3,"goal":3,
                "calorie_goal":0,"height_feet":0,"height_inches":0,"born_date":"","protein_goal":0,"fats_goal":0,
                "carbs_goal":0,"weight_change_per_week":0.0,"goal_weight":0,"unit":"metric",
                "height_centimeters":181})");
        // A JSON null counts as a missing value: the weight goes up as 0 and each plan goal as 0,
        // and the answers still decode.
        QTest::newRow("0-2 and Maintain, nulls")
            << QByteArray(R"({"activityLevel":"0-2","goal":"Maintain","unit":"imperial","weight":null,"plan":null})")
            << QByteArray(R"({"user_uuid":"uuid-alice","weight":0,"sex":"","age":0,"fitness_level":1,"goal":2,
                "calorie_goal":0,"height_feet":0,"height_inches":0,"born_date":"","protein_goal":0,"fats_goal":0,
                "carbs_goal":0,"weight_change_per_week":0.0,"goal_weight":0,"unit":"imperial",
                "height_centimeters":0})");
    }

    void uploadBody()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, expected);
        store(stored);
        UserInfoViewModel model(m_rig->services());
        QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());

        // Polling is needed because the end of the fetch does not mean the POST has arrived. On a
        // timeout the macro leaves the test, so taking element 0 below cannot run past an empty
        // list.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/user/fitness_profiles").size(), size_t(1),
                                  WaitCeiling::kMs);
        const RecordedRequest sent = m_rig->requests("POST", "/user/fitness_profiles")[0];
        const json body = sent.jsonBody();
        // nlohmann::json compares numbers by value, so 154 and 154.0 are equal here. That is why
        // the number types are checked separately below.
        QVERIFY2(body == json::parse(expected.toStdString()), body.dump().c_str());
        // Integers stay integers and the weekly pace stays a decimal number.
        QVERIFY(body["weight"].is_number_integer());
        // This matters most in the rows without a pace: an integer 0 would pass the comparison
        // above and fail only here, so the default has to be written as 0.0.
        QVERIFY(body["weight_change_per_week"].is_number_float());
        QCOMPARE(qs(sent.header("Authorization").value_or("")), QStringLiteral("Bearer token-alice"));
    }

    // Follows the same answers into the copy held in memory. These checks need no polling, because
    // the patch is in place when fetchUserInfo returns.
    void localCopyFollowsTheAnswers()
    {
        store(R"({"gender":"male","activityLevel":"6+","height":{"feet":6,"inches":1},"weight":190,"age":30,
                 "goal":"Gain","goalWeight":200,"weightChangePerWeek":0.5,"unit":"imperial",
                 "plan":{"calorieGoal":2900,"proteinGoal":190,"fatsGoal":80,"carbsGoal":350}})");
        UserInfoViewModel model(m_rig->services());
        QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());

        const UserInfo& info = *model.userInfo();
        QVERIFY(info.fitness_profile_setup);
        QCOMPARE(info.sex, QStringLiteral("male"));
        QCOMPARE(info.weight, 190.0);
        QCOMPARE(info.goal, QStringLiteral("Gain"));
        QCOMPARE(info.goal_weight, 200.0);
        QCOMPARE(info.weight_change_per_week, 0.5);
        // The local copy keeps the wording of the answer, 6+ and Gain, while the upload turns both
        // into the number 3.
        QCOMPARE(info.fitness_level, QStringLiteral("6+"));
        QCOMPARE(info.calorie_goal, qint64(2900));
        QCOMPARE(info.carbs_goal, qint64(350));
        QCOMPARE(info.height_feet, qint64(6));
        QCOMPARE(info.height_inches, qint64(1));
        // The local copy leaves centimetres empty for an imperial answer, although the uploaded
        // body carries a 0 in their place.
        QVERIFY(!info.height_centimeters);
        QCOMPARE(info.unit, QStringLiteral("imperial"));
        // The answers say 30 and the fetched profile 41; the fetched one stays, even though the
        // upload does send the answered age.
        QCOMPARE(info.age, qint64(41)); // not an answer the patch touches
        QCOMPARE(info.streak, qint64(3));

        // The answered weight also starts the weight history with a single entry. It is stamped
        // with the rig's clock, which is what makes an exact comparison of the date possible.
        QCOMPARE(model.userWeight()->size(), 1);
        QCOMPARE(model.userWeight()->at(0).recorded_weight, 190.0);
        QCOMPARE(model.userWeight()->at(0).date_recorded, m_rig->clock.now());
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/user/fitness_profiles").size(), size_t(1),
                                  WaitCeiling::kMs);
    }

    // A missing weight is no decoding error: the patch and the upload both go ahead, and only the
    // weight history is left alone.
    void answersWithoutWeight()
    {
        store(R"({"unit":"metric","goal":"Lose"})");
        UserInfoViewModel model(m_rig->services());
        WeightHistoricalData earlier;
        earlier.recorded_weight = 70;
        // An entry is put in beforehand so that a history left untouched can be told from one that
        // was emptied or replaced.
        model.setUserWeight(QList<WeightHistoricalData>{earlier});
        QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());

        QVERIFY(m_rig->console.lines().contains(QStringLiteral("Weight is not available.")));
        QCOMPARE(*model.userWeight(), QList<WeightHistoricalData>{earlier});
        // The fetched profile had weight 1.0, so the patch clears the weight and does not keep the
        // old one. The missing goal weight becomes 0.0, whereas the calorie goal has no value at
        // all.
        QVERIFY(!model.userInfo()->weight.has_value());
        QCOMPARE(model.userInfo()->goal_weight, 0.0);
        QVERIFY(!model.userInfo()->calorie_goal.has_value());
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/user/fitness_profiles").size(), size_t(1),
                                  WaitCeiling::kMs);
    }

    void nothingIsUploadedWithoutStoredAnswers()
    {
        // The flag starts as true so that the reset to false at the end is a visible change.
        m_rig->defaults.setValue(kCompletedKey, true);
        UserInfoViewModel model(m_rig->services());
        QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());
        QVERIFY(!model.userInfo()->fitness_profile_setup);
        QVERIFY(!model.hasUserWeight());
        // Waiting for the network to settle gives a late POST the chance to show up; a count of 0
        // straight after the fetch would prove little.
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QCOMPARE(m_rig->requests("POST", "/user/fitness_profiles").size(), size_t(0));
        // Without answers this person would never get goals: the onboarding asks for them again.
        QCOMPARE(m_rig->defaults.value(kCompletedKey), QVariant(false));
        // With no answers there is nothing to own, so Alice is not recorded as the owner.
        QVERIFY(!m_rig->defaults.contains(kOwnerKey));
    }

    // The backend's flag decides: once the profile is set up there, stored answers are neither
    // uploaded nor patched into the local copy.
    void nothingIsUploadedOnceSetUp()
    {
        json profile = notSetUpProfile();
        profile["fitness_profile_setup"] = true;
        m_rig->setProfile(kAlice, profile);
        store(R"({"unit":"metric","weight":80})");
        UserInfoViewModel model(m_rig->services());
        QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QCOMPARE(m_rig->requests("POST", "/user/fitness_profiles").size(), size_t(0));
        // The stored weight of 80 would have started a history, so its absence shows that the
        // patch was skipped as well.
        QVERIFY(!model.hasUserWeight());
    }

    // Answers that cannot be read, as opposed to incomplete ones. The unit is required, whereas a
    // missing weight is accepted; a value of the wrong type is refused even when its text looks
    // like a number.
    void undecodableAnswersAreReported_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("no unit") << QVariant(QByteArray(R"({"weight":80,"goal":"Lose"})"));
        QTest::newRow("weight as text") << QVariant(QByteArray(R"({"unit":"metric","weight":"80"})"));
        // Age has to be a whole number, and 30.5 is refused, not cut to 30. The weekly pace, by
        // contrast, may have decimals.
        QTest::newRow("fractional age") << QVariant(QByteArray(R"({"unit":"metric","age":30.5})"));
        QTest::newRow("height not an object") << QVariant(QByteArray(R"({"unit":"metric","height":181})"));
        QTest::newRow("not JSON") << QVariant(QByteArray("unit=metric"));
        // The column is a QVariant for the sake of this row, where the entry exists but holds no
        // bytes at all.
        QTest::newRow("a number under the key") << QVariant(42);
    }

    // Bad answers do not make the fetch fail. They show up as a console line and in the completion
    // flag, which goes back to false just as it does when there are no answers.
    void undecodableAnswersAreReported()
    {
        QFETCH(QVariant, stored);
        m_rig->defaults.setValue(kAnswersKey, stored);
        m_rig->defaults.setValue(kCompletedKey, true);
        UserInfoViewModel model(m_rig->services());
        QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());

        const QStringList lines = m_rig->console.lines();
        // Only the start of the line is fixed. If it is missing, the whole console output becomes
        // the failure message.
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [](const QString& line) { return line.startsWith(u"Failed to load user data: "); }),
                 qPrintable(lines.join(u'\n')));
        QVERIFY(!model.userInfo()->fitness_profile_setup);
        QVERIFY(!model.hasUserWeight());
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QCOMPARE(m_rig->requests("POST", "/user/fitness_profiles").size(), size_t(0));
        QCOMPARE(m_rig->defaults.value(kCompletedKey), QVariant(false));
    }

    // Looks at what the fake backend stored, not at the request, so the route has to accept the
    // body as it is sent.
    void uploadReachesTheBackend()
    {
        store(R"({"unit":"metric","weight":80,"activityLevel":"3-5","goal":"Maintain",
                 "notifications":{"breakfast_time":"07:30:00","lunch_time":"12:30:00","dinner_time":"19:00:00"}})");
        UserInfoViewModel model(m_rig->services());
        QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());
        // Waits for the flag in the stored record, since the lines below read that same record.
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->accounts->record(kAlice).profile.value("fitness_profile_setup", false),
                                 WaitCeiling::kMs);
        const FakeAccountRecord record = m_rig->accounts->record(kAlice);
        // The level goes up as the number 2 and is held as the text 3-5, so this covers the
        // mapping in both directions.
        QCOMPARE(qs(record.profile.value("fitness_level", "")), QStringLiteral("3-5"));
        QCOMPARE(qs(record.notifications.value("breakfast_time", "")), QStringLiteral("07:30:00"));
    }

    // The reminder times that went up with the answers are read back once the backend has them, so that the times
    // shown and scheduled are the chosen ones even when an earlier fetch was answered before the upload.
    void reminderTimesAfterTheUpload_data()
    {
        QTest::addColumn<bool>("withTimes");
        QTest::addColumn<int>("uploadStatus");
        // Counts the reads of the reminder times beyond the one the test makes itself. One more is
        // expected only if times were sent and the upload was accepted.
        QTest::addColumn<size_t>("fetches");

        QTest::newRow("times, taken") << true << 200 << size_t(1);
        QTest::newRow("times, refused") << true << 500 << size_t(0);
        QTest::newRow("no times, taken") << false << 200 << size_t(0);
    }

    void reminderTimesAfterTheUpload()
    {
        QFETCH(bool, withTimes);
        QFETCH(int, uploadStatus);
        QFETCH(size_t, fetches);

        store(withTimes ? QByteArray(R"({"unit":"metric","weight":80,
                 "notifications":{"breakfast_time":"07:30:00","lunch_time":"13:30:00","dinner_time":"19:00:00"}})")
                        : QByteArray(R"({"unit":"metric","weight":80})"));
        // What the backend held before; a refused upload leaves it so.
        const json before = {{"breakfast_time", "08:00:00"}, {"lunch_time", "13:00:00"}, {"dinner_time", "20:00:00"}};
        m_rig->accounts->update(kAlice, [&](FakeAccountRecord& record) { record.notifications = before; });
        // The added route takes the place of the rig's own and must be there before fetchUserInfo
        // starts the upload. It stores nothing, so the record keeps the earlier times.
        if (uploadStatus != 200) {
            m_rig->backend.addRoute("POST", "/user/fitness_profiles",
                                    [uploadStatus](const RecordedRequest&, const FakeUser*) {
                                        return PeerReply::json(uploadStatus, {{"detail", "unavailable"}});
                                    });
        }
        UserInfoViewModel model(m_rig->services());
        // The earlier fetch, answered before the upload is stored.
        QVERIFY(QCoro::waitFor(model.resyncMealNotifications(qs(kAlice.uuid))));
        QCOMPARE(model.notificationTimes()->lunch_time, QStringLiteral("13:00:00"));

        QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/user/fitness_profiles").size(), size_t(1),
                                  WaitCeiling::kMs);
        // The second read follows the reply to the POST, so seeing the POST is not enough. The
        // wait also gives an unwanted read time to appear in the rows that expect none.
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QCOMPARE(m_rig->requests("GET", "/user/notifications").size(), 1 + fetches);
        const QString lunch = fetches > 0 ? QStringLiteral("13:30:00") : QStringLiteral("13:00:00");
        QCOMPARE(model.notificationTimes()->lunch_time, lunch);
        // The scheduled reminder has to move together with the time shown: 13:30 gives minute 30,
        // and 13:00 gives minute 0.
        const std::optional<NotificationRequest> scheduled =
            m_rig->notifications.pendingRequest(QStringLiteral("meal_reminder_lunch"));
        QVERIFY(scheduled);
        QCOMPARE(scheduled->minute, fetches > 0 ? 30 : 0);
    }

    // Two fetches in flight: the times of the one started last stay, whichever reply comes last.
    void anOlderFetchNeverReplacesANewerOne()
    {
        m_rig->accounts->update(kAlice, [](FakeAccountRecord& record) {
            record.notifications = {
                {"breakfast_time", "08:00:00"}, {"lunch_time", "13:00:00"}, {"dinner_time", "20:00:00"}};
        });
        // The handler is a lambda that cannot change its own captures, so it counts through a
        // shared pointer, which also keeps the counter alive as long as the handler exists.
        auto answered = std::make_shared<int>(0);
        m_rig->backend.addRoute("GET", "/user/notifications", [answered](const RecordedRequest&, const FakeUser*) {
            // The first fetch is answered late, with the times from before; the second at once, with new ones.
            const bool first = (*answered)++ == 0;
            const json lunch = first ? "13:00:00" : "12:15:00";
            PeerReply reply = PeerReply::json(
                200, {{"notifications",
                       {{"breakfast_time", "08:00:00"}, {"lunch_time", lunch}, {"dinner_time", "20:00:00"}}}});
            if (first) {
                // The delay holds the first reply back until the second has been answered and
                // applied.
                reply.delayed(std::chrono::milliseconds(500));
            }
            return reply;
        });
        UserInfoViewModel model(m_rig->services());
        // A QCoro task starts running when it is called, so this request is under way before
        // anything waits for it.
        QCoro::Task<bool> older = model.resyncMealNotifications(qs(kAlice.uuid));
        // The first request must have arrived before the second is sent. Otherwise the second
        // could draw the delayed reply, and the order under test would be reversed.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("GET", "/user/notifications").size(), size_t(1), WaitCeiling::kMs);
        QVERIFY(QCoro::waitFor(model.resyncMealNotifications(qs(kAlice.uuid))));
        QCOMPARE(model.notificationTimes()->lunch_time, QStringLiteral("12:15:00"));
        // The older call still reports success, although its 13:00 is dropped in favour of the
        // 12:15 already shown.
        QVERIFY(QCoro::waitFor(std::move(older)));
        QCOMPARE(model.notificationTimes()->lunch_time, QStringLiteral("12:15:00"));
        QCOMPARE(m_rig->notifications.pendingRequest(QStringLiteral("meal_reminder_lunch"))->minute, 15);
    }

    // An upload needs both a profile that is not set up and answers that belong to nobody or to
    // the account signed in. The last column marks the one case that sends the person back to
    // onboarding: no profile and only someone else's answers.
    void whoseAnswersAreUploaded_data()
    {
        QTest::addColumn<QString>("owner"); // empty: the answers belong to nobody yet
        QTest::addColumn<bool>("bobSignsIn");
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<bool>("uploaded");
        QTest::addColumn<bool>("onboardingAgain");

        const QString nobody;
        const QString alice = qs(kAlice.uuid);
        QTest::newRow("nobody's, not set up") << nobody << false << false << true << false;
        QTest::newRow("nobody's, already set up") << nobody << false << true << false << false;
        QTest::newRow("own, not set up yet") << alice << false << false << true << false;
        QTest::newRow("own, already set up") << alice << false << true << false << false;
        QTest::newRow("another's, not set up") << alice << true << false << false << true;
        QTest::newRow("another's, already set up") << alice << true << true << false << false;
    }

    void whoseAnswersAreUploaded()
    {
        QFETCH(QString, owner);
        QFETCH(bool, bobSignsIn);
        QFETCH(bool, setUp);
        QFETCH(bool, uploaded);
        QFETCH(bool, onboardingAgain);
        const FakeUser& user = bobSignsIn ? kBob : kAlice;
        // Signing in again moves the rig to Bob in the rows that need him. The profile is then set
        // for that same user, because the fetch reads the profile of the signed-in account.
        m_rig->signIn(user);
        json profile = notSetUpProfile(user);
        profile["fitness_profile_setup"] = setUp;
        m_rig->setProfile(user, profile);
        store(R"({"unit":"metric","weight":80,"goal":"Lose"})");
        // For answers that belong to nobody the key is left out entirely; an empty string is not
        // stored in its place.
        if (!owner.isEmpty()) {
            m_rig->defaults.setValue(kOwnerKey, owner);
        }
        m_rig->defaults.setValue(kCompletedKey, true);

        UserInfoViewModel model(m_rig->services());
        QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());

        // The upload and the local patch go together, so an unpatched copy means nothing was sent.
        QCOMPARE(model.hasUserWeight(), uploaded);
        // The flag is true if the backend said so or if the patch set it. For Alice's answers
        // under Bob without a profile both are false, and it stays false.
        QCOMPARE(model.userInfo()->fitness_profile_setup, setUp || uploaded);
        if (uploaded) {
            QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/user/fitness_profiles").size(), size_t(1),
                                      WaitCeiling::kMs);
            QCOMPARE(qs(m_rig->requests("POST", "/user/fitness_profiles")[0].jsonBody()["user_uuid"]), qs(user.uuid));
        } else {
            QCOMPARE(m_rig->requests("POST", "/user/fitness_profiles").size(), size_t(0));
        }
        // The first account after the answers were given keeps them, needed or not; nobody else takes them over.
        QCOMPARE(m_rig->defaults.value(kOwnerKey).toString(), owner.isEmpty() ? qs(user.uuid) : owner);
        QCOMPARE(m_rig->defaults.value(kCompletedKey), QVariant(!onboardingAgain));
        // The answers stay in the defaults even after an upload. What prevents a second upload is
        // the backend's flag, not the removal of the entry.
        QCOMPARE(m_rig->defaults.value(kAnswersKey).toByteArray(),
                 QByteArray(R"({"unit":"metric","weight":80,"goal":"Lose"})"));
    }

    void freshAnswersAreUploadedOnce()
    {
        store(R"({"unit":"metric","weight":80})");
        {
            // The model is destroyed at the end of this block, possibly while the upload is still
            // running. The poll that follows requires the upload to reach the backend all the
            // same.
            UserInfoViewModel model(m_rig->services());
            QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->accounts->record(kAlice).profile.value("fitness_profile_setup", false),
                                 WaitCeiling::kMs);

        // Signed in again later: the backend has the profile now, so the owned answers stay where they are.
        UserInfoViewModel again(m_rig->services());
        QVERIFY(QCoro::waitFor(again.fetchUserInfo()).has_value());
        QVERIFY(again.userInfo()->fitness_profile_setup);
        QVERIFY(!again.hasUserWeight());
        // The requests are counted from the start of the test, so the single POST is the one the
        // first model caused.
        QCOMPARE(m_rig->requests("POST", "/user/fitness_profiles").size(), size_t(1));
        QCOMPARE(m_rig->defaults.value(kOwnerKey), QVariant(qs(kAlice.uuid)));
    }
};

// A core application is enough: the replies and coroutines need an event loop, but no test opens a
// window.
QTEST_GUILESS_MAIN(OnboardingUploadTest)
#include "tst_onboarding_upload.moc"
