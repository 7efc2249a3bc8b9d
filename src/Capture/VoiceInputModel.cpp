/*
 * Turns speech into text and logs it as a meal. A tap on the mic passes the recogniser checks and
 * two permission requests before startRecording() opens a recogniser task and feeds it audio.
 * Results for that task replace the text, and a final result, a failure or a second tap ends in
 * stopRecording(). m_task ties these together: zero means no task, and callbacks carrying another
 * number are ignored.
 */
#include "VoiceInputModel.h"

#include "AudioInput.h"
#include "CaptureLog.h"
#include "CaptureServices.h"
#include "Console.h"
#include "FoodLogsViewModel.h"
#include "SpeechRecognizer.h"
#include "VoicePermissions.h"

QString VoiceInputModel::idleStatus()
{
    return QStringLiteral("Tap mic to describe your meal");
}

VoiceInputModel::VoiceInputModel(QObject* parent) : CaptureScreenModel(parent), m_statusMessage(idleStatus()) {}

VoiceInputModel::~VoiceInputModel()
{
    // Ends a recording still under way, so the recogniser, which comes from the shared services,
    // is not left with an open task.
    stopRecording();
}

void VoiceInputModel::started()
{
    m_recognizer = services()->recognizer();
    m_audio = services()->makeAudioInput();
    if (m_recognizer) {
        connect(m_recognizer, &SpeechRecognizer::result, this, &VoiceInputModel::handleResult);
        connect(m_recognizer, &SpeechRecognizer::failed, this, &VoiceInputModel::handleFailure);
    }
}

void VoiceInputModel::setTranscribedText(const QString& text)
{
    if (m_transcribedText == text) {
        return;
    }
    // canLog() is compared before and after the change, so its signal goes out only when its
    // answer flips.
    const bool couldLog = canLog();
    m_transcribedText = text;
    Q_EMIT transcribedTextChanged();
    if (canLog() != couldLog) {
        Q_EMIT canLogChanged();
    }
}

void VoiceInputModel::setRecording(bool recording)
{
    if (m_isRecording == recording) {
        return;
    }
    const bool couldLog = canLog();
    m_isRecording = recording;
    Q_EMIT isRecordingChanged();
    if (canLog() != couldLog) {
        Q_EMIT canLogChanged();
    }
}

void VoiceInputModel::setStatusMessage(const QString& message)
{
    if (m_statusMessage == message) {
        return;
    }
    m_statusMessage = message;
    Q_EMIT statusMessageChanged();
}

void VoiceInputModel::toggleRecording()
{
    if (!isStarted()) {
        return;
    }
    if (m_isRecording) {
        stopRecording();
    } else {
        requestAccessAndStart();
    }
}

void VoiceInputModel::requestAccessAndStart()
{
    if (!m_recognizer) {
        setStatusMessage(QStringLiteral("Voice input isn't available on this device."));
        return;
    }
    if (!m_recognizer->isAvailable()) {
        setStatusMessage(
            QStringLiteral("Voice input is temporarily unavailable. Check your connection and try again."));
        return;
    }
    VoicePermissions& permissions = services()->permissions();
    permissions.requestSpeechAuthorization(this, [this](bool granted) {
        if (!granted) {
            setStatusMessage(QStringLiteral("Enable Speech Recognition in Settings to log meals by voice."));
            return;
        }
        // The answer may come after the services are gone, so they are looked up again instead of
        // using the reference taken above.
        if (!services()) {
            return;
        }
        services()->permissions().requestRecordPermission(this, [this](bool micGranted) {
            if (!micGranted) {
                setStatusMessage(QStringLiteral("Enable Microphone access in Settings to log meals by voice."));
                return;
            }
            startRecording();
        });
    });
}

void VoiceInputModel::startRecording()
{
    // Permission answers may arrive late, when another tap has already started a recording.
    if (m_isRecording || (m_audio && m_audio->isRunning())) {
        return;
    }
    if (!m_recognizer || !services()) {
        setStatusMessage(QStringLiteral("Voice input isn't available on this device."));
        return;
    }
    if (!services()->permissions().activateRecordSession()) {
        setStatusMessage(QStringLiteral("Couldn't access the microphone. Please try again."));
        return;
    }
    const int task = m_recognizer->startTask();
    m_task = task;
    if (m_audio) {
        // The tap feeds the task it was installed for, and nothing else.
        m_tap = connect(m_audio.get(), &AudioInput::audioAvailable, this, [this, task](const QByteArray& samples) {
            if (m_recognizer) {
                m_recognizer->appendAudio(task, samples);
            }
        });
    }
    // The tap is connected before start(), so the first samples are not lost. If there is no audio
    // input or it fails to start, the tap is removed and the task cancelled, leaving no task
    // current.
    if (!m_audio || !m_audio->start()) {
        disconnect(m_tap);
        m_recognizer->cancelTask(task);
        m_task = 0;
        setStatusMessage(QStringLiteral("Couldn't start recording. Please try again."));
        return;
    }
    setRecording(true);
    setStatusMessage(QStringLiteral("Listening…"));
}

void VoiceInputModel::stopRecording()
{
    if (!m_isRecording) {
        return;
    }
    if (m_audio) {
        m_audio->stop();
    }
    // The input is stopped and the tap removed before the task ends, so no samples follow
    // endAudio().
    disconnect(m_tap);
    if (m_recognizer && m_task != 0) {
        m_recognizer->endAudio(m_task);
        m_recognizer->cancelTask(m_task);
    }
    // Zeroed so that results or failures still arriving from this task are refused.
    m_task = 0;
    setRecording(false);
    setStatusMessage(m_transcribedText.isEmpty() ? idleStatus()
                                                 : QStringLiteral("Review or edit, then tap 'Log Meal' to save"));
}

void VoiceInputModel::handleResult(int task, const QString& text, bool isFinal)
{
    // If task 4 was stopped and task 5 is running, a late result numbered 4 does not match and
    // cannot overwrite the new text.
    if (task == 0 || task != m_task) {
        return;
    }
    // An empty result keeps the words heard so far; a non-empty one replaces the whole text.
    if (!text.isEmpty()) {
        qCDebug(lcCaptureDetail) << "Transcript:" << text;
        setTranscribedText(text);
    }
    if (isFinal) {
        stopRecording();
    }
}

void VoiceInputModel::handleFailure(int task, const QString& message)
{
    if (task == 0 || task != m_task) {
        return;
    }
    if (services()) {
        services()->console().print(QStringLiteral("Speech recognition error: ") + message);
    }
    stopRecording();
    // Must follow stopRecording(), whose idle message it replaces. When some text was heard, the
    // review message set there stays.
    if (m_transcribedText.isEmpty()) {
        setStatusMessage(QStringLiteral("Didn't catch that. Tap the mic to try again."));
    }
}

void VoiceInputModel::logMeal()
{
    // Only the logged copy is trimmed, and text made of blanks alone logs nothing and leaves the
    // screen open.
    const QString text = m_transcribedText.trimmed();
    if (text.isEmpty() || !foodLogs() || !services()) {
        return;
    }
    foodLogs()->setAddingFood(false);
    services()->featureUsed(QStringLiteral("voice"));
    foodLogs()->setPendingRatingPrompt(true);
    foodLogs()->logTextMeal(text);
    setTranscribedText(QString());
    setStatusMessage(idleStatus());
}
