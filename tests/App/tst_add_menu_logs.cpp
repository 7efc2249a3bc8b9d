// Every capture way of the add menu logs a meal in the whole app: the real root window over fakes, signed in against
// the fake backend, with a fake camera, microphone and recogniser and the fake product database beside the backend.
// A photo from the camera, a barcode of a known product, spoken words and typed text each reach the backend.

#include "AppRig.h"
#include "AppWindow.h"
#include "BarcodeImages.h"
#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "FakeBackendMealRoutes.h"
#include "FakeCaptureDevices.h"
#include "FakeProductDatabase.h"
#include "FoodLogsViewModel.h"
#include "QuickDriver.h"
#include "RootNavigation.h"
#include "SignedInShell.h"
#include "VTRRatingCards.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using QuickDriver::click;
using QuickDriver::find;
using namespace Qt::StringLiterals;

namespace {

const FakeUser kAnn{"uuid-ann", "auth0|ann", "ann@example.com", "token-ann"};

struct MenuRig : AppRig
{
    FakeBackend backend;
    std::shared_ptr<FakeAccountState> accounts = installAccountRoutes(backend);
    std::shared_ptr<FakeMealState> meals = installMealRoutes(backend);
    FakeProductDatabase products{backend.peer()};
    FakeCaptureDevices capture;

    MenuRig()
    {
        backend.addUser(kAnn);
        bundle.set(u"API_URL"_s, backend.peer().baseUrlString());
        bundle.set(u"PRODUCT_DATABASE_URL"_s, backend.peer().baseUrlString());
        defaults.setValue(u"isOnboardingCompleted"_s, true);
        accounts->update(kAnn, [](FakeAccountRecord& record) {
            record.profile = {{"user_uuid", kAnn.uuid}, {"fitness_profile_setup", true}, {"streak", 1}};
        });
        captureDevices = capture.devices();
    }

    QStringList loggedTexts() const
    {
        QStringList texts;
        for (const RecordedRequest& request : backend.peer().requests("POST", "/meal")) {
            const nlohmann::json body = request.jsonBody();
            if (body.contains("input_text")) {
                texts << QString::fromStdString(body["input_text"].get<std::string>());
            }
        }
        return texts;
    }

    int photoLogs() const { return FakeCaptureDevices::photoLogs(backend.peer()); }
};

// The popup an item is shown in, or null.
QObject* popupOf(QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        if (item->parent() && item->parent()->inherits("QQuickPopup")) {
            return item->parent();
        }
    }
    return nullptr;
}

} // namespace

class TestAddMenuLogs : public QObject
{
    Q_OBJECT

    // Opens the add menu and chooses an item; the presentation it opens is on screen when this returns.
    void choose(QQuickWindow& window, const QString& item, const QString& presentation)
    {
        click(window, find(window, u"plusButton"_s));
        QPointer<QQuickItem> entry = find(window, item);
        QVERIFY(entry);
        QTRY_VERIFY_WITH_TIMEOUT(entry->y() < -100, WaitCeiling::kMs); // the menu has opened
        click(window, entry);
        QTRY_VERIFY_WITH_TIMEOUT(find(window, presentation), WaitCeiling::kMs);
    }

private Q_SLOTS:
    void initTestCase() { AppWindow::configureAppearance(); }
    void everyCaptureWayLogsAMeal();
};

void TestAddMenuLogs::everyCaptureWayLogsAMeal()
{
    QTest::failOnWarning(QRegularExpression(u".*qml.*"_s));
    MenuRig rig;
    AppComposition& app = rig.build();
    QQmlApplicationEngine engine;
    QVERIFY(AppWindow::load(engine, app.services()));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    QVERIFY(window && QTest::qWaitForWindowExposed(window, WaitCeiling::kMs));
    auto* navigation = window->property("navigation").value<RootNavigation*>();
    QVERIFY(navigation);

    rig.clock.advance(std::chrono::milliseconds(100));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"logInButton"_s), WaitCeiling::kMs);
    click(*window, find(*window, u"logInButton"_s));
    const QString idToken = FakeWebLogin::makeIdToken(
        {{u"sub"_s, QString::fromStdString(kAnn.userId)}, {u"email"_s, QString::fromStdString(kAnn.email)}});
    QVERIFY(rig.webLogin.succeed(idToken, QString::fromStdString(kAnn.accessToken)));
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"tabBar"_s), WaitCeiling::kMs);
    FoodLogsViewModel& foodLogs = *navigation->shell()->foodLogs();

    // The camera: a photo taken with the shutter is previewed for 2 seconds and then logged.
    rig.console.clear();
    choose(*window, u"cameraItem"_s, u"addFoodView"_s);
    QVERIFY(foodLogs.addingFood());
    rig.clock.advance(std::chrono::milliseconds(10)); // the camera is mounted
    QTRY_VERIFY_WITH_TIMEOUT(rig.capture.camera, WaitCeiling::kMs);
    rig.capture.camera->setAutoPhoto(FakeCaptureDevices::meal());
    rig.capture.camera->deliverFrame(FakeCaptureDevices::meal());
    QPointer<QQuickItem> shutter;
    QTRY_VERIFY_WITH_TIMEOUT((shutter = find(*window, u"shutter"_s)), WaitCeiling::kMs);
    click(*window, shutter);
    QTRY_VERIFY_WITH_TIMEOUT(find(*window, u"photoPreview"_s), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.console.lines().filter(u"Rendering outline"_s).isEmpty(), WaitCeiling::kMs);
    rig.clock.advance(std::chrono::milliseconds(2000));
    QVERIFY(!foodLogs.addingFood());
    QTRY_COMPARE_WITH_TIMEOUT(rig.photoLogs(), 1, WaitCeiling::kMs);
    // The first logged meal of the run brings the rating prompt over everything: "Not now" closes it.
    QPointer<QQuickItem> notNow;
    QTRY_VERIFY_WITH_TIMEOUT((notNow = find(*window, u"ratingDismissButton"_s)), WaitCeiling::kMs);
    click(*window, notNow);
    QTRY_VERIFY_WITH_TIMEOUT(!navigation->ratingCards()->hasCards(), WaitCeiling::kMs);

    // The camera's barcode mode: a known product's card logs the servings chosen as typed text.
    choose(*window, u"cameraItem"_s, u"addFoodView"_s);
    rig.clock.advance(std::chrono::milliseconds(10));
    QTRY_VERIFY_WITH_TIMEOUT(rig.capture.camera, WaitCeiling::kMs);
    rig.capture.camera->setAutoPhoto(FakeCaptureDevices::meal());
    QPointer<QQuickItem> barcodeTile;
    QTRY_VERIFY_WITH_TIMEOUT((barcodeTile = find(*window, u"modeTile2"_s)), WaitCeiling::kMs);
    click(*window, barcodeTile);
    QVERIFY(find(*window, u"scanFrame"_s));
    rig.capture.camera->deliverFrame(BarcodeImages::ean13Frame("4006381333931"));
    QPointer<QQuickItem> plus;
    QTRY_VERIFY_WITH_TIMEOUT((plus = find(*window, u"servingsPlus"_s)), WaitCeiling::kMs);
    QObject* cardSheet = popupOf(plus);
    QVERIFY(cardSheet);
    QTRY_VERIFY_WITH_TIMEOUT(cardSheet->property("opened").toBool(), WaitCeiling::kMs);
    click(*window, plus);
    click(*window, find(*window, u"cardLogButton"_s));
    QVERIFY(!foodLogs.addingFood());
    QTRY_VERIFY_WITH_TIMEOUT(rig.loggedTexts().contains(u"2 servings of Oat Drink (250 ml each)"_s), WaitCeiling::kMs);

    // The camera's voice mode: the words heard are logged once the person stops and taps "Log Meal".
    choose(*window, u"cameraItem"_s, u"addFoodView"_s);
    rig.clock.advance(std::chrono::milliseconds(10));
    QPointer<QQuickItem> voiceTile;
    QTRY_VERIFY_WITH_TIMEOUT((voiceTile = find(*window, u"modeTile3"_s)), WaitCeiling::kMs);
    click(*window, voiceTile);
    QPointer<QQuickItem> mic;
    QTRY_VERIFY_WITH_TIMEOUT((mic = find(*window, u"micButton"_s)), WaitCeiling::kMs);
    click(*window, mic);
    QTRY_COMPARE_WITH_TIMEOUT(rig.capture.recognizer.started().size(), 1, WaitCeiling::kMs);
    rig.capture.recognizer.say(rig.capture.recognizer.lastTask(), u"two eggs and a banana"_s);
    click(*window, mic);
    QPointer<QQuickItem> logVoice;
    QTRY_VERIFY_WITH_TIMEOUT((logVoice = find(*window, u"voiceLogButton"_s)), WaitCeiling::kMs);
    click(*window, logVoice);
    QVERIFY(!foodLogs.addingFood());
    QTRY_VERIFY_WITH_TIMEOUT(rig.loggedTexts().contains(u"two eggs and a banana"_s), WaitCeiling::kMs);
    foodLogs.setSelectedView(0);

    // The text sheet: typed text, trimmed, logged with the return key.
    choose(*window, u"textItem"_s, u"inputTextView"_s);
    QPointer<QQuickItem> field;
    QTRY_VERIFY_WITH_TIMEOUT((field = find(*window, u"mealTextField"_s)), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), WaitCeiling::kMs);
    for (const char key : std::string(" apple and rice ")) {
        QTest::keyClick(window, key);
    }
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(!foodLogs.addingFoodTextInput());
    QTRY_VERIFY_WITH_TIMEOUT(rig.loggedTexts().contains(u"apple and rice"_s), WaitCeiling::kMs);

    QTRY_COMPARE_WITH_TIMEOUT(foodLogs.logsInFlight(), 0, WaitCeiling::kMs);
    QCOMPARE(QString::fromStdString(rig.backend.peer().describeUnexpected()), QString());
}

QTEST_MAIN(TestAddMenuLogs)
#include "tst_add_menu_logs.moc"
