// The way a new person goes through the app, on the real root window over fakes and the fake backend: the loading
// screen, onboarding, the login screen, two quick taps on "Log In", the signed-in shell's start-up fetch and tabs,
// and each item of the add menu opening its own screen and closing it again.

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

#include "PlatewiseQmlPlugins.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using QuickDriver::click;
using QuickDriver::find;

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
    QTRY_VERIFY(find(*window, QStringLiteral("onboarding")));
    rig.defaults.setValue(QStringLiteral("isOnboardingCompleted"), true);
    QTRY_VERIFY(find(*window, QStringLiteral("login")));

    // Two quick taps: the login page is opened again by the second, and one sign-in follows without a failure.
    QQuickItem* logIn = find(*window, QStringLiteral("logInButton"));
    QVERIFY(logIn);
    click(*window, logIn);
    click(*window, logIn);
    QCOMPARE(rig.webLogin.startCount(), 2);
    const QString idToken = FakeWebLogin::makeIdToken({{QStringLiteral("sub"), QString::fromStdString(kAnn.userId)},
                                                       {QStringLiteral("email"), QString::fromStdString(kAnn.email)}});
    QVERIFY(rig.webLogin.succeed(idToken, QString::fromStdString(kAnn.accessToken)));
    QTRY_VERIFY(find(*window, QStringLiteral("signedInShell")));
    for (const QString& line : rig.console.lines()) {
        QVERIFY2(!line.startsWith(QStringLiteral("Login failed")), qPrintable(line));
    }

    // The shell's start-up fetch asks for the profile; only when it is over do the tabs replace the loading screen.
    QTRY_VERIFY(find(*window, QStringLiteral("tabBar")));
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
        QTRY_COMPARE(item->y(), choice.openY);
        click(*window, item);
        QVERIFY(!foodLogs.expandedPlusButton());

        QObject* presented = root->findChild<QObject*>(choice.screen);
        QVERIFY2(presented, qPrintable(choice.screen));
        QTRY_VERIFY(presented->property("opened").toBool()); // its enter transition is over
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
        QTRY_VERIFY(!presented->property("visible").toBool());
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
    QTRY_VERIFY(find(*window, QStringLiteral("login")));
    QPointer<QQuickItem> reason = QuickDriver::findAny(*window, QStringLiteral("loginError"));
    QVERIFY(reason);
    QVERIFY(!reason->isVisible());

    click(*window, find(*window, QStringLiteral("logInButton")));
    const QString idToken = FakeWebLogin::makeIdToken({{QStringLiteral("sub"), QString::fromStdString(kAnn.userId)},
                                                       {QStringLiteral("email"), QString::fromStdString(kAnn.email)}});
    QVERIFY(rig.webLogin.succeed(idToken, QString::fromStdString(kAnn.accessToken)));

    // Nobody is signed in and the screen says why, until a later sign-in is kept.
    QTRY_VERIFY(reason->isVisible());
    QVERIFY(!reason->property("text").toString().isEmpty());
    QCOMPARE(reason->property("text").toString(), app.services().userSettings.loginError());
    QVERIFY(!app.services().userSettings.isLoggedIn());
    QVERIFY(find(*window, QStringLiteral("login")));
    QVERIFY(!find(*window, QStringLiteral("signedInShell")));

    rig.secureStore.setRefusingWrites(false);
    click(*window, find(*window, QStringLiteral("logInButton")));
    QVERIFY(rig.webLogin.succeed(idToken, QString::fromStdString(kAnn.accessToken)));
    QTRY_VERIFY(find(*window, QStringLiteral("signedInShell")));
    QVERIFY(app.services().userSettings.loginError().isEmpty());
}

QTEST_MAIN(TestSignInWalk)
#include "tst_sign_in_walk.moc"
