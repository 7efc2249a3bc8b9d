#pragma once

#include "CameraSource.h"

#include <QImage>
#include <QMetaObject>
#include <QString>

#include <optional>

// A camera for tests: frames and photos come from images (or image files) the test hands it. Photo requests are
// counted; each is answered by finishPhoto() or failPhoto(), or at once (on the next turn of the event loop) with
// the automatic photo when one is set.
class FakeCameraSource final : public CameraSource
{
public:
    explicit FakeCameraSource(bool hasCamera = true) : m_hasCamera(hasCamera) {}

    bool hasCamera() const override { return m_hasCamera; }
    void start() override { m_started = true; }
    void capturePhoto() override
    {
        ++m_photoRequests;
        if (m_autoPhoto) {
            const QImage photo = *m_autoPhoto;
            QMetaObject::invokeMethod(
                this, [this, photo] { Q_EMIT photoCaptured(photo); }, Qt::QueuedConnection);
        }
    }

    void deliverFrame(const QImage& frame) { Q_EMIT frameAvailable(frame); }
    bool deliverFrameFile(const QString& path)
    {
        const QImage frame(path);
        if (frame.isNull()) {
            return false;
        }
        deliverFrame(frame);
        return true;
    }
    void finishPhoto(const QImage& photo) { Q_EMIT photoCaptured(photo); }
    void failPhoto(const QString& message) { Q_EMIT photoFailed(message); }
    void setAutoPhoto(std::optional<QImage> photo) { m_autoPhoto = std::move(photo); }

    bool started() const { return m_started; }
    int photoRequests() const { return m_photoRequests; }

private:
    bool m_hasCamera;
    bool m_started = false;
    int m_photoRequests = 0;
    std::optional<QImage> m_autoPhoto;
};
