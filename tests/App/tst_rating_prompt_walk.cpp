// The rating prompt in the whole app: a meal typed into the text sheet is logged through the fake backend, the star
// card comes up over the home screen, five stars lead to the review card, and its button opens the store page. The
// same window then shows the thank-you card of a low rating, the forced-update alert and the tester badge;
// PLATEWISE_SCREENSHOT_DIR keeps pictures of each.

#include "AppRig.h"
#include "AppWindow.h"
#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "FakeBackendMealRoutes.h"
#include "FoodLogsViewModel.h"
#include "QuickDriver.h"
#include "RatingPrompt.h"
#include "RootNavigation.h"
#include "Screenshots.h"
#include "SignedInShell.h"
#include "VTRCore.h"
#include "VTRDeveloperTools.h"
#include "VTRRatingCards.h"
#include "VTRRatingStore.h"
#include "VTRServerConfiguration.h"

#include "PlatewiseQmlPlugins.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using QuickDriver::click;
using QuickDriver::find;
using namespace Qt::StringLiterals;

namespace {

const FakeUser kAnn{"uuid-ann", "auth0|ann", "ann@example.com", "token-ann"};
const QString kStorePage = u"https://apps.example.com/app/platewise/id1234567890"_s;

struct RatingRig : AppRig
{
    FakeBackend backend;
    std::shared_ptr<FakeAccountState> accounts = installAccountRoutes(backend);
    std::shared_ptr<FakeMealState> meals = installMealRoutes(backend);

    RatingRig()
    {
        backend.addUser(kAnn);
        bundle.set(u"API_URL"_s, backend.peer().baseUrlString());
        defaults.setValue(u"isOnboardingCompleted"_s, true);
        accounts->update(kAnn, [](FakeAccountRecord& record) {
            record.profile = {{"user_uuid", kAnn.uuid}, {"fitness_profile_setup", true}, {"streak", 1}};
        });
    }
};

// Waits for the card on screen to have faded in, then keeps a picture of the window.
void snapCard(QQuickWindow& window, const QString& name)
{
    QPointer<QQuickItem> card;
    QTRY_VERIFY((card = find(window, u"card"_s)) && card->parentItem());
    QTRY_COMPARE(card->parentItem()->opacity(), 1.0);
    QVERIFY(saveScreenshot(window.grabWindow(), name));
}

void snap(QQuickWindow& window, const QString& name)
{
    QVERIFY(saveScreenshot(window.grabWindow(), name));
}

} // namespace

class TestRatingPromptWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppWindow::configureAppearance(); }
    void aLoggedMealAsksForARating();
};

void TestRatingPromptWalk::aLoggedMealAsksForARating()
{
    RatingRig rig;
    AppComposition& app = rig.build();
    QQmlApplicationEngine engine;
    QVERIFY(AppWindow::load(engine, app.services()));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    auto* navigation = window->property("navigation").value<RootNavigation*>();
    QVERIFY(navigation && navigation->ratingCards());

    rig.clock.advance(std::chrono::milliseconds(100));
    QTRY_VERIFY(find(*window, u"logInButton"_s));
    click(*window, find(*window, u"logInButton"_s));
    const QString idToken = FakeWebLogin::makeIdToken(
        {{u"sub"_s, QString::fromStdString(kAnn.userId)}, {u"email"_s, QString::fromStdString(kAnn.email)}});
    QVERIFY(rig.webLogin.succeed(idToken, QString::fromStdString(kAnn.accessToken)));
    QTRY_VERIFY(find(*window, u"tabBar"_s));
    FoodLogsViewModel& foodLogs = *navigation->shell()->foodLogs();
    VTRServerConfiguration configuration;
    configuration.storePage = kStorePage;
    VTRCore::setServerConfig(configuration);

    // A typed meal: the text sheet asks for the prompt, the logged meal brings it.
    click(*window, find(*window, u"plusButton"_s));
    QPointer<QQuickItem> textItem = find(*window, u"textItem"_s);
    QVERIFY(textItem);
    QTRY_VERIFY(textItem->y() < -100);
    click(*window, textItem);
    QPointer<QQuickItem> field;
    QTRY_VERIFY((field = find(*window, u"mealTextField"_s)));
    QTRY_VERIFY(field->hasActiveFocus());
    for (const char key : std::string("apple and rice")) {
        QTest::keyClick(window, key);
    }
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(foodLogs.logsInFlight(), 0, 10000);

    QPointer<QQuickItem> fifthStar;
    QTRY_VERIFY((fifthStar = find(*window, u"star5"_s)));
    QCOMPARE(rig.defaults.value(QString::fromLatin1(VTRRatingStore::promptCountKey)), QVariant(qint64(1)));
    snapCard(*window, u"rating-star-card"_s);

    click(*window, fifthStar);
    rig.clock.advance(std::chrono::milliseconds(400));
    QPointer<QQuickItem> writeReview;
    QTRY_VERIFY((writeReview = find(*window, u"reviewPrimaryButton"_s)));
    snapCard(*window, u"rating-review-card"_s);

    // The store page is handed over (no store app on this machine) and the conversion counted.
    click(*window, writeReview);
    QTRY_COMPARE(rig.urlOpener.opened(), QList<QUrl>{QUrl(kStorePage)});
    QTRY_VERIFY(!navigation->ratingCards()->hasCards());
    QCOMPARE(rig.defaults.value(QString::fromLatin1(VTRRatingStore::hasConvertedKey)), QVariant(true));

    // Another log in the same run shows nothing.
    foodLogs.setPendingRatingPrompt(true);
    RatingPrompt::showRatingPrompt(navigation->ratingCards());
    QVERIFY(!navigation->ratingCards()->hasCards());

    // The unconditional prompt: two stars thank the person.
    VTRCore::showRating(navigation->ratingCards(), RatingPrompt::model(), RatingPrompt::ratingPromptStyle());
    QPointer<QQuickItem> secondStar;
    QTRY_VERIFY((secondStar = find(*window, u"star2"_s)));
    snapCard(*window, u"rating-star-card-again"_s);
    click(*window, secondStar);
    rig.clock.advance(std::chrono::milliseconds(400));
    QPointer<QQuickItem> close;
    QTRY_VERIFY((close = find(*window, u"thankYouDismissButton"_s)));
    snapCard(*window, u"rating-thank-you-card"_s);
    click(*window, close);
    QTRY_VERIFY(!navigation->ratingCards()->hasCards());

    // An outdated version from the enforcement date on: the blocking alert over the window.
    configuration.minimumAppVersion = u"9.0"_s;
    configuration.forceUpdateDate = rig.clock.now().addDays(-1);
    VTRCore::setServerConfig(configuration);
    rig.lifecycle.setState(AppLifecycle::State::Background);
    rig.lifecycle.setState(AppLifecycle::State::Active);
    QTRY_VERIFY(navigation->presenter()->hasAlert());
    QCOMPARE(navigation->presenter()->title(), u"Update Required"_s);
    snap(*window, u"force-update-alert"_s);
    navigation->presenter()->respond(0);
    QCOMPARE(rig.urlOpener.opened().size(), 2);

    // The tester badge, as a tester build shows it.
    VTRCore::testerBadge()->livePresent(u"0F0E0D0C-0B0A-0908-0706-050403020100"_s);
    QPointer<QQuickItem> badge;
    QTRY_VERIFY((badge = find(*window, u"testerBadge"_s)));
    QTRY_COMPARE(badge->opacity(), 1.0);
    snap(*window, u"tester-badge"_s);

    QCOMPARE(QString::fromStdString(rig.backend.peer().describeUnexpected()), QString());
}

QTEST_MAIN(TestRatingPromptWalk)
#include "tst_rating_prompt_walk.moc"
