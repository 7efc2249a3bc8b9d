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
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMap>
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

// The card on screen once it has faded in; null when none has by the ceiling.
QQuickItem* shownCard(QQuickWindow& window)
{
    QPointer<QQuickItem> card;
    const bool shown = QTest::qWaitFor(
        [&] {
            card = find(window, u"card"_s);
            return card && card->parentItem() && card->parentItem()->opacity() == 1.0;
        },
        WaitCeiling::kMs);
    return shown ? card.data() : nullptr;
}

// Waits for the card on screen to have faded in, then keeps a picture of the window.
void snapCard(QQuickWindow& window, const QString& name)
{
    QVERIFY(shownCard(window));
    QVERIFY(saveScreenshot(window.grabWindow(), name));
}

void snap(QQuickWindow& window, const QString& name)
{
    QVERIFY(saveScreenshot(window.grabWindow(), name));
}

// What each card shows, top to bottom, with the app's texts; every card shows the app's icon and no close button.
const QMap<QString, QStringList> kCardTexts{
    {u"star"_s, {u"Enjoying Platewise?"_s, u"We would love to hear your feedback."_s, u"Not now"_s}},
    {u"review"_s,
     {u"Thanks for your feedback!"_s, u"Let others know about your experience."_s, u"Write a Review"_s, u"Not now"_s}},
    {u"thankYou"_s, {u"Thank you!"_s, u"We appreciate you sharing your experience."_s, u"Close"_s}},
};

// Checks the card on screen against its row of kCardTexts once it is shown: its texts are set by then, so a wrong one
// fails at once.
void checkCard(QQuickWindow& window, const QString& kind)
{
    QQuickItem* card = shownCard(window);
    QVERIFY(card);
    QCOMPARE(QuickDriver::visibleTexts(card), kCardTexts.value(kind));
    // The app's one icon, found by its name "AppIcon", loaded: not the empty grey square.
    QVERIFY(find(window, u"cardIcon"_s));
    QQuickItem* icon = find(window, u"cardIconImage"_s);
    QVERIFY(icon);
    QCOMPARE(icon->property("source").toUrl(), QUrl(u"qrc:/platewise/images/AppIcon.svg"_s));
    QTRY_COMPARE_WITH_TIMEOUT(icon->property("status").toInt(), 1, WaitCeiling::kMs); // Image.Ready
    QVERIFY(icon->property("paintedWidth").toReal() > 0);
    QVERIFY(!find(window, u"cardCloseButton"_s));
}

// How many of the five stars on screen are drawn filled; -1 when a filled star follows an outlined one.
int filledStars(QQuickWindow& window)
{
    int filled = 0;
    for (int star = 1; star <= 5; ++star) {
        QQuickItem* item = find(window, u"star"_s + QString::number(star));
        if (!item) {
            return -1;
        }
        if (item->property("isFilled").toBool()) {
            if (filled != star - 1) {
                return -1;
            }
            ++filled;
        }
    }
    return filled;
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
    QVERIFY(window && QTest::qWaitForWindowExposed(window, WaitCeiling::kMs));
    auto* navigation = window->property("navigation").value<RootNavigation*>();
    QVERIFY(navigation && navigation->ratingCards());

    rig.clock.advance(std::chrono::milliseconds(100));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"logInButton"_s), WaitCeiling::kMs);
    click(*window, find(*window, u"logInButton"_s));
    const QString idToken = FakeWebLogin::makeIdToken(
        {{u"sub"_s, QString::fromStdString(kAnn.userId)}, {u"email"_s, QString::fromStdString(kAnn.email)}});
    QVERIFY(rig.webLogin.succeed(idToken, QString::fromStdString(kAnn.accessToken)));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"tabBar"_s), WaitCeiling::kMs);
    FoodLogsViewModel& foodLogs = *navigation->shell()->foodLogs();
    VTRServerConfiguration configuration;
    configuration.storePage = kStorePage;
    VTRCore::setServerConfig(configuration);

    // A typed meal: the text sheet asks for the prompt, the logged meal brings it.
    click(*window, find(*window, u"plusButton"_s));
    QPointer<QQuickItem> textItem = find(*window, u"textItem"_s);
    QVERIFY(textItem);
    QTRY_VERIFY_WITH_TIMEOUT(textItem->y() < -100, WaitCeiling::kMs);
    click(*window, textItem);
    QPointer<QQuickItem> field;
    QTRY_VERIFY_WITH_TIMEOUT((field = find(*window, u"mealTextField"_s)), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), WaitCeiling::kMs);
    for (const char key : std::string("apple and rice")) {
        QTest::keyClick(window, key);
    }
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(foodLogs.logsInFlight(), 0, WaitCeiling::kMs);

    QPointer<QQuickItem> fifthStar;
    QTRY_VERIFY_WITH_TIMEOUT((fifthStar = find(*window, u"star5"_s)), WaitCeiling::kMs);
    QCOMPARE(rig.defaults.value(QString::fromLatin1(VTRRatingStore::promptCountKey)), QVariant(qint64(1)));
    snapCard(*window, u"rating-star-card"_s);
    checkCard(*window, u"star"_s);
    if (QTest::currentTestFailed()) {
        return; // a wrong card: the steps after it would only fail too
    }
    QCOMPARE(filledStars(*window), 0);

    // The chosen stars show at once and stay through the 0.4 s pause.
    click(*window, fifthStar);
    QCOMPARE(filledStars(*window), 5);
    rig.clock.advance(std::chrono::milliseconds(400));
    QPointer<QQuickItem> writeReview;
    QTRY_VERIFY_WITH_TIMEOUT((writeReview = find(*window, u"reviewPrimaryButton"_s)), WaitCeiling::kMs);
    snapCard(*window, u"rating-review-card"_s);
    checkCard(*window, u"review"_s);
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(!find(*window, u"reviewStars"_s)); // the style does not repeat the stars

    // The store page is handed over (no store app on this machine) and the conversion counted.
    click(*window, writeReview);
    QTRY_COMPARE_WITH_TIMEOUT(rig.urlOpener.opened(), QList<QUrl>{QUrl(kStorePage)}, WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(!navigation->ratingCards()->hasCards(), WaitCeiling::kMs);
    QCOMPARE(rig.defaults.value(QString::fromLatin1(VTRRatingStore::hasConvertedKey)), QVariant(true));

    // Another log in the same run shows nothing.
    foodLogs.setPendingRatingPrompt(true);
    RatingPrompt::showRatingPrompt(navigation->ratingCards());
    QVERIFY(!navigation->ratingCards()->hasCards());

    // The unconditional prompt: two stars thank the person.
    VTRCore::showRating(navigation->ratingCards(), RatingPrompt::model(), RatingPrompt::ratingPromptStyle());
    QPointer<QQuickItem> secondStar;
    QTRY_VERIFY_WITH_TIMEOUT((secondStar = find(*window, u"star2"_s)), WaitCeiling::kMs);
    snapCard(*window, u"rating-star-card-again"_s);
    // A new card: none of the five stars of the last one is still filled.
    checkCard(*window, u"star"_s);
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(filledStars(*window), 0);
    click(*window, secondStar);
    QCOMPARE(filledStars(*window), 2);
    rig.clock.advance(std::chrono::milliseconds(400));
    QPointer<QQuickItem> close;
    QTRY_VERIFY_WITH_TIMEOUT((close = find(*window, u"thankYouDismissButton"_s)), WaitCeiling::kMs);
    snapCard(*window, u"rating-thank-you-card"_s);
    checkCard(*window, u"thankYou"_s);
    if (QTest::currentTestFailed()) {
        return;
    }
    click(*window, close);
    QTRY_VERIFY_WITH_TIMEOUT(!navigation->ratingCards()->hasCards(), WaitCeiling::kMs);

    // An outdated version from the enforcement date on: the blocking alert over the window.
    configuration.minimumAppVersion = u"9.0"_s;
    configuration.forceUpdateDate = rig.clock.now().addDays(-1);
    VTRCore::setServerConfig(configuration);
    rig.lifecycle.setState(AppLifecycle::State::Background);
    rig.lifecycle.setState(AppLifecycle::State::Active);
    QTRY_VERIFY_WITH_TIMEOUT(navigation->presenter()->hasAlert(), WaitCeiling::kMs);
    QPointer<QQuickItem> alert = QuickDriver::popupContent(*window, u"alertOverlay"_s);
    QVERIFY(alert);
    // Its title, its message and its one button, which alone closes it.
    const QStringList alertTexts{u"Update Required"_s,
                                 u"A new version is available. Please update the app to continue."_s, u"Update Now"_s};
    QTRY_COMPARE_WITH_TIMEOUT(QuickDriver::visibleTexts(alert), alertTexts, WaitCeiling::kMs);
    snap(*window, u"force-update-alert"_s);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 20)); // beside the alert
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(alert->isVisible());
    QCOMPARE(rig.urlOpener.opened().size(), 1);
    QQuickItem* updateNow = find(*window, u"alertButton0"_s);
    QVERIFY(updateNow);
    QCOMPARE(updateNow->property("text").toString(), u"Update Now"_s);
    click(*window, updateNow);
    QTRY_VERIFY_WITH_TIMEOUT(!alert->isVisible(), WaitCeiling::kMs);
    QCOMPARE(rig.urlOpener.opened().size(), 2);
    // Back without having updated: the same alert again.
    rig.lifecycle.setState(AppLifecycle::State::Background);
    rig.lifecycle.setState(AppLifecycle::State::Active);
    QTRY_VERIFY_WITH_TIMEOUT(alert->isVisible(), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(QuickDriver::visibleTexts(alert), alertTexts, WaitCeiling::kMs);
    navigation->presenter()->respond(0);
    QTRY_VERIFY_WITH_TIMEOUT(!alert->isVisible(), WaitCeiling::kMs);

    // The tester badge, as a tester build shows it.
    VTRCore::testerBadge()->livePresent(u"0F0E0D0C-0B0A-0908-0706-050403020100"_s);
    QPointer<QQuickItem> badge;
    QTRY_VERIFY_WITH_TIMEOUT((badge = find(*window, u"testerBadge"_s)), WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(badge->opacity(), 1.0, WaitCeiling::kMs);
    QTRY_COMPARE_WITH_TIMEOUT(QuickDriver::visibleTexts(badge),
                              QStringList{u"🚧 QA/dev purposes only\nTap here to copy your ID"_s}, WaitCeiling::kMs);
    snap(*window, u"tester-badge"_s);
    // Touches beside the badge reach the app: the add menu opens under it.
    QPointer<QQuickItem> menuItem = find(*window, u"textItem"_s);
    click(*window, find(*window, u"plusButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(menuItem && menuItem->y() < -100, WaitCeiling::kMs);
    // A tap on the badge copies the identifier and closes it 1.5 s later.
    click(*window, badge);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"0F0E0D0C-0B0A-0908-0706-050403020100"_s);
    QTRY_COMPARE_WITH_TIMEOUT(QuickDriver::visibleTexts(badge), QStringList{u"✓ Device ID copied"_s}, WaitCeiling::kMs);
    rig.clock.advance(std::chrono::milliseconds(1500));
    QVERIFY(!VTRCore::testerBadge()->shown());

    QCOMPARE(QString::fromStdString(rig.backend.peer().describeUnexpected()), QString());
}

QTEST_MAIN(TestRatingPromptWalk)
#include "tst_rating_prompt_walk.moc"
