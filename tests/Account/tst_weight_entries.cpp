// Weight-history entries and fitness-profile field updates of UserInfoViewModel. Runs in Asia/Tokyo, ahead of
// UTC, so that a day converted to UTC would differ from the local day the person picked; the weight-day table
// also runs in the zones furthest ahead of and behind UTC.

#include "AccountRig.h"
#include "NetworkIdle.h"
#include "ScriptedReplies.h"
#include "TimeZoneScope.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace AccountTest;
using nlohmann::json;

namespace {

QDateTime local(int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute));
}

WeightHistoricalData entry(const QDateTime& date, double weight)
{
    WeightHistoricalData data;
    data.date_recorded = date;
    data.recorded_weight = weight;
    return data;
}

} // namespace

class WeightEntriesTest : public SignedInRigTest
{
    Q_OBJECT

private:
    QList<WeightHistoricalData> m_list;

    // Waits until the request has been answered and handled: the list changed, or a console line came.
    void waitForReply(QSignalSpy& changed, qsizetype linesBefore)
    {
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0 || m_rig->console.lines().size() > linesBefore, WaitCeiling::kMs);
    }

    // Scripts the one answer to method and path: status 0 leaves nothing listening, so the request fails below
    // HTTP; 204 comes without a body, any other status with errorBody.
    void answer(const std::string& method, const std::string& path, int status, const json& errorBody)
    {
        if (status == 0) {
            m_rig->bundle.set(QStringLiteral("API_URL"), closedBaseUrl());
            return;
        }
        m_rig->backend.addRoute(method, path,
                                scripted({status == 204 ? PeerReply::empty(204) : PeerReply::json(status, errorBody)}));
    }

    void prepareRig() override
    {
        m_rig->fillWidgetStore(kAlice);
        m_list = {entry(local(8), 80.0), entry(local(9), 79.5), entry(local(9, 8, 30), 79.0)};
    }

private Q_SLOTS:
    void merge_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("entry"); // index of the edited entry; -1 for a new one, -2 for an id not in the list
        QTest::addColumn<QList<double>>("weights");
        QTest::addColumn<bool>("appended");

        QTest::newRow("new weight on a day with an entry")
            << local(8, 19) << -1 << QList<double>{77, 79.5, 79} << false;
        QTest::newRow("two entries that day: the first") << local(9, 12) << -1 << QList<double>{80, 77, 79} << false;
        QTest::newRow("new day") << local(10, 7, 45) << -1 << QList<double>{80, 79.5, 79, 77} << true;
        QTest::newRow("edit keeps its own day") << local(10, 7) << 2 << QList<double>{80, 79.5, 77} << false;
        QTest::newRow("stale id falls back to the day") << local(8, 6) << -2 << QList<double>{77, 79.5, 79} << false;
    }

    void merge()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, entry);
        QFETCH(QList<double>, weights);
        QFETCH(bool, appended);
        UserInfoViewModel model(m_rig->services());
        model.setUserWeight(m_list);
        QSignalSpy changed(&model, &UserInfoViewModel::userWeightChanged);
        const QUuid id = entry >= 0 ? m_list[entry].id : entry == -2 ? QUuid::createUuid() : QUuid();

        model.addOrUpdateWeight(date, id, 77.0);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, WaitCeiling::kMs);

        const auto& list = *model.userWeight();
        QCOMPARE(list.size(), weights.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            QCOMPARE(list[i].recorded_weight, weights[i]);
            if (i < m_list.size()) {
                QCOMPARE(list[i].id, m_list[i].id);
                QCOMPARE(list[i].date_recorded, m_list[i].date_recorded);
            }
        }
        if (appended) {
            QCOMPARE(list.last().date_recorded, date); // the instant itself, not the start of its day
        }
        // The request names the picked local day, at noon.
        const json body = m_rig->requests("PUT", "/user/weight").at(0).jsonBody();
        QCOMPARE(qs(body.value("date", "")), date.date().toString(u"yyyy-MM-dd") + QStringLiteral(" 12:00:00"));
        QVERIFY(body["weight"].is_number_float());
    }

    void newEntryForTodayCountsAsLoggedToday()
    {
        m_rig->clock.setNow(local(10, 21));
        UserInfoViewModel model(m_rig->services());
        model.setUserWeight(m_list);
        QVERIFY(!model.isWeightLoggedToday());
        QSignalSpy changed(&model, &UserInfoViewModel::userWeightChanged);
        model.addOrUpdateWeight(local(10, 7), QUuid(), 78.2);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, WaitCeiling::kMs);
        QVERIFY(model.isWeightLoggedToday());
    }

    void updateWithoutListAddsNothing()
    {
        UserInfoViewModel model(m_rig->services());
        model.addOrUpdateWeight(local(10), QUuid(), 78.0);
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->accounts->record(kAlice).weights.size() == 1, WaitCeiling::kMs);
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QVERIFY(!model.hasUserWeight());
    }

    void datesGoOutAsTheLocalDay()
    {
        UserInfoViewModel model(m_rig->services());
        model.setUserWeight(m_list);
        QSignalSpy changed(&model, &UserInfoViewModel::userWeightChanged);
        model.addOrUpdateWeight(local(10), QUuid(), 78.0);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, WaitCeiling::kMs);
        model.deleteWeight(local(10), model.userWeight()->last().id);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, WaitCeiling::kMs);

        QCOMPARE(m_rig->console.lines(), (QStringList{QStringLiteral("Formatted Date: 2024-05-10 12:00:00"),
                                                      QStringLiteral("Formatted Date: 2024-05-10")}));
        QCOMPARE(qs(m_rig->requests("DELETE", "/user/weight").at(0).jsonBody().value("date", "")),
                 QStringLiteral("2024-05-10"));
        QCOMPARE(model.userWeight()->size(), 3);
    }

    // An entry is added, edited and deleted on the day the person sees, early and late in that day, in the zones
    // furthest ahead of and behind UTC: the backend's record and the history read back name that same day.
    void weightDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QTime>("time"); // of the moment the sheet was opened (add) and of "now"
        for (const char* zone : {"Pacific/Kiritimati", "UTC", "Pacific/Honolulu"}) {
            for (const QTime& time : {QTime(0, 30), QTime(7, 45), QTime(23, 30)}) {
                QTest::addRow("%s %s", zone, qPrintable(time.toString(u"HH:mm"))) << QByteArray(zone) << time;
            }
        }
    }

    void weightDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QTime, time);
        const TimeZoneScope scope(zone);
        const QDate today(2024, 5, 10);
        m_rig->clock.setNow(QDateTime(today, time));
        m_rig->accounts->update(kAlice, [](FakeAccountRecord& record) {
            record.weights = {{"2024-05-08", 80.0}, {"2024-05-09", 79.5}};
        });
        UserInfoViewModel model(m_rig->services());
        QCoro::waitFor(model.fetchWeightHistory());
        const auto days = [&] {
            QStringList out;
            for (const auto& entry : *model.userWeight()) {
                out << entry.date_recorded.date().toString(u"yyyy-MM-dd");
            }
            return out;
        };
        QCOMPARE(days(), (QStringList{QStringLiteral("2024-05-08"), QStringLiteral("2024-05-09")}));

        // Add for the moment the sheet opened.
        QVERIFY(QCoro::waitFor(model.saveWeight(QDateTime(today, time), QUuid(), 78.0)));
        QCOMPARE(m_rig->accounts->record(kAlice).weights.back(), (FakeWeightEntry{"2024-05-10", 78.0}));
        QVERIFY(model.isWeightLoggedToday());

        // Edit the entry of the 9th, which carries the start of its local day.
        const WeightHistoricalData ninth = model.userWeight()->at(1);
        QVERIFY(QCoro::waitFor(model.saveWeight(ninth.date_recorded, ninth.id, 79.0)));
        QCOMPARE(m_rig->accounts->record(kAlice).weights.at(1), (FakeWeightEntry{"2024-05-09", 79.0}));

        // Delete it: the backend is told the day, and the 8th stays.
        QVERIFY(QCoro::waitFor(model.removeWeight(ninth.date_recorded, ninth.id)));
        QCOMPARE(m_rig->accounts->record(kAlice).weights,
                 (std::vector<FakeWeightEntry>{{"2024-05-08", 80.0}, {"2024-05-10", 78.0}}));

        // Read back, each entry is on its own day.
        QCoro::waitFor(model.fetchWeightHistory());
        QCOMPARE(days(), (QStringList{QStringLiteral("2024-05-08"), QStringLiteral("2024-05-10")}));
    }

    void updateReplies_data()
    {
        QTest::addColumn<int>("status");   // 0: nothing listens
        QTest::addColumn<QString>("line"); // empty: merged
        QTest::newRow("201") << 201 << QString();
        QTest::newRow("500") << 500 << QStringLiteral("Update weight failed: HTTP 500");
        QTest::newRow("unreachable") << 0 << QStringLiteral("Error updating weight: ");
    }

    void updateReplies()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        answer("PUT", "/user/weight", status, {{"message", "x"}});
        UserInfoViewModel model(m_rig->services());
        model.setUserWeight(m_list);
        QSignalSpy changed(&model, &UserInfoViewModel::userWeightChanged);
        model.addOrUpdateWeight(local(8, 9), m_list[0].id, 76.5);
        waitForReply(changed, 1);
        if (line.isEmpty()) {
            QCOMPARE(model.userWeight()->at(0).recorded_weight, 76.5);
        } else {
            QCOMPARE(*model.userWeight(), m_list);
            QCOMPARE(m_rig->console.lines().size(), 2);
            QVERIFY(m_rig->console.lines().at(1).startsWith(line));
        }
    }

    void deleteReplies_data()
    {
        QTest::addColumn<int>("status");   // 0: nothing listens
        QTest::addColumn<QString>("line"); // empty: removed
        QTest::newRow("200") << 200 << QString();
        QTest::newRow("204") << 204 << QStringLiteral("Delete failed or unexpected status");
        QTest::newRow("404") << 404 << QStringLiteral("Delete failed or unexpected status");
        QTest::newRow("unreachable") << 0 << QStringLiteral("Error deleting weight: ");
    }

    void deleteReplies()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        answer("DELETE", "/user/weight", status, {{"message", "x"}});
        UserInfoViewModel model(m_rig->services());
        model.setUserWeight(m_list);
        QSignalSpy changed(&model, &UserInfoViewModel::userWeightChanged);
        model.deleteWeight(local(9), m_list[1].id);
        waitForReply(changed, 1);
        if (line.isEmpty()) {
            QCOMPARE(*model.userWeight(), (QList<WeightHistoricalData>{m_list[0], m_list[2]}));
        } else {
            QCOMPARE(*model.userWeight(), m_list);
            QCOMPARE(m_rig->console.lines().size(), 2); // the date, then exactly one failure line
            QVERIFY(m_rig->console.lines().at(1).startsWith(line));
        }
    }

    void requestsGoOutWithoutAUuid()
    {
        m_rig->appGroup->remove(QStringLiteral("user_uuid"));
        UserInfoViewModel model(m_rig->services());
        model.addOrUpdateWeight(local(10), QUuid(), 78.0);
        model.deleteWeight(local(9), QUuid());
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->backend.peer().requestCount(), size_t(2), WaitCeiling::kMs);
        for (const RecordedRequest& request : m_rig->backend.peer().requests()) {
            QCOMPARE(qs(request.jsonBody().value("user_uuid", "?")), QString());
        }
    }

    void fitnessProfileBodies_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("profileKey");
        QTest::addColumn<QByteArray>("profileValue");
        QTest::newRow("activity level") << 0 << QByteArray(R"({"activity_level":2,"user_uuid":"uuid-alice"})")
                                        << QByteArray("fitness_level") << QByteArray(R"("3-5")");
        QTest::newRow("goal weight") << 1 << QByteArray(R"({"goal_weight":150,"user_uuid":"uuid-alice"})")
                                     << QByteArray("goal_weight") << QByteArray("150.0");
        QTest::newRow("weekly pace") << 2 << QByteArray(R"({"weight_change_per_week":0.8,"user_uuid":"uuid-alice"})")
                                     << QByteArray("weight_change_per_week") << QByteArray("0.8");
        QTest::newRow("height") << 3
                                << QByteArray(R"({"feet":5,"inches":7,"centimeters":170,"user_uuid":"uuid-alice"})")
                                << QByteArray("height_centimeters") << QByteArray("170");
    }

    void fitnessProfileBodies()
    {
        QFETCH(int, field);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, profileKey);
        QFETCH(QByteArray, profileValue);
        UserInfoViewModel model(m_rig->services());
        QSignalSpy published(&model, &UserInfoViewModel::userInfoChanged);
        switch (field) {
        case 0:
            model.updateActivityLevel(2);
            break;
        case 1:
            model.updateGoalWeight(150);
            break;
        case 2:
            model.updateWeightChangePerWeek(0.8);
            break;
        default:
            model.updateHeight(5, 7, 170);
            break;
        }
        // Accepted, then the profile is fetched again and shows the new value.
        QTRY_COMPARE_WITH_TIMEOUT(published.count(), 1, WaitCeiling::kMs);
        const auto puts = m_rig->requests("PUT", "/user/fitness_profile");
        QCOMPARE(puts.size(), size_t(1));
        const json body = puts[0].jsonBody();
        QVERIFY2(body == json::parse(expected.toStdString()), puts[0].body.c_str());
        if (field == 1) {
            QVERIFY(body["goal_weight"].is_number_integer());
        }
        if (field == 2) {
            QVERIFY(body["weight_change_per_week"].is_number_float());
        }
        QCOMPARE(m_rig->requests("GET", "/user_info/v2").size(), size_t(1));
        const json stored = m_rig->accounts->record(kAlice).profile;
        QVERIFY(stored[profileKey.toStdString()] == json::parse(profileValue.toStdString()));
    }

    void fitnessProfileReplies_data()
    {
        QTest::addColumn<int>("status");   // 0: nothing listens
        QTest::addColumn<QString>("line"); // empty: refetched
        QTest::newRow("204") << 204 << QString();
        QTest::newRow("400") << 400 << QStringLiteral("Failed to update fitness level, status code: 400");
        QTest::newRow("unreachable") << 0 << QStringLiteral("Error making request: ");
    }

    void fitnessProfileReplies()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        answer("PUT", "/user/fitness_profile", status, {{"detail", "bad"}});
        UserInfoViewModel model(m_rig->services());
        QSignalSpy published(&model, &UserInfoViewModel::userInfoChanged);
        model.updateGoalWeight(140);
        if (line.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(published.count(), 1, WaitCeiling::kMs);
            QCOMPARE(m_rig->requests("GET", "/user_info/v2").size(), size_t(1));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->console.lines().size(), 1, WaitCeiling::kMs);
        QVERIFY(m_rig->console.lines().at(0).startsWith(line));
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QCOMPARE(published.count(), 0);
        QCOMPARE(m_rig->requests("GET", "/user_info/v2").size(), size_t(0));
    }
};

QTEST_GUILESS_MAIN(WeightEntriesTest)
#include "tst_weight_entries.moc"
