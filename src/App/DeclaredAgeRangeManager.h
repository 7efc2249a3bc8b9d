#pragma once

#include <QLatin1StringView>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AgeRangeService;
class BackendServices;
class Clock;
class Console;
class KeyValueStore;
class Presenter;

// The outcome of the age-range verification. Only Adult counts as adult; Pending lasts while the person is asked.
enum class AgeVerificationState
{
    Minor,
    Adult,
    MinorFallback,
    Ineligible,
    Pending
};

// "minor", "adult", "minorFallback", "ineligible", "pending": the form used in log lines and under "user_mode".
QString ageVerificationStateName(AgeVerificationState state);

// Decides whether the person counts as an adult, which is what the analytics switches follow. It asks the
// age-range service (eligibility raced against 2 s, then the age range with one gate at 18), honours the remote
// configuration's switch and, on test builds, its testing signals, and keeps the result and a 12-hour adult cache
// in user defaults. It fails closed: an eligibility error or timeout and a remote configuration that could not be
// fetched never make an adult, and the adult cache is stamped only when the person was verified as an adult.
// Everything runs on the thread that owns it.
class DeclaredAgeRangeManager final : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created once at start-up")
    Q_PROPERTY(QString debugLabelText READ debugLabelText NOTIFY debugLabelTextChanged)

public:
    // Outcomes that a test build can simulate, in order of precedence.
    enum class TestingOverride
    {
        Adult,
        Minor,
        Refused,
        Timeout,
        NetworkError,
        EligibleFalse
    };

    struct Services
    {
        KeyValueStore& defaults;
        AgeRangeService& ageRange;
        BackendServices& backend;
        Presenter& presenter;
        Clock& clock;
        Console& console;
        // Whether this is a test build (see isSandboxReceipt); asked afresh at each use. Empty: never.
        std::function<bool()> isSandboxBuild;
    };

    static constexpr QLatin1StringView kUserModeKey{"user_mode"};
    static constexpr QLatin1StringView kLastEligibilityKey{"lastEligibility"};
    static constexpr QLatin1StringView kAdultCacheTimestampKey{"adult_cache_timestamp"};
    static constexpr QLatin1StringView kDarEnabledKey{"ios_dar_enabled"};
    static constexpr QLatin1StringView kTestingSignalsKey{"ios_dar_testing_signals"};
    static constexpr double kAdultCacheSeconds = 43200.0;
    static constexpr int kAgeGate = 18;
    static constexpr int kEligibilityTimeoutMs = 2000;

    // Restores the stored state and starts the one remote-configuration fetch of the process.
    explicit DeclaredAgeRangeManager(Services services, QObject* parent = nullptr);

    AgeVerificationState currentState() const { return m_state; }
    std::optional<TestingOverride> testingOverride() const { return m_testingOverride; }
    // "Testing: IOS_MINOR" and so on while a testing override is active; empty otherwise.
    QString debugLabelText() const { return m_debugLabelText; }

    // The state is adult and a verified-adult stamp younger than 12 hours (and not in the future) is stored.
    bool isAdultCacheValid() const;

    // Runs the verification and gives its result. Never fails; may wait for the person to close the alert.
    QCoro::Task<AgeVerificationState> checkAgeVerification();
    // Runs the verification again when it is due (minor fallback, or adult without a valid cache), otherwise gives
    // the current state.
    QCoro::Task<AgeVerificationState> refresh();

    // A receipt file whose name is exactly "sandboxReceipt" marks a test build.
    static bool isSandboxReceipt(const std::optional<QUrl>& receiptUrl);
    static QString testingOverrideName(TestingOverride value);

Q_SIGNALS:
    void currentStateChanged(AgeVerificationState state);
    void debugLabelTextChanged();
    // Once, when the first remote-configuration fetch has ended, whether or not it brought a usable configuration.
    void remoteConfigFinished();

private:
    enum class Stamp
    {
        No,
        VerifiedAdult
    };

    void setState(AgeVerificationState state, Stamp stamp = Stamp::No);
    void setDebugLabelText(const QString& text);
    bool isSandboxBuild() const;
    void log(const QString& text) const;

    void setupRemoteConfig();
    void finishRemoteConfig(bool usable);
    void applyRemoteConfig();
    void applyTestingSignals(const QString& json);

    QCoro::Task<AgeVerificationState> simulateTestingOverride(TestingOverride value);
    AgeVerificationState fallbackState() const;
    QCoro::Task<AgeVerificationState> applyFallback(AgeVerificationState state);
    QCoro::Task<> showMinorFallbackAlert();

    Services m_services;
    AgeVerificationState m_state;
    std::optional<TestingOverride> m_testingOverride;
    QString m_debugLabelText;
    // Whether the first fetch brought a configuration that may switch the verification off.
    bool m_remoteConfigUsable = false;
    bool m_remoteConfigDone = false;
};
