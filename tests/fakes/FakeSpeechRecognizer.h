/*
 * Hands out task numbers, files the audio, endings and cancellations under them, and emits results
 * or failures only when the test calls say() or fail(). Task numbers are not checked against the
 * started ones, so a test can also send a late result for a task already ended or cancelled.
 */
#pragma once

#include "SpeechRecognizer.h"

#include <QByteArray>
#include <QList>
#include <QMap>

// A recogniser for tests: it records what each task was given and says what the test makes it say.
class FakeSpeechRecognizer final : public SpeechRecognizer
{
public:
    bool isAvailable() const override { return m_available; }
    int startTask() override
    {
        // Numbering starts at 1, so lastTask() returning 0 means no task has started.
        const int task = ++m_lastTask;
        m_started << task;
        return task;
    }
    void appendAudio(int task, const QByteArray& samples) override { m_audio[task] += samples; }
    void endAudio(int task) override { m_ended << task; }
    void cancelTask(int task) override { m_cancelled << task; }

    void setAvailable(bool available) { m_available = available; }
    void say(int task, const QString& text, bool isFinal = false) { Q_EMIT result(task, text, isFinal); }
    void fail(int task, const QString& message) { Q_EMIT failed(task, message); }

    const QList<int>& started() const { return m_started; }
    const QList<int>& ended() const { return m_ended; }
    const QList<int>& cancelled() const { return m_cancelled; }
    // A task without audio gives an empty array, and asking adds no entry to the map.
    QByteArray audio(int task) const { return m_audio.value(task); }
    int lastTask() const { return m_lastTask; }

private:
    bool m_available = true;
    int m_lastTask = 0;
    QList<int> m_started;
    QList<int> m_ended;
    QList<int> m_cancelled;
    QMap<int, QByteArray> m_audio;
};
