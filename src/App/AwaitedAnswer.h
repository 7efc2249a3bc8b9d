#pragma once

#include <QObject>

// Says that an AwaitedAnswer's wait is over; the waiting coroutine awaits it with QCoro.
class AnswerSignal final : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void fired();
};

// moc cannot parse the standard coroutine header.
#ifndef Q_MOC_RUN

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// One answer that a coroutine waits for, delivered through a callback (a service's completion, a timer). The first
// delivery wins. The wait also ends, without an answer, when an object given to endWith() is destroyed, so a
// coroutine never stays suspended past the life of what it waits on.
//
// Keep it on the waiting coroutine's frame: a deliverer that runs after the wait is over finds nothing and does
// nothing. The coroutine resumes on a later turn of the event loop, never inside the deliverer.
template <typename T> class AwaitedAnswer
{
public:
    AwaitedAnswer() : m_state(std::make_shared<State>()) {}

    // A callback that delivers the answer.
    std::function<void(T)> deliverer() const
    {
        return [weak = std::weak_ptr<State>(m_state)](T value) {
            const std::shared_ptr<State> state = weak.lock();
            if (!state || state->value || state->ended) {
                return;
            }
            state->value = std::move(value);
            Q_EMIT state->signal.fired();
        };
    }

    // Ends the wait without an answer when `object` is destroyed.
    void endWith(QObject* object)
    {
        State* state = m_state.get();
        QObject::connect(object, &QObject::destroyed, &state->signal, [state] {
            state->ended = true;
            Q_EMIT state->signal.fired();
        });
    }

    // Where the wait's connections may live: goes with the answer.
    QObject& context() const { return m_state->signal; }

    // The answer, or nullopt when the wait ended without one.
    QCoro::Task<std::optional<T>> wait()
    {
        const std::shared_ptr<State> state = m_state;
        if (!state->value && !state->ended) {
            co_await qCoro(&state->signal, &AnswerSignal::fired);
        }
        co_return state->value;
    }

private:
    struct State
    {
        std::optional<T> value;
        bool ended = false;
        AnswerSignal signal;
    };
    std::shared_ptr<State> m_state;
};

#endif
