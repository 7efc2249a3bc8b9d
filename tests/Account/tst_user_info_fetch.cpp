// UserInfoViewModel's profile fetch: retries on an injected clock, the widgets' store, the onboarding upload and
// the weight-history fetch, all against the fake backend.

#include "AccountRig.h"
#include "ScriptedReplies.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace AccountTest;
using namespace std::chrono_literals;
using nlohmann::json;

namespace {

const QString kFailurePrefix = QStringLiteral("Fetch User Info failed: ");

json aliceProfile()
{
    return {{"user_uuid", kAlice.uuid},
            {"email", "alice@backend.example"},
            {"fitness_profile_setup", true},
            {"weight", 150.5},
            {"unit", "imperial"},
            {"profile_url", "https://own.example/p.png"}};
}

QStringList linesStartingWith(const QStringList& lines, const QString& prefix)
{
    QStringList matching;
    for (const QString& line : lines) {
        if (line.startsWith(prefix)) {
            matching << line;
        }
    }
    return matching;
}

} // namespace

class UserInfoFetchTest : public SignedInRigTest
{
    Q_OBJECT

private:
    int profileRequests() const { return int(m_rig->requests("GET", "/user_info/v2").size()); }

    // Drives a fetch that is expected to send `expected` requests, checking each wait: 1 s after the first reply,
    // 2 s after the second, never shorter.
    std::optional<UserInfo> runFetch(UserInfoViewModel& model, int expected)
    {
        auto task = model.fetchUserInfo();
        for (int n = 1; n < expected; ++n) {
            [&] {
                QTRY_COMPARE_WITH_TIMEOUT(m_rig->clock.pendingCount(), 1, WaitCeiling::kMs);
                QCOMPARE(profileRequests(), n);
                m_rig->clock.advance(std::chrono::seconds(n) - 1ms);
                QCOMPARE(m_rig->clock.pendingCount(), 1);
                m_rig->clock.advance(1ms);
            }();
            if (QTest::currentTestFailed()) {
                return std::nullopt; // the fetch would wait for a clock that no longer moves
            }
        }
        std::optional<UserInfo> result = QCoro::waitFor(task);
        return result;
    }

private Q_SLOTS:
    void statusesAndRetries_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QByteArray>("okBody");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("events");
        QTest::addColumn<QStringList>("lines");

        const QByteArray good = QByteArray::fromStdString(json({{"user_info", aliceProfile()}}).dump());
        const QString http503 = kFailurePrefix + QStringLiteral("HTTP 503");
        QTest::newRow("503, 503, 200") << QList<int>{503, 503, 200} << good << 3 << true << 0
                                       << QStringList{http503, http503};
        QTest::newRow("503 three times") << QList<int>{503, 503, 503} << good << 3 << false << 0
                                         << QStringList{http503, http503, http503};
        QTest::newRow("500 then 201") << QList<int>{500, 201} << good << 2 << true << 0
                                      << QStringList{kFailurePrefix + QStringLiteral("HTTP 500")};
        QTest::newRow("404 once") << QList<int>{404, 200} << good << 1 << false << 0
                                  << QStringList{kFailurePrefix + QStringLiteral("HTTP 404")};
        QTest::newRow("body without fitness_profile_setup")
            << QList<int>{200} << QByteArray(R"({"user_info": {"user_uuid": "uuid-alice"}})") << 1 << false << 1
            << QStringList{kFailurePrefix + QStringLiteral("user_info.fitness_profile_setup")};
        QTest::newRow("body not JSON") << QList<int>{200} << QByteArray("<html>") << 1 << false << 1
                                       << QStringList{kFailurePrefix};
    }

    void statusesAndRetries()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(QByteArray, okBody);
        QFETCH(int, requests);
        QFETCH(bool, succeeds);
        QFETCH(int, events);
        QFETCH(QStringList, lines);

        std::vector<PeerReply> replies;
        for (const int status : statuses) {
            replies.push_back(status < 300 ? PeerReply::text(status, okBody.toStdString(), "application/json")
                                           : PeerReply::json(status, {{"detail", "unavailable"}}));
        }
        m_rig->backend.addRoute("GET", "/user_info/v2", scripted(replies));

        UserInfoViewModel model(m_rig->services());
        QSignalSpy published(&model, &UserInfoViewModel::userInfoChanged);
        const std::optional<UserInfo> result = runFetch(model, requests);

        QCOMPARE(profileRequests(), requests);
        QCOMPARE(m_rig->clock.pendingCount(), 0);
        QCOMPARE(result.has_value(), succeeds);
        QCOMPARE(model.hasUserInfo(), succeeds);
        QCOMPARE(published.count(), succeeds ? 1 : 0);
        QCOMPARE(m_rig->widgets.reloadCount(), succeeds ? 1 : 0);
        const QStringList failures = linesStartingWith(m_rig->console.lines(), kFailurePrefix);
        QCOMPARE(failures.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(failures[i].startsWith(lines[i]), qPrintable(failures[i]));
        }
        const auto captures = m_rig->analytics.captures();
        QCOMPARE(captures.size(), events);
        for (const auto& capture : captures) {
            QCOMPARE(capture.event, QStringLiteral("[Error] Fetch User Info"));
            QCOMPARE(capture.properties, (QVariantMap{{QStringLiteral("user_id"), qs(kAlice.userId)}}));
        }
    }

    void transportErrorsAreRetriedAndReported()
    {
        m_rig->bundle.set(QStringLiteral("API_URL"), closedBaseUrl());
        UserInfoViewModel model(m_rig->services());
        auto task = model.fetchUserInfo();
        for (int n = 1; n < 3; ++n) {
            QTRY_COMPARE_WITH_TIMEOUT(m_rig->clock.pendingCount(), 1, WaitCeiling::kMs);
            QCOMPARE(m_rig->analytics.captures().size(), n);
            m_rig->clock.advance(std::chrono::seconds(n));
        }
        QVERIFY(!QCoro::waitFor(task).has_value());
        QCOMPARE(m_rig->analytics.captures().size(), 3);
        QCOMPARE(linesStartingWith(m_rig->console.lines(), kFailurePrefix).size(), 3);
        QCOMPARE(m_rig->widgets.reloadCount(), 0);
    }

    void requestNamesThePerson()
    {
        UserInfoViewModel model(m_rig->services());
        QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());
        const auto sent = m_rig->requests("GET", "/user_info/v2");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(qs(sent[0].header("Authorization").value_or("")), QStringLiteral("Bearer token-alice"));
        // The "+" of the e-mail must arrive as itself, in the order user_id, email, timezone.
        QCOMPARE(qs(sent[0].rawQuery),
                 QStringLiteral("user_id=auth0%7Calice&email=alice%2Bfit%40example.com&timezone=UTC"));
    }

    void signedOutSendsNothing()
    {
        m_rig->signOut();
        UserInfoViewModel model(m_rig->services());
        QVERIFY(!QCoro::waitFor(model.fetchUserInfo()).has_value());
        QCOMPARE(m_rig->backend.peer().requestCount(), size_t(0));
        QVERIFY(m_rig->console.lines().isEmpty());
    }

    void missingApiUrl()
    {
        m_rig->bundle.remove(QStringLiteral("API_URL"));
        UserInfoViewModel model(m_rig->services());
        QVERIFY(!QCoro::waitFor(model.fetchUserInfo()).has_value());
        QCOMPARE(m_rig->console.lines(),
                 QStringList{QStringLiteral("API_URL is not set in the scheme environment variables")});
    }

    void profileUrlFallsBackToTheLoginPicture_data()
    {
        QTest::addColumn<QVariant>("recordUrl"); // invalid: key absent
        QTest::addColumn<QString>("expected");
        const QString loginUrl = QStringLiteral("https://img.example.com/a.png");
        QTest::newRow("empty") << QVariant(QString()) << loginUrl;
        QTest::newRow("absent") << QVariant() << loginUrl;
        QTest::newRow("own") << QVariant(QStringLiteral("https://own.example/p.png"))
                             << QStringLiteral("https://own.example/p.png");
    }

    void profileUrlFallsBackToTheLoginPicture()
    {
        QFETCH(QVariant, recordUrl);
        QFETCH(QString, expected);
        json profile = aliceProfile();
        profile.erase("profile_url");
        if (recordUrl.isValid()) {
            profile["profile_url"] = ss(recordUrl.toString());
        }
        m_rig->setProfile(kAlice, profile);
        UserInfoViewModel model(m_rig->services());
        const auto result = QCoro::waitFor(model.fetchUserInfo());
        QVERIFY(result.has_value());
        QCOMPARE(result->profile_url.value_or(QString()), expected);
        QCOMPARE(model.userInfo()->profile_url.value_or(QString()), expected);
    }

    void successfulFetchHandsTheIdentityToTheWidgets_data()
    {
        QTest::addColumn<bool>("withAppGroup");
        QTest::addColumn<bool>("recordHasEmail");
        QTest::newRow("record e-mail") << true << true;
        QTest::newRow("login e-mail") << true << false;
        QTest::newRow("no shared store") << false << true;
    }

    void successfulFetchHandsTheIdentityToTheWidgets()
    {
        QFETCH(bool, withAppGroup);
        QFETCH(bool, recordHasEmail);
        json profile = aliceProfile();
        if (!recordHasEmail) {
            profile.erase("email");
        }
        m_rig->setProfile(kAlice, profile);
        UserInfoViewModel model(m_rig->services(withAppGroup));
        QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());

        QCOMPARE(m_rig->widgets.reloadCount(), 1);
        if (!withAppGroup) {
            QVERIFY(m_rig->console.lines().contains(QStringLiteral("DEBUG: Can't access shared defaults")));
            return;
        }
        QVERIFY(m_rig->console.lines().contains(QStringLiteral("DEBUG: We synced")));
        const auto& store = *m_rig->appGroup;
        QCOMPARE(store.value(QStringLiteral("login_subject_id")).toString(), qs(kAlice.userId));
        QCOMPARE(store.value(QStringLiteral("user_uuid")).toString(), qs(kAlice.uuid));
        QCOMPARE(store.value(QStringLiteral("email")).toString(),
                 recordHasEmail ? QStringLiteral("alice@backend.example") : qs(kAlice.email));
    }

    void anotherPersonsWidgetDataGoesBeforeTheRequest()
    {
        m_rig->fillWidgetStore(kBob);
        m_rig->backend.addRoute("GET", "/user_info/v2", scripted({PeerReply::json(404, {{"detail", "gone"}})}));
        UserInfoViewModel model(m_rig->services());
        QCOMPARE(model.currentUserUUID(), QString()); // Bob's uuid is never Alice's

        QVERIFY(!QCoro::waitFor(model.fetchUserInfo()).has_value());
        const auto& store = *m_rig->appGroup;
        QCOMPARE(store.value(QStringLiteral("login_subject_id")).toString(), qs(kAlice.userId));
        QVERIFY(!store.contains(QStringLiteral("user_uuid")));
        QVERIFY(!store.contains(QStringLiteral("email")));
        QCOMPARE(model.currentUserUUID(), QString());
        QCOMPARE(m_rig->widgets.reloadCount(), 0);
    }

    void currentUserUUIDPrefersTheProfile()
    {
        m_rig->fillWidgetStore(kAlice);
        m_rig->appGroup->setValue(QStringLiteral("user_uuid"), QStringLiteral("uuid-from-widgets"));
        UserInfoViewModel model(m_rig->services());
        QCOMPARE(model.currentUserUUID(), QStringLiteral("uuid-from-widgets"));
        QSignalSpy changed(&model, &UserInfoViewModel::currentUserUUIDChanged);
        QVERIFY(QCoro::waitFor(model.fetchUserInfo()).has_value());
        QCOMPARE(model.currentUserUUID(), qs(kAlice.uuid));
        QCOMPARE(changed.count(), 1);
    }

    void replyForAnEndedSessionIsDropped_data()
    {
        QTest::addColumn<bool>("nextPersonSignsIn");
        QTest::newRow("signed out") << false;
        QTest::newRow("another person signed in") << true;
    }

    void replyForAnEndedSessionIsDropped()
    {
        QFETCH(bool, nextPersonSignsIn);
        m_rig->backend.addRoute("GET", "/user_info/v2",
                                scripted({PeerReply::json(200, {{"user_info", aliceProfile()}}).delayed(150ms)}));
        UserInfoViewModel model(m_rig->services());
        auto task = model.fetchUserInfo();
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->backend.peer().requestCount(), size_t(1), WaitCeiling::kMs);
        // The session ended while the request was on its way; sign-out empties the widgets' store.
        m_rig->signOut();
        m_rig->appGroup->remove(QStringLiteral("login_subject_id"));
        if (nextPersonSignsIn) {
            m_rig->signIn(kBob);
        }

        QVERIFY(!QCoro::waitFor(task).has_value());
        QVERIFY(m_rig->console.lines().contains(
            QStringLiteral("Fetch User Info: the session changed while fetching; reply dropped")));
        QVERIFY(!model.hasUserInfo());
        QVERIFY(!m_rig->appGroup->contains(QStringLiteral("login_subject_id")));
        QVERIFY(!m_rig->appGroup->contains(QStringLiteral("user_uuid")));
        QCOMPARE(m_rig->widgets.reloadCount(), 0);
    }

    void weightHistoryIsPublished()
    {
        m_rig->accounts->update(kAlice, [](FakeAccountRecord& record) {
            record.weights = {{"2024-01-01", 151.0}, {"2023-12-30", 152.5}};
        });
        UserInfoViewModel model(m_rig->services());
        QSignalSpy weights(&model, &UserInfoViewModel::userWeightChanged);
        QCoro::waitFor(model.fetchWeightHistory());

        QCOMPARE(weights.count(), 1);
        const auto& list = *model.userWeight();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].date_recorded, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        QCOMPARE(list[1].recorded_weight, 152.5);
        QVERIFY(model.hasUserLoggedWeightToday().has_value());
        // The clock stands at 2024-01-01 12:00.
        QVERIFY(model.isWeightLoggedToday());
        QCOMPARE(m_rig->requests("GET", "/user_info/weight")[0].queryValue("timezone").value_or(""), "UTC");
    }

    void weightHistoryFailuresKeepTheList_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line");
        QTest::newRow("500") << 500 << QByteArray(R"({"detail": "down"})")
                             << kFailurePrefix + QStringLiteral("HTTP 500");
        QTest::newRow("bad date") << 200 << QByteArray(R"({"user_info_weight": [{"date_recorded": "2024-01-01T08:00:00",
                                                  "recorded_weight": 80}], "has_user_logged_weight_today": true})")
                                  << QString();
    }

    void weightHistoryFailuresKeepTheList()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, line);
        m_rig->backend.addRoute("GET", "/user_info/weight",
                                scripted({PeerReply::text(status, body.toStdString(), "application/json")}));
        UserInfoViewModel model(m_rig->services());
        WeightHistoricalData earlier;
        earlier.date_recorded = QDateTime(QDate(2023, 12, 1), QTime(0, 0));
        earlier.recorded_weight = 160;
        model.setUserWeight(QList<WeightHistoricalData>{earlier});

        QCoro::waitFor(model.fetchWeightHistory());
        QCOMPARE(*model.userWeight(), QList<WeightHistoricalData>{earlier});
        QVERIFY(!model.hasUserLoggedWeightToday().has_value());
        QCOMPARE(m_rig->console.lines(), line.isEmpty() ? QStringList() : QStringList{line});
        QVERIFY(m_rig->analytics.captures().isEmpty());
    }

    void weightHistoryTransportErrorIsReported()
    {
        m_rig->bundle.set(QStringLiteral("API_URL"), closedBaseUrl());
        UserInfoViewModel model(m_rig->services());
        QCoro::waitFor(model.fetchWeightHistory());
        QCOMPARE(m_rig->analytics.captures().size(), 1);
        QCOMPARE(linesStartingWith(m_rig->console.lines(), kFailurePrefix).size(), 1);
        QVERIFY(!model.hasUserWeight());
    }
};

QTEST_GUILESS_MAIN(UserInfoFetchTest)
#include "tst_user_info_fetch.moc"
