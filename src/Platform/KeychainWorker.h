#pragma once

#include "SecureStore.h"

#include <QObject>
#include <QThread>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Runs keychain calls on one thread of its own, so that the GUI thread never waits for the secret service (an unlock
// prompt or a slow service can keep one call busy for its whole timeout). Calls run one at a time in the order they
// were handed in, so a removal queued before a read is done before it. The store is only ever used from that thread
// by the calls run here.
//
// run() is awaited on the thread that created the worker (the main thread); the task resumes there with the call's
// result. The worker must outlive every task awaiting it; its destructor finishes the calls already queued and
// resumes their awaiting tasks.
class KeychainWorker : public QObject
{
    Q_OBJECT

public:
    explicit KeychainWorker(SecureStore& store, QObject* parent = nullptr);
    ~KeychainWorker() override;

    // The store itself, for an object that makes its keychain calls inside jobs run here (or that is called from
    // threads of its own); calling it directly on the GUI thread defeats the worker.
    SecureStore& store() { return m_store; }

    // Runs job(store) on the worker thread and resumes the caller with its result on the worker's own thread.
    // Hand it a named callable, not a lambda written inside the co_await expression: g++ 12 destroys such a
    // temporary twice, which corrupts whatever it captured (a QString, a shared_ptr).
    template <typename Job> auto run(Job job) -> QCoro::Task<std::invoke_result_t<Job&, SecureStore&>>
    {
        using Result = std::invoke_result_t<Job&, SecureStore&>;
        if constexpr (std::is_void_v<Result>) {
            return runVoid(std::function<void(SecureStore&)>(std::move(job)));
        } else {
            return runFor<Result>(std::function<Result(SecureStore&)>(std::move(job)));
        }
    }

    // The same as a callback: done(result) is called on the worker's own thread, unless context is gone by then.
    template <typename Job, typename Done> void post(const QObject* context, Job job, Done done)
    {
        using Result = std::invoke_result_t<Job&, SecureStore&>;
        auto result = std::make_shared<std::optional<Result>>();
        dispatch([job = std::move(job), result](SecureStore& store) mutable { result->emplace(job(store)); }, context,
                 [done = std::move(done), result]() mutable { done(std::move(**result)); });
    }

private:
    // The awaitable that suspends the caller until the job has run on the worker thread.
    class Hop
    {
    public:
        Hop(KeychainWorker& worker, std::function<void(SecureStore&)> job) : m_worker(worker), m_job(std::move(job)) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> caller)
        {
            m_worker.dispatch(std::move(m_job), &m_worker, [caller] { caller.resume(); });
        }
        void await_resume() const noexcept {}

    private:
        KeychainWorker& m_worker;
        std::function<void(SecureStore&)> m_job;
    };

    // The awaitable is a named local in these coroutines, for the same g++ 12 fault.
    template <typename Result> QCoro::Task<Result> runFor(std::function<Result(SecureStore&)> job)
    {
        std::optional<Result> result;
        Hop hop(*this, [&result, &job](SecureStore& store) { result.emplace(job(store)); });
        co_await hop;
        co_return std::move(*result);
    }
    QCoro::Task<> runVoid(std::function<void(SecureStore&)> job);

    // Queues job on the worker thread, then done on context's thread once it has run.
    void dispatch(std::function<void(SecureStore&)> job, const QObject* context, std::function<void()> done);

    SecureStore& m_store;
    QThread m_thread;
    QObject* m_threadContext; // lives on m_thread; jobs are queued to it
};
