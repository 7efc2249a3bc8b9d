#pragma once

#include "TrackingAuthorization.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// A TrackingAuthorization whose status and answers a test scripts. With an answer scripted (scriptAnswer), a request
// is answered at once with it and the status becomes it, as after a real prompt; without one, requests wait until
// the test calls answer().
class FakeTrackingAuthorization final : public TrackingAuthorization
{
public:
    explicit FakeTrackingAuthorization(int status = 0) : m_status(status) {}

    int status() const override { return m_status; }
    void requestAuthorization(std::function<void(int status)> answered) override
    {
        ++m_promptCount;
        if (m_scripted) {
            m_status = *m_scripted;
            answered(m_status);
            return;
        }
        m_waiting.push_back(std::move(answered));
    }

    void setStatus(int status) { m_status = status; }
    void scriptAnswer(std::optional<int> status) { m_scripted = status; }
    // Answers every waiting request with status, which becomes the current status.
    void answer(int status)
    {
        m_status = status;
        for (auto& answered : std::exchange(m_waiting, {})) {
            answered(status);
        }
    }

    // How many times the prompt was asked for.
    int promptCount() const { return m_promptCount; }
    int waitingCount() const { return static_cast<int>(m_waiting.size()); }

private:
    int m_status;
    std::optional<int> m_scripted;
    int m_promptCount = 0;
    std::vector<std::function<void(int)>> m_waiting;
};
