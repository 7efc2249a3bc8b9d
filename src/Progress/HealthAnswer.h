#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// moc cannot parse the standard coroutine header.
#ifndef Q_MOC_RUN

#include <QCoro/QCoroTask>

// The health store answers on whatever thread it likes, at once or later, and a faulty one more than once. These
// take each answer to the thread of the object that asked, exactly once.
namespace HealthAnswer {

// Runs `fn` at once when called on `context`'s thread, else queues it there (dropped if `context` is gone by then).
template <typename Fn> void runOnThreadOf(QObject* context, Fn fn)
{
    if (QThread::currentThread() == context->thread()) {
        fn();
    } else {
        QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
    }
}

template <typename T> struct State
{
    std::atomic<bool> answered{false};
    // True while the request is being made: an answer given inside it is kept, and the coroutine does not suspend.
    std::atomic<bool> asking{true};
    QThread* thread = nullptr;
    std::optional<T> value;
    std::coroutine_handle<> awaiting;
};

// Hands the store a callback; the first answer resumes the coroutine on the context's thread, on a later turn of
// its event loop (never inside the store's call). An answer given at once, on that thread, needs no suspension.
// Kept trivially copyable: g++ 12 copies awaiters and mishandles awaiter temporaries that own resources.
template <typename T> struct Awaiter
{
    QObject* context;
    std::function<void(std::function<void(T)>)>* start;
    std::shared_ptr<State<T>>* state;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> awaiting)
    {
        State<T>& shared = **state;
        shared.awaiting = awaiting;
        shared.thread = QThread::currentThread();
        (*start)([context = context, state = *state](T value) {
            if (state->answered.exchange(true)) {
                return;
            }
            if (state->asking && QThread::currentThread() == state->thread) {
                state->value = std::move(value);
                return;
            }
            QMetaObject::invokeMethod(
                context,
                [state, value = std::move(value)]() mutable {
                    state->value = std::move(value);
                    state->awaiting.resume();
                },
                Qt::QueuedConnection);
        });
        shared.asking = false;
        return !shared.value.has_value();
    }
    void await_resume() const noexcept {}
};

// Awaits the answer that `start` asks the store for. `context` lives on the awaiting thread and outlives the wait.
template <typename T> QCoro::Task<T> await(QObject* context, std::function<void(std::function<void(T)>)> start)
{
    auto state = std::make_shared<State<T>>();
    Awaiter<T> awaiter{context, &start, &state};
    co_await awaiter;
    co_return std::move(*state->value);
}

} // namespace HealthAnswer

#endif
