// Barcode detection in camera frames: ZXing on the scanner thread, the region of interest, and the camera's
// one-code-per-mount state machine, with the frames played through the fake camera.

#include "BarcodeImages.h"
#include "BarcodeReader.h"
#include "CameraController.h"
#include "CapturingConsole.h"
#include "FakeCameraSource.h"
#include "RecordingHaptics.h"
#include "WaitCeiling.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using ZXing::BarcodeFormat;

namespace {

struct Camera
{
    RecordingHaptics haptics;
    CapturingConsole console;
    FakeCameraSource* source;
    CameraController controller;
    QSignalSpy detected{&controller, &CameraController::barcodeDetected};
    QSignalSpy barcodePhotos{&controller, &CameraController::barcodePhotoTaken};
    QSignalSpy photos{&controller, &CameraController::photoTaken};
    QSignalSpy nothingFound{&controller.scanner(), &BarcodeScanner::nothingFound};

    explicit Camera(int mode = CameraController::kBarcodeMode)
        : source(new FakeCameraSource), controller(std::unique_ptr<CameraSource>(source), haptics, console)
    {
        controller.setMode(mode);
    }

    // Plays one frame and waits until the scanner has read it.
    bool readFrame(const QImage& frame)
    {
        const auto before = detected.count() + nothingFound.count();
        source->deliverFrame(frame);
        return QTest::qWaitFor([&] { return detected.count() + nothingFound.count() > before; }, WaitCeiling::kMs);
    }
};

QImage photo()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    return image;
}

} // namespace

class TestBarcodeDetection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::newRow("EAN-13") << int(BarcodeFormat::EAN13) << u"4006381333931"_s << QSize(380, 120);
        QTest::newRow("EAN-8") << int(BarcodeFormat::EAN8) << u"96385074"_s << QSize(260, 110);
        QTest::newRow("PDF417") << int(BarcodeFormat::PDF417) << u"PLATEWISE-417"_s << QSize(400, 160);
    }

    void formats()
    {
        QFETCH(int, format);
        QFETCH(QString, text);
        QFETCH(QSize, size);
        Camera camera;
        const QImage code =
            BarcodeImages::code(static_cast<BarcodeFormat>(format), text.toStdString(), size.width(), size.height());
        QVERIFY(camera.readFrame(BarcodeImages::frameWith(code)));
        QCOMPARE(camera.detected.count(), 1);
        QCOMPARE(camera.detected.first().first().toString(), text);
    }

    void otherFormatsAreNotRead()
    {
        const QImage qr = BarcodeImages::code(BarcodeFormat::QRCode, "https://example.org", 200, 200);
        QVERIFY(!readBarcode(BarcodeImages::frameWith(qr)));
    }

    void codesOutsideTheRegionOfInterestAreNotRead()
    {
        Camera camera;
        const QImage code = BarcodeImages::code(BarcodeFormat::EAN13, "4006381333931", 380, 120);
        // Near the top of the frame: on screen, well above the scan band.
        QVERIFY(camera.readFrame(BarcodeImages::frameWith(code, QPoint(360, 200))));
        QCOMPARE(camera.detected.count(), 0);
        // The same code in the band is read.
        QVERIFY(camera.readFrame(BarcodeImages::frameWith(code)));
        QCOMPARE(camera.detected.count(), 1);
    }

    void regionOfInterest_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("region");
        // A frame of the screen's own shape: the region is 75 % by 22 % of it, centred.
        QTest::newRow("screen-shaped") << QSize(780, 1688) << QRect(97, 658, 586, 372);
        // A portrait 9:16 frame is cut at its sides when it fills the taller screen.
        QTest::newRow("portrait 9:16") << QSize(720, 1280) << QRect(138, 499, 444, 282);
        // A landscape frame shows only a narrow middle strip.
        QTest::newRow("landscape 4:3") << QSize(640, 480) << QRect(236, 187, 168, 106);
        QTest::newRow("empty frame") << QSize() << QRect();
    }

    void regionOfInterest()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, region);
        QCOMPARE(barcodeRegionOfInterest(frame, QSizeF(390, 844)), region);
    }

    void oneFrameInFlight()
    {
        BarcodeScanner scanner;
        QSignalSpy detected(&scanner, &BarcodeScanner::detected);
        const QImage frame = BarcodeImages::ean13Frame();
        QVERIFY(scanner.offer(frame));
        QVERIFY(!scanner.offer(frame)); // dropped: the first is still being read
        QVERIFY(detected.wait(WaitCeiling::kMs));
        QVERIFY(!scanner.isBusy());
        QVERIFY(scanner.offer(frame));
        QVERIFY(detected.wait(WaitCeiling::kMs));
        QCOMPARE(detected.count(), 2);
    }

    void firstCodeIsTakenOnceWithOnePhoto()
    {
        Camera camera;
        QVERIFY(camera.readFrame(BarcodeImages::ean13Frame()));
        QCOMPARE(camera.detected.count(), 1);
        QCOMPARE(camera.source->photoRequests(), 1);
        QCOMPARE(camera.haptics.calls(), QStringList{u"notify:Success"_s});
        QVERIFY(camera.controller.isProcessingBarcode());

        // While the photo is on its way the same code, or another, is not read at all.
        camera.source->deliverFrame(BarcodeImages::ean13Frame("5901234123457"));
        QVERIFY(!camera.controller.scanner().isBusy());

        camera.source->finishPhoto(photo());
        QCOMPARE(camera.barcodePhotos.count(), 1);
        QCOMPARE(camera.photos.count(), 0);
        QVERIFY(camera.controller.didCaptureBarcode());

        // Done: a second product is ignored until the camera is mounted again.
        camera.source->deliverFrame(BarcodeImages::ean13Frame("5901234123457"));
        QVERIFY(!camera.controller.scanner().isBusy());
        QCOMPARE(camera.detected.count(), 1);
        QCOMPARE(camera.source->photoRequests(), 1);
    }

    void codeReadAfterLeavingBarcodeModeIsIgnoredAndDoesNotBlock()
    {
        Camera camera;
        camera.source->deliverFrame(BarcodeImages::ean13Frame());
        camera.controller.setMode(0); // the person switched to "Scan Food" while the frame was being read
        QVERIFY(QTest::qWaitFor([&] { return !camera.controller.scanner().isBusy(); }, WaitCeiling::kMs));
        QCOMPARE(camera.detected.count(), 0);
        QCOMPARE(camera.source->photoRequests(), 0);

        // Frames are not read outside barcode mode at all.
        camera.source->deliverFrame(BarcodeImages::ean13Frame());
        QVERIFY(!camera.controller.scanner().isBusy());

        camera.controller.setMode(CameraController::kBarcodeMode);
        QVERIFY(camera.readFrame(BarcodeImages::ean13Frame()));
        QCOMPARE(camera.detected.count(), 1);
    }

    void failedBarcodePhotoStopsScanning()
    {
        Camera camera;
        QVERIFY(camera.readFrame(BarcodeImages::ean13Frame()));
        camera.source->failPhoto(u"sensor busy"_s);
        QCOMPARE(camera.console.lines(), QStringList{u"Error capturing photo: sensor busy"_s});
        QCOMPARE(camera.barcodePhotos.count(), 0);
        camera.source->deliverFrame(BarcodeImages::ean13Frame("5901234123457"));
        QVERIFY(!camera.controller.scanner().isBusy());
        QCOMPARE(camera.detected.count(), 1);
    }

    void oneShutterTapTakesOnePhoto()
    {
        Camera camera(0);
        QSignalSpy flashes(&camera.controller, &CameraController::shutterFlashed);
        camera.controller.tapShutter();
        camera.controller.tapShutter(); // while the first photo is on its way
        QCOMPARE(camera.source->photoRequests(), 1);
        QCOMPARE(flashes.count(), 2);
        camera.source->finishPhoto(photo());
        QCOMPARE(camera.photos.count(), 1);
        QCOMPARE(camera.barcodePhotos.count(), 0);
        camera.source->finishPhoto(photo()); // a second answer to the same request
        QCOMPARE(camera.photos.count(), 1);
        camera.controller.tapShutter();
        QCOMPARE(camera.source->photoRequests(), 2);
    }

    void shutterDoesNothingInBarcodeMode()
    {
        Camera camera;
        QSignalSpy flashes(&camera.controller, &CameraController::shutterFlashed);
        camera.controller.tapShutter();
        QCOMPARE(camera.source->photoRequests(), 0);
        QCOMPARE(flashes.count(), 0);
    }

    void pictureFileCameraFilmsTheBarcodeInIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"barcode.png"_s);
        QVERIFY(BarcodeImages::ean13Frame("5901234123457").save(path));
        RecordingHaptics haptics;
        CapturingConsole console;
        CameraController controller(makeImageFileCameraSource(path), haptics, console);
        controller.setMode(CameraController::kBarcodeMode);
        QVERIFY(controller.hasCamera());
        QSignalSpy detected(&controller, &CameraController::barcodeDetected);
        QSignalSpy photos(&controller, &CameraController::barcodePhotoTaken);
        QVERIFY(detected.wait(WaitCeiling::kMs));
        QCOMPARE(detected.first().first().toString(), u"5901234123457"_s);
        QVERIFY(photos.wait(WaitCeiling::kMs));
        QCOMPARE(photos.first().first().value<QImage>().size(), BarcodeImages::kFrame);

        CameraController missing(makeImageFileCameraSource(dir.filePath(u"none.png"_s)), haptics, console);
        QVERIFY(!missing.hasCamera());
    }

    // Without a camera the screen says so and what the mode still offers: a photo from the library where the mode
    // shows that button, in barcode mode that a code needs the camera, in voice mode nothing at all. The text
    // follows the mode as the person switches it.
    void missingCameraText_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        const QString photo = u"No camera found. You can still pick a photo."_s;
        QTest::newRow("scan food") << false << 0 << photo;
        QTest::newRow("any other mode, as scan food") << false << 1 << photo;
        QTest::newRow("barcode") << false << int(CameraController::kBarcodeMode)
                                 << u"No camera found. Scanning a barcode needs one."_s;
        QTest::newRow("voice") << false << int(CameraController::kVoiceMode) << QString();
        QTest::newRow("a camera, scan food") << true << 0 << QString();
        QTest::newRow("a camera, barcode") << true << int(CameraController::kBarcodeMode) << QString();
    }

    void missingCameraText()
    {
        QFETCH(bool, present);
        QFETCH(int, mode);
        QFETCH(QString, text);
        RecordingHaptics haptics;
        CapturingConsole console;
        CameraController controller(std::make_unique<FakeCameraSource>(present), haptics, console);
        // Switched to the mode from another one, as the mode tiles do.
        controller.setMode(mode == CameraController::kVoiceMode ? CameraController::kBarcodeMode
                                                                : CameraController::kVoiceMode);
        QSignalSpy changed(&controller, &CameraController::modeChanged);
        controller.setMode(mode);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(controller.missingCameraText(), text);
        controller.setMode(mode);
        QCOMPARE(changed.count(), 1);
    }

    void withoutCameraTheShutterOnlyFlashes()
    {
        RecordingHaptics haptics;
        CapturingConsole console;
        auto* source = new FakeCameraSource(false);
        CameraController controller(std::unique_ptr<CameraSource>(source), haptics, console);
        QVERIFY(!controller.hasCamera());
        QSignalSpy flashes(&controller, &CameraController::shutterFlashed);
        controller.tapShutter();
        QCOMPARE(flashes.count(), 1);
        QCOMPARE(source->photoRequests(), 0);
    }
};

QTEST_MAIN(TestBarcodeDetection)
#include "tst_barcode_detection.moc"
