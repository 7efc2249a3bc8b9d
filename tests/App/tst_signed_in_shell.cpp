// The signed-in shell's start-up fetch and its foreground refetch, over the fake backend's account and meal routes.

#include "ApiSession.h"
#include "CapturingConsole.h"
#include "CountingWidgetCenter.h"
#include "FakeAppBundle.h"
#include "FakeAppLifecycle.h"
#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "FakeBackendMealRoutes.h"
#include "FakeClock.h"
#include "FakeCloudStorage.h"
#include "FakeHealthStore.h"
#include "FakeNotificationCenter.h"
#include "MealStreamRequest.h"
#include "MemoryKeyValueStore.h"
#include "NetworkIdle.h"
#include "RecordingHaptics.h"
#include "RecordingProductAnalytics.h"
#include "SignedInShell.h"
#include "StepCountReader.h"
#include "WaitCeiling.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

#include <QNetworkAccessManager>

#include <future>
#include <memory>

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

const FakeUser kAlice{"uuid-alice", "auth0|alice", "alice@example.com", "token-alice"};

// How the profile fetch ends.
enum class Profile
{
    Arrives,
    Undecodable, // a reply without "user_uuid": the fetch gives nothing, and is not retried
};

struct Rig
{
    FakeBackend backend;
    std::shared_ptr<FakeAccountState> accounts = installAccountRoutes(backend);
    std::shared_ptr<FakeMealState> meals = installMealRoutes(backend);
    FakeAppBundle bundle;
    MemoryKeyValueStore defaults;
    MemoryKeyValueStore appGroup;
    CapturingConsole console;
    // Two minutes before midnight, so a test can move past it.
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(23, 58))};
    FakeAppLifecycle lifecycle{AppLifecycle::State::Active};
    FakeHealthStore health;
    StepCountReader steps{{health, console, clock, {}}};
    RecordingHaptics haptics;
    FakeNotificationCenter notifications;
    CountingWidgetCenter widgets;
    RecordingProductAnalytics analytics;
    FakeCloudStorage storage;
    ApiSession api{bundle, console};
    MealStreamClient streams{api, console};
    std::unique_ptr<SignedInShell> shell;

    Rig()
    {
        backend.addUser(kAlice);
        bundle.set(QStringLiteral("API_URL"), backend.peer().baseUrlString());
        bundle.set(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4.0"));
        // Alice is signed in, as the session hands her over to the API session.
        api.setSignedInSession(
            SignedInSession{qs(kAlice.accessToken),
                            {qs(kAlice.userId), qs(kAlice.email), QStringLiteral("https://img.example.com/a.png")}});
    }

    void setProfile(Profile profile)
    {
        accounts->update(kAlice, [&](FakeAccountRecord& record) {
            record.profile =
                profile == Profile::Arrives
                    ? nlohmann::json{{"user_uuid", kAlice.uuid}, {"fitness_profile_setup", true}, {"streak", 2}}
                    : nlohmann::json{{"fitness_profile_setup", true}};
        });
    }

    // What a previous session left in the widgets' store: the uuid used while there is no profile.
    void rememberUuid(const std::string& uuid)
    {
        appGroup.setValue(QStringLiteral("login_subject_id"), qs(kAlice.userId));
        appGroup.setValue(QStringLiteral("user_uuid"), qs(uuid));
    }

    SignedInShell& makeShell()
    {
        shell = std::make_unique<SignedInShell>(SignedInShell::Services{api, streams, storage, defaults, &appGroup,
                                                                        console, clock, lifecycle, haptics,
                                                                        notifications, widgets, analytics, steps});
        return *shell;
    }

    // The requests of the start-up and refetch sequences, as "METHOD path", in the order they arrived.
    QStringList sequence() const
    {
        static const std::vector<std::string> watched{"/user_info/v2", "/user/notifications", "/meals",
                                                      "/user_info/weight"};
        QStringList seen;
        for (const RecordedRequest& request : backend.peer().requests()) {
            if (std::find(watched.begin(), watched.end(), request.path) != watched.end()) {
                seen << qs(request.method + " " + request.path);
            }
        }
        return seen;
    }

    std::vector<RecordedRequest> requests(const std::string& path) const
    {
        std::vector<RecordedRequest> matching;
        for (const RecordedRequest& request : backend.peer().requests()) {
            if (request.path == path) {
                matching.push_back(request);
            }
        }
        return matching;
    }

    int count(const std::string& path) const { return int(requests(path).size()); }

    int profileFailures() const
    {
        int failures = 0;
        for (const QString& line : console.lines()) {
            failures += line.startsWith(QStringLiteral("Fetch User Info failed")) ? 1 : 0;
        }
        return failures;
    }

    QString unexpected() const { return qs(backend.peer().describeUnexpected()); }

    // Every request that went out before this call has reached the backend by the time it returns: a saved-meals
    // fetch is sent after them and answered, and no request is under way any more (one on a slower connection than
    // the marker's included).
    void settle()
    {
        QCoro::waitFor(shell->foodLogs()->fetchSavedMeals());
        QVERIFY(waitForNetworkIdle(api.network()));
    }

    void returnToForeground()
    {
        lifecycle.setState(AppLifecycle::State::Background);
        lifecycle.setState(AppLifecycle::State::Active);
    }
};

} // namespace

class TestSignedInShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startupFetch_data();
    void startupFetch();
    void readyOnlyAfterMealsAndWeights();
    void secondAppearanceFetchesNothing();
    void foregroundRefetch_data();
    void foregroundRefetch();
    void refetchAsksForTheCreationDayAfterMidnight();
    void signOutDuringStartupFetch_data();
    void signOutDuringStartupFetch();
};

void TestSignedInShell::startupFetch_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<QString>("storedUuid");
    QTest::addColumn<QString>("expectedUuid");
    QTest::addColumn<QStringList>("expectedSequence");

    const QString profile = QStringLiteral("GET /user_info/v2");
    const QString reminders = QStringLiteral("GET /user/notifications");
    const QStringList both{QStringLiteral("GET /meals"), QStringLiteral("GET /user_info/weight")};

    QTest::newRow("profile arrives") << int(Profile::Arrives) << QString() << QStringLiteral("uuid-alice")
                                     << (QStringList{profile, reminders} + both);
    QTest::newRow("no profile: the stored uuid")
        << int(Profile::Undecodable) << QStringLiteral("uuid-alice") << QStringLiteral("uuid-alice")
        << (QStringList{profile, reminders} + both);
    // Without any uuid the reminder resync and the meals fetch skip themselves; the weights are asked for.
    QTest::newRow("no profile, no uuid") << int(Profile::Undecodable) << QString() << QString()
                                         << QStringList{profile, QStringLiteral("GET /user_info/weight")};
}

void TestSignedInShell::startupFetch()
{
    QFETCH(int, profile);
    QFETCH(QString, storedUuid);
    QFETCH(QString, expectedUuid);
    QFETCH(QStringList, expectedSequence);

    Rig rig;
    rig.setProfile(Profile(profile));
    if (!storedUuid.isEmpty()) {
        rig.rememberUuid(storedUuid.toStdString());
    }
    SignedInShell& shell = rig.makeShell();
    QVERIFY(!shell.ready());
    QVERIFY(!shell.tabs());
    QVERIFY(rig.sequence().isEmpty());

    shell.appeared();
    QVERIFY(shell.hasFetchedData());
    QTRY_VERIFY_WITH_TIMEOUT(shell.ready(), WaitCeiling::kMs);
    QVERIFY(shell.tabs());

    QCOMPARE(rig.console.lines().count(QStringLiteral("[DEBUG] We are fetching initial data")), 1);
    QStringList seen = rig.sequence();
    // Meals and weights run side by side: either may reach the backend first.
    if (seen.size() >= 2 && seen.last() == QStringLiteral("GET /meals")) {
        seen.swapItemsAt(seen.size() - 1, seen.size() - 2);
    }
    QCOMPARE(seen, expectedSequence);
    const std::vector<RecordedRequest> mealFetches = rig.requests("/meals");
    QCOMPARE(mealFetches.size(), expectedUuid.isEmpty() ? 0u : 1u);
    if (!expectedUuid.isEmpty()) {
        QCOMPARE(qs(mealFetches[0].queryValue("user_uuid").value_or("<none>")), expectedUuid);
        QCOMPARE(qs(rig.requests("/user/notifications")[0].queryValue("user_uuid").value_or("")), expectedUuid);
    }
    QCOMPARE(shell.userInfo()->hasUserInfo(), Profile(profile) == Profile::Arrives);
    QCOMPARE(rig.unexpected(), QString());
}

void TestSignedInShell::readyOnlyAfterMealsAndWeights()
{
    Rig rig;
    rig.setProfile(Profile::Arrives);
    FakeFood food;
    food.id = 7;
    food.name = "Apple";
    food.calories = 95;
    food.groupId = "g-1";
    food.logDate = "2025-03-14T12:00:00";
    rig.meals->update(kAlice, [&](FakeMealRecord& record) {
        record.meals = {FakeMeal{"g-1", food.logDate, {food}, {}}};
    });
    SignedInShell& shell = rig.makeShell();
    // What had arrived at the moment the loading screen gave way.
    bool weightsIn = false;
    qsizetype mealsIn = -1;
    connect(&shell, &SignedInShell::readyChanged, &shell, [&] {
        weightsIn = shell.userInfo()->hasUserWeight();
        mealsIn = shell.foodLogs()->meals().size();
    });
    shell.appeared();
    QVERIFY(!shell.ready());
    QTRY_VERIFY_WITH_TIMEOUT(shell.ready(), WaitCeiling::kMs);
    QVERIFY(weightsIn);
    QCOMPARE(mealsIn, 1);
}

void TestSignedInShell::secondAppearanceFetchesNothing()
{
    Rig rig;
    rig.setProfile(Profile::Arrives);
    SignedInShell& shell = rig.makeShell();
    shell.appeared();
    shell.appeared();
    QTRY_VERIFY_WITH_TIMEOUT(shell.ready(), WaitCeiling::kMs);
    shell.appeared();
    rig.settle();
    QCOMPARE(rig.count("/user_info/v2"), 1);
    QCOMPARE(rig.count("/meals"), 1);
    QCOMPARE(rig.console.lines().count(QStringLiteral("[DEBUG] We are fetching initial data")), 1);
}

void TestSignedInShell::foregroundRefetch_data()
{
    QTest::addColumn<bool>("appearFirst");
    QTest::addColumn<int>("startupProfile");
    QTest::addColumn<int>("refetchProfile");
    QTest::addColumn<QStringList>("afterForeground");

    const QString profile = QStringLiteral("GET /user_info/v2");
    QTest::newRow("before the shell came on screen")
        << false << int(Profile::Arrives) << int(Profile::Arrives) << QStringList{};
    QTest::newRow("a profile is loaded") << true << int(Profile::Arrives) << int(Profile::Arrives) << QStringList{};
    QTest::newRow("no profile, the refetch gets none")
        << true << int(Profile::Undecodable) << int(Profile::Undecodable) << QStringList{profile};
    // No weight history on a refetch.
    QTest::newRow("no profile, the refetch gets one")
        << true << int(Profile::Undecodable) << int(Profile::Arrives)
        << QStringList{profile, QStringLiteral("GET /user/notifications"), QStringLiteral("GET /meals")};
}

void TestSignedInShell::foregroundRefetch()
{
    QFETCH(bool, appearFirst);
    QFETCH(int, startupProfile);
    QFETCH(int, refetchProfile);
    QFETCH(QStringList, afterForeground);

    Rig rig;
    rig.setProfile(Profile(startupProfile));
    SignedInShell& shell = rig.makeShell();
    if (appearFirst) {
        shell.appeared();
        QTRY_VERIFY_WITH_TIMEOUT(shell.ready(), WaitCeiling::kMs);
    }
    const int before = int(rig.sequence().size());
    rig.setProfile(Profile(refetchProfile));
    const int failuresBefore = rig.profileFailures();

    rig.returnToForeground();
    if (afterForeground.size() > 1) {
        QTRY_COMPARE_WITH_TIMEOUT(rig.sequence().size(), before + afterForeground.size(), WaitCeiling::kMs);
        QTRY_VERIFY_WITH_TIMEOUT(shell.userInfo()->hasUserInfo(), WaitCeiling::kMs);
    } else if (afterForeground.size() == 1) {
        // The failed fetch reports itself; nothing follows it.
        QTRY_COMPARE_WITH_TIMEOUT(rig.profileFailures(), failuresBefore + 1, WaitCeiling::kMs);
    }
    rig.settle();
    QCOMPARE(rig.sequence().mid(before), afterForeground);
    QCOMPARE(shell.hasFetchedData(), appearFirst);
    QCOMPARE(rig.unexpected(), QString());
}

void TestSignedInShell::refetchAsksForTheCreationDayAfterMidnight()
{
    Rig rig;
    rig.setProfile(Profile::Undecodable);
    rig.rememberUuid(kAlice.uuid);
    SignedInShell& shell = rig.makeShell();
    // The app stays open into the next day, before and after the start-up fetch.
    rig.clock.setNow(QDateTime(QDate(2025, 3, 15), QTime(0, 5)));
    shell.appeared();
    QTRY_VERIFY_WITH_TIMEOUT(shell.ready(), WaitCeiling::kMs);
    rig.setProfile(Profile::Arrives);
    rig.clock.setNow(QDateTime(QDate(2025, 3, 16), QTime(9, 0)));
    rig.returnToForeground();
    QTRY_COMPARE_WITH_TIMEOUT(rig.count("/meals"), 2, WaitCeiling::kMs);

    for (const RecordedRequest& request : rig.requests("/meals")) {
        QCOMPARE(qs(request.queryValue("start_timestamp").value_or("")), QStringLiteral("2025-03-14 00:00:00"));
    }
}

void TestSignedInShell::signOutDuringStartupFetch_data()
{
    QTest::addColumn<QString>("heldPath");
    // The shell is deleted a turn after sign-out; a reply may come in between.
    QTest::addColumn<bool>("replyBeforeDeletion");
    QTest::newRow("profile reply, shell deleted") << QStringLiteral("/user_info/v2") << false;
    QTest::newRow("reminder times, shell deleted") << QStringLiteral("/user/notifications") << false;
    QTest::newRow("profile reply, shell not yet deleted") << QStringLiteral("/user_info/v2") << true;
    QTest::newRow("reminder times, shell not yet deleted") << QStringLiteral("/user/notifications") << true;
}

// The person signs out while a start-up request waits on the backend; its reply comes afterwards and must change
// nothing: no reminder scheduled, no identity handed to the widgets, no later request of the sequence sent.
void TestSignedInShell::signOutDuringStartupFetch()
{
    QFETCH(QString, heldPath);
    QFETCH(bool, replyBeforeDeletion);

    Rig rig;
    rig.setProfile(Profile::Arrives);
    rig.accounts->update(kAlice, [](FakeAccountRecord& record) {
        record.notifications = {
            {"breakfast_time", "08:00:00"}, {"lunch_time", "13:00:00"}, {"dinner_time", "20:00:00"}};
    });
    // The held route answers what the real one would, once the test lets it go.
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = gate->get_future().share();
    bool opened = false;
    // A failing check must not leave the peer's thread waiting for ever.
    const auto openOnExit = qScopeGuard([&] {
        if (!opened) {
            gate->set_value();
        }
    });
    const nlohmann::json heldBody =
        heldPath == QStringLiteral("/user_info/v2")
            ? nlohmann::json{{"user_info",
                              {{"user_uuid", kAlice.uuid}, {"fitness_profile_setup", true}, {"streak", 2}}}}
            : nlohmann::json{
                  {"notifications",
                   {{"breakfast_time", "08:00:00"}, {"lunch_time", "13:00:00"}, {"dinner_time", "20:00:00"}}}};
    rig.backend.peer().on("GET", heldPath.toStdString(), [released, heldBody](const RecordedRequest&) {
        released.wait();
        return PeerReply::json(200, heldBody);
    });

    QSignalSpy finished(&rig.api.network(), &QNetworkAccessManager::finished);
    SignedInShell& shell = rig.makeShell();
    const QPointer<SignedInShell> watched(&shell);
    shell.appeared();
    QTRY_COMPARE_WITH_TIMEOUT(rig.count(heldPath.toStdString()), 1, WaitCeiling::kMs);
    const int widgetReloads = rig.widgets.reloadCount();
    const QVariant widgetUuid = rig.appGroup.value(QStringLiteral("user_uuid"));
    const int answered = int(finished.count());

    // Sign-out: the session leaves the API session, and the root navigation ends the shell and deletes it later.
    rig.api.setSignedInSession(std::nullopt);
    shell.end();
    const auto releaseReply = [&] {
        gate->set_value();
        opened = true;
        QTRY_COMPARE_WITH_TIMEOUT(int(finished.count()), answered + 1, WaitCeiling::kMs);
        // The awaiting coroutines resume on the turn after the reply finished.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    if (replyBeforeDeletion) {
        releaseReply();
        rig.shell.reset();
    } else {
        rig.shell.release()->deleteLater();
        QTRY_VERIFY_WITH_TIMEOUT(!watched, WaitCeiling::kMs);
        releaseReply();
    }
    if (QTest::currentTestFailed()) {
        return;
    }
    // A request the late reply set off would still be under way: once nothing is, every one has reached the peer.
    QVERIFY(waitForNetworkIdle(rig.api.network()));

    for (const QString& call : rig.notifications.calls()) {
        QVERIFY2(!call.startsWith(QStringLiteral("add:")), qPrintable(call));
    }
    QVERIFY(rig.notifications.pendingRequests().isEmpty());
    QCOMPARE(rig.widgets.reloadCount(), widgetReloads);
    QCOMPARE(rig.appGroup.value(QStringLiteral("user_uuid")), widgetUuid);
    QCOMPARE(rig.count("/meals"), 0);
    QCOMPARE(rig.count("/user_info/weight"), 0);
    QCOMPARE(rig.unexpected(), QString());
}

QTEST_GUILESS_MAIN(TestSignedInShell)
#include "tst_signed_in_shell.moc"
