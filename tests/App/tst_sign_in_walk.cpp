// The way a new person goes through the app, on the real root window over fakes and the fake backend: the loading
// screen, onboarding, the login screen, two quick taps on "Log In", the signed-in shell's start-up fetch and tabs,
// and each item of the add menu opening its own screen and closing it again; the reminder times chosen in onboarding
// on the settings screen and in the scheduled reminders.

#include "AppRig.h"
#include "AppWindow.h"
#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "FakeBackendMealRoutes.h"
#include "FoodLogsViewModel.h"
#include "QuickDriver.h"
#include "RootNavigation.h"
#include "RootWindow.h"
#include "SignedInShell.h"
#include "UserOnboarding.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QFont>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using QuickDriver::click;
using QuickDriver::find;
using namespace Qt::StringLiterals;

namespace {

const FakeUser kAnn{"uuid-ann", "auth0|ann", "ann@example.com", "token-ann"};

struct WalkRig : AppRig
{
    FakeBackend backend;
    std::shared_ptr<FakeAccountState> accounts = installAccountRoutes(backend);
    std::shared_ptr<FakeMealState> meals = installMealRoutes(backend);

    WalkRig()
    {
        backend.addUser(kAnn);
        bundle.set(QStringLiteral("API_URL"), backend.peer().baseUrlString());
        accounts->update(kAnn, [](FakeAccountRecord& record) {
            record.profile = {{"user_uuid", kAnn.uuid}, {"fitness_profile_setup", true}, {"streak", 1}};
        });
    }

    int count(const std::string& method, const std::string& path) const
    {
        int seen = 0;
        for (const RecordedRequest& request : backend.peer().requests()) {
            seen += request.method == method && request.path == path ? 1 : 0;
        }
        return seen;
    }
};

} // namespace

class TestSignInWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppWindow::configureAppearance(); }
    void fromLoadingScreenToEachAddScreen();
    void keychainRefusingTheSessionKeepsTheLoginScreenWithItsReason();
    void reminderTimesChosenInOnboardingAreShownAndScheduled();
    void rootScreensShowTheirTexts_data();
    void rootScreensShowTheirTexts();
};

void TestSignInWalk::fromLoadingScreenToEachAddScreen()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*qml.*")));
    WalkRig rig;
    AppComposition& app = rig.build();
    QQmlApplicationEngine engine;
    QQuickWindow* window = showRootWindow(engine, app);
    QVERIFY(window);
    auto* navigation = window->property("navigation").value<RootNavigation*>();
    QVERIFY(navigation);

    // The loading screen stays until the splash start-up has waited its 0.1 s and run the age check.
    QVERIFY(find(*window, QStringLiteral("launchLoading")));
    QVERIFY(!find(*window, QStringLiteral("onboarding")));
    rig.clock.advance(std::chrono::milliseconds(100));

    // A fresh install: onboarding, until its last step stores the flag; then the login screen.
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("onboarding")), WaitCeiling::kMs);
    rig.defaults.setValue(QStringLiteral("isOnboardingCompleted"), true);
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("login")), WaitCeiling::kMs);

    // Two quick taps: the login page is opened again by the second, and one sign-in follows without a failure.
    QQuickItem* logIn = find(*window, QStringLiteral("logInButton"));
    QVERIFY(logIn);
    click(*window, logIn);
    click(*window, logIn);
    QCOMPARE(rig.webLogin.startCount(), 2);
    const QString idToken = FakeWebLogin::makeIdToken({{QStringLiteral("sub"), QString::fromStdString(kAnn.userId)},
                                                       {QStringLiteral("email"), QString::fromStdString(kAnn.email)}});
    QVERIFY(rig.webLogin.succeed(idToken, QString::fromStdString(kAnn.accessToken)));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("signedInShell")), WaitCeiling::kMs);
    for (const QString& line : rig.console.lines()) {
        QVERIFY2(!line.startsWith(QStringLiteral("Login failed")), qPrintable(line));
    }

    // The shell's start-up fetch asks for the profile; only when it is over do the tabs replace the loading screen.
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("tabBar")), WaitCeiling::kMs);
    QCOMPARE(rig.count("GET", "/user_info/v2"), 1);
    QCOMPARE(rig.count("GET", "/meals"), 1);
    QCOMPARE(rig.count("POST", "/user"), 1);
    QVERIFY(find(*window, QStringLiteral("homeTab")));
    SignedInShell* shell = navigation->shell();
    QVERIFY(shell);
    QVERIFY(shell->userInfo()->hasUserInfo());
    FoodLogsViewModel& foodLogs = *shell->foodLogs();

    // Each menu item opens its own screen and no other; swiping a sheet away, or the cover's close button, brings
    // the tabs back.
    struct Choice
    {
        QString item;
        QString screen;
        qreal openY; // where the item sits once the menu is open
        QString close;
    };
    const QStringList screens{QStringLiteral("addFoodSheet"), QStringLiteral("textInputSheet"),
                              QStringLiteral("savedMealsCover")};
    const QList<Choice> choices{
        {QStringLiteral("cameraItem"), screens[0], -90 - 35.0, {}},
        {QStringLiteral("textItem"), screens[1], -70 - 35.0, {}},
        {QStringLiteral("savedItem"), screens[2], -70 - 35.0, QStringLiteral("savedMealsClose")}};
    QObject* root = engine.rootObjects().constFirst();
    for (const Choice& choice : choices) {
        click(*window, find(*window, QStringLiteral("plusButton")));
        QVERIFY(foodLogs.expandedPlusButton());
        QPointer<QQuickItem> item = find(*window, choice.item);
        QVERIFY(item);
        QTRY_COMPARE_WITH_TIMEOUT(item->y(), choice.openY, WaitCeiling::kMs);
        click(*window, item);
        QVERIFY(!foodLogs.expandedPlusButton());

        QObject* presented = root->findChild<QObject*>(choice.screen);
        QVERIFY2(presented, qPrintable(choice.screen));
        QTRY_VERIFY_WITH_TIMEOUT(presented->property("opened").toBool(),
                                 WaitCeiling::kMs); // its enter transition is over
        for (const QString& other : screens) {
            if (other != choice.screen) {
                QVERIFY2(!root->findChild<QObject*>(other)->property("visible").toBool(), qPrintable(other));
            }
        }
        if (choice.close.isEmpty()) {
            QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, 10)); // above the sheet
        } else {
            QQuickItem* close = find(*window, choice.close);
            QVERIFY(close);
            click(*window, close);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!presented->property("visible").toBool(), WaitCeiling::kMs);
        QVERIFY(!foodLogs.addingFood() && !foodLogs.addingFoodTextInput() && !foodLogs.addingFoodSaved());
    }
    QCOMPARE(QString::fromStdString(rig.backend.peer().describeUnexpected()), QString());
}

void TestSignInWalk::keychainRefusingTheSessionKeepsTheLoginScreenWithItsReason()
{
    WalkRig rig;
    rig.defaults.setValue(QStringLiteral("isOnboardingCompleted"), true);
    rig.secureStore.setRefusingWrites(true);
    AppComposition& app = rig.build();
    QQmlApplicationEngine engine;
    QQuickWindow* window = showRootWindow(engine, app);
    QVERIFY(window);
    rig.clock.advance(std::chrono::milliseconds(100));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("login")), WaitCeiling::kMs);
    QPointer<QQuickItem> reason = QuickDriver::findAny(*window, QStringLiteral("loginError"));
    QVERIFY(reason);
    QVERIFY(!reason->isVisible());

    click(*window, find(*window, QStringLiteral("logInButton")));
    const QString idToken = FakeWebLogin::makeIdToken({{QStringLiteral("sub"), QString::fromStdString(kAnn.userId)},
                                                       {QStringLiteral("email"), QString::fromStdString(kAnn.email)}});
    QVERIFY(rig.webLogin.succeed(idToken, QString::fromStdString(kAnn.accessToken)));

    // Nobody is signed in and the screen says why, until a later sign-in is kept.
    QTRY_VERIFY_WITH_TIMEOUT(reason->isVisible(), WaitCeiling::kMs);
    QVERIFY(!reason->property("text").toString().isEmpty());
    QCOMPARE(reason->property("text").toString(), app.services().userSettings.loginError());
    QVERIFY(!app.services().userSettings.isLoggedIn());
    QVERIFY(find(*window, QStringLiteral("login")));
    QVERIFY(!find(*window, QStringLiteral("signedInShell")));

    rig.secureStore.setRefusingWrites(false);
    click(*window, find(*window, QStringLiteral("logInButton")));
    QVERIFY(rig.webLogin.succeed(idToken, QString::fromStdString(kAnn.accessToken)));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, QStringLiteral("signedInShell")), WaitCeiling::kMs);
    QVERIFY(app.services().userSettings.loginError().isEmpty());
}

void TestSignInWalk::reminderTimesChosenInOnboardingAreShownAndScheduled()
{
    WalkRig rig;
    // Onboarding is over and stored its answers, lunch at 1:30 PM among them; the backend has no fitness profile
    // for Ann yet and holds its usual reminder times.
    UserOnboarding answers;
    answers.gender = u"female"_s;
    answers.weight = 150;
    answers.goal = u"Lose"_s;
    answers.goalWeight = 140;
    answers.notifications = NotificationTimes{u"08:00:00"_s, u"13:30:00"_s, u"19:00:00"_s};
    answers.store(rig.defaults);
    rig.defaults.setValue(u"isOnboardingCompleted"_s, true);
    const nlohmann::json usual = {
        {"breakfast_time", "08:00:00"}, {"lunch_time", "13:00:00"}, {"dinner_time", "20:00:00"}};
    rig.accounts->update(kAnn, [&](FakeAccountRecord& record) {
        record.profile = {{"user_uuid", kAnn.uuid}, {"fitness_profile_setup", false}, {"streak", 1}};
        record.notifications = usual;
    });
    // The start-up fetch of the times is answered before the upload is stored, as a busy backend may answer it:
    // the first answer holds the times from before, every later one what the backend holds then.
    rig.backend.addRoute("GET", "/user/notifications",
                         [usual, accounts = rig.accounts, answered = std::make_shared<int>(0)](const RecordedRequest&,
                                                                                               const FakeUser* caller) {
                             const nlohmann::json times =
                                 (*answered)++ == 0 ? usual : accounts->record(*caller).notifications;
                             return PeerReply::json(200, {{"notifications", times}});
                         });

    AppComposition& app = rig.build();
    QQmlApplicationEngine engine;
    QQuickWindow* window = showRootWindow(engine, app);
    QVERIFY(window);
    rig.clock.advance(std::chrono::milliseconds(100));
    QVERIFY(logInAs(*window, rig, kAnn));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"tabBar"_s), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(rig.count("POST", "/user/fitness_profiles"), 1, WaitCeiling::kMs);

    // Settings -> Notifications shows the times chosen in onboarding (the short time style of the C locale).
    click(*window, find(*window, u"planTabButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"planGear"_s), WaitCeiling::kMs);
    click(*window, find(*window, u"planGear"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"settingsRow1"_s), WaitCeiling::kMs);
    QQuickItem* planStack = QuickDriver::findAny(*window, u"planStack"_s);
    QVERIFY(planStack);
    QTRY_VERIFY_WITH_TIMEOUT(!planStack->property("busy").toBool(), WaitCeiling::kMs);
    click(*window, find(*window, u"settingsRow1"_s));
    QObject* reminders = engine.rootObjects().constFirst()->findChild<QObject*>(u"reminderTimesScreen"_s);
    QVERIFY(reminders);
    QTRY_VERIFY_WITH_TIMEOUT(reminders->property("opened").toBool(), WaitCeiling::kMs);
    const QList<std::pair<QString, QString>> shown{{u"reminderTimeText1"_s, u"08:00"_s},
                                                   {u"reminderTimeText2"_s, u"13:30"_s},
                                                   {u"reminderTimeText3"_s, u"19:00"_s}};
    for (const auto& [name, text] : shown) {
        QTRY_COMPARE_WITH_TIMEOUT(find(*window, name)->property("text").toString(), text, WaitCeiling::kMs);
    }

    // The reminders left with the system are the same ones.
    QVERIFY(rig.notifications);
    const QList<std::pair<QString, std::pair<int, int>>> scheduled{{u"meal_reminder_breakfast"_s, {8, 0}},
                                                                   {u"meal_reminder_lunch"_s, {13, 30}},
                                                                   {u"meal_reminder_dinner"_s, {19, 0}}};
    for (const auto& [identifier, time] : scheduled) {
        const std::optional<NotificationRequest> request = rig.notifications->pendingRequest(identifier);
        QVERIFY2(request, qPrintable(identifier));
        QCOMPARE((std::pair{request->hour, request->minute}), time);
    }
    QCOMPARE(rig.count("GET", "/user/notifications"), 2);
    QCOMPARE(QString::fromStdString(rig.backend.peer().describeUnexpected()), QString());
}

// The screens the root shows before the tabs, each read back from the window: the launch loading screen, the login
// screen and the signed-in shell's loading screen while its start-up fetch is under way.
void TestSignInWalk::rootScreensShowTheirTexts_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("texts");

    const QString title = u"Platewise"_s;
    QTest::newRow("launch loading screen") << u"launchLoading"_s << QStringList{title};
    QTest::newRow("login screen") << u"login"_s
                                  << QStringList{title, u"Easiest way to track your calories."_s,
                                                 u"Scan your meal to quickly track your nutrition."_s, u"Log In"_s};
    QTest::newRow("signed-in shell's loading screen") << u"shellLoading"_s << QStringList{title};
}

void TestSignInWalk::rootScreensShowTheirTexts()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, texts);

    WalkRig rig;
    rig.defaults.setValue(u"isOnboardingCompleted"_s, screen != u"launchLoading"_s);
    // The shell's start-up fetch never gets its profile here, so its loading screen stays.
    rig.backend.addRoute("GET", "/user_info/v2",
                         [](const RecordedRequest&, const FakeUser*) { return PeerReply::noAnswer(); });
    AppComposition& app = rig.build();
    QQmlApplicationEngine engine;
    QQuickWindow* window = showRootWindow(engine, app);
    QVERIFY(window);
    if (screen != u"launchLoading"_s) {
        rig.clock.advance(std::chrono::milliseconds(100));
        QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"login"_s), WaitCeiling::kMs);
    }
    if (screen == u"shellLoading"_s) {
        QVERIFY(logInAs(*window, rig, kAnn));
        QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"signedInShell"_s), WaitCeiling::kMs);
        QTRY_COMPARE_WITH_TIMEOUT(rig.count("GET", "/user_info/v2"), 1, WaitCeiling::kMs);
    }
    QQuickItem* shown = find(*window, screen);
    QVERIFY(shown);
    QCOMPARE(QuickDriver::visibleTexts(shown), texts);
    // The product name in large-title size, bold, in the vertical middle of a loading screen.
    QQuickItem* name = nullptr;
    for (QQuickItem* item : shown->findChildren<QQuickItem*>()) {
        if (item->isVisible() && item->property("text").toString() == texts.first()) {
            name = item;
            break;
        }
    }
    QVERIFY(name);
    QCOMPARE(name->property("font").value<QFont>().pixelSize(), 34);
    QVERIFY(name->property("font").value<QFont>().bold());
    if (screen != u"login"_s) {
        QCOMPARE(name->mapToItem(shown, QPointF(0, name->height() / 2)).y(), shown->height() / 2);
        if (screen == u"launchLoading"_s) {
            // The splash start-up that this screen started runs to its end.
            rig.clock.advance(std::chrono::milliseconds(100));
            QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"onboarding"_s), WaitCeiling::kMs);
        }
        return;
    }
    // "Log In" is enabled and stays so after a tap: the screen keeps no in-progress state; no failure is shown.
    QQuickItem* logIn = find(*window, u"logInButton"_s);
    QVERIFY(logIn && !logIn->property("isDisabled").toBool());
    click(*window, logIn);
    QCOMPARE(rig.webLogin.startCount(), 1);
    QVERIFY(!logIn->property("isDisabled").toBool());
    QCOMPARE(QuickDriver::visibleTexts(shown), texts);
    click(*window, logIn);
    QCOMPARE(rig.webLogin.startCount(), 2);
}

QTEST_MAIN(TestSignInWalk)
#include "tst_sign_in_walk.moc"
