#pragma once

#include "AudioInput.h"

// A microphone for tests: it starts (or refuses to) as told, and delivers the samples the test feeds it.
class FakeAudioInput final : public AudioInput
{
public:
    bool start() override
    {
        ++m_starts;
        m_running = m_startSucceeds;
        return m_running;
    }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }

    void setStartSucceeds(bool succeeds) { m_startSucceeds = succeeds; }
    void feed(const QByteArray& samples) { Q_EMIT audioAvailable(samples); }
    int starts() const { return m_starts; }

private:
    bool m_startSucceeds = true;
    bool m_running = false;
    int m_starts = 0;
};
