// The meal reminders: time parsing, scheduling, the permission question, and the view model's resync and save.

#include "AccountRig.h"
#include "MealReminders.h"
#include "NetworkIdle.h"
#include "ScriptedReplies.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace AccountTest;
using nlohmann::json;

namespace {

// Checks meal reminders from the bottom up: reading a time text, turning three times into pending
// notifications, asking for permission, then the view model that fetches times from the backend
// and saves edited ones. The tests run against a rig whose notification centre, console and
// backend record what reaches them, so results are read from call lists, pending requests, console
// lines and received requests. Scheduling and permission are checked as soon as the call returns,
// while saves go over the network and are polled for or waited on. The order of steps matters
// throughout: seeded data and replaced routes must be in place before the model call under test.
const QString kRemoveAll = QStringLiteral("remove:meal_reminder_breakfast,meal_reminder_lunch,meal_reminder_dinner");

// The arguments are positional, in the order breakfast, lunch, dinner. All three are plain
// strings, so the compiler does not notice two swapped meals.
Notifications times(const QString& breakfast, const QString& lunch, const QString& dinner)
{
    return {breakfast, lunch, dinner};
}

} // namespace

// The tests remove the uuid, replace routes and change API_URL without putting anything back, and
// they compare exact counts of requests and console lines. They therefore depend on a rig that no
// earlier test or data row has used.
class MealRemindersTest : public SignedInRigTest
{
    Q_OBJECT

private:
    // Gives the rig the stored user_uuid that the view model sends when no uuid is passed in.
    // Tests about a missing uuid take it out again.
    void prepareRig() override { m_rig->fillWidgetStore(kAlice); }

private Q_SLOTS:
    void timeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hour"); // -1: no reminder
        QTest::addColumn<int>("minute");
        QTest::newRow("08:00:00") << QStringLiteral("08:00:00") << 8 << 0;
        // Blanks around the whole text are trimmed and single digits are enough, so this reads as
        // hour 7, minute 5.
        QTest::newRow("blanks, one-digit pieces") << QStringLiteral(" \t7:5 ") << 7 << 5;
        QTest::newRow("no seconds") << QStringLiteral("20:00") << 20 << 0;
        // The largest hour and minute that are accepted. A third piece may be present but adds
        // nothing to the result, which holds 23 and 59 only.
        QTest::newRow("23:59") << QStringLiteral("23:59:59") << 23 << 59;
        // Splitting on the colon gives empty pieces before and between the numbers. They are
        // dropped before the pieces are counted, which leaves 9 and 30.
        QTest::newRow("empty pieces dropped") << QStringLiteral("::9::30") << 9 << 30;
        // A leading sign is part of a valid number, so +6 passes as 6. The -1 further down is
        // refused because it lies below hour 0.
        QTest::newRow("signed hour") << QStringLiteral("+6:15") << 6 << 15;
        // Hours run from 0 to 23 and minutes from 0 to 59. A value just past the end gives no time
        // at all; it is neither clamped nor wrapped to the next day.
        QTest::newRow("hour 24") << QStringLiteral("24:00:00") << -1 << 0;
        QTest::newRow("minute 60") << QStringLiteral("12:60") << -1 << 0;
        QTest::newRow("negative hour") << QStringLiteral("-1:30") << -1 << 0;
        QTest::newRow("single number") << QStringLiteral("8") << -1 << 0;
        QTest::newRow("empty") << QString() << -1 << 0;
        QTest::newRow("blanks only") << QStringLiteral("  ") << -1 << 0;
        // Only the outer ends of the text are trimmed. The piece after the colon keeps its blank
        // and does not count as a number, just as "30 PM" does not in the next row.
        QTest::newRow("blank after colon") << QStringLiteral("08: 00") << -1 << 0;
        QTest::newRow("12-hour suffix") << QStringLiteral("8:30 PM") << -1 << 0;
        QTest::newRow("letters") << QStringLiteral("ab:cd") << -1 << 0;
    }

    void timeText()
    {
        QFETCH(QString, text);
        QFETCH(int, hour);
        QFETCH(int, minute);
        const auto parsed = MealReminders::timeComponents(text);
        // The hour column doubles as the flag for an expected result: -1 demands an empty
        // optional. In those rows the minute column is a filler that is never compared.
        QCOMPARE(parsed.has_value(), hour >= 0);
        if (parsed) {
            QCOMPARE(parsed->hour, hour);
            QCOMPARE(parsed->minute, minute);
        }
    }

    void scheduleReplacesTheThreeReminders()
    {
        // Puts an older lunch reminder at 11:00 in place so that there is something to replace.
        // Clearing the calls afterwards keeps this setup step out of the list compared below.
        m_rig->notifications.add({QStringLiteral("meal_reminder_lunch"), {}, {}, 11, 0});
        m_rig->notifications.clearCalls();
        MealReminders reminders(m_rig->notifications, m_rig->console);
        reminders.schedule(times(QStringLiteral("08:00:00"), QStringLiteral("13:30:00"), QStringLiteral("20:05:00")));

        // One removal names all three identifiers and comes before the first add. The other way
        // round it would delete the reminders just added, since old and new share the same
        // identifiers. The calls show hour and minute with two digits, so 20:05:00 appears as
        // 20:05.
        QCOMPARE(m_rig->notifications.calls(),
                 (QStringList{kRemoveAll, QStringLiteral("add:meal_reminder_breakfast@08:00"),
                              QStringLiteral("add:meal_reminder_lunch@13:30"),
                              QStringLiteral("add:meal_reminder_dinner@20:05")}));
        const auto pending = m_rig->notifications.pendingRequests();
        // Three and not four: the lunch reminder seeded at 11:00 is gone, and the one for 13:30
        // stands in its place. The indexes below rely on the requests being listed in the order
        // they were added.
        QCOMPARE(pending.size(), 3);
        QCOMPARE(pending[0],
                 (NotificationRequest{QStringLiteral("meal_reminder_breakfast"), QStringLiteral("Breakfast time 🍳"),
                                      QStringLiteral("Don't forget to log your breakfast."), 8, 0}));
        QCOMPARE(pending[1].title, QStringLiteral("Lunch time 🥗"));
        QCOMPARE(pending[1].body, QStringLiteral("Don't forget to log your lunch."));
        QCOMPARE(pending[2].title, QStringLiteral("Dinner time 🍽️"));
        QCOMPARE(pending[2].body, QStringLiteral("Don't forget to log your dinner."));
        QVERIFY(m_rig->console.lines().isEmpty());
    }

    void unparsableTimesSkipTheirMeal()
    {
        MealReminders reminders(m_rig->notifications, m_rig->console);
        // Hour 25 is out of range, so lunch gets no reminder while breakfast and dinner are still
        // added. One bad time does not cancel the others.
        reminders.schedule(times(QStringLiteral("08:00:00"), QStringLiteral("25:00"), QStringLiteral("19:00:00")));
        QCOMPARE(m_rig->notifications.pendingRequests().size(), 2);
        QVERIFY(!m_rig->notifications.pendingRequest(QStringLiteral("meal_reminder_lunch")));

        // None of these three texts gives a time: a letter, an empty string and a number without
        // minutes. The two reminders from the call before still disappear, because the removal
        // does not depend on whether any new time can be read.
        reminders.schedule(times(QStringLiteral("x"), QString(), QStringLiteral("7")));
        QVERIFY(m_rig->notifications.pendingRequests().isEmpty());
        // Having no times at all still clears the old reminders. The removal being the last
        // recorded call proves that no add followed it.
        reminders.schedule(std::nullopt);
        QCOMPARE(m_rig->notifications.calls().last(), kRemoveAll);
        // A time that cannot be read is skipped silently. Only an add that fails is reported, as
        // the next test shows.
        QVERIFY(m_rig->console.lines().isEmpty());
    }

    void failedAddIsReported()
    {
        // Makes the add for this one identifier fail with the given text, which must come back at
        // the end of the console line.
        m_rig->notifications.failAdd(QStringLiteral("meal_reminder_lunch"), QStringLiteral("quota exceeded"));
        MealReminders reminders(m_rig->notifications, m_rig->console);
        reminders.schedule(times(QStringLiteral("08:00:00"), QStringLiteral("13:00:00"), QStringLiteral("20:00:00")));
        QCOMPARE(
            m_rig->console.lines(),
            QStringList{QStringLiteral("[MealNotifications] Failed to schedule meal_reminder_lunch: quota exceeded")});
        // Breakfast and dinner are both pending. Dinner is added after lunch, so the failure in
        // the middle does not stop the loop over the meals.
        QCOMPARE(m_rig->notifications.pendingRequests().size(), 2);
    }

    void permission_data()
    {
        QTest::addColumn<NotificationAuthorization>("status");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("requestFails");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<int>("prompts");
        using A = NotificationAuthorization;
        // The answer is set to true although nobody is asked: an earlier refusal is final here,
        // and the prompt count of 0 shows that the answer was not used.
        QTest::newRow("denied") << A::Denied << true << false << false << true << 0;
        QTest::newRow("not asked, granted") << A::NotDetermined << true << false << true << false << 1;
        QTest::newRow("not asked, refused") << A::NotDetermined << false << false << false << true << 1;
        // The answer would be yes, but the request itself fails. That counts as denied, so a
        // failure never looks like a grant, and the prompt is still counted once.
        QTest::newRow("not asked, request fails") << A::NotDetermined << true << true << false << true << 1;
        // For the three states that already allow notifications the prepared answer is false. The
        // result is still granted with 0 prompts, so it comes from the status alone.
        QTest::newRow("authorized") << A::Authorized << false << false << true << false << 0;
        QTest::newRow("provisional") << A::Provisional << false << false << true << false << 0;
        QTest::newRow("ephemeral") << A::Ephemeral << false << false << true << false << 0;
    }

    void permission()
    {
        QFETCH(NotificationAuthorization, status);
        QFETCH(bool, answer);
        QFETCH(bool, requestFails);
        QFETCH(bool, granted);
        QFETCH(bool, denied);
        QFETCH(int, prompts);
        m_rig->notifications.setStatus(status);
        m_rig->notifications.setAnswer(answer);
        if (requestFails) {
            m_rig->notifications.setRequestError(QStringLiteral("no notification service"));
        }
        MealReminders reminders(m_rig->notifications, m_rig->console);
        QList<std::pair<bool, bool>> answers;
        // The callback collects into a list instead of setting two flags, so a callback that never
        // runs or runs twice fails the comparison below. No event loop runs in between, so the
        // answer has to arrive before this call returns.
        reminders.requestAuthorizationIfNeeded([&](bool g, bool d) { answers.append({g, d}); });
        QCOMPARE(answers, (QList<std::pair<bool, bool>>{{granted, denied}}));
        QCOMPARE(m_rig->notifications.promptCount(), prompts);
    }

    void resyncPublishesAndSchedules()
    {
        // Sets what the fake backend holds for the signed-in user. These times differ from the
        // ones used elsewhere, so a match below can only come from this fetch.
        m_rig->accounts->update(kAlice, [](FakeAccountRecord& record) {
            record.notifications = {
                {"breakfast_time", "07:15:00"}, {"lunch_time", "12:00:00"}, {"dinner_time", "18:45:00"}};
        });
        UserInfoViewModel model(m_rig->services());
        QSignalSpy published(&model, &UserInfoViewModel::notificationTimesChanged);
        // Runs the event loop until the coroutine has finished. Its result is true only when times
        // were fetched and taken over, so the checks below need no further waiting.
        QVERIFY(QCoro::waitFor(model.resyncMealNotifications()));
        QCOMPARE(published.count(), 1);
        QCOMPARE(*model.notificationTimes(),
                 times(QStringLiteral("07:15:00"), QStringLiteral("12:00:00"), QStringLiteral("18:45:00")));
        // The fetch also replans the device: 18:45:00 from the backend becomes a dinner reminder
        // in hour 18.
        QCOMPARE(m_rig->notifications.pendingRequest(QStringLiteral("meal_reminder_dinner"))->hour, 18);
        const auto sent = m_rig->requests("GET", "/user/notifications");
        QCOMPARE(qs(sent.at(0).rawQuery), QStringLiteral("user_uuid=uuid-alice"));
    }

    void resyncEncodesTheUuid()
    {
        // Each special character would change the address if sent as it is: the ampersand would
        // start a second parameter named admin, and the hash sign would cut off the rest as a
        // fragment.
        const FakeUser odd{"id&admin=1 #x", "auth0|odd", "odd@example.com", "token-odd"};
        m_rig->backend.addUser(odd);
        m_rig->signIn(odd);
        // The uuid in the request comes from this store and not from the sign-in alone, so the
        // store has to be filled again for the new user.
        m_rig->fillWidgetStore(odd);
        m_rig->accounts->update(odd, [](FakeAccountRecord& record) {
            record.notifications = {
                {"breakfast_time", "08:00:00"}, {"lunch_time", "13:00:00"}, {"dinner_time", "20:00:00"}};
        });
        UserInfoViewModel model(m_rig->services());
        QVERIFY(QCoro::waitFor(model.resyncMealNotifications()));
        const auto sent = m_rig->requests("GET", "/user/notifications");
        // The raw query is compared before any decoding. Ampersand, equals sign, blank and hash
        // sign become %26, %3D, %20 and %23, and the blank is not written as a plus sign.
        QCOMPARE(qs(sent.at(0).rawQuery), QStringLiteral("user_uuid=id%26admin%3D1%20%23x"));
        // A single item proves that the receiving side did not split the uuid into a second
        // parameter.
        QCOMPARE(sent.at(0).queryItems.size(), size_t(1));
    }

    void resyncFailuresChangeNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line");
        QTest::newRow("500 with an error object")
            << 500 << QByteArray(R"({"detail":"down"})") << QStringLiteral("Error fetching notifications: ");
        // The notifications member is complete and valid here, but the status member beside it is
        // plain text. The body is read as a map whose members all have to be records, so one stray
        // member makes the whole reply fail.
        QTest::newRow("a member that is no record")
            << 200 << QByteArray(R"({"notifications":{"breakfast_time":"08:00:00","lunch_time":"13:00:00",
                             "dinner_time":"20:00:00"},"status":"ok"})")
            << QStringLiteral("Error fetching notifications: ");
        // All three times are required. A reply with two of them is refused as a whole and does
        // not update just those two meals.
        QTest::newRow("dinner missing")
            << 200 << QByteArray(R"({"notifications":{"breakfast_time":"08:00:00","lunch_time":"13:00:00"}})")
            << QStringLiteral("Error fetching notifications: ");
        // An empty object is a valid map of records, so reading it succeeds. Only the later lookup
        // of notifications fails, which is why this row has a message of its own.
        QTest::newRow("no notifications member")
            << 200 << QByteArray(R"({})") << QStringLiteral("Failed to parse notifications from JSON");
    }

    void resyncFailuresChangeNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, line);
        m_rig->backend.addRoute("GET", "/user/notifications",
                                scripted({PeerReply::text(status, body.toStdString(), "application/json")}));
        // A reminder that exists before the resync. With the calls cleared, an empty list
        // afterwards shows that a failed fetch does not even reach the removal step, so the user
        // keeps the old reminder.
        m_rig->notifications.add({QStringLiteral("meal_reminder_lunch"), {}, {}, 11, 0});
        m_rig->notifications.clearCalls();
        UserInfoViewModel model(m_rig->services());
        QVERIFY(!QCoro::waitFor(model.resyncMealNotifications()));
        QVERIFY(!model.hasNotificationTimes());
        QVERIFY(m_rig->notifications.calls().isEmpty());
        QCOMPARE(m_rig->console.lines().size(), 1);
        // Only the start of the line is fixed, as the error text after it varies with the cause.
        // The second argument prints the actual line when the check fails.
        QVERIFY2(m_rig->console.lines().at(0).startsWith(line), qPrintable(m_rig->console.lines().at(0)));
    }

    void resyncWithoutUuidSendsNothing()
    {
        m_rig->appGroup->remove(QStringLiteral("user_uuid"));
        UserInfoViewModel model(m_rig->services());
        QVERIFY(!QCoro::waitFor(model.resyncMealNotifications()));
        // An empty uuid passed by the caller is treated like a missing one and gives the same
        // line. Otherwise a request with a blank user_uuid would go out.
        QVERIFY(!QCoro::waitFor(model.resyncMealNotifications(QString())));
        QCOMPARE(m_rig->console.lines(),
                 QStringList(2, QStringLiteral("[MealNotifications] Skipping resync: no user uuid yet")));
        // Counts requests of every kind and path, so it also rules out a call to some other
        // address.
        QCOMPARE(m_rig->backend.peer().requestCount(), size_t(0));
    }

    void resyncWithoutAUsableAddressSendsNothing_data()
    {
        QTest::addColumn<QVariant>("apiUrl");
        QTest::addColumn<QString>("line");
        QTest::newRow("API_URL missing") << QVariant()
                                         << QStringLiteral("API_URL is not set in the scheme environment variables");
        // A value of the wrong type counts as not set. The number 7 is not turned into the text
        // "7" and used as an address.
        QTest::newRow("API_URL not text")
            << QVariant(7) << QStringLiteral("API_URL is not set in the scheme environment variables");
        // Without a scheme the address can be put together but not used, so the line shows the
        // full result. The blank in the uuid "u 1" already appears there as %20.
        QTest::newRow("no scheme") << QVariant(QStringLiteral("backend.example.com"))
                                   << QStringLiteral(
                                          "Invalid URL: backend.example.com/user/notifications?user_uuid=u%201");
    }

    void resyncWithoutAUsableAddressSendsNothing()
    {
        QFETCH(QVariant, apiUrl);
        QFETCH(QString, line);
        // An invalid QVariant stands for a missing entry, so the key is removed instead of being
        // stored with an empty value.
        if (apiUrl.isValid()) {
            m_rig->bundle.set(QStringLiteral("API_URL"), apiUrl);
        } else {
            m_rig->bundle.remove(QStringLiteral("API_URL"));
        }
        UserInfoViewModel model(m_rig->services());
        // The uuid is passed in although the store holds one. The "u%201" in the expected line of
        // the last row shows that the argument wins over the stored value.
        QVERIFY(!QCoro::waitFor(model.resyncMealNotifications(QStringLiteral("u 1"))));
        QCOMPARE(m_rig->console.lines(), QStringList{line});
        QCOMPARE(m_rig->backend.peer().requestCount(), size_t(0));
    }

    void saveReschedulesThenStores()
    {
        UserInfoViewModel model(m_rig->services());
        model.setNotificationTimes(
            times(QStringLiteral("06:30:00"), QStringLiteral("12:15:00"), QStringLiteral("19:00:00")));
        model.saveNotificationTimes();
        // The device follows at once, before any answer.
        QCOMPARE(m_rig->notifications.pendingRequest(QStringLiteral("meal_reminder_breakfast"))->hour, 6);

        // The save returns before its request has arrived, so the test polls. The ceiling only
        // limits how long a failing run takes; a good run goes on as soon as the request is there.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/user/notifications").size(), size_t(1), WaitCeiling::kMs);
        const json body = m_rig->requests("POST", "/user/notifications")[0].jsonBody();
        // Both sides are JSON objects, so the order of the keys does not matter, but a missing or
        // additional key fails the comparison.
        QVERIFY(body == json({{"user_uuid", "uuid-alice"},
                              {"breakfast_time", "06:30:00"},
                              {"lunch_time", "12:15:00"},
                              {"dinner_time", "19:00:00"}}));
        // A recorded request does not mean that its reply has been handled, so the console line
        // needs its own wait.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_rig->console.lines(),
            QStringList{QStringLiteral(R"(Server response: {"message":"Notification times updated"})")},
            WaitCeiling::kMs);
        // Reads the record in the fake backend to show that the edited time was really stored
        // there and not just acknowledged.
        QCOMPARE(qs(m_rig->accounts->record(kAlice).notifications.value("lunch_time", "")), QStringLiteral("12:15:00"));
    }

    void saveReplies_data()
    {
        QTest::addColumn<int>("status"); // 0: nothing listens
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line"); // empty: no line
        QTest::newRow("204 without data") << 204 << QByteArray() << QString();
        // The status decides whether a save is accepted. A body that cannot be read is noted on
        // the console, but it does not undo the edit, as the last two checks show.
        QTest::newRow("200 not JSON") << 200 << QByteArray("ok") << QStringLiteral("Failed to parse response: ");
    }

    void saveReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, line);
        m_rig->backend.addRoute("POST", "/user/notifications",
                                scripted({PeerReply::text(status, body.toStdString(), "application/json")}));
        UserInfoViewModel model(m_rig->services());
        const Notifications edited =
            times(QStringLiteral("09:00:00"), QStringLiteral("14:00:00"), QStringLiteral("21:00:00"));
        model.setNotificationTimes(edited);
        // The reply is handled during the same emission that reports it finished.
        QSignalSpy finished(&m_rig->api.network(), &QNetworkAccessManager::finished);
        model.saveNotificationTimes();
        // Where no line is expected there is nothing to poll for, and an empty console would pass
        // before the reply has come. Waiting for the finished signal makes the emptiness mean
        // something. The spy is created before the save so that it cannot miss the signal.
        if (line.isEmpty()) {
            QVERIFY(finished.wait(WaitCeiling::kMs));
            QCOMPARE(m_rig->backend.peer().requestCount(), size_t(1));
            QVERIFY(m_rig->console.lines().isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(m_rig->console.lines().size(), 1, WaitCeiling::kMs);
            QVERIFY2(m_rig->console.lines().at(0).startsWith(line), qPrintable(m_rig->console.lines().at(0)));
        }
        // An accepted save keeps the edited times and the new reminders.
        QCOMPARE(*model.notificationTimes(), edited);
        QCOMPARE(m_rig->notifications.pendingRequest(QStringLiteral("meal_reminder_dinner"))->hour, 21);
    }

    // A save the backend refuses, or that never reaches it, is reported, and the times and the reminders return to
    // what the backend holds.
    void refusedSaveIsReportedAndUndone_data()
    {
        QTest::addColumn<int>("status"); // 0: nothing listens
        QTest::addColumn<QString>("line");
        QTest::newRow("500") << 500 << QStringLiteral("Server error or unexpected response");
        QTest::newRow("422") << 422 << QStringLiteral("Server error or unexpected response");
        QTest::newRow("unreachable") << 0 << QStringLiteral("Request failed: ");
    }

    void refusedSaveIsReportedAndUndone()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        const Notifications held =
            times(QStringLiteral("08:00:00"), QStringLiteral("13:00:00"), QStringLiteral("20:00:00"));
        m_rig->accounts->update(kAlice, [&](FakeAccountRecord& record) {
            record.notifications = {
                {"breakfast_time", "08:00:00"}, {"lunch_time", "13:00:00"}, {"dinner_time", "20:00:00"}};
        });
        UserInfoViewModel model(m_rig->services());
        // Loads the held times first, so that the model and the device start from the state they
        // have to return to.
        QVERIFY(QCoro::waitFor(model.resyncMealNotifications()));
        // With status 0 the address changes only after the resync, so the fetch works and the save
        // does not. The backend cannot be asked again in that row, so the held times must come
        // from what the model already knows.
        if (status == 0) {
            m_rig->bundle.set(QStringLiteral("API_URL"), closedBaseUrl());
        } else {
            m_rig->backend.addRoute("POST", "/user/notifications",
                                    scripted({PeerReply::json(status, {{"detail", "refused"}})}));
        }
        // Drops the lines written so far, so that the single line expected at the end belongs to
        // the save.
        m_rig->console.clear();
        QSignalSpy reported(&model, &UserInfoViewModel::failureReported);

        Notifications edited = held;
        edited.lunch_time = QStringLiteral("11:45:00");
        model.setNotificationTimes(edited);
        model.saveNotificationTimes();
        // The edit takes effect on the device before the refusal arrives: lunch moves from hour 13
        // to 11 here and has to be back at 13 below. Without this check, a save that never touched
        // the reminders would pass too.
        QCOMPARE(m_rig->notifications.pendingRequest(QStringLiteral("meal_reminder_lunch"))->hour, 11);

        QTRY_COMPARE_WITH_TIMEOUT(reported.size(), 1, WaitCeiling::kMs);
        // The signal carries a text for the user, separate from the console line. Its wording is
        // left open, but it must not be empty.
        QVERIFY(!reported.at(0).at(0).toString().isEmpty());
        QCOMPARE(*model.notificationTimes(), held);
        QCOMPARE(m_rig->notifications.pendingRequest(QStringLiteral("meal_reminder_lunch"))->hour, 13);
        QCOMPARE(m_rig->console.lines().size(), 1);
        QVERIFY2(m_rig->console.lines().at(0).startsWith(line), qPrintable(m_rig->console.lines().at(0)));
    }

    void onlyTheLatestSaveDecidesWhatIsShown()
    {
        m_rig->accounts->update(kAlice, [&](FakeAccountRecord& record) {
            record.notifications = {
                {"breakfast_time", "08:00:00"}, {"lunch_time", "13:00:00"}, {"dinner_time", "20:00:00"}};
        });
        UserInfoViewModel model(m_rig->services());
        QVERIFY(QCoro::waitFor(model.resyncMealNotifications()));
        // The first save is refused, the second accepted: the second's times stay.
        m_rig->backend.addRoute("POST", "/user/notifications", [](const RecordedRequest& request, const FakeUser*) {
            return request.jsonBody().value("lunch_time", "") == "12:00:00" ? PeerReply::json(500, {{"detail", "busy"}})
                                                                            : PeerReply::json(200, {{"message", "ok"}});
        });
        QSignalSpy reported(&model, &UserInfoViewModel::failureReported);
        const Notifications second =
            times(QStringLiteral("08:00:00"), QStringLiteral("12:30:00"), QStringLiteral("20:00:00"));
        model.setNotificationTimes(
            times(QStringLiteral("08:00:00"), QStringLiteral("12:00:00"), QStringLiteral("20:00:00")));
        model.saveNotificationTimes();
        model.setNotificationTimes(second);
        // The second save starts while the first is still unanswered. The refusal of the first
        // then meets newer times, which it must not overwrite with the old ones.
        model.saveNotificationTimes();
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/user/notifications").size(), size_t(2), WaitCeiling::kMs);
        // The refused save is still reported, although its times are no longer the ones shown.
        QTRY_COMPARE_WITH_TIMEOUT(reported.size(), 1, WaitCeiling::kMs);
        // Lets all remaining traffic finish, including anything the refusal may have set off.
        // Comparing earlier could pass just before a late reply changes the times.
        waitForNetworkIdle(m_rig->api.network());
        QCOMPARE(*model.notificationTimes(), second);
    }

    void saveWithoutTimes()
    {
        UserInfoViewModel model(m_rig->services());
        model.saveNotificationTimes();
        QCOMPARE(m_rig->console.lines(), QStringList{QStringLiteral("No notifications to update")});
        // The existing reminders are left alone, not even removed. This differs from calling
        // schedule without times, which clears them.
        QVERIFY(m_rig->notifications.calls().isEmpty());
        // It returned before building a request, so none can follow.
        QCOMPARE(m_rig->backend.peer().requestCount(), size_t(0));
    }

    void saveWithoutUuidStillSends()
    {
        m_rig->appGroup->remove(QStringLiteral("user_uuid"));
        UserInfoViewModel model(m_rig->services());
        model.setNotificationTimes(
            times(QStringLiteral("08:00:00"), QStringLiteral("13:00:00"), QStringLiteral("20:00:00")));
        model.saveNotificationTimes();
        // The device is scheduled before the uuid matters, so the reminders exist even though the
        // backend will refuse this save.
        QCOMPARE(m_rig->notifications.pendingRequests().size(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/user/notifications").size(), size_t(1), WaitCeiling::kMs);
        // The fallback "?" tells a missing key from an empty one: the body does contain user_uuid,
        // with an empty text.
        QCOMPARE(qs(m_rig->requests("POST", "/user/notifications")[0].jsonBody().value("user_uuid", "?")), QString());
        // The fake backend refuses a uuid that is not the caller's; what it holds cannot be asked without a uuid.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_rig->console.lines(),
            (QStringList{QStringLiteral("Server error or unexpected response"),
                         QStringLiteral("[MealNotifications] Skipping resync: no user uuid yet")}),
            WaitCeiling::kMs);
    }
};

// Provides a main function with a core application and no GUI. The event loop is needed for the
// network replies and the polling waits above.
QTEST_GUILESS_MAIN(MealRemindersTest)
#include "tst_meal_reminders.moc"
