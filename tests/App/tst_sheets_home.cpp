// Every sheet and cover of the Home tab and its add menu, on the real root window over the fake backend, closed with
// Escape and with a finger drawn down its top edge (SheetWalk.h): the streak sheet, the capture sheet and the barcode
// card over it, the text sheet, the saved meals cover, both sources sheets and the food editor's value picker. The
// capture sheet swiped away logs nothing unless a photo is already being previewed, which is still logged on time.
// Pictures go to $PLATEWISE_SCREENSHOT_DIR when set.

#include "AddFoodViewModel.h"
#include "BarcodeImages.h"
#include "DashboardModel.h"
#include "FakeCaptureDevices.h"
#include "FakeProductDatabase.h"
#include "FoodLogsViewModel.h"
#include "HomeWalk.h"
#include "RatingPrompt.h"
#include "RootNavigation.h"
#include "SheetWalk.h"
#include "SignedInShell.h"
#include "TabBarModel.h"
#include "VTRCore.h"
#include "VTRRatingCards.h"

#include "PlatewiseQmlPlugins.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QRegularExpression>

#include <map>

using namespace HomeWalk;
using QuickDriver::click;
using QuickDriver::find;
using SheetWalk::Drag;
using SheetWalk::Presentation;
using namespace Qt::StringLiterals;

namespace {

// Ann's day, with a camera, a microphone and the product database beside the backend.
struct SheetsRig : HomeWalk::Rig
{
    FakeProductDatabase products{backend.peer()};
    FakeCaptureDevices capture;

    SheetsRig()
    {
        bundle.set(u"PRODUCT_DATABASE_URL"_s, backend.peer().baseUrlString());
        captureDevices = capture.devices();
    }

    int photoLogs() const { return FakeCaptureDevices::photoLogs(backend.peer()); }
};

QImage meal()
{
    return FakeCaptureDevices::meal();
}

} // namespace

class TestSheetsHome : public QObject
{
    Q_OBJECT

    std::unique_ptr<SheetsRig> m_rig;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;

    RootNavigation& navigation() const { return *m_window->property("navigation").value<RootNavigation*>(); }
    SignedInShell& shell() const { return *m_window->property("navigation").value<RootNavigation*>()->shell(); }
    FoodLogsViewModel& foodLogs() const { return *shell().foodLogs(); }

    // The add menu opened and one of its items chosen.
    void choose(const QString& item)
    {
        click(*m_window, find(*m_window, u"plusButton"_s));
        QPointer<QQuickItem> entry = find(*m_window, item);
        QVERIFY(entry);
        QTRY_VERIFY_WITH_TIMEOUT(entry->y() < -100, WaitCeiling::kMs); // the menu has opened
        click(*m_window, entry);
    }

    // The capture sheet opened from the add menu, its camera mounted and showing a frame.
    void openCamera()
    {
        choose(u"cameraItem"_s);
        QTRY_VERIFY_WITH_TIMEOUT(find(*m_window, u"addFoodView"_s), WaitCeiling::kMs);
        m_rig->clock.advance(AddFoodViewModel::kCameraMountDelay);
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->capture.camera, WaitCeiling::kMs);
        m_rig->capture.camera->deliverFrame(meal());
    }

    // The capture screen's model while the sheet is open.
    AddFoodViewModel* captureModel() const
    {
        QQuickItem* screen = find(*m_window, u"addFoodView"_s);
        return screen ? screen->property("model").value<AddFoodViewModel*>() : nullptr;
    }

    std::map<QString, Presentation> presentations();

    // Home as a stray press could change it: the chosen day and week, the tab, the add menu and every flag.
    QString beneath() const
    {
        const DashboardModel& home = *shell().dashboard();
        return u"day %1 week %2 tab %3 menu %4 capture %5 text %6 saved %7 streak %8"_s.arg(home.selectedDayKey())
            .arg(home.currentWeekIndex())
            .arg(shell().tabs()->selectedTab())
            .arg(foodLogs().expandedPlusButton())
            .arg(foodLogs().addingFood())
            .arg(foodLogs().addingFoodTextInput())
            .arg(foodLogs().addingFoodSaved())
            .arg(shell().tabs()->showStreakHalfSheet());
    }

private Q_SLOTS:
    void initTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*qml.*"_s)); }
    void cleanup();
    void cleanupTestCase();
    void closesEveryWay_data();
    void closesEveryWay();
    void captureSheetSwipedAwayLogsOnlyAPreviewedPhoto();
    void addMenuTakesEveryPressAndEscape();
};

std::map<QString, Presentation> TestSheetsHome::presentations()
{
    const auto escape = [this] { QTest::keyClick(m_window, Qt::Key_Escape); };
    std::map<QString, Presentation> all;
    all[u"streak half-sheet"_s] = {.popup = u"streakSheet"_s,
                                   .open = [this] { shell().tabs()->setShowStreakHalfSheet(true); },
                                   .flag = [this](QObject*) { return shell().tabs()->showStreakHalfSheet(); }};
    all[u"rating card over the streak half-sheet"_s] = {
        .popup = u"ratingCardsLayer"_s,
        .drag = Drag::Stays,
        .open =
            [this] {
                shell().tabs()->setShowStreakHalfSheet(true);
                QTRY_VERIFY_WITH_TIMEOUT(SheetWalk::openedPopup(*m_window, u"streakSheet"_s), WaitCeiling::kMs);
                VTRCore::showRating(navigation().ratingCards(), RatingPrompt::model(),
                                    RatingPrompt::ratingPromptStyle());
            },
        .flag = [this](QObject*) { return navigation().ratingCards()->hasCards(); },
        .beneath = u"streakSheet"_s,
        .leave =
            [this] {
                // Escape reaches the streak sheet once the card has gone.
                QTest::keyClick(m_window, Qt::Key_Escape);
                QTRY_VERIFY_WITH_TIMEOUT(!shell().tabs()->showStreakHalfSheet(), WaitCeiling::kMs);
            },
        .plain = false};
    all[u"capture sheet"_s] = {.popup = u"addFoodSheet"_s,
                               .open = [this] { choose(u"cameraItem"_s); },
                               .flag = [this](QObject*) { return foodLogs().addingFood(); }};
    all[u"barcode card over the capture sheet"_s] = {
        .popup = u"barcodeCardSheet"_s,
        .open =
            [this, escape] {
                // A mounted camera takes one code: for another card the capture sheet is opened afresh.
                if (AddFoodViewModel* model = captureModel(); model && model->camera()->didCaptureBarcode()) {
                    escape();
                    QTRY_VERIFY_WITH_TIMEOUT(!foodLogs().addingFood(), WaitCeiling::kMs);
                }
                if (!find(*m_window, u"addFoodView"_s)) {
                    openCamera();
                    QPointer<QQuickItem> tile;
                    QTRY_VERIFY_WITH_TIMEOUT((tile = find(*m_window, u"modeTile2"_s)), WaitCeiling::kMs);
                    click(*m_window, tile);
                }
                m_rig->capture.camera->setAutoPhoto(meal());
                m_rig->capture.camera->deliverFrame(BarcodeImages::ean13Frame("4006381333931"));
            },
        .flag =
            [this](QObject*) {
                AddFoodViewModel* model = captureModel();
                return model && model->barcodeCard() != nullptr;
            },
        .beneath = u"addFoodSheet"_s,
        .leave =
            [this, escape] {
                // Escape reaches the capture sheet again once the card has gone.
                escape();
                QTRY_VERIFY_WITH_TIMEOUT(!foodLogs().addingFood(), WaitCeiling::kMs);
                foodLogs().setSelectedView(0);
            }};
    all[u"text sheet"_s] = {.popup = u"textInputSheet"_s,
                            .open = [this] { choose(u"textItem"_s); },
                            .flag = [this](QObject*) { return foodLogs().addingFoodTextInput(); }};
    all[u"saved meals cover"_s] = {.popup = u"savedMealsCover"_s,
                                   .drag = Drag::Stays,
                                   .open = [this] { choose(u"savedItem"_s); },
                                   .flag = [this](QObject*) { return foodLogs().addingFoodSaved(); }};
    all[u"sources sheet from the header"_s] = {.popup = u"sourcesSheet"_s,
                                               .open = [this] { click(*m_window, find(*m_window, u"infoButton"_s)); }};
    all[u"sources sheet from the link"_s] = {
        .popup = u"sourcesLinkSheet"_s,
        .open =
            [this] {
                QQuickItem* link = QuickDriver::findAny(*m_window, u"sourcesLink"_s);
                QVERIFY(link);
                scrollTo(*m_window, link);
                click(*m_window, link);
            },
        // The link button presents the sheet it holds.
        .flag = [](QObject* popup) { return popup->parent()->property("showSheet").toBool(); },
        .leave = [this] { scrollToTop(*m_window); }};
    all[u"food editor's value picker"_s] = {
        .popup = u"macroPicker"_s,
        .open =
            [this] {
                if (!find(*m_window, u"foodEditor"_s)) {
                    QQuickItem* food = find(*m_window, u"foodRow0_0"_s);
                    QVERIFY(food);
                    scrollTo(*m_window, food);
                    click(*m_window, food);
                    QTRY_VERIFY_WITH_TIMEOUT(find(*m_window, u"foodEditor"_s), WaitCeiling::kMs);
                    settle(*m_window);
                }
                click(*m_window, find(*m_window, u"proteinTile"_s));
            },
        .flag = [](QObject* popup) { return popup->property("shown").toBool(); },
        .leave =
            [this, escape] {
                // Escape goes back from the editor once its picker has gone.
                escape();
                QTRY_VERIFY_WITH_TIMEOUT(!find(*m_window, u"foodEditor"_s), WaitCeiling::kMs);
                settle(*m_window);
                scrollToTop(*m_window);
            }};
    return all;
}

void TestSheetsHome::initTestCase()
{
    configure();
    m_rig = std::make_unique<SheetsRig>();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = m_rig->showHome(*m_engine);
    QVERIFY(m_window);
}

void TestSheetsHome::cleanup()
{
    // Whatever a failed row left open goes, so that the next row starts on the Home tab.
    if (!m_window) {
        return;
    }
    foodLogs().setAddingFood(false);
    foodLogs().setAddingFoodTextInput(false);
    foodLogs().setAddingFoodSaved(false);
    shell().tabs()->setShowStreakHalfSheet(false);
    QTRY_VERIFY_WITH_TIMEOUT(find(*m_window, u"homeTab"_s), WaitCeiling::kMs);
}

void TestSheetsHome::cleanupTestCase()
{
    if (m_rig) {
        QTRY_COMPARE_WITH_TIMEOUT(foodLogs().logsInFlight(), 0, WaitCeiling::kMs);
        QCOMPARE(QString::fromStdString(m_rig->backend.peer().describeUnexpected()), QString());
    }
    m_engine.reset();
    m_rig.reset();
}

void TestSheetsHome::closesEveryWay_data()
{
    SheetWalk::addRows(presentations());
}

void TestSheetsHome::closesEveryWay()
{
    QFETCH(QString, name);
    const std::size_t logs = m_rig->backend.peer().requests("POST", "/meal").size();
    SheetWalk::check(
        *m_window, presentations().at(name), [&] { save(*m_window, SheetWalk::pictureName(name)); },
        [this] { return beneath(); });
    // Closing logs nothing.
    QCOMPARE(m_rig->backend.peer().requests("POST", "/meal").size(), logs);
    QVERIFY(m_rig->backend.peer().requests("POST", "/meal/barcode").empty());
}

void TestSheetsHome::captureSheetSwipedAwayLogsOnlyAPreviewedPhoto()
{
    // Swiped away with the shutter's photo still on its way: the camera goes with the screen, and nothing is
    // previewed or logged.
    openCamera();
    QPointer<QObject> sheet = SheetWalk::openedPopup(*m_window, u"addFoodSheet"_s);
    QVERIFY(sheet);
    click(*m_window, find(*m_window, u"shutter"_s));
    QCOMPARE(m_rig->capture.camera->photoRequests(), 1);
    SheetWalk::dragDown(*m_window, sheet);
    QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), WaitCeiling::kMs);
    QVERIFY(!foodLogs().addingFood());
    QTRY_VERIFY_WITH_TIMEOUT(!m_rig->capture.camera, WaitCeiling::kMs);
    m_rig->clock.advance(AddFoodViewModel::kPreviewDuration * 2);
    QCOMPARE(m_rig->photoLogs(), 0);
    QCOMPARE(foodLogs().logsInFlight(), 0);

    // Swiped away while a photo is previewed: the sheet goes at once and the photo is logged 2 seconds on.
    openCamera();
    m_rig->capture.camera->setAutoPhoto(meal());
    click(*m_window, find(*m_window, u"shutter"_s));
    QTRY_VERIFY_WITH_TIMEOUT(find(*m_window, u"photoPreview"_s), WaitCeiling::kMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_rig->console.lines().filter(u"Rendering outline"_s).isEmpty(), WaitCeiling::kMs);
    save(*m_window, u"sheet_capture_previewing"_s);
    SheetWalk::dragDown(*m_window, sheet);
    QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), WaitCeiling::kMs);
    QVERIFY(!foodLogs().addingFood());
    QCOMPARE(m_rig->photoLogs(), 0);
    m_rig->clock.advance(AddFoodViewModel::kPreviewDuration);
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->photoLogs(), 1, WaitCeiling::kMs);
    QVERIFY(!foodLogs().addingFood());

    // The logged meal brings the rating prompt: "Not now" leaves the Home tab as it was.
    auto* navigation = m_window->property("navigation").value<RootNavigation*>();
    QPointer<QQuickItem> notNow;
    QTRY_VERIFY_WITH_TIMEOUT((notNow = find(*m_window, u"ratingDismissButton"_s)), WaitCeiling::kMs);
    click(*m_window, notNow);
    QTRY_VERIFY_WITH_TIMEOUT(!navigation->ratingCards()->hasCards(), WaitCeiling::kMs);
}

void TestSheetsHome::addMenuTakesEveryPressAndEscape()
{
    // Open, the add menu's dim takes a press over the week strip: the menu closes and the day stays. Escape closes it
    // as well.
    scrollToTop(*m_window);
    settle(*m_window);
    QQuickItem* strip = find(*m_window, u"weekPages"_s);
    QVERIFY(strip);
    const QString before = beneath();
    const QPointF day = strip->mapToScene(QPointF(strip->width() / 7, strip->height() / 2));
    for (const bool escape : {false, true}) {
        click(*m_window, find(*m_window, u"plusButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(foodLogs().expandedPlusButton(), WaitCeiling::kMs);
        if (escape) {
            QTest::keyClick(m_window, Qt::Key_Escape);
        } else {
            QTest::mouseClick(m_window, Qt::LeftButton, {}, day.toPoint());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!foodLogs().expandedPlusButton(), WaitCeiling::kMs);
        QCOMPARE(beneath(), before);
    }
}

QTEST_MAIN(TestSheetsHome)
#include "tst_sheets_home.moc"
