#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

// Speech to text for voice input. Each recording is one task, named by the id startTask() returns; its audio
// (16 kHz mono signed 16-bit samples) is appended piece by piece, and its results arrive as signals carrying that
// id: partial results while audio comes in, one final result after endAudio(), or one failure. A cancelled task
// reports nothing more. Signals arrive on the thread the recogniser lives on.
class SpeechRecognizer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // False while the recogniser cannot take a task (its model is still loading, or failed to load).
    virtual bool isAvailable() const = 0;
    virtual int startTask() = 0;
    virtual void appendAudio(int task, const QByteArray& samples) = 0;
    virtual void endAudio(int task) = 0;
    virtual void cancelTask(int task) = 0;

Q_SIGNALS:
    void result(int task, const QString& text, bool isFinal);
    void failed(int task, const QString& message);
};

// PocketSphinx with the US English model found under modelDir (holding en-us/, en-us.lm.bin and
// cmudict-en-us.dict); null when those files are missing. The decoder loads and runs on a thread of its own.
std::unique_ptr<SpeechRecognizer> makePocketSphinxRecognizer(const QString& modelDir);

// Where the Debian package puts that model.
QString defaultSpeechModelDir();
