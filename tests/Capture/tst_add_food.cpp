// The capture screen's model: the camera mounted a moment after it opens, a photo previewed for 2 seconds (on the
// injected clock) and then logged, library photos, and the barcode route against the fake backend and the fake
// product database.

#include "AddFoodViewModel.h"
#include "BarcodeImages.h"
#include "BarcodeResultModel.h"
#include "CameraController.h"
#include "CaptureRig.h"
#include "WaitCeiling.h"

#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using FoodLogTest::testPhoto;

// Each test runs an AddFoodViewModel over a fresh CaptureRig, so time moves only when a test
// advances the rig's clock, and pictures come from a fake camera or a temporary file. open()
// brings the screen to the point where its camera exists, scan() feeds it a barcode frame, and
// waitForOutline() marks the point from which the preview time can be counted. What the screen did
// is read back from the rig: the console lines, the reported features, the food log's state and
// the requests the fake backend received. Work that crosses a thread or the loopback network is
// awaited with QTRY macros, while effects of a clock step are checked at once.
class TestAddFood : public QObject
{
    Q_OBJECT

    std::unique_ptr<CaptureRig> m_rig;
    // Holds pointers into m_rig (its services and food log), so it must go first. Being declared
    // after m_rig gives that order on destruction, and cleanup() keeps it by hand.
    std::unique_ptr<AddFoodViewModel> m_screen;

    // Opens the capture screen in `mode` and lets its camera mount.
    void open(int mode = 0)
    {
        // The mode and the open flag live in the food log, not in the screen, so they are set
        // before the screen is created and started.
        m_rig->foodLogs.setSelectedView(mode);
        m_rig->foodLogs.setAddingFood(true);
        m_screen = std::make_unique<AddFoodViewModel>();
        m_screen->setServices(&m_rig->services);
        m_screen->setFoodLogs(&m_rig->foodLogs);
        m_screen->start();
        // The camera is created by the clock reaching this delay, so without the step camera()
        // stays null and m_rig->camera has nothing to point at.
        m_rig->clock.advance(AddFoodViewModel::kCameraMountDelay);
        QVERIFY(m_screen->camera());
    }

    // Waits until the previewed photo's outline is done and its 2 seconds are counted on the clock.
    bool waitForOutline()
    {
        // The two console lines stand for the end of the background work. Advancing the clock
        // before they appear could move it past time that the preview had not begun to count.
        // Exactly one "Rendering outline" line is required, so a second rendering makes the wait
        // run out and return false.
        return QTest::qWaitFor(
            [&] {
                return m_rig->console.lines().contains(u"Regenerating Mask"_s) &&
                       m_rig->linesStartingWith(u"Rendering outline"_s).size() == 1;
            },
            WaitCeiling::kMs);
    }

    // Plays a frame holding the code and waits for the code to be taken.
    void scan(const std::string& code)
    {
        // The spy is connected before the frame is played. The code is read on the scanner thread,
        // so its signal arrives while wait() runs the event loop.
        QSignalSpy detected(m_screen->camera(), &CameraController::barcodeDetected);
        // The text needs a valid EAN-13 check digit, or the writer refuses it. For 4006381333931
        // the first twelve digits weighted 1, 3, 1, 3 and so on add up to 89, and 1 is missing to
        // 90, so the last digit is 1.
        m_rig->camera->deliverFrame(BarcodeImages::ean13Frame(code));
        QVERIFY(detected.wait(WaitCeiling::kMs));
    }

    // Gives an empty string when the file cannot be opened or is written short, and leaves it to
    // the calling test to fail on that.
    QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return {};
        }
        // The file is closed as the function returns, so its bytes are on disk before a test hands
        // the path to the screen.
        return file.fileName();
    }

private Q_SLOTS:
    void init() { m_rig = std::make_unique<CaptureRig>(); }

    // Runs after a failed test too. The screen goes first, then logs that outlive it are given
    // time to finish, because they still use the rig's backend; only then is the rig destroyed.
    void cleanup()
    {
        m_screen.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->foodLogs.logsInFlight(), 0, WaitCeiling::kMs);
        QVERIFY2(m_rig->unexpected().isEmpty(), qPrintable(m_rig->unexpected()));
        m_rig.reset();
    }

    // Does not use open(), which would step over the whole delay at once. The steps of 9 ms and 1
    // ms pin the mount to exactly 10 ms after start().
    void cameraIsBlackForTheFirstMoment()
    {
        m_rig->foodLogs.setAddingFood(true);
        AddFoodViewModel screen;
        screen.setServices(&m_rig->services);
        screen.setFoodLogs(&m_rig->foodLogs);
        screen.start();
        m_rig->clock.advance(9ms);
        QVERIFY(!screen.camera());
        m_rig->clock.advance(1ms);
        QVERIFY(screen.camera());
        QVERIFY(m_rig->camera->started());
    }

    // Checks both sides of the limit: at 1999 ms nothing has been logged and the sheet is open, at
    // 2000 ms the log starts and the sheet closes.
    void shutterPhotoIsPreviewedForTwoSecondsThenLogged()
    {
        open();
        // With an automatic photo set, the fake camera answers the shutter by itself from the
        // event loop, so the preview has to be waited for.
        m_rig->camera->setAutoPhoto(testPhoto(600, 800));
        m_screen->tapShutter();
        QCOMPARE(m_rig->haptics.calls(), QStringList{u"impact:Medium"_s});
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->showPreview(), WaitCeiling::kMs);
        QCOMPARE(m_screen->image().size(), QSize(600, 800));
        QVERIFY(waitForOutline());
        QVERIFY(m_screen->hasPreviewImage());

        m_rig->clock.advance(1999ms);
        QVERIFY(m_rig->foodLogs.addingFood());
        QVERIFY(m_rig->features.isEmpty());
        QCOMPARE(m_rig->foodLogs.logsInFlight(), 0);

        m_rig->clock.advance(1ms);
        // Closing the sheet, reporting the feature and starting the log all happen inside the
        // clock step, so they are checked without waiting. The request itself travels over
        // loopback and needs the QTRY below.
        QVERIFY(!m_rig->foodLogs.addingFood());
        QCOMPARE(m_rig->features, QStringList{u"take_photo"_s});
        QCOMPARE(m_rig->foodLogs.logsInFlight(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/meal").size(), std::size_t(1), WaitCeiling::kMs);
        QVERIFY(m_rig->requests("POST", "/meal")[0].jsonBody().contains("bucket_path"));
    }

    // The pending log must not depend on the screen object: it is destroyed before the clock
    // moves, and the feature and the request still have to appear.
    void previewedPhotoIsLoggedEvenWhenTheSheetClosed()
    {
        open();
        m_rig->camera->setAutoPhoto(testPhoto());
        m_screen->tapShutter();
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->showPreview(), WaitCeiling::kMs);
        QVERIFY(waitForOutline());
        // The sheet swiped away: the shell clears the flag and the sheet tells the screen before it goes.
        m_rig->foodLogs.setAddingFood(false);
        m_screen->dismiss();
        m_screen.reset();
        m_rig->clock.advance(AddFoodViewModel::kPreviewDuration);
        QCOMPARE(m_rig->features, QStringList{u"take_photo"_s});
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/meal").size(), std::size_t(1), WaitCeiling::kMs);
    }

    // Closing the sheet before a photo is previewed logs nothing, whatever the screen was waiting for: a shutter photo
    // or a library pick that comes after, a product lookup under way, a found product's card, an unknown product's
    // photo still on its way.
    void dismissedScreenLogsNothingUnlessPreviewing_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::newRow("camera live") << u"live"_s;
        QTest::newRow("shutter photo on its way") << u"shutter"_s;
        QTest::newRow("library photo picked after") << u"library"_s;
        QTest::newRow("known product being looked up") << u"lookup"_s;
        QTest::newRow("known product's card shown") << u"card"_s;
        QTest::newRow("unknown product's photo on its way") << u"unknown"_s;
    }

    // All stages share the checks at the end; they differ in what is still outstanding when
    // dismiss() is called. Late results are then delivered on purpose, since a result arriving
    // after the dismissal is what could start a log by mistake.
    void dismissedScreenLogsNothingUnlessPreviewing()
    {
        QFETCH(QString, stage);
        const bool barcode = stage == u"lookup"_s || stage == u"card"_s || stage == u"unknown"_s;
        open(barcode ? CameraController::kBarcodeMode : 0);
        if (stage == u"shutter"_s) {
            m_rig->camera->setAutoPhoto(testPhoto()); // delivered on the next turn of the event loop
            m_screen->tapShutter();
            QCOMPARE(m_rig->camera->photoRequests(), 1);
        } else if (stage == u"lookup"_s) {
            scan("4006381333931"); // its reply cannot come before the event loop turns again
            QVERIFY(m_screen->isLookingUpBarcode());
        } else if (stage == u"card"_s) {
            scan("4006381333931");
            QTRY_VERIFY_WITH_TIMEOUT(m_screen->barcodeCard(), WaitCeiling::kMs);
        } else if (stage == u"unknown"_s) {
            // Once this lookup has ended without a product, the photo requested at detection is
            // the one thing missing before the barcode would be sent.
            scan("0012345678905");
            QTRY_VERIFY_WITH_TIMEOUT(!m_screen->isLookingUpBarcode(), WaitCeiling::kMs);
        }

        m_screen->dismiss();
        QVERIFY(!m_screen->barcodeCard());
        if (stage == u"library"_s) {
            QTemporaryDir dir;
            QImage picture(120, 90, QImage::Format_RGB32);
            picture.fill(Qt::red);
            QVERIFY(picture.save(dir.filePath(u"meal.png"_s)));
            // pickPhoto() reads the file before it returns, so the temporary directory may vanish
            // at the end of this block.
            m_screen->pickPhoto(QUrl::fromLocalFile(dir.filePath(u"meal.png"_s)));
        } else if (barcode) {
            // Detection has already requested a photo in each barcode stage, so this answers that
            // open request.
            m_rig->camera->finishPhoto(testPhoto());
        }
        // Dismissing does not withdraw a lookup that has begun. Waiting for its request first
        // makes sure that the reply is handled by a screen already dismissed.
        if (stage == u"lookup"_s) {
            QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("GET", "/api/v0/product/4006381333931.json").size(),
                                      std::size_t(1), WaitCeiling::kMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->nothingInFlight(), WaitCeiling::kMs);
        QCoreApplication::processEvents(); // the shutter's photo arrives
        // Advanced last, after replies and photos have come in, and by twice the preview time (2 x
        // 2 s = 4 s), so that a preview wrongly begun by one of them would have time to be logged.
        m_rig->clock.advance(AddFoodViewModel::kPreviewDuration * 2);

        QVERIFY(!m_screen->showPreview());
        QVERIFY(!m_screen->barcodeCard());
        QVERIFY(m_rig->foodLogs.addingFood()); // the flag is the shell's to clear
        QVERIFY(m_rig->features.isEmpty());
        QCOMPARE(m_rig->foodLogs.logsInFlight(), 0);
        QVERIFY(m_rig->requests("POST", "/meal").empty());
        QVERIFY(m_rig->requests("POST", "/meal/barcode").empty());
    }

    // Takes the same preview and log path as the shutter, but the picture is there as soon as
    // pickPhoto() returns, so no wait is needed before the first checks. The reported feature is
    // what tells the two sources apart.
    void libraryPhotoReportsSelectPhoto()
    {
        open();
        QTemporaryDir dir;
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = dir.filePath(u"meal.png"_s);
        QVERIFY(picture.save(path));
        m_screen->pickPhoto(QUrl::fromLocalFile(path));
        QVERIFY(m_screen->didUploadPhoto());
        QVERIFY(m_screen->showPreview());
        QVERIFY(waitForOutline());
        m_rig->clock.advance(AddFoodViewModel::kPreviewDuration);
        QCOMPARE(m_rig->features, QStringList{u"select_photo"_s});
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/meal").size(), std::size_t(1), WaitCeiling::kMs);
    }

    void libraryPhotoIsTurnedUpright()
    {
        open();
        QTemporaryDir dir;
        // A JPEG stored landscape with an orientation tag saying "turn a quarter": shown, it is portrait.
        QImage stored(80, 40, QImage::Format_RGB32);
        stored.fill(Qt::blue);
        const QString path = dir.filePath(u"rotated.jpg"_s);
        QImageWriter writer(path);
        // Writes the orientation tag and leaves the pixels at 80 x 40. A reader that applies the
        // tag gets 40 x 80, one that ignores it gets 80 x 40 and fails the comparison below.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(writer.write(stored));
        m_screen->pickPhoto(QUrl::fromLocalFile(path));
        QCOMPARE(m_screen->image().size(), QSize(40, 80));
        // Lets the outline work end before cleanup() destroys the screen. The clock is not
        // advanced afterwards, so nothing is logged.
        QVERIFY(waitForOutline());
    }

    void unusableLibraryFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("missing file") << u"missing"_s
                                      << QStringList{u"Error loading image: No such file or directory"_s};
        // The file opens but does not decode, and this case stays silent on the console, unlike
        // the missing file.
        QTest::newRow("not an image") << u"text"_s << QStringList();
    }

    void unusableLibraryFilesChangeNothing()
    {
        QFETCH(QString, kind);
        open();
        QTemporaryDir dir;
        const QString path =
            kind == u"text"_s ? writeFile(dir, u"notes.jpg"_s, "two eggs and toast") : dir.filePath(u"gone.jpg"_s);
        QVERIFY(!path.isEmpty());
        m_screen->pickPhoto(QUrl::fromLocalFile(path));
        // Compares the whole console output, so an extra line fails the test as much as a missing
        // one.
        QTEST(m_rig->console.lines(), "lines");
        QVERIFY(!m_screen->showPreview());
        QVERIFY(!m_screen->didUploadPhoto());
        // Well past the 2 seconds of a preview, so a log started by mistake would show in the
        // checks below.
        m_rig->clock.advance(5s);
        QVERIFY(m_rig->foodLogs.addingFood());
        QVERIFY(m_rig->features.isEmpty());
    }

    // The photo is requested at detection, before it is known whether the product will be found.
    // When it is found, the meal is logged as text and the photo is dropped.
    void knownProductOpensTheCardAndItsPhotoIsNeverSent()
    {
        open(CameraController::kBarcodeMode);
        scan("4006381333931");
        QVERIFY(m_screen->isLookingUpBarcode());
        QCOMPARE(m_rig->camera->photoRequests(), 1);
        m_rig->camera->finishPhoto(testPhoto()); // arrives while the lookup runs
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->barcodeCard(), WaitCeiling::kMs);
        BarcodeResultModel* card = m_screen->barcodeCard();
        QCOMPARE(card->name(), u"Oat Drink"_s);
        QCOMPARE(card->servingSize(), u"250 ml"_s);
        QCOMPARE(card->product().calories, 115);
        const auto lookups = m_rig->requests("GET", "/api/v0/product/4006381333931.json");
        QCOMPARE(lookups.size(), std::size_t(1));
        // An outside service: none of the backend's headers go there.
        QVERIFY(!lookups[0].header("Authorization"));
        QVERIFY(!lookups[0].header("X-App-Version"));

        // The card opens at one serving, so a single increment gives the "2 servings" in the
        // logged text.
        card->increment();
        card->logMeal();
        // logMeal() closes the sheet at once, while the card is removed a little later and is
        // therefore waited for.
        QVERIFY(!m_rig->foodLogs.addingFood());
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->barcodeCard(), WaitCeiling::kMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->loggedTexts(), QStringList{u"2 servings of Oat Drink (250 ml each)"_s},
                                  WaitCeiling::kMs);
        QVERIFY(m_rig->requests("POST", "/meal/barcode").empty());
        QVERIFY(m_rig->features.isEmpty());
        QVERIFY(!m_rig->foodLogs.pendingRatingPrompt());
    }

    void cancelledCardLogsNothingEvenWhenThePhotoComesLate()
    {
        open(CameraController::kBarcodeMode);
        scan("5901234123457");
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->barcodeCard(), WaitCeiling::kMs);
        m_screen->barcodeCard()->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->barcodeCard(), WaitCeiling::kMs);
        QVERIFY(m_rig->foodLogs.addingFood());

        m_rig->camera->finishPhoto(testPhoto()); // the photo of the code arrives after the card was closed
        // This line shows that the late photo did reach the screen; without it the checks below
        // could pass because nothing had arrived.
        QVERIFY(m_rig->console.lines().contains(u"captured image changed"_s));
        QVERIFY(m_rig->foodLogs.addingFood());
        QVERIFY(m_rig->nothingInFlight());
        QCOMPARE(m_rig->foodLogs.logsInFlight(), 0);
        QVERIFY(m_rig->requests("POST", "/meal/barcode").empty());
    }

    void unknownProductIsSentByTheBarcodeRouteOnce_data()
    {
        QTest::addColumn<bool>("photoFirst");
        QTest::newRow("photo before the lookup ends") << true;
        QTest::newRow("lookup ends before the photo") << false;
    }

    // The barcode route needs both the photo and the end of the lookup, which can come in either
    // order. Whichever is second must trigger the log, and the sheet stays open until then.
    void unknownProductIsSentByTheBarcodeRouteOnce()
    {
        QFETCH(bool, photoFirst);
        open(CameraController::kBarcodeMode);
        if (photoFirst) {
            // The lookup is held until the photo is in.
            m_rig->backend.peer().on("GET", PathPattern::prefix("/api/v0/product/"),
                                     PeerReply::json(200, {{"status", 0}}).delayed(300ms));
        }
        scan("0012345678905");
        if (photoFirst) {
            m_rig->camera->finishPhoto(testPhoto());
            QVERIFY(m_rig->foodLogs.addingFood());
            QVERIFY(m_screen->isLookingUpBarcode());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!m_screen->isLookingUpBarcode(), WaitCeiling::kMs);
            QVERIFY(m_rig->foodLogs.addingFood());
            m_rig->camera->finishPhoto(testPhoto());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig->foodLogs.addingFood(), WaitCeiling::kMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/meal/barcode").size(), std::size_t(1), WaitCeiling::kMs);
        // Compared as text because the leading zeros belong to the code: as a number 0012345678905
        // would shrink to 12345678905.
        QVERIFY(m_rig->requests("POST", "/meal/barcode")[0].jsonBody()["barcode"] == "0012345678905");
        QVERIFY(!m_screen->barcodeCard());
        QVERIFY(m_rig->features.isEmpty());
    }

    void failedLookupCountsAsUnknown_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("cutShort"); // the connection closes before the announced body is complete
        QTest::newRow("server error page") << 500 << "<html>oops</html>"_ba << false;
        QTest::newRow("not found") << 404 << R"({"status":0})"_ba << false;
        QTest::newRow("product without a name") << 200 << R"({"status":1,"product":{"brands":"X"}})"_ba << false;
        // The body sent is 43 bytes long while 4096 are announced, so the transfer fails although
        // the status is 200.
        QTest::newRow("product cut short") << 200 << R"({"status":1,"product":{"product_name":"Oat")"_ba << true;
    }

    void failedLookupCountsAsUnknown()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, cutShort);
        // The fake database knows 4006381333931 by default, so it is this reply that makes the
        // lookup fail. It has to be in place before scan() sends the request.
        m_rig->backend.peer().on("GET", PathPattern::prefix("/api/v0/product/"),
                                 cutShort ? PeerReply::truncated(status, body.toStdString(), 4096)
                                          : PeerReply::text(status, body.toStdString(), "application/json"));
        open(CameraController::kBarcodeMode);
        scan("4006381333931");
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->isLookingUpBarcode(), WaitCeiling::kMs);
        m_rig->camera->finishPhoto(testPhoto());
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/meal/barcode").size(), std::size_t(1), WaitCeiling::kMs);
    }

    // An unencrypted address is accepted on loopback, as the other tests use it, but not
    // elsewhere. The lookup then ends without a request to the fake peer, and the product goes the
    // way of an unknown one.
    void lookupUsesTheConfiguredAddressOnly()
    {
        m_rig->bundle.set(u"PRODUCT_DATABASE_URL"_s, u"http://db.example.org"_s); // plain http off loopback
        open(CameraController::kBarcodeMode);
        scan("4006381333931");
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->isLookingUpBarcode(), WaitCeiling::kMs);
        QVERIFY(m_rig->requests("GET", "/api/v0/product/4006381333931.json").empty());
        m_rig->camera->finishPhoto(testPhoto());
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("POST", "/meal/barcode").size(), std::size_t(1), WaitCeiling::kMs);
    }

    // With the lookup over and the photo failed, there is no picture to send with the code, so no
    // request is made and the sheet stays open.
    void failedBarcodePhotoSendsNothing()
    {
        open(CameraController::kBarcodeMode);
        scan("0012345678905");
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->isLookingUpBarcode(), WaitCeiling::kMs);
        m_rig->camera->failPhoto(u"busy"_s);
        QVERIFY(m_rig->foodLogs.addingFood());
        QVERIFY(m_rig->nothingInFlight());
        QVERIFY(m_rig->requests("POST", "/meal/barcode").empty());
    }
};

QTEST_MAIN(TestAddFood)
#include "tst_add_food.moc"
