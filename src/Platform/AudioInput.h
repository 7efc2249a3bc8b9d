#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

// The microphone as voice input uses it: 16 kHz mono signed 16-bit samples, delivered in pieces on the thread the
// input lives on while it runs.
class AudioInput : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    static constexpr int kSampleRate = 16000;

    // False when capture could not start (no input device, or the device refused); nothing is delivered then.
    virtual bool start() = 0;
    // Does nothing when not running.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

Q_SIGNALS:
    void audioAvailable(const QByteArray& samples);
};

// The default audio input device through Qt Multimedia.
std::unique_ptr<AudioInput> makeQtAudioInput();
