#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class AppBundle;
class AudioInput;
class CameraSource;
class Clock;
class Console;
class Haptics;
class QNetworkAccessManager;
class SpeechRecognizer;
class VoicePermissions;

// The devices a capture screen may use. Each may be missing: no camera factory (or one whose camera reports none)
// shows the camera area black; no recogniser makes voice input unavailable; no permissions object counts as
// everything granted, as on a Linux desktop.
struct CaptureDevices
{
    std::function<std::unique_ptr<CameraSource>()> makeCamera;
    SpeechRecognizer* recognizer = nullptr;
    VoicePermissions* permissions = nullptr;
    std::function<std::unique_ptr<AudioInput>()> makeAudioInput;
};

// What the capture screens (photo, barcode, voice and text) are built over, made once by the app and handed to each
// screen's model. `featureUsed` reports the use of a core feature ("take_photo", "select_photo", "voice", "write")
// just before the log it leads to.
class CaptureServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the app")

public:
    using FeatureTracker = std::function<void(const QString& featureName)>;

    struct Services
    {
        Clock& clock;
        Console& console;
        Haptics& haptics;
        QNetworkAccessManager& network; // for the product database only
        const AppBundle& bundle;
        CaptureDevices devices;
        FeatureTracker featureUsed;
    };

    explicit CaptureServices(Services services, QObject* parent = nullptr);
    ~CaptureServices() override;

    Clock& clock() const { return m_services.clock; }
    Console& console() const { return m_services.console; }
    Haptics& haptics() const { return m_services.haptics; }
    QNetworkAccessManager& network() const { return m_services.network; }
    const AppBundle& bundle() const { return m_services.bundle; }
    std::unique_ptr<CameraSource> makeCamera() const;
    SpeechRecognizer* recognizer() const { return m_services.devices.recognizer; }
    VoicePermissions& permissions() const;
    std::unique_ptr<AudioInput> makeAudioInput() const;
    void featureUsed(const QString& featureName) const;

private:
    Services m_services;
    std::unique_ptr<VoicePermissions> m_grantAll;
};
