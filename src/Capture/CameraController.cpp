/*
 * Routes camera frames and photos by the current mode and three flags. Frames are kept for display
 * and, in barcode mode, offered to the scanner. A code that comes back raises the processing flag
 * and requests a photo; that flag later decides whether the arriving photo is reported as a
 * barcode photo or an ordinary one. The handlers are connected before the source starts, so
 * nothing it sends from start() is missed.
 */
#include "CameraController.h"

#include "CameraSource.h"
#include "CaptureLog.h"
#include "Console.h"
#include "Haptics.h"

Q_LOGGING_CATEGORY(lcCaptureDetail, "platewise.capture.detail", QtInfoMsg)

CameraController::CameraController(std::unique_ptr<CameraSource> source, Haptics& haptics, Console& console,
                                   QObject* parent)
    : QObject(parent), m_source(std::move(source)), m_haptics(haptics), m_console(console)
{
    if (!m_source) {
        return;
    }
    connect(m_source.get(), &CameraSource::frameAvailable, this, &CameraController::handleFrame);
    connect(m_source.get(), &CameraSource::photoCaptured, this, &CameraController::handlePhoto);
    connect(m_source.get(), &CameraSource::photoFailed, this, &CameraController::handlePhotoFailure);
    connect(&m_scanner, &BarcodeScanner::detected, this, &CameraController::handleDetectedBarcode);
    m_source->start();
}

CameraController::~CameraController() = default;

bool CameraController::hasCamera() const
{
    return m_source && m_source->hasCamera();
}

void CameraController::setMode(int mode)
{
    if (m_mode == mode) {
        return;
    }
    m_mode = mode;
    Q_EMIT modeChanged();
}

QString CameraController::missingCameraText() const
{
    if (hasCamera() || m_mode == kVoiceMode) {
        return {};
    }
    // Barcode mode shows no photo button: a code is only read through a camera.
    return m_mode == kBarcodeMode ? tr("No camera found. Scanning a barcode needs one.")
                                  : tr("No camera found. You can still pick a photo.");
}

void CameraController::tapShutter()
{
    if (m_mode == kBarcodeMode) {
        return;
    }
    // Flashes even when no photo follows, because there is no camera or one photo is still on its
    // way.
    Q_EMIT shutterFlashed();
    if (!hasCamera() || m_photoInFlight) {
        return;
    }
    // Set before the request, so that a source answering from inside capturePhoto() is not turned
    // away by handlePhoto().
    m_photoInFlight = true;
    m_source->capturePhoto();
}

void CameraController::handleFrame(const QImage& frame)
{
    m_frame = frame;
    Q_EMIT frameChanged();
    if (m_mode == kBarcodeMode && !m_processingBarcode && !m_didCaptureBarcode) {
        m_scanner.offer(frame);
    }
}

void CameraController::handleDetectedBarcode(const QString& code)
{
    // The mode may have changed, or a code been taken, while the frame was read.
    if (m_mode != kBarcodeMode || m_didCaptureBarcode || m_processingBarcode || code.isEmpty()) {
        return;
    }
    qCDebug(lcCaptureDetail) << "Detected barcode:" << code;
    m_processingBarcode = true;
    Q_EMIT barcodeDetected(code);
    m_haptics.notify(HapticNotification::Success);
    if (hasCamera()) {
        m_photoInFlight = true;
        m_source->capturePhoto();
    }
}

void CameraController::handlePhoto(const QImage& photo)
{
    // Only a photo that was asked for counts; a second answer to one request would be logged twice.
    if (!m_photoInFlight) {
        return;
    }
    m_photoInFlight = false;
    if (m_processingBarcode) {
        // Both flags change before the signal, so a slot that asks the controller sees the scan as
        // finished. m_didCaptureBarcode is not reset afterwards, which keeps later codes out.
        m_processingBarcode = false;
        m_didCaptureBarcode = true;
        Q_EMIT barcodePhotoTaken(photo);
        return;
    }
    Q_EMIT photoTaken(photo);
}

void CameraController::handlePhotoFailure(const QString& message)
{
    // Without this, later shutter taps would be ignored as if a photo were still coming.
    m_photoInFlight = false;
    m_console.print(QStringLiteral("Error capturing photo: ") + message);
}
