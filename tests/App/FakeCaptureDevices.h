#pragma once

// Fake capture devices for the add-food screens of the whole app: a camera (the one the capture screen made last), a
// recogniser and its permissions, and a microphone; a picture of a meal for the camera to film, and the count of the
// photo logs a backend received.

#include "CaptureServices.h"
#include "FakeAudioInput.h"
#include "FakeCameraSource.h"
#include "FakeSpeechRecognizer.h"
#include "FakeVoicePermissions.h"
#include "LoopbackPeer.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointer>

#include <memory>

struct FakeCaptureDevices
{
    QPointer<FakeCameraSource> camera; // the camera the capture screen made last; gone with that screen
    FakeSpeechRecognizer recognizer;
    FakeVoicePermissions permissions;

    // What the app is built with: each capture screen makes its own camera and microphone.
    CaptureDevices devices()
    {
        return CaptureDevices{[this] {
                                  auto made = std::make_unique<FakeCameraSource>();
                                  camera = made.get();
                                  return made;
                              },
                              &recognizer, &permissions, [] { return std::make_unique<FakeAudioInput>(); }};
    }

    // A plate of food on a table, as the camera films it.
    static QImage meal()
    {
        QImage image(720, 1280, QImage::Format_RGB32);
        image.fill(QColor(150, 105, 70));
        QPainter painter(&image);
        painter.setBrush(QColor(90, 160, 60));
        painter.drawEllipse(QPointF(360, 640), 200, 160);
        return image;
    }

    // How many meals the backend was sent as photos.
    static int photoLogs(const LoopbackPeer& backend)
    {
        int count = 0;
        for (const RecordedRequest& request : backend.requests("POST", "/meal")) {
            count += request.jsonBody().contains("bucket_path") ? 1 : 0;
        }
        return count;
    }
};
