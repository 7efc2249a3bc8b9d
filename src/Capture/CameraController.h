#pragma once

#include "BarcodeScanner.h"

#include <QImage>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CameraSource;
class Console;
class Haptics;

// The live camera of the capture screen: it shows the source's frames, takes a photo per shutter tap, and in
// barcode mode takes the first code read from the frames, once, followed by one photo of it.
//
// Barcode detection moves Scanning -> Capturing (a code was taken, its photo is on the way) -> Done (code and photo
// delivered); codes are ignored outside Scanning, so one mounted camera takes at most one code. A shutter tap while
// a photo is on its way is ignored, and a photo nobody asked for is dropped, so one tap takes exactly one photo.
class CameraController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the capture screen's model")
    Q_PROPERTY(bool hasCamera READ hasCamera CONSTANT)
    Q_PROPERTY(QImage frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(QString missingCameraText READ missingCameraText NOTIFY modeChanged)

public:
    static constexpr int kBarcodeMode = 2;
    static constexpr int kVoiceMode = 3;

    CameraController(std::unique_ptr<CameraSource> source, Haptics& haptics, Console& console,
                     QObject* parent = nullptr);
    ~CameraController() override;

    bool hasCamera() const;
    const QImage& frame() const { return m_frame; }
    void setMode(int mode);
    // What the screen says on a machine without a camera: that there is none, and what the mode offers without it.
    // Empty when there is a camera, and in voice mode, which needs none.
    QString missingCameraText() const;
    void setScreenSize(const QSizeF& size) { m_scanner.setScreenSize(size); }

    // The shutter was released: outside barcode mode, flashes and asks for one photo unless one is on its way.
    Q_INVOKABLE void tapShutter();

    bool isProcessingBarcode() const { return m_processingBarcode; }
    bool didCaptureBarcode() const { return m_didCaptureBarcode; }
    bool photoInFlight() const { return m_photoInFlight; }
    BarcodeScanner& scanner() { return m_scanner; }

Q_SIGNALS:
    void frameChanged();
    void modeChanged();
    // Shown as the shutter flash and the light band that follows it.
    void shutterFlashed();
    void photoTaken(const QImage& photo);
    void barcodeDetected(const QString& code);
    void barcodePhotoTaken(const QImage& photo);

private:
    void handleFrame(const QImage& frame);
    void handleDetectedBarcode(const QString& code);
    void handlePhoto(const QImage& photo);
    void handlePhotoFailure(const QString& message);

    std::unique_ptr<CameraSource> m_source;
    Haptics& m_haptics;
    Console& m_console;
    BarcodeScanner m_scanner;
    QImage m_frame;
    int m_mode = 0;
    bool m_photoInFlight = false;
    bool m_processingBarcode = false;
    bool m_didCaptureBarcode = false;
};
