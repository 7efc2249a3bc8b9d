#pragma once

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// moc cannot parse the standard coroutine header.
#ifndef Q_MOC_RUN

#include <QCoro/QCoroTask>

namespace HealthAnswer {

// One answer from the health store, which may come on any thread and, from a faulty store, more than once.
template <typename T> struct State
{
    std::atomic<bool> answered{false};
    std::optional<T> value;
    std::coroutine_handle<> awaiting;
};

// Hands the store a callback and resumes the coroutine with its first answer, on the context's thread on a later
// turn of its event loop. Kept trivially copyable: g++ 12 copies awaiters and mishandles awaiter temporaries that
// own resources.
template <typename T> struct Awaiter
{
    QObject* context;
    std::function<void(std::function<void(T)>)>* start;
    std::shared_ptr<State<T>>* state;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        (*state)->awaiting = awaiting;
        (*start)([context = context, state = *state](T value) {
            if (state->answered.exchange(true)) {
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
