#pragma once

#include <functional>

class Console;

// The system's cross-app tracking permission: the current authorisation status and the one-time prompt. Status
// numbers are the platform's: 0 not determined, 1 restricted, 2 denied, 3 authorized (other numbers may come).
class TrackingAuthorization
{
public:
    virtual ~TrackingAuthorization() = default;

    virtual int status() const = 0;
    // Shows the prompt when the platform can and calls answered exactly once with the status that follows, on the
    // calling thread (possibly before returning).
    virtual void requestAuthorization(std::function<void(int status)> answered) = 0;
};

// Linux has no tracking-permission prompt: the status stays not determined, a request answers that at once, and
// the first request says so on the console.
class LinuxTrackingAuthorization final : public TrackingAuthorization
{
public:
    explicit LinuxTrackingAuthorization(Console& console) : m_console(console) {}

    int status() const override { return 0; }
    void requestAuthorization(std::function<void(int status)> answered) override;

private:
    Console& m_console;
    bool m_told = false;
};
