// The macro goal editor against the fake backend: the body it posts for each goal, the wheel's bounds and its
// settling, the local patch before the refetch, every failure (refused status, no HTTP reply, nobody to name, an
// unknown key) told through the error banner, and a save that outlives its sheet.

#include "AccountRig.h"
#include "MacroGoalEditorModel.h"
#include "MacroGoalsModel.h"
#include "NetworkIdle.h"
#include "ProfileServices.h"
#include "RecordingHaptics.h"
#include "ScriptedReplies.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace AccountTest;
using nlohmann::json;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

json aliceProfile()
{
    return {{"user_uuid", kAlice.uuid}, {"fitness_profile_setup", true},
            {"calorie_goal", 2000},     {"protein_goal", 120},
            {"carbs_goal", 250},        {"fats_goal", 70}};
}

} // namespace

class MacroGoalEditorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Rig> m_rig;
    // Alice's profile as fetched; no widgets' store, so without a profile there is no uuid to name her by.
    std::unique_ptr<UserInfoViewModel> m_userInfo;

    std::unique_ptr<MacroGoalEditorModel> editor(const QString& key, int value)
    {
        return std::make_unique<MacroGoalEditorModel>(
            MacroGoalEditorModel::Services{*m_userInfo, m_rig->api, m_rig->clock, m_rig->console}, key, value);
    }

    // Saves with the wheel at rest and lets the settle wait run out.
    void saveAtRest(MacroGoalEditorModel& model)
    {
        model.save();
        m_rig->clock.advance(MacroGoalEditorModel::kSettleTime);
    }

    json postedBody() const
    {
        const auto sent = m_rig->requests("POST", "/user/update_fitness_goal");
        return sent.size() == 1 ? sent[0].jsonBody() : json();
    }

private Q_SLOTS:
    void init()
    {
        m_rig = std::make_unique<Rig>();
        m_rig->signIn(kAlice);
        m_rig->setProfile(kAlice, aliceProfile());
        m_userInfo = std::make_unique<UserInfoViewModel>(m_rig->services(false));
        QVERIFY(QCoro::waitFor(m_userInfo->fetchUserInfo()));
        m_rig->backend.peer().clearRequests();
        m_rig->console.clear();
    }

    void cleanup()
    {
        // Refetches retried on the clock end before their rig goes.
        m_rig->clock.advance(10s);
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QVERIFY2(m_rig->unexpected().isEmpty(), qPrintable(m_rig->unexpected()));
        m_userInfo.reset();
        m_rig.reset();
    }

    void postsTheGoalPatchesThenRefetches_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("bodyKey");
        QTest::addColumn<int>("value");
        QTest::newRow("calorie") << u"calorie"_s << u"calorie_goal"_s << 1850;
        QTest::newRow("protein") << u"protein"_s << u"protein_goal"_s << 150;
        QTest::newRow("carbs") << u"carbs"_s << u"carbs_goal"_s << 1;
        QTest::newRow("fats") << u"fats"_s << u"fats_goal"_s << 9999;
    }

    void postsTheGoalPatchesThenRefetches()
    {
        QFETCH(QString, key);
        QFETCH(QString, bodyKey);
        QFETCH(int, value);
        auto model = editor(key, value);
        model->wheelShown();

        // What each published profile holds for this goal, in order.
        QList<qint64> published;
        connect(m_userInfo.get(), &UserInfoViewModel::userInfoChanged, this, [&] {
            const UserInfo& info = *m_userInfo->userInfo();
            published << (key == u"calorie"   ? *info.calorie_goal
                          : key == u"protein" ? *info.protein_goal
                          : key == u"carbs"   ? *info.carbs_goal
                                              : *info.fats_goal);
        });
        QSignalSpy closed(model.get(), &MacroGoalEditorModel::closeRequested);
        QSignalSpy failures(m_userInfo.get(), &UserInfoViewModel::failureReported);

        saveAtRest(*model);
        QVERIFY(model->isLoading());
        QVERIFY(closed.wait(WaitCeiling::kMs));
        QVERIFY(!model->isLoading());

        // An integer under the goal's own key, beside the person's uuid.
        const json expected = {{"user_uuid", kAlice.uuid}, {bodyKey.toStdString(), value}};
        QVERIFY2(postedBody() == expected, postedBody().dump().c_str());
        QVERIFY(m_rig->console.lines().contains(u"Fitness goal posted successfully"_s));
        QCOMPARE(failures.count(), 0);
        // Patched at once, then the refetch brings the backend's value (the same one).
        QVERIFY(!published.isEmpty());
        QCOMPARE(published.first(), qint64(value));
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("GET", "/user_info/v2").size(), std::size_t(1), WaitCeiling::kMs);
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QCOMPARE(published.last(), qint64(value));
    }

    void requestCarriesItsTimeout() { QCOMPARE(MacroGoalEditorModel::kRequestTimeout, std::chrono::milliseconds(20s)); }

    void failuresAreToldAndNothingIsPatched_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("sent");
        QTest::newRow("201 is not 200") << u"201"_s << u"Posting fitness goal failed: Server returned status code 201"_s
                                        << true;
        QTest::newRow("500") << u"500"_s << u"Posting fitness goal failed: Server returned status code 500"_s << true;
        QTest::newRow("no HTTP reply") << u"closed"_s << u"Posting fitness goal failed: "_s << false;
        QTest::newRow("no login subject") << u"no user id"_s << u"User ID not found in Keychain"_s << false;
        QTest::newRow("no uuid") << u"no uuid"_s << u"Posting fitness goal failed: no user_uuid"_s << false;
        QTest::newRow("unknown macro") << u"sugar"_s << u"Invalid macro selected sugar"_s << false;
        QTest::newRow("no backend address")
            << u"no url"_s << u"API_URL is not set in the scheme environment variables"_s << false;
    }

    void failuresAreToldAndNothingIsPatched()
    {
        QFETCH(QString, fault);
        QFETCH(QString, line);
        QFETCH(bool, sent);
        QString key = u"protein"_s;
        if (fault == u"201" || fault == u"500") {
            m_rig->backend.addRoute("POST", "/user/update_fitness_goal",
                                    scripted({PeerReply::json(fault.toInt(), {{"message", "not now"}})}));
        } else if (fault == u"closed") {
            m_rig->bundle.set(u"API_URL"_s, closedBaseUrl());
        } else if (fault == u"no user id") {
            m_rig->api.setSignedInSession(std::nullopt);
        } else if (fault == u"no uuid") {
            m_userInfo->setUserInfo(std::nullopt); // and no widgets' store to fall back on
        } else if (fault == u"sugar") {
            key = fault;
        } else if (fault == u"no url") {
            m_rig->bundle.remove(u"API_URL"_s);
        }
        const std::optional<UserInfo> before = m_userInfo->userInfo();
        auto model = editor(key, 180);
        model->wheelShown();
        QSignalSpy closed(model.get(), &MacroGoalEditorModel::closeRequested);
        QSignalSpy failures(m_userInfo.get(), &UserInfoViewModel::failureReported);
        QSignalSpy changed(m_userInfo.get(), &UserInfoViewModel::userInfoChanged);

        saveAtRest(*model);
        QVERIFY(closed.count() == 1 || closed.wait(WaitCeiling::kMs));
        QVERIFY(!model->isLoading());
        QCOMPARE(failures.count(), 1);
        QVERIFY(!failures.first().first().toString().isEmpty());
        QVERIFY2(std::any_of(m_rig->console.lines().cbegin(), m_rig->console.lines().cend(),
                             [&](const QString& printed) { return printed.startsWith(line); }),
                 qPrintable(m_rig->console.lines().join(u'\n')));
        QVERIFY(!m_rig->console.lines().contains(u"Fitness goal posted successfully"_s));
        QCOMPARE(m_rig->requests("POST", "/user/update_fitness_goal").size(), std::size_t(sent ? 1 : 0));
        // The profile is never patched: whatever changes it is the refetch, which brings the backend's own goals.
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        // A refetch that failed waits for its retries on the fake clock: let them run out, so no request is left
        // suspended when the rig goes.
        for (int retry = 0; retry < 3; ++retry) {
            m_rig->clock.advance(std::chrono::seconds(3));
            QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        }
        if (changed.count() > 0) {
            QCOMPARE(m_userInfo->userInfo()->protein_goal, std::optional<qint64>(120));
        } else {
            QCOMPARE(m_userInfo->userInfo(), before);
        }
    }

    void wheelBounds_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("row");
        QTest::newRow("missing goal shows 1") << 0 << 1 << 0;
        QTest::newRow("negative") << -40 << 1 << 0;
        QTest::newRow("inside") << 2150 << 2150 << 2149;
        QTest::newRow("top") << 9999 << 9999 << 9998;
        QTest::newRow("above the wheel") << 12000 << 9999 << 9998;
    }

    void wheelBounds()
    {
        QFETCH(int, start);
        QFETCH(int, shown);
        QFETCH(int, row);
        auto model = editor(u"calorie"_s, start);
        QCOMPARE(model->selectedRow(), row);
        model->wheelShown();
        QCOMPARE(model->value(), shown);
        QCOMPARE(model->minimum(), 1);
        QCOMPARE(model->maximum(), 9999);
        // Rows outside the wheel are no value.
        model->rowSelected(-1);
        model->rowSelected(9999);
        QCOMPARE(model->value(), shown);
        model->rowSelected(0);
        QCOMPARE(model->value(), 1);
    }

    // "Save" while the wheel still turns saves the row it comes to rest on.
    void savesTheRowTheWheelStopsOn()
    {
        auto model = editor(u"calorie"_s, 2000);
        model->wheelShown();
        QSignalSpy closed(model.get(), &MacroGoalEditorModel::closeRequested);
        model->save();
        model->rowSelected(2100);
        m_rig->clock.advance(100ms);
        model->rowSelected(2150);
        m_rig->clock.advance(250ms);
        QVERIFY(m_rig->requests("POST", "/user/update_fitness_goal").empty()); // still turning in the person's eyes
        m_rig->clock.advance(100ms);
        QVERIFY(closed.wait(WaitCeiling::kMs));
        QCOMPARE(model->value(), 2151);
        QVERIFY2(postedBody()["calorie_goal"] == json(2151), postedBody().dump().c_str());
    }

    // A wheel that never rests is read at the deadline: the last row seen before it.
    void aWheelThatKeepsTurningIsReadAtTheDeadline()
    {
        auto model = editor(u"calorie"_s, 2000);
        model->wheelShown();
        QSignalSpy closed(model.get(), &MacroGoalEditorModel::closeRequested);
        model->save();
        // A new row every 100 ms, seen by the poll at the end of each step; the last poll before 2 s is at 1.95 s.
        for (int step = 0; step < 20; ++step) {
            model->rowSelected(10 + step);
            m_rig->clock.advance(100ms);
        }
        QVERIFY(closed.wait(WaitCeiling::kMs));
        QCOMPARE(model->value(), 1 + 10 + 19);
        QVERIFY2(postedBody()["calorie_goal"] == json(30), postedBody().dump().c_str());
    }

    // Saving twice while the first save runs sends one request.
    void aSecondTapWhileSavingDoesNothing()
    {
        auto model = editor(u"fats"_s, 66);
        model->wheelShown();
        QSignalSpy closed(model.get(), &MacroGoalEditorModel::closeRequested);
        model->save();
        model->save();
        m_rig->clock.advance(MacroGoalEditorModel::kSettleTime);
        model->save();
        QVERIFY(closed.wait(WaitCeiling::kMs));
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(m_rig->requests("POST", "/user/update_fitness_goal").size(), std::size_t(1));
    }

    // The sheet dragged away during a save: the request, the patch and the refetch still happen, and the next
    // presentation is not closed by the earlier save.
    void aSaveOutlivesItsSheet()
    {
        RecordingHaptics haptics;
        ProfileServices services({haptics, m_rig->clock, m_rig->console, nullptr, &m_rig->api});
        MacroGoalsModel goals;
        goals.setUserInfo(m_userInfo.get());
        goals.setServices(&services);

        goals.openPicker(1); // protein 120
        QPointer<MacroGoalEditorModel> first = goals.editor();
        first->wheelShown();
        first->rowSelected(159);
        first->save();
        goals.setPickerPresented(false);
        first->wheelGone();
        goals.openPicker(3); // fats, a new presentation
        QVERIFY(first);      // kept while its save runs
        QVERIFY(goals.editor() != first);

        m_rig->clock.advance(MacroGoalEditorModel::kSettleTime);
        QTRY_COMPARE_WITH_TIMEOUT(m_userInfo->userInfo()->protein_goal, std::optional<qint64>(160), WaitCeiling::kMs);
        QVERIFY2(postedBody()["protein_goal"] == json(160), postedBody().dump().c_str());
        QVERIFY(goals.isPickerPresented());
        QCOMPARE(goals.editor()->macroKey(), u"fats"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!first, WaitCeiling::kMs);
        QVERIFY(waitForNetworkIdle(m_rig->api.network()));
        QCOMPARE(m_rig->requests("GET", "/user_info/v2").size(), std::size_t(1));
    }
};

QTEST_GUILESS_MAIN(MacroGoalEditorTest)
#include "tst_macro_goal_editor.moc"
