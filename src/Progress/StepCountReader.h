#pragma once

#include "HealthStore.h"
#include "StepsData.h"

#include <QList>
#include <QObject>
#include <QTimeZone>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class Clock;
class Console;

// The app's only way to the health store: asks to read the step count (never to write), tells whether that
// question was already answered, and reads the step totals of the last seven calendar days. It keeps no state of
// its own: every call asks the store afresh. One reader lives for the whole process; the onboarding's health page,
// the home screen and the steps card all use it.
//
// The store may answer on any thread, at once or later: every answer is taken back to this object's thread before
// anything reads it, so callbacks run and coroutines resume here. The reader must outlive the calls made on it (it
// lives as long as the app); a store that answers at once on this thread is answered through without a wait.
class StepCountReader : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        HealthStore& store;
        Console& console;
        Clock& clock;
        // Opens the system's settings where health access is changed; empty where the system has none.
        std::function<void()> openHealthSettings;
        // The zone days are counted in; absent means the system's local time.
        std::optional<QTimeZone> zone = std::nullopt;
    };

    explicit StepCountReader(Services services, QObject* parent = nullptr);

    HealthStore& store() const { return m_services.store; }
    Clock& clock() const { return m_services.clock; }

    // The onboarding's request: true when the store accepted the read request. Asks nothing when access was denied
    // before.
    QCoro::Task<bool> requestAuthorizationOnboarding();
    // The steps card's request: the same, and when access was denied before it opens the system's settings.
    QCoro::Task<bool> requestAuthorization();
    // Asks the store to read the step count; `done` is called exactly once, on this object's thread.
    void requestStepReadAuthorization(std::function<void(bool)> done);
    // True once the person has answered the read request, whatever they answered.
    QCoro::Task<bool> isHealthConnected();
    // The last seven local days, oldest first, today last; empty when the store has no step type.
    QCoro::Task<QList<StepsData>> last7DaysStepCount();
    // Calls `done` exactly once, on this object's thread: with true and the seven days once every day has answered,
    // or at once with false and no list when the store has no step type.
    void fetchDailySteps(std::function<void(bool, std::optional<QList<StepsData>>)> done);

private:
    // The checks both requests make first; nullopt when the request may go ahead, else its result.
    std::optional<bool> refusedBeforeAsking(bool* denied);
    QCoro::Task<bool> askForReading();
    QDateTime dayStart(const QDate& day) const;

    Services m_services;
};
