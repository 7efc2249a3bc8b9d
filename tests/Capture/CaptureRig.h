#pragma once

// The capture screens' services over fakes: the food-log rig (signed-in view models, the fake backend and its meal
// routes on loopback), the product database on the same peer, and fake capture devices.

#include "AudioInput.h"
#include "CameraSource.h"
#include "CaptureServices.h"
#include "FakeAudioInput.h"
#include "FakeCameraSource.h"
#include "FakeProductDatabase.h"
#include "FakeSpeechRecognizer.h"
#include "FakeVoicePermissions.h"
#include "FoodLogRig.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

struct CaptureRig : FoodLogTest::Rig
{
    FakeProductDatabase products{backend.peer()};
    bool cameraPresent = true;
    QPointer<FakeCameraSource> camera; // the camera the screen made last
    FakeSpeechRecognizer recognizer;
    FakeVoicePermissions permissions;
    bool microphoneStarts = true;
    QPointer<FakeAudioInput> audio; // the microphone the voice mode made last
    QStringList features;           // core features reported, in order
    CaptureServices services{CaptureServices::Services{
        clock, console, haptics, api.network(), bundle,
        CaptureDevices{[this] { return makeCamera(); }, &recognizer, &permissions, [this] { return makeAudio(); }},
        [this](const QString& name) { features << name; }}};

    CaptureRig() { bundle.set(QStringLiteral("PRODUCT_DATABASE_URL"), backend.peer().baseUrlString()); }

    // The text logs the backend received, as described.
    QStringList loggedTexts() const
    {
        QStringList texts;
        for (const RecordedRequest& request : requests("POST", "/meal")) {
            const nlohmann::json body = request.jsonBody();
            if (body.contains("input_text")) {
                texts << FoodLogTest::qs(body["input_text"].get<std::string>());
            }
        }
        return texts;
    }

private:
    std::unique_ptr<CameraSource> makeCamera()
    {
        auto made = std::make_unique<FakeCameraSource>(cameraPresent);
        camera = made.get();
        return made;
    }

    std::unique_ptr<AudioInput> makeAudio()
    {
        auto made = std::make_unique<FakeAudioInput>();
        made->setStartSucceeds(microphoneStarts);
        audio = made.get();
        return made;
    }
};
