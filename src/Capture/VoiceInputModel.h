#pragma once

#include "CaptureScreenModel.h"
#include "SpeechRecognizer.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AudioInput;

// The capture screen's voice mode: the microphone button starts a recording (after the recogniser, speech and
// microphone checks) whose words appear while the person speaks; stopping leaves the transcript to edit, and
// "Log Meal" logs it, trimmed, as a typed meal. Every failure shows only as the status line.
//
// Each recording is one recognition task. Results of a task that is no longer the current one are ignored, so a
// late answer of an old recording never stops or overwrites a new one.
//
// Its start takes the recogniser and the audio input from the services.
class VoiceInputModel : public CaptureScreenModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(QString transcribedText READ transcribedText WRITE setTranscribedText NOTIFY transcribedTextChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    // "Log Meal" is offered while there is a transcript and no recording runs.
    Q_PROPERTY(bool canLog READ canLog NOTIFY canLogChanged)

public:
    static QString idleStatus();

    explicit VoiceInputModel(QObject* parent = nullptr);
    ~VoiceInputModel() override;

    bool isRecording() const { return m_isRecording; }
    const QString& transcribedText() const { return m_transcribedText; }
    void setTranscribedText(const QString& text);
    const QString& statusMessage() const { return m_statusMessage; }
    bool canLog() const { return !m_transcribedText.isEmpty() && !m_isRecording; }
    int currentTask() const { return m_task; }

    Q_INVOKABLE void toggleRecording();
    // Also called when the voice mode leaves the screen. Does nothing while not recording.
    Q_INVOKABLE void stopRecording();
    Q_INVOKABLE void logMeal();

Q_SIGNALS:
    void isRecordingChanged();
    void transcribedTextChanged();
    void statusMessageChanged();
    void canLogChanged();

private:
    void started() override;
    void requestAccessAndStart();
    void startRecording();
    void handleResult(int task, const QString& text, bool isFinal);
    void handleFailure(int task, const QString& message);
    void setRecording(bool recording);
    void setStatusMessage(const QString& message);

    QPointer<SpeechRecognizer> m_recognizer;
    std::unique_ptr<AudioInput> m_audio;
    QMetaObject::Connection m_tap;
    int m_task = 0;
    bool m_isRecording = false;
    QString m_transcribedText;
    QString m_statusMessage;
};
