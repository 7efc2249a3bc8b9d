/*
 * Captures the microphone through Qt and passes on each piece of samples as it becomes readable.
 * The audio source exists exactly while capture counts as running: start() creates it, stop()
 * destroys it, and a later start() looks up the default device afresh.
 */
#include "AudioInput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

namespace {

class QtAudioInput final : public AudioInput
{
public:
    bool start() override
    {
        // A second start keeps the running capture and its single connection, so no samples are
        // delivered twice.
        if (m_source) {
            return true;
        }
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            return false;
        }
        QAudioFormat format;
        format.setSampleRate(kSampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        m_source = std::make_unique<QAudioSource>(device, format);
        QIODevice* stream = m_source->start();
        if (!stream || m_source->error() != QAudio::NoError) {
            // Dropping the source keeps isRunning() false and lets a later start() try again.
            m_source.reset();
            return false;
        }
        connect(stream, &QIODevice::readyRead, this, [this, stream] {
            const QByteArray samples = stream->readAll();
            if (!samples.isEmpty()) {
                Q_EMIT audioAvailable(samples);
            }
        });
        return true;
    }

    void stop() override
    {
        if (m_source) {
            m_source->stop();
            m_source.reset();
        }
    }

    bool isRunning() const override { return m_source != nullptr; }

private:
    std::unique_ptr<QAudioSource> m_source;
};

} // namespace

std::unique_ptr<AudioInput> makeQtAudioInput()
{
    return std::make_unique<QtAudioInput>();
}
