/*
 * Supplies preview frames and still photos through one interface, either from a Qt Multimedia
 * device or from a picture loaded once from disk. The device variant joins camera, image capture
 * and video sink in one session when it is built, then relays their signals as its own. The
 * picture variant repeats its image from a timer. With no device or no readable picture, start()
 * and capturePhoto() return without doing anything.
 */
#include "CameraSource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <optional>

namespace {

// Takes the first back-facing device, else the first listed: front then back gives back, front
// alone gives front.
std::optional<QCameraDevice> preferredCamera()
{
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    if (devices.isEmpty()) {
        return std::nullopt;
    }
    for (const QCameraDevice& device : devices) {
        if (device.position() == QCameraDevice::BackFace) {
            return device;
        }
    }
    return devices.first();
}

class QtCameraSource final : public CameraSource
{
public:
    QtCameraSource()
    {
        const std::optional<QCameraDevice> device = preferredCamera();
        // Without a device the pointers below stay null, which is what the other methods test.
        if (!device) {
            return;
        }
        m_camera = new QCamera(*device, this);
        m_capture = new QImageCapture(this);
        m_capture->setFileFormat(QImageCapture::JPEG);
        m_sink = new QVideoSink(this);
        m_session.setCamera(m_camera);
        m_session.setImageCapture(m_capture);
        m_session.setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            const QImage image = frame.toImage();
            // A frame that cannot be converted gives a null image and is dropped here.
            if (!image.isNull()) {
                Q_EMIT frameAvailable(image);
            }
        });
        connect(m_capture, &QImageCapture::imageCaptured, this,
                [this](int, const QImage& photo) { Q_EMIT photoCaptured(photo); });
        connect(m_capture, &QImageCapture::errorOccurred, this,
                [this](int, QImageCapture::Error, const QString& message) { Q_EMIT photoFailed(message); });
    }

    bool hasCamera() const override { return m_camera != nullptr; }

    void start() override
    {
        if (m_camera) {
            m_camera->start();
        }
    }

    void capturePhoto() override
    {
        if (!m_capture) {
            return;
        }
        if (!m_capture->isReadyForCapture()) {
            // Answer as promised: one failure for this request, after the caller's turn.
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT photoFailed(QStringLiteral("The camera is not ready")); }, Qt::QueuedConnection);
            return;
        }
        m_capture->capture();
    }

private:
    QMediaCaptureSession m_session;
    // These three are children of this object, so the QObject base deletes them after m_session
    // has been destroyed.
    QCamera* m_camera = nullptr;
    QImageCapture* m_capture = nullptr;
    QVideoSink* m_sink = nullptr;
};

class ImageFileCameraSource final : public CameraSource
{
public:
    explicit ImageFileCameraSource(const QString& path) : m_picture(path)
    {
        // 1000 / 200 makes five frames a second, the first one 200 ms after start().
        m_frames.setInterval(200);
        connect(&m_frames, &QTimer::timeout, this, [this] { Q_EMIT frameAvailable(m_picture); });
    }

    bool hasCamera() const override { return !m_picture.isNull(); }

    void start() override
    {
        if (hasCamera()) {
            m_frames.start();
        }
    }

    void capturePhoto() override
    {
        // The queued call emits after the caller has returned, and is dropped if this object is
        // destroyed first.
        if (hasCamera()) {
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT photoCaptured(m_picture); }, Qt::QueuedConnection);
        }
    }

private:
    QImage m_picture;
    QTimer m_frames;
};

} // namespace

std::unique_ptr<CameraSource> makeImageFileCameraSource(const QString& path)
{
    return std::make_unique<ImageFileCameraSource>(path);
}

std::unique_ptr<CameraSource> makeQtCameraSource()
{
    return std::make_unique<QtCameraSource>();
}
