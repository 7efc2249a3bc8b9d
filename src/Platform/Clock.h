#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

// A handle on one call scheduled with Clock::schedule(). Copies share the call. Letting the handle go does not
// cancel the call (it is tied to its context object instead), so a caller that only needs "once, later, while this
// object lives" may drop it.
class ScheduledCall
{
public:
    // What a clock and its handles share about one call.
    struct State
    {
        QPointer<QObject> context;
        bool guarded = false;           // a context was given: the call is dropped once it is destroyed
        bool finished = false;          // fired or cancelled
        std::function<void()> onCancel; // lets the clock release what it holds for the call
    };

    ScheduledCall() = default;
    explicit ScheduledCall(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    // Makes sure the call does not run; does nothing when it already ran or was cancelled.
    void cancel();
    // True until the call ran, was cancelled or lost its context.
    bool isPending() const;

private:
    std::shared_ptr<State> m_state;
};

// Where the current time and delayed calls come from. The app uses SystemClock; tests use a fake clock that moves
// only when told, so a sequence of many seconds runs at once.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;

    // A point on a steady timeline: it only moves forward, with time itself, whatever is done to the wall clock
    // that now() reads. For measuring spans; its zero means nothing. Cheap enough to read for every chunk of a reply.
    virtual std::chrono::milliseconds steadyTime() const = 0;

    // Calls fn once after delay, on the thread of context, unless context is destroyed first or the call is
    // cancelled through the handle. A null context means no lifetime guard (the call runs on the calling thread).
    // Call it from the thread that context lives in. A negative delay counts as zero.
    virtual ScheduledCall schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) = 0;

    // Resumes the awaiting coroutine after delay. Destroying the coroutine while it waits cancels the wake-up.
    QCoro::Task<> sleep(std::chrono::milliseconds delay);
};

// The real clock: the system's current local time and precise Qt timers.
class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    std::chrono::milliseconds steadyTime() const override;
    ScheduledCall schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) override;
};
