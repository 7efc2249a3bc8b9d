#pragma once

#include "CaptureServices.h"
#include "FoodLogsViewModel.h"
#include "SpeechRecognizer.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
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
class VoiceInputModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(CaptureServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(FoodLogsViewModel* foodLogs READ foodLogs WRITE setFoodLogs NOTIFY foodLogsChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(QString transcribedText READ transcribedText WRITE setTranscribedText NOTIFY transcribedTextChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    // "Log Meal" is offered while there is a transcript and no recording runs.
    Q_PROPERTY(bool canLog READ canLog NOTIFY canLogChanged)

public:
    static QString idleStatus();

    explicit VoiceInputModel(QObject* parent = nullptr);
    ~VoiceInputModel() override;

    CaptureServices* services() const { return m_services; }
    void setServices(CaptureServices* services);
    FoodLogsViewModel* foodLogs() const { return m_foodLogs; }
    void setFoodLogs(FoodLogsViewModel* foodLogs);
    bool isRecording() const { return m_isRecording; }
    const QString& transcribedText() const { return m_transcribedText; }
    void setTranscribedText(const QString& text);
    const QString& statusMessage() const { return m_statusMessage; }
    bool canLog() const { return !m_transcribedText.isEmpty() && !m_isRecording; }
    int currentTask() const { return m_task; }

    void classBegin() override {}
    void componentComplete() override;
    // Takes the recogniser and the audio input from the services; done once both dependencies are set.
    void start();

    Q_INVOKABLE void toggleRecording();
    // Also called when the voice mode leaves the screen. Does nothing while not recording.
    Q_INVOKABLE void stopRecording();
    Q_INVOKABLE void logMeal();

Q_SIGNALS:
    void servicesChanged();
    void foodLogsChanged();
    void isRecordingChanged();
    void transcribedTextChanged();
    void statusMessageChanged();
    void canLogChanged();

private:
    void requestAccessAndStart();
    void startRecording();
    void handleResult(int task, const QString& text, bool isFinal);
    void handleFailure(int task, const QString& message);
    void setRecording(bool recording);
    void setStatusMessage(const QString& message);

    QPointer<CaptureServices> m_services;
    QPointer<FoodLogsViewModel> m_foodLogs;
    bool m_started = false;
    bool m_componentComplete = false;
    QPointer<SpeechRecognizer> m_recognizer;
    std::unique_ptr<AudioInput> m_audio;
    QMetaObject::Connection m_tap;
    int m_task = 0;
    bool m_isRecording = false;
    QString m_transcribedText;
    QString m_statusMessage;
};
