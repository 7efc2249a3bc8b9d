#pragma once

#include <QString>

#include <functional>
#include <mutex>
#include <vector>

// Holds every tracked event while Vantor's set-up runs, so that no event reaches a service before the service is
// set up, and replays them in submission order when set-up ends. Events are handed over as a key (used only to
// name a dropped event in the log) and a delivery action that owns a copy of everything it needs.
//
// Ready, an action runs at once on the submitting thread. Pending or replaying, at most `capacity` actions are
// held; later ones are dropped, and the first drop of each holding period is logged. The lock is held only to
// read and change the state, never while an action runs or a line is logged, so an action may submit again.
class PendingEventQueue
{
public:
    enum class State
    {
        ready,     // actions run at once
        pending,   // set-up runs; actions are held
        replaying, // set-up is replaying the held actions; new ones are still held, behind them
    };

    using Action = std::function<void()>;

    static constexpr qsizetype capacity = 500;

    PendingEventQueue() = default;
    PendingEventQueue(const PendingEventQueue&) = delete;
    PendingEventQueue& operator=(const PendingEventQueue&) = delete;

    // Set-up begins: a ready queue starts holding; a pending or replaying one stays as it is.
    void markPending();
    void submit(const QString& key, Action action);
    // Set-up ends: runs the held actions on this thread, oldest first, including any submitted meanwhile, then
    // makes the queue ready. Does nothing unless the queue is pending.
    void flush();

    State state() const;
    qsizetype heldCount() const;

private:
    mutable std::mutex m_mutex;
    State m_state = State::ready;
    std::vector<Action> m_actions;
    bool m_dropped = false;
};
