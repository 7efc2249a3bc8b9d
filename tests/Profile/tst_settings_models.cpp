// The settings screen's rules: its rows and feedback mail, the unit sheet, the reminder times screen and the time
// editor, against the fake backend.

#include "AdvancedSettingsModel.h"
#include "NetworkIdle.h"
#include "ProfileRig.h"
#include "ReminderTimeEditorModel.h"
#include "ReminderTimesModel.h"
#include "ScriptedReplies.h"
#include "UnitOfMeasurementModel.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace AccountTest;
using nlohmann::json;

namespace {

// A complete imperial profile as the backend sends it, with only the unit left to the caller. The
// weights and heights do not change with the unit, so a "metric" profile carries the same numbers.
// Building the JSON copies the unit text, so the pointer need only live through the call.
json profileIn(const char* unit)
{
    return {{"user_uuid", kAlice.uuid},
            {"fitness_profile_setup", true},
            {"unit", unit},
            {"weight", 154.3},
            {"height_feet", 5},
            {"height_inches", 7},
            {"goal_weight", 140.0},
            {"calorie_goal", 1900}};
}

} // namespace

// Each test builds a model on its own stack, hands it the rig's shared user info or services, acts
// as a tap would and then looks at three places: the model's properties, the published profile or
// times, and what the fake backend and the recorders received. Checks made right after a call pin
// what happens before the event loop runs; the QTRY checks run the loop until the reply has been
// handled. A slot with a _data partner runs once for each row.
class SettingsModelsTest : public QObject
{
    Q_OBJECT

private:
    // Replaced before each row, so routes, sessions, recorded requests and published times do not
    // carry over from one row to the next.
    std::unique_ptr<ProfileRig> m_rig;

    // Stores the profile on the backend and has the app fetch it, so a test starts with a
    // published profile. Returns false when no profile came back; callers wrap it in QVERIFY
    // because their later checks read that profile.
    bool fetchProfile(const json& profile)
    {
        m_rig->setProfile(kAlice, profile);
        // waitFor runs the event loop until the coroutine ends, so the profile is in place when
        // the next line runs.
        const bool fetched = QCoro::waitFor(m_rig->userInfo->fetchUserInfo()).has_value();
        // The set-up's own requests are forgotten here, otherwise the exact request counts that
        // tests check afterwards would include them.
        m_rig->backend.peer().clearRequests();
        m_rig->console.clear();
        return fetched;
    }

    size_t count(const std::string& method, const std::string& path) const
    {
        return m_rig->requests(method, path).size();
    }

private Q_SLOTS:
    // The expected times, such as "1:30 PM", are US English, so the default locale is fixed
    // instead of taken from the machine that runs the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Qt Test calls this before each data row as well as before each plain test.
    void init() { m_rig = std::make_unique<ProfileRig>(); }

    // Also runs after every row. A request the rig did not expect fails the row here, even when
    // the test itself checked nothing about requests. The check has to come before the reset,
    // because the list belongs to the rig.
    void cleanup()
    {
        QVERIFY2(m_rig->unexpected().isEmpty(), qPrintable(m_rig->unexpected()));
        m_rig.reset();
    }

    // --- The settings screen ---

    void rowsRaiseTheirOwnFlag_data()
    {
        QTest::addColumn<AdvancedSettingsModel::Row>("row");
        QTest::addColumn<QString>("flag"); // empty: none
        QTest::newRow("unit") << AdvancedSettingsModel::Row::UnitOfMeasurement
                              << QStringLiteral("showUnitOfMeasurement");
        QTest::newRow("notifications") << AdvancedSettingsModel::Row::Notifications
                                       << QStringLiteral("showNotifications");
        // The empty flag matches none of the names checked, so this row requires all five
        // properties to stay false.
        QTest::newRow("widgets open their own sheet") << AdvancedSettingsModel::Row::Widgets << QString();
        QTest::newRow("feedback") << AdvancedSettingsModel::Row::ProvideFeedback
                                  << QStringLiteral("showFeedbackFallback");
        QTest::newRow("sources") << AdvancedSettingsModel::Row::Sources << QStringLiteral("showSourcesSheet");
        QTest::newRow("help") << AdvancedSettingsModel::Row::Help << QStringLiteral("showHelpSheet");
    }

    void rowsRaiseTheirOwnFlag()
    {
        QFETCH(AdvancedSettingsModel::Row, row);
        QFETCH(QString, flag);
        AdvancedSettingsModel settings;
        settings.setServices(m_rig->profile.get());
        settings.tapRow(row);
        // All five flags are read for each row, so a tap that raised the right flag and a second
        // one as well would fail too.
        for (const char* name : {"showUnitOfMeasurement", "showNotifications", "showFeedbackFallback",
                                 "showSourcesSheet", "showHelpSheet"}) {
            // property() gives an invalid variant for a name the model does not have, and that
            // reads as false. A renamed flag therefore shows up only in the row that expects it to
            // be true.
            QCOMPARE(settings.property(name).toBool(), flag == QLatin1String(name));
        }
        // One label for each of the six rows in the data table; a new row needs a label and a
        // table entry.
        QCOMPARE(AdvancedSettingsModel::rowLabels().size(), 6);
        // Tapping a row only raises flags. Even the feedback row opens no mail link and copies
        // nothing by itself.
        QVERIFY(m_rig->openedLinks.isEmpty() && m_rig->copiedTexts.isEmpty());
    }

    void feedbackMail_data()
    {
        QTest::addColumn<QString>("version"); // empty: not in the Info.plist
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("version and build")
            << QStringLiteral("2.3") << QStringLiteral("45") << QStringLiteral("iOS 17.4 - 2.3 (45) - en_US");
        QTest::newRow("no build") << QStringLiteral("2.3") << QString() << QStringLiteral("iOS 17.4 - 2.3 (?) - en_US");
        QTest::newRow("neither") << QString() << QString() << QStringLiteral("iOS 17.4 - ? (?) - en_US");
        // A value with reserved characters stays inside the body.
        QTest::newRow("reserved characters") << QStringLiteral("1.0&to=x@y.z") << QStringLiteral("4 5#")
                                             << QStringLiteral("iOS 17.4 - 1.0&to=x@y.z (4 5#) - en_US");
    }

    void feedbackMail()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, lastLine);
        // An empty cell removes the key instead of storing an empty text, so the "?" rows test a
        // key that is really absent.
        const auto setOrRemove = [this](const QString& key, const QString& value) {
            if (value.isEmpty()) {
                m_rig->bundle.remove(key);
            } else {
                m_rig->bundle.set(key, value);
            }
        };
        setOrRemove(QStringLiteral("CFBundleShortVersionString"), version);
        setOrRemove(QStringLiteral("CFBundleVersion"), build);
        AdvancedSettingsModel settings;
        settings.setServices(m_rig->profile.get());
        // System, version and locale are all set by hand, because they end up in the last line of
        // the body and would otherwise differ between machines.
        settings.setSystem(QStringLiteral("iOS"), QStringLiteral("17.4"));
        settings.setLocaleName(QStringLiteral("en_US"));

        const QUrl url = settings.feedbackMailURL();
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), AdvancedSettingsModel::supportEmailAddress());
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Platewise feedback"));
        // The body opens with two line breaks, which leaves room to write above the separator and
        // the technical line.
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QStringLiteral("\n\n---\n") + lastLine);
        const QString encoded = QString::fromLatin1(url.toEncoded());
        // The decoded checks above cannot tell whether the link was properly encoded, so the raw
        // text is searched for spaces and line breaks, which must appear only in percent form.
        QVERIFY2(!encoded.contains(u' ') && !encoded.contains(u'\n'), qPrintable(encoded));
    }

    void emailSupport_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("a mail handler opens it") << true;
        QTest::newRow("nothing opens it") << false;
    }

    void emailSupport()
    {
        QFETCH(bool, opens);
        // Sets whether the rig's link opener reports success. The attempt is recorded in both
        // cases, which is why one opened link is expected even when nothing opens it.
        m_rig->linksOpen = opens;
        AdvancedSettingsModel settings;
        settings.setServices(m_rig->profile.get());
        settings.emailSupport();
        QCOMPARE(m_rig->openedLinks.size(), 1);
        QCOMPARE(m_rig->openedLinks.first().scheme(), QStringLiteral("mailto"));
        // The address goes to the clipboard only as the fallback for a link that did not open.
        QCOMPARE(m_rig->copiedTexts, opens ? QStringList() : QStringList{AdvancedSettingsModel::supportEmailAddress()});

        settings.copySupportAddress();
        // In the failing row the fallback has already copied the address once, so the last entry
        // is compared and not the whole list.
        QCOMPARE(m_rig->copiedTexts.last(), AdvancedSettingsModel::supportEmailAddress());
        QVERIFY(settings.feedbackMessage().contains(AdvancedSettingsModel::supportEmailAddress()));
    }

    void logoutSignsOutAtOnce()
    {
        // The stored session must be restored first; otherwise the wait for "not logged in" below
        // could pass without logout() having done anything.
        QVERIFY(m_rig->restored());
        AdvancedSettingsModel settings;
        settings.setServices(m_rig->profile.get());
        settings.logout();
        // Checked without running the event loop: the web login's session is cleared inside
        // logout() itself, while the signed-in state may follow later.
        QCOMPARE(m_rig->webLogin.clearSessionCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig->settings->isLoggedIn(), WaitCeiling::kMs);
    }

    // --- The unit sheet ---

    void loadsTheProfilesUnit_data()
    {
        QTest::addColumn<QVariant>("unit"); // invalid: no unit key; null variant string "-": no profile at all
        QTest::addColumn<UnitOfMeasurementModel::Unit>("selected");
        QTest::newRow("metric") << QVariant(QStringLiteral("metric")) << UnitOfMeasurementModel::Unit::Metric;
        QTest::newRow("METRIC") << QVariant(QStringLiteral("METRIC")) << UnitOfMeasurementModel::Unit::Metric;
        QTest::newRow("Metric") << QVariant(QStringLiteral("Metric")) << UnitOfMeasurementModel::Unit::Metric;
        QTest::newRow("imperial") << QVariant(QStringLiteral("imperial")) << UnitOfMeasurementModel::Unit::Imperial;
        // Only "metric", in whatever case, selects metric. Other text, a missing unit and a
        // missing profile all fall back to imperial.
        QTest::newRow("other text") << QVariant(QStringLiteral("kg")) << UnitOfMeasurementModel::Unit::Imperial;
        QTest::newRow("no unit") << QVariant() << UnitOfMeasurementModel::Unit::Imperial;
        QTest::newRow("no profile") << QVariant(QStringLiteral("-")) << UnitOfMeasurementModel::Unit::Imperial;
    }

    void loadsTheProfilesUnit()
    {
        QFETCH(QVariant, unit);
        QFETCH(UnitOfMeasurementModel::Unit, selected);
        // "-" marks the row without a profile: nothing is fetched, so the sheet has to cope with
        // user info that holds none.
        if (unit != QVariant(QStringLiteral("-"))) {
            json profile = profileIn("imperial");
            if (unit.isValid()) {
                profile["unit"] = unit.toString().toStdString();
            } else {
                // Erasing the key tests a profile that lacks the unit, which is different from one
                // whose unit is an empty text.
                profile.erase("unit");
            }
            QVERIFY(fetchProfile(profile));
        }
        UnitOfMeasurementModel sheet;
        sheet.setUserInfo(m_rig->userInfo.get());
        // Whatever the wheel showed before, it starts from the profile.
        sheet.setSelectedUnitIndex(selected == UnitOfMeasurementModel::Unit::Metric ? 0 : 1);
        sheet.loadCurrentUnit();
        QCOMPARE(sheet.selectedUnit(), selected);
    }

    void unitTitles()
    {
        // The order matters as well as the words: the title's position is the wheel's index, so
        // imperial is 0 and metric is 1.
        QCOMPARE(UnitOfMeasurementModel::unitTitles(),
                 (QStringList{QStringLiteral("Imperial (lbs, ft)"), QStringLiteral("Metric (kg, cm)")}));
        QCOMPARE(UnitOfMeasurementModel::unitFromTitle(QStringLiteral("Metric (kg, cm)")),
                 UnitOfMeasurementModel::Unit::Metric);
        // Only a full title is accepted. The backend's own word for the unit is not a title and
        // gives no unit.
        QCOMPARE(UnitOfMeasurementModel::unitFromTitle(QStringLiteral("metric")), std::nullopt);
        // The reverse direction gives the lower-case word that profiles carry in their "unit"
        // field.
        QCOMPARE(UnitOfMeasurementModel::target(UnitOfMeasurementModel::Unit::Imperial), QStringLiteral("imperial"));
    }

    void switchCloses_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<size_t>("requests"); // to the backend, the refetches included
        // Six requests: the one POST of the unit, checked separately below, and five others that
        // belong to the switch.
        QTest::newRow("imperial to metric") << QStringLiteral("imperial") << 1 << size_t(6);
        // The unit in force is stored again, and the sheet closes.
        QTest::newRow("metric again") << QStringLiteral("metric") << 1 << size_t(2);
    }

    void switchCloses()
    {
        QFETCH(QString, from);
        QFETCH(int, to);
        QFETCH(size_t, requests);
        QVERIFY(fetchProfile(profileIn(qPrintable(from))));
        UnitOfMeasurementModel sheet;
        sheet.setUserInfo(m_rig->userInfo.get());
        // The sheet must count as open before saving, otherwise the later check that it closed
        // would prove nothing.
        sheet.setPresented(true);
        sheet.loadCurrentUnit();
        sheet.setSelectedUnitIndex(to);
        // The spy is attached before saveUnit(), so a failure reported at any point of the switch
        // is counted.
        QSignalSpy reported(m_rig->userInfo.get(), &UserInfoViewModel::failureReported);

        sheet.saveUnit();
        // Loading is set inside saveUnit(), before any reply can arrive. That is what lets the
        // second call on the next line be ignored.
        QVERIFY(sheet.isLoading());
        sheet.saveUnit(); // the button has given way to "Updating...": no second switch
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.isLoading(), WaitCeiling::kMs);
        QVERIFY(!sheet.presented());
        QVERIFY(!sheet.showConversionError());
        QCOMPARE(reported.size(), 0);
        // Collected only for the failure message, so a wrong count shows which requests were sent.
        QStringList sent;
        for (const auto& request : m_rig->backend.peer().requests()) {
            sent << QString::fromStdString(request.method + " " + request.path);
        }
        QVERIFY2(m_rig->backend.peer().requestCount() == requests, qPrintable(sent.join(u", ")));
        QCOMPARE(count("POST", "/user/update_unit_of_measurement"), size_t(1));
        // The published profile has to follow the backend without the test fetching it again.
        QCOMPARE(m_rig->userInfo->userInfo()->unit, QStringLiteral("metric"));
    }

    void failedSwitchIsTold_data()
    {
        QTest::addColumn<bool>("sheetOpen");
        QTest::newRow("sheet open: its alert") << true;
        QTest::newRow("sheet closed meanwhile: the banner") << false;
    }

    void failedSwitchIsTold()
    {
        QFETCH(bool, sheetOpen);
        QVERIFY(fetchProfile(profileIn("imperial")));
        // Takes the place of the account's normal answer for this one path; the other requests of
        // the switch are still answered as usual.
        m_rig->backend.addRoute("POST", "/user/update_unit_of_measurement",
                                scripted({PeerReply::json(500, {{"detail", "down"}})}));
        UnitOfMeasurementModel sheet;
        sheet.setUserInfo(m_rig->userInfo.get());
        sheet.setPresented(true);
        sheet.setSelectedUnitIndex(int(UnitOfMeasurementModel::Unit::Metric));
        QSignalSpy reported(m_rig->userInfo.get(), &UserInfoViewModel::failureReported);
        sheet.saveUnit();
        if (!sheetOpen) {
            // Runs before the event loop does, so the sheet is already closed when the 500 is
            // handled.
            sheet.setPresented(false);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.isLoading(), WaitCeiling::kMs);
        QCOMPARE(sheet.showConversionError(), sheetOpen);
        QCOMPARE(sheet.presented(), sheetOpen);
        // The failure is told in exactly one place: the open sheet shows its alert and reports
        // nothing, while a closed sheet reports once and sets no alert.
        QCOMPARE(reported.size(), sheetOpen ? 0 : 1);
        // The wheel stays as the person left it, and the profile shows what the backend now holds.
        QCOMPARE(sheet.selectedUnit(), UnitOfMeasurementModel::Unit::Metric);
        // The profile began at 154.3 lb, about 69.99 kg. A weight of 70.0 beside a unit that still
        // reads imperial shows that the refused unit request does not undo the weight's
        // conversion.
        QCOMPARE(m_rig->userInfo->userInfo()->weight, 70.0);
        QCOMPARE(m_rig->userInfo->userInfo()->unit, QStringLiteral("imperial"));
    }

    // --- The reminder times screen ---

    void knownTimesShowAtOnce()
    {
        // All three times are known before the screen asks, so there is nothing to fetch. The
        // third lacks its seconds on purpose.
        m_rig->userInfo->setNotificationTimes(
            Notifications{QStringLiteral("08:00:00"), QStringLiteral("13:30:00"), QStringLiteral("08:00")});
        ReminderTimesModel screen;
        screen.setUserInfo(m_rig->userInfo.get());
        screen.loadTimesIfNeeded();
        QVERIFY(!screen.isLoadingTimes());
        QVERIFY(!screen.timesLoadFailed());
        const QVariantList cards = screen.cards();
        QCOMPARE(cards.size(), 3);
        // Each card is a map of named values, as QML receives it. Cards count from 0 while the
        // meal codes count from 1, so card 2 is meal 3.
        const auto field = [&cards](int index, const char* key) {
            return cards[index].toMap().value(QString::fromLatin1(key));
        };
        QCOMPARE(field(0, "title").toString(), QStringLiteral("Morning"));
        QCOMPARE(field(0, "timeText").toString(), QStringLiteral("8:00 AM"));
        QCOMPARE(field(1, "timeText").toString(), QStringLiteral("1:30 PM"));
        // A stored time without seconds shows as nothing, and can still be tapped.
        QCOMPARE(field(2, "timeText").toString(), QString());
        QVERIFY(field(2, "hasTime").toBool());
        screen.tapTime(3);
        QCOMPARE(screen.changingTime(), 3);
        // The times came entirely from the published ones, so the backend was not asked at all.
        QCOMPARE(m_rig->backend.peer().requestCount(), size_t(0));
    }

    void loadsMissingTimesOnce()
    {
        // Only the backend holds these times. The app has none yet, so the screen must load them.
        m_rig->setReminderTimes("07:00:00", "12:00:00", "19:00:00");
        ReminderTimesModel screen;
        screen.setUserInfo(m_rig->userInfo.get());
        screen.loadTimesIfNeeded();
        // The loading state has to show before the event loop runs, so the screen never flashes
        // empty cards.
        QVERIFY(screen.isLoadingTimes());
        QVERIFY(screen.cards().first().toMap().value(QStringLiteral("showsLoading")).toBool());
        // While loading, a tap on a card does nothing, and a second load starts nothing.
        screen.tapTime(1);
        // 0 means that no meal's time is being changed.
        QCOMPARE(screen.changingTime(), 0);
        screen.loadTimesIfNeeded();
        QTRY_VERIFY_WITH_TIMEOUT(!screen.isLoadingTimes(), WaitCeiling::kMs);
        QVERIFY(!screen.timesLoadFailed());
        // One request in total, although loadTimesIfNeeded() was called twice.
        QCOMPARE(count("GET", "/user/notifications"), size_t(1));
        QCOMPARE(screen.cards().first().toMap().value(QStringLiteral("timeText")).toString(),
                 QStringLiteral("7:00 AM"));
    }

    void unknownUuidFetchesTheProfileFirst_data()
    {
        QTest::addColumn<bool>("profileArrives");
        QTest::newRow("profile arrives") << true;
        QTest::newRow("no profile: failure block") << false;
    }

    void unknownUuidFetchesTheProfileFirst()
    {
        QFETCH(bool, profileArrives);
        // Without the stored uuid the app does not know whose times to ask for, so it has to fetch
        // the profile first.
        m_rig->appGroup->remove(QStringLiteral("user_uuid"));
        m_rig->setProfile(kAlice, profileIn("imperial"));
        m_rig->setReminderTimes("07:00:00", "12:00:00", "19:00:00");
        if (!profileArrives) {
            m_rig->backend.addRoute("GET", "/user_info/v2", scripted({PeerReply::json(404, {{"detail", "x"}})}));
        }
        ReminderTimesModel screen;
        screen.setUserInfo(m_rig->userInfo.get());
        screen.loadTimesIfNeeded();
        QTRY_VERIFY_WITH_TIMEOUT(!screen.isLoadingTimes(), WaitCeiling::kMs);
        QCOMPARE(screen.timesLoadFailed(), !profileArrives);
        // At least one, because how often the profile is fetched is not the rule here; that it is
        // fetched at all is.
        QVERIFY(count("GET", "/user_info/v2") >= 1);
        // When the profile does not arrive, the times are never requested, and the screen goes to
        // its failure block instead.
        QCOMPARE(count("GET", "/user/notifications"), size_t(profileArrives ? 1 : 0));
    }

    void tryAgainAfterAFailure()
    {
        m_rig->setReminderTimes("07:00:00", "12:00:00", "19:00:00");
        m_rig->backend.addRoute("GET", "/user/notifications", scripted({PeerReply::json(500, {{"detail", "down"}})}));
        ReminderTimesModel screen;
        screen.setUserInfo(m_rig->userInfo.get());
        screen.loadTimesIfNeeded();
        QTRY_VERIFY_WITH_TIMEOUT(screen.timesLoadFailed(), WaitCeiling::kMs);
        QVERIFY(!screen.isLoadingTimes());

        // Puts the normal answers back in place of the scripted 500, so the second load can
        // succeed.
        installAccountRoutes(m_rig->backend, m_rig->accounts);
        screen.loadTimesIfNeeded(); // "Try Again": back to the loading cards at once
        // The old failure must be gone before the new reply arrives, otherwise the failure block
        // would stay up during the retry.
        QVERIFY(screen.isLoadingTimes());
        QVERIFY(!screen.timesLoadFailed());
        QTRY_VERIFY_WITH_TIMEOUT(!screen.isLoadingTimes(), WaitCeiling::kMs);
        QVERIFY(!screen.timesLoadFailed());
        QVERIFY(m_rig->userInfo->hasNotificationTimes());
    }

    void permission_data()
    {
        QTest::addColumn<NotificationAuthorization>("status");
        QTest::addColumn<bool>("grant");
        QTest::addColumn<bool>("alert");
        QTest::newRow("denied") << NotificationAuthorization::Denied << false << true;
        QTest::newRow("asked, refused") << NotificationAuthorization::NotDetermined << false << true;
        QTest::newRow("asked, allowed") << NotificationAuthorization::NotDetermined << true << false;
        // The answer is set to a refusal although the status is authorized: if the model asked
        // anyway, the refusal would raise the alert and fail this row.
        QTest::newRow("authorized") << NotificationAuthorization::Authorized << false << false;
    }

    void permission()
    {
        QFETCH(NotificationAuthorization, status);
        QFETCH(bool, grant);
        QFETCH(bool, alert);
        m_rig->notifications.setStatus(status);
        m_rig->notifications.setAnswer(grant);
        // With the times already known, loading has nothing to fetch and only the permission part
        // is under test.
        m_rig->userInfo->setNotificationTimes(
            Notifications{QStringLiteral("08:00:00"), QStringLiteral("13:00:00"), QStringLiteral("20:00:00")});
        ReminderTimesModel screen;
        screen.setUserInfo(m_rig->userInfo.get());
        screen.setServices(m_rig->profile.get());
        screen.checkPermissionAndLoad();
        if (alert) {
            QTRY_VERIFY_WITH_TIMEOUT(screen.showPermissionDeniedAlert(), WaitCeiling::kMs);
            // One call both dismisses the alert and opens the system's settings page, so the alert
            // is not still waiting when the person comes back.
            screen.openSettings();
            QVERIFY(!screen.showPermissionDeniedAlert());
            QCOMPARE(m_rig->settingsPagesOpened, 1);
        } else {
            // The marker: every completion already queued has run.
            QVERIFY(waitForQueuedCalls());
            QVERIFY(!screen.showPermissionDeniedAlert());
        }
    }

    // --- The time editor ---

    void mealTitle_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("field");
        QTest::newRow("breakfast") << 1 << QStringLiteral("Morning") << QStringLiteral("06:00:00");
        QTest::newRow("lunch") << 2 << QStringLiteral("Lunch") << QStringLiteral("12:00:00");
        QTest::newRow("dinner") << 3 << QStringLiteral("Dinner") << QStringLiteral("18:00:00");
        // Codes outside 1 to 3 do not fail: both the title and the time fall back to breakfast's.
        QTest::newRow("none reads as breakfast") << 0 << QStringLiteral("Morning") << QStringLiteral("06:00:00");
        QTest::newRow("other reads as breakfast") << 9 << QStringLiteral("Morning") << QStringLiteral("06:00:00");
    }

    void mealTitle()
    {
        QFETCH(int, code);
        ReminderTimeEditorModel editor;
        editor.setUserInfo(m_rig->userInfo.get());
        editor.setChangingTimeFor(code);
        // QTEST compares with the current row's column of that name, so no QFETCH is needed for
        // it.
        QTEST(editor.mealTitle(), "title");
        // With no times published the editor reads midnight instead of failing.
        QCOMPARE(editor.currentTimeString(), QStringLiteral("00:00:00"));
        // The three times differ, so reading the wrong meal's field would show.
        m_rig->userInfo->setNotificationTimes(
            Notifications{QStringLiteral("06:00:00"), QStringLiteral("12:00:00"), QStringLiteral("18:00:00")});
        QTEST(editor.currentTimeString(), "field");
    }

    // The wheels open on the stored time, and "Save" untouched writes what they show.
    void wheelsShowWhatSaveWrites_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("saved");
        QTest::newRow("seconds dropped") << QStringLiteral("07:15:30") << 7 << 15 << QStringLiteral("AM")
                                         << QStringLiteral("07:15:00");
        // Hour 0 has no row of its own on a twelve-hour wheel: it shows as 12 AM and must be saved
        // as 00 again, not as 12.
        QTest::newRow("midnight") << QStringLiteral("00:00:00") << 12 << 0 << QStringLiteral("AM")
                                  << QStringLiteral("00:00:00");
        QTest::newRow("evening") << QStringLiteral("20:45:00") << 8 << 45 << QStringLiteral("PM")
                                 << QStringLiteral("20:45:00");
        // The wheel's usual minutes are 0, 15, 30 and 45. A stored 10 is added as a row, so saving
        // untouched does not shift the reminder.
        QTest::newRow("minute off the wheel gets its row")
            << QStringLiteral("08:10:00") << 8 << 10 << QStringLiteral("AM") << QStringLiteral("08:10:00");
        QTest::newRow("unreadable: the default")
            << QStringLiteral("soon") << 8 << 0 << QStringLiteral("AM") << QStringLiteral("08:00:00");
        QTest::newRow("hour 25: the default")
            << QStringLiteral("25:00:00") << 8 << 0 << QStringLiteral("AM") << QStringLiteral("08:00:00");
        // The whole time falls back, not just the bad part: hour 9 is valid here, yet the wheels
        // show 8:00 AM.
        QTest::newRow("minute 75: the default")
            << QStringLiteral("09:75:00") << 8 << 0 << QStringLiteral("AM") << QStringLiteral("08:00:00");
    }

    void wheelsShowWhatSaveWrites()
    {
        QFETCH(QString, stored);
        QFETCH(int, minute);
        QFETCH(QString, saved);
        // Lunch is the meal under test, with known times on both sides of it, so a save that
        // touched a neighbour would be noticed.
        const Notifications before{QStringLiteral("06:00:00"), stored, QStringLiteral("18:00:00")};
        m_rig->userInfo->setNotificationTimes(before);
        ReminderTimeEditorModel editor;
        editor.setUserInfo(m_rig->userInfo.get());
        editor.setChangingTimeFor(2);
        editor.load();
        QTEST(editor.selectedHour(), "hour");
        QCOMPARE(editor.selectedMinute(), minute);
        QTEST(editor.selectedPeriod(), "period");
        // The selected minute must be a row of the wheel, or the wheel could not show it.
        QVERIFY(editor.minutes().contains(minute));

        QSignalSpy closed(&editor, &ReminderTimeEditorModel::closeRequested);
        editor.save();
        // The editor asks to close inside save(), without waiting for the backend's reply.
        QCOMPARE(closed.size(), 1);
        // Only the edited meal changes, at once, and all three go to the backend.
        QCOMPARE(*m_rig->userInfo->notificationTimes(),
                 (Notifications{before.breakfast_time, saved, before.dinner_time}));
        // The published times have already changed by now, but the request leaves later and has to
        // be waited for. The next line relies on it having arrived when it takes element 0.
        QTRY_COMPARE_WITH_TIMEOUT(count("POST", "/user/notifications"), size_t(1), WaitCeiling::kMs);
        QCOMPARE(m_rig->requests("POST", "/user/notifications")[0].jsonBody().value("lunch_time", ""),
                 saved.toStdString());
    }

    // Covers all 96 quarter hours, for instance 13:15:00, which becomes 1, 15 and PM on the wheels
    // and must come back as 13:15:00.
    void everyQuarterHourRoundTrips()
    {
        ReminderTimeEditorModel editor;
        editor.setUserInfo(m_rig->userInfo.get());
        editor.setChangingTimeFor(3);
        for (int hour = 0; hour < 24; ++hour) {
            for (const int minute : {0, 15, 30, 45}) {
                // Both numbers are padded to two digits, so 7 becomes "07" as in the stored form.
                const QString stored =
                    QStringLiteral("%1:%2:00").arg(hour, 2, 10, QChar(u'0')).arg(minute, 2, 10, QChar(u'0'));
                m_rig->userInfo->setNotificationTimes(
                    Notifications{QStringLiteral("06:00:00"), QStringLiteral("12:00:00"), stored});
                // The same editor is loaded again each time, so every pass also checks that load()
                // replaces what the wheels showed before.
                editor.load();
                QCOMPARE(editor.pickedTimeString(), stored);
                // A minute that is already on the wheel must not add a second row for itself.
                QCOMPARE(editor.minutes().size(), 4);
            }
        }
    }

    void turningTheWheelsChangesOnlyThem()
    {
        m_rig->userInfo->setNotificationTimes(
            Notifications{QStringLiteral("06:00:00"), QStringLiteral("12:00:00"), QStringLiteral("18:00:00")});
        ReminderTimeEditorModel editor;
        editor.setUserInfo(m_rig->userInfo.get());
        editor.setChangingTimeFor(1);
        editor.load();
        editor.setSelectedHour(9);
        editor.setSelectedMinute(30);
        editor.setSelectedPeriod(QStringLiteral("PM"));
        // 06:00:00 was loaded, so 10 got no row and the call is ignored: the minute stays at 30,
        // and 9:30 PM gives 21:30:00.
        editor.setSelectedMinute(10); // not a row of the wheel
        QCOMPARE(editor.pickedTimeString(), QStringLiteral("21:30:00"));
        // Closed without "Save": nothing written, nothing sent.
        QCOMPARE(m_rig->userInfo->notificationTimes()->breakfast_time, QStringLiteral("06:00:00"));
        QCOMPARE(m_rig->backend.peer().requestCount(), size_t(0));
    }

    void refusedSaveShowsTheBackendsTimeAgain()
    {
        m_rig->setReminderTimes("07:00:00", "12:00:00", "19:00:00");
        // Brings the backend's times into the app before the refusal is set up, so lunch starts at
        // 12:00 both on the screen and in the scheduled reminders.
        QVERIFY(QCoro::waitFor(m_rig->userInfo->resyncMealNotifications()));
        m_rig->backend.addRoute("POST", "/user/notifications", scripted({PeerReply::json(503, {{"detail", "x"}})}));
        // The screen and the editor do not know each other. They meet only in the shared user
        // info, which is how an edit in one shows on the other's cards.
        ReminderTimesModel screen;
        screen.setUserInfo(m_rig->userInfo.get());
        ReminderTimeEditorModel editor;
        editor.setUserInfo(m_rig->userInfo.get());
        editor.setChangingTimeFor(2);
        editor.load();
        // The wheels start at 12:00 PM; hour 1 with PM makes the edited lunch 13:00.
        editor.setSelectedHour(1);
        editor.setSelectedPeriod(QStringLiteral("PM"));
        QSignalSpy reported(m_rig->userInfo.get(), &UserInfoViewModel::failureReported);

        editor.save();
        // The new time shows before the backend has answered.
        QCOMPARE(screen.cards()[1].toMap().value(QStringLiteral("timeText")).toString(), QStringLiteral("1:00 PM"));
        // The failure report is the signal to wait for: by then the time shown must be the
        // backend's again.
        QTRY_COMPARE_WITH_TIMEOUT(reported.size(), 1, WaitCeiling::kMs);
        QCOMPARE(screen.cards()[1].toMap().value(QStringLiteral("timeText")).toString(), QStringLiteral("12:00 PM"));
        // The scheduled reminder has to go back as well, otherwise it would fire at 13 while the
        // screen says 12:00 PM.
        QCOMPARE(m_rig->notifications.pendingRequest(QStringLiteral("meal_reminder_lunch"))->hour, 12);
    }

    // Saving with no times published still closes the editor, but invents no times for the other
    // meals and leaves a single line in the console.
    void saveWithoutTimesWritesNothing()
    {
        ReminderTimeEditorModel editor;
        editor.setUserInfo(m_rig->userInfo.get());
        editor.setChangingTimeFor(1);
        editor.load();
        QSignalSpy closed(&editor, &ReminderTimeEditorModel::closeRequested);
        editor.save();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!m_rig->userInfo->hasNotificationTimes());
        QCOMPARE(m_rig->console.lines(), QStringList{QStringLiteral("No notifications to update")});
    }
};

// Runs with a core application only, so the tests need no display. The moc file is included below
// because the test class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(SettingsModelsTest)
#include "tst_settings_models.moc"
