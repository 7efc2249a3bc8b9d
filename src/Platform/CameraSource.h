#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

// The device camera as the capture screen sees it: a stream of preview frames and one still photo per request.
// start() begins the frames; capturePhoto() answers with exactly one photoCaptured or photoFailed, later, on the
// thread the source lives on. A machine without a camera reports hasCamera() false and never sends anything.
class CameraSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool hasCamera() const = 0;
    virtual void start() = 0;
    virtual void capturePhoto() = 0;

Q_SIGNALS:
    void frameAvailable(const QImage& frame);
    void photoCaptured(const QImage& photo);
    void photoFailed(const QString& message);
};

// Qt Multimedia's camera, preferring the back-facing device when there is one.
std::unique_ptr<CameraSource> makeQtCameraSource();

// A camera that films one picture: the image file at `path` is every frame (five a second) and every photo. For
// trying the capture screen on a machine without a camera, e.g. with a picture of a barcode; no camera when the
// file cannot be read.
std::unique_ptr<CameraSource> makeImageFileCameraSource(const QString& path);
