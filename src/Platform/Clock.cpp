#include "Clock.h"

#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <utility>

namespace {

// Suspends a coroutine until the clock calls back. Kept trivially copyable: g++ 12 copies awaiters and mishandles
// awaiter temporaries that own resources.
struct SleepAwaiter
{
    Clock* clock;
    std::chrono::milliseconds delay;
    QObject* context;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        clock->schedule(delay, context, [awaiting] { awaiting.resume(); });
    }
    void await_resume() const noexcept {}
};

} // namespace

void ScheduledCall::cancel()
{
    if (!m_state || m_state->finished)
        return;
    m_state->finished = true;
    if (auto onCancel = std::exchange(m_state->onCancel, nullptr))
        onCancel();
}

bool ScheduledCall::isPending() const
{
    return m_state && !m_state->finished && (!m_state->guarded || m_state->context);
}

QCoro::Task<> Clock::sleep(std::chrono::milliseconds delay)
{
    // The wake-up's context lives in the coroutine frame, so destroying a waiting coroutine also drops its wake-up.
    QObject guard;
    co_await SleepAwaiter{this, delay, &guard};
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

std::chrono::milliseconds SystemClock::steadyTime() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

ScheduledCall SystemClock::schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn)
{
    auto state = std::make_shared<ScheduledCall::State>();
    state->context = context;
    state->guarded = context != nullptr;

    // The timer is not a child of the context: the call may well destroy its own context, and a timer must not be
    // deleted from inside its own timeout. It deletes itself after firing or on cancel; with the context as the
    // connection's receiver, a destroyed context silently drops the call.
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, &QObject::deleteLater);
    QObject::connect(timer, &QTimer::timeout, context ? context : timer, [state, fn = std::move(fn)] {
        if (state->finished)
            return;
        state->finished = true;
        state->onCancel = nullptr;
        fn();
    });
    state->onCancel = [timer = QPointer<QTimer>(timer)] {
        if (timer) {
            timer->deleteLater();
        }
    };
    timer->start(std::max(delay, std::chrono::milliseconds::zero()));
    return ScheduledCall(state);
}
