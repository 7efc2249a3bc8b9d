#pragma once

#include "HealthStore.h"

#include <QDateTime>
#include <QList>
#include <QSet>

#include <functional>
#include <map>

// A health store that the test scripts: availability, the step type, the authorisation status and answers, step
// samples, failing intervals, and when and on which thread answers come. It records every request it gets.
class FakeHealthStore final : public HealthStore
{
public:
    struct Sample
    {
        QDateTime start;
        QDateTime end;
        double count = 0.0;
    };
    struct SumQuery
    {
        QDateTime start;
        QDateTime end;
    };

    // ---- HealthStore ----
    bool isHealthDataAvailable() const override { return m_available; }
    bool hasStepCountType() const override { return m_hasStepType; }
    AuthorizationStatus stepCountAuthorizationStatus() const override { return m_authorizationStatus; }
    void requestStepReadAuthorization(std::function<void(AuthorizationAnswer)> done) override;
    void stepReadRequestStatus(std::function<void(RequestStatus)> done) override;
    void stepCountSum(const QDateTime& start, const QDateTime& end, std::function<void(StepStatistics)> done) override;
    ObserverId startStepObserver(ObserverUpdate update) override;
    void stopStepObserver(ObserverId id) override { m_observers.erase(id); }

    // ---- Script ----
    void setAvailable(bool available) { m_available = available; }
    void setHasStepType(bool has) { m_hasStepType = has; }
    void setAuthorizationStatus(AuthorizationStatus status) { m_authorizationStatus = status; }
    void setRequestStatus(RequestStatus status) { m_requestStatus = status; }
    // What the next authorisation requests answer. Once one is answered the request status turns Unnecessary, as
    // the person has then seen the question, whatever they chose.
    void setAuthorizationAnswer(AuthorizationAnswer answer) { m_authorizationAnswer = std::move(answer); }
    void addSample(const QDateTime& start, const QDateTime& end, double count)
    {
        m_samples.append({start, end, count});
    }
    void clearSamples() { m_samples.clear(); }
    // The interval starting at that instant answers with an error (and a sum, which must not count).
    void failIntervalStartingAt(const QDateTime& start) { m_failingStarts.insert(start); }
    // The interval starting at that instant answers with no statistics at all.
    void noStatisticsForIntervalStartingAt(const QDateTime& start) { m_emptyStarts.insert(start); }
    // Answers are kept until released; the sums are released in the order the test picks.
    void setHoldAnswers(bool hold) { m_hold = hold; }
    // Answers come from a thread of their own rather than the caller's.
    void setAnswerFromOtherThread(bool other) { m_otherThread = other; }
    // Every answer is given twice, as a faulty store might.
    void setAnswerTwice(bool twice) { m_twice = twice; }

    qsizetype heldAnswers() const { return m_held.size(); }
    // Releases the held answers: sums in the order of `order` (indices into the held list), then the others.
    void releaseHeld(const QList<int>& order = {});

    // Runs every observer's update; returns how many of them called their `done` before returning.
    int notifyObservers();
    qsizetype runningObservers() const { return qsizetype(m_observers.size()); }
    int observersStarted() const { return m_observersStarted; }

    int authorizationRequests() const { return m_authorizationRequests; }
    int requestStatusQueries() const { return m_requestStatusQueries; }
    const QList<SumQuery>& sumQueries() const { return m_sumQueries; }

private:
    void answer(std::function<void()> call);

    bool m_available = true;
    bool m_hasStepType = true;
    AuthorizationStatus m_authorizationStatus = AuthorizationStatus::NotDetermined;
    RequestStatus m_requestStatus = RequestStatus::ShouldRequest;
    AuthorizationAnswer m_authorizationAnswer{true, std::nullopt};
    QList<Sample> m_samples;
    QSet<QDateTime> m_failingStarts;
    QSet<QDateTime> m_emptyStarts;
    bool m_hold = false;
    bool m_otherThread = false;
    bool m_twice = false;
    QList<std::function<void()>> m_held;
    std::map<ObserverId, ObserverUpdate> m_observers;
    ObserverId m_lastObserver = 0;
    int m_observersStarted = 0;
    int m_authorizationRequests = 0;
    int m_requestStatusQueries = 0;
    QList<SumQuery> m_sumQueries;
};
