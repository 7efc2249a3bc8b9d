#pragma once

#include <coroutine>
#include <optional>
#include <utility>
#include <vector>

// A value that arrives once, awaited from coroutines: `co_await deferred.wait()` returns at once when the value is
// there and otherwise suspends until resolve(). Waiters resume in arrival order, on the thread that resolves. The
// first resolve() wins; later ones change nothing. There is no time limit: a caller that must not wait for ever
// races the value against a timer by resolving it from both sides.
template <typename T> class Deferred
{
public:
    class Awaiter
    {
    public:
        explicit Awaiter(Deferred& deferred) : m_deferred(deferred) {}
        bool await_ready() const noexcept { return m_deferred.m_value.has_value(); }
        void await_suspend(std::coroutine_handle<> waiter) { m_deferred.m_waiters.push_back(waiter); }
        T await_resume() const { return *m_deferred.m_value; }

    private:
        Deferred& m_deferred;
    };

    Awaiter wait() { return Awaiter(*this); }

    void resolve(T value)
    {
        if (m_value)
            return;
        m_value = std::move(value);
        // Taken out first: a resumed waiter may end the coroutine that owns this object.
        const std::vector<std::coroutine_handle<>> waiters = std::exchange(m_waiters, {});
        for (const std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    }

    bool isResolved() const { return m_value.has_value(); }

private:
    std::optional<T> m_value;
    std::vector<std::coroutine_handle<>> m_waiters;
};
