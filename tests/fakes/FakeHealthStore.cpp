/*
 * Works out each answer when the request arrives and passes it as a closure to answer(), which may
 * double it, hold it, or run it here or on another thread. A held answer therefore carries the
 * samples and statuses of its request, and releaseHeld() decides only when and in what order it
 * runs. Observers bypass this path: notifyObservers() calls them directly on the caller's thread.
 */
#include "FakeHealthStore.h"

#include <memory>
#include <thread>

void FakeHealthStore::answer(std::function<void()> call)
{
    // Doubling comes before holding, so a doubled answer is one held entry whose two calls run
    // back to back.
    if (m_twice) {
        call = [call] {
            call();
            call();
        };
    }
    if (m_hold) {
        m_held.append(std::move(call));
    } else if (m_otherThread) {
        // The join means the answer has finished when the request returns; a callback that waits
        // for the calling thread would never end.
        std::thread(std::move(call)).join();
    } else {
        call();
    }
}

void FakeHealthStore::releaseHeld(const QList<int>& order)
{
    // Emptying the member first keeps requests made by a callback for the next release. With three
    // answers held and order {2, 2, 7}, they run as 2, 0, 1: the repeat and the index out of range
    // are skipped.
    QList<std::function<void()>> held = std::exchange(m_held, {});
    QList<bool> done(held.size(), false);
    const auto run = [this](const std::function<void()>& call) {
        if (m_otherThread) {
            std::thread(call).join();
        } else {
            call();
        }
    };
    for (int index : order) {
        if (index >= 0 && index < held.size() && !done[index]) {
            done[index] = true;
            run(held[index]);
        }
    }
    for (qsizetype i = 0; i < held.size(); ++i) {
        if (!done[i]) {
            run(held[i]);
        }
    }
}

void FakeHealthStore::requestStepReadAuthorization(std::function<void(AuthorizationAnswer)> done)
{
    ++m_authorizationRequests;
    m_requestStatus = RequestStatus::Unnecessary;
    answer([done = std::move(done), answer = m_authorizationAnswer] { done(answer); });
}

void FakeHealthStore::stepReadRequestStatus(std::function<void(RequestStatus)> done)
{
    ++m_requestStatusQueries;
    answer([done = std::move(done), status = m_requestStatus] { done(status); });
}

void FakeHealthStore::stepCountSum(const QDateTime& start, const QDateTime& end,
                                   std::function<void(StepStatistics)> done)
{
    m_sumQueries.append({start, end});
    StepStatistics statistics;
    if (!m_emptyStarts.contains(start)) {
        // A sample counts for the interval it starts in.
        double sum = 0.0;
        bool any = false;
        for (const Sample& sample : std::as_const(m_samples)) {
            // The end is exclusive, so a sample starting exactly there counts only for the
            // following interval.
            if (sample.start >= start && sample.start < end) {
                sum += sample.count;
                any = true;
            }
        }
        // Without a matching sample the sum stays unset, which differs from samples that add up to
        // 0.
        if (any) {
            statistics.sum = sum;
        }
    }
    if (m_failingStarts.contains(start)) {
        statistics.sum = statistics.sum.value_or(0) + 1234;
        statistics.error = QStringLiteral("The day's query failed");
    }
    answer([done = std::move(done), statistics] { done(statistics); });
}

HealthStore::ObserverId FakeHealthStore::startStepObserver(ObserverUpdate update)
{
    ++m_observersStarted;
    const ObserverId id = ++m_lastObserver;
    m_observers.emplace(id, std::move(update));
    return id;
}

int FakeHealthStore::notifyObservers()
{
    int completed = 0;
    // Iterating over a copy lets an update start or stop observers; one stopped during this pass
    // is still called.
    const auto observers = m_observers;
    for (const auto& [id, update] : observers) {
        // The flag is shared because an observer may keep its done callback and call it after this
        // loop has moved on.
        const auto called = std::make_shared<bool>(false);
        update([called] { *called = true; });
        completed += *called ? 1 : 0;
    }
    return completed;
}
