/*
 * Runs delayed calls on a simulated timeline of elapsed milliseconds. schedule() files an entry
 * whose state is shared with the returned ScheduledCall. advance() repeatedly takes the earliest
 * live entry up to its target and moves time there before running it.
 */
#include "FakeClock.h"

#include <algorithm>

namespace {

bool isLive(const ScheduledCall::State& state)
{
    return !state.finished && (!state.guarded || state.context);
}

} // namespace

FakeClock::FakeClock(QDateTime start) : m_now(std::move(start)) {}

ScheduledCall FakeClock::schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn)
{
    auto state = std::make_shared<ScheduledCall::State>();
    state->context = context;
    // Tells a call that never had a context from one whose context is gone; isLive() rejects only
    // the latter.
    state->guarded = context != nullptr;
    m_entries.push_back(Entry{m_elapsed + std::max<qint64>(delay.count(), 0), m_nextSequence++, state, std::move(fn)});
    return ScheduledCall(state);
}

void FakeClock::advance(std::chrono::milliseconds span)
{
    const qint64 target = m_elapsed + std::max<qint64>(span.count(), 0);
    for (;;) {
        // Repeated on every pass because the call just run may have cancelled others or destroyed
        // their context.
        std::erase_if(m_entries, [](const Entry& entry) { return !isLive(*entry.state); });
        const auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
        });
        if (next == m_entries.end() || next->due > target)
            break;
        // Moved out and erased before it runs, since fn may schedule more and reallocate
        // m_entries.
        Entry entry = std::move(*next);
        m_entries.erase(next);
        moveTo(entry.due);
        entry.state->finished = true;
        entry.state->onCancel = nullptr;
        entry.fn();
    }
    moveTo(target);
}

int FakeClock::pendingCount() const
{
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) { return isLive(*entry.state); }));
}

void FakeClock::moveTo(qint64 elapsed)
{
    // A call that advanced the clock itself may have moved past this point already; time never runs back.
    if (elapsed <= m_elapsed)
        return;
    m_now = m_now.addMSecs(elapsed - m_elapsed);
    m_elapsed = elapsed;
}
