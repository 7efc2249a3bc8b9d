#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class Console;

// The phone's health store, as far as the app uses it: read access to the step count (never anything written), the
// per-day step sums and a watch on new step samples. Every answer comes through a callback, on whatever thread the
// store answers on, later or at once; callers hop to their own thread before they touch anything of theirs.
class HealthStore
{
public:
    // What the person answered to sharing the step count. The store tells only whether sharing was denied; for
    // reading, "not determined" is all it ever admits to.
    enum class AuthorizationStatus
    {
        NotDetermined,
        SharingDenied,
        SharingAuthorized
    };

    // Whether asking for step reading would still show the store's request to the person.
    enum class RequestStatus
    {
        Unknown,
        ShouldRequest,
        Unnecessary // the person already answered, whatever the answer
    };

    struct AuthorizationAnswer
    {
        bool success = false;
        std::optional<QString> error; // the error's localised description, when the store gave one
    };

    // One interval's cumulative step sum. No sum: the interval has no samples or no statistics came back.
    struct StepStatistics
    {
        std::optional<double> sum;
        std::optional<QString> error;
    };

    using ObserverId = std::uint64_t;
    // Called for every batch of new step samples; the handler calls `done` once it has taken note.
    using ObserverUpdate = std::function<void(std::function<void()> done)>;

    virtual ~HealthStore() = default;

    virtual bool isHealthDataAvailable() const = 0;
    // Whether the store knows the step-count type at all.
    virtual bool hasStepCountType() const = 0;
    virtual AuthorizationStatus stepCountAuthorizationStatus() const = 0;

    // Asks to read the step count (nothing to share). The store shows its request when the question is still open.
    virtual void requestStepReadAuthorization(std::function<void(AuthorizationAnswer)> done) = 0;
    // An error comes back as Unknown.
    virtual void stepReadRequestStatus(std::function<void(RequestStatus)> done) = 0;
    // The sum of the step samples that start in [start, end).
    virtual void stepCountSum(const QDateTime& start, const QDateTime& end,
                              std::function<void(StepStatistics)> done) = 0;

    // Starts watching new step samples; `update` runs for each change until stopStepObserver(id). Once stop
    // returns, `update` is not called again.
    virtual ObserverId startStepObserver(ObserverUpdate update) = 0;
    virtual void stopStepObserver(ObserverId id) = 0;
};

// Linux has no health store: health data is never available, nothing is ever authorised and no sample exists. The
// first question about availability says so once on the console.
class LinuxHealthStore final : public HealthStore
{
public:
    explicit LinuxHealthStore(Console& console) : m_console(console) {}

    bool isHealthDataAvailable() const override;
    bool hasStepCountType() const override { return true; }
    AuthorizationStatus stepCountAuthorizationStatus() const override { return AuthorizationStatus::NotDetermined; }
    void requestStepReadAuthorization(std::function<void(AuthorizationAnswer)> done) override;
    void stepReadRequestStatus(std::function<void(RequestStatus)> done) override;
    void stepCountSum(const QDateTime& start, const QDateTime& end, std::function<void(StepStatistics)> done) override;
    ObserverId startStepObserver(ObserverUpdate update) override;
    void stopStepObserver(ObserverId) override {}

private:
    Console& m_console;
    mutable bool m_told = false;
    ObserverId m_lastObserver = 0;
};
