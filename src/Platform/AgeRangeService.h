#pragma once

#include <QString>

#include <functional>
#include <optional>

class Console;

// The system's declared-age-range service: whether age features apply to the person, and the person's age range
// asked for against one age gate. Answers are called exactly once, on the calling thread (possibly before
// returning); an answer may come late or never, so callers bound the wait themselves where they must.
class AgeRangeService
{
public:
    // What the person shared, or declined to share, when asked for an age range.
    struct Response
    {
        enum class Kind
        {
            Sharing,
            DeclinedSharing,
            Other
        };
        Kind kind = Kind::Other;
        std::optional<int> lowerBound; // whole years, Sharing only
        std::optional<int> upperBound;

        // A readable form for log lines, e.g. "sharing(range: 18...)" or "declinedSharing".
        QString description() const;
    };

    // Either a value or an error's description.
    template <typename T> struct Result
    {
        std::optional<T> value;
        QString error;
    };

    virtual ~AgeRangeService() = default;

    // Whether this platform has the service at all; without it nothing is asked and every person counts as adult.
    virtual bool isAvailable() const = 0;
    virtual void isEligibleForAgeFeatures(std::function<void(Result<bool>)> answered) = 0;
    // Asks for the age range around ageGate, showing the system's sheet over the app's window.
    virtual void requestAgeRange(int ageGate, std::function<void(Result<Response>)> answered) = 0;
};

// Linux has no such service: it is not available, any question fails at once, and the first use says so.
class LinuxAgeRangeService final : public AgeRangeService
{
public:
    explicit LinuxAgeRangeService(Console& console) : m_console(console) {}

    bool isAvailable() const override;
    void isEligibleForAgeFeatures(std::function<void(Result<bool>)> answered) override;
    void requestAgeRange(int ageGate, std::function<void(Result<Response>)> answered) override;

private:
    void tell() const;

    Console& m_console;
    mutable bool m_told = false;
};
