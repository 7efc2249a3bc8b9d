/*
 * Runs submitted actions at once or holds them, depending on a state guarded by one mutex.
 * markPending() starts the holding, submit() appends while it lasts, and flush() replays in
 * batches until nothing is left, then reopens the direct path.
 */
#include "VTRPendingEventQueue.h"

#include "VTRLog.h"

void PendingEventQueue::markPending()
{
    std::lock_guard lock(m_mutex);
    // Turning replaying back into pending would let a second flush() pass its check and run beside
    // the first.
    if (m_state == State::ready) {
        m_state = State::pending;
    }
}

void PendingEventQueue::submit(const QString& key, Action action)
{
    std::unique_lock lock(m_mutex);
    if (m_state == State::ready) {
        // The mutex is not recursive, so an action that submits again would deadlock if it ran
        // under the lock.
        lock.unlock();
        action();
        return;
    }
    // Only m_actions is counted: with 500 waiting the next is dropped, while a batch already taken
    // by flush() uses no room.
    if (qsizetype(m_actions.size()) >= capacity) {
        const bool alreadyDropped = std::exchange(m_dropped, true);
        lock.unlock();
        // Dropped outside the lock: an action's captures may be arbitrary.
        action = nullptr;
        if (!alreadyDropped) {
            VTRLog::logDetails(VTRLogTier::Error, "Pre-init event queue full, dropping events", [&] {
                return QStringLiteral("capacity: %1, first dropped: %2").arg(capacity).arg(key);
            });
        }
        return;
    }
    m_actions.push_back(std::move(action));
}

void PendingEventQueue::flush()
{
    std::unique_lock lock(m_mutex);
    if (m_state != State::pending) {
        return;
    }
    m_state = State::replaying;
    while (!m_actions.empty()) {
        // Taking the whole list lets actions submit without changing the vector being iterated. If
        // three are held and the second submits another, the batches are three, then one.
        std::vector<Action> batch = std::exchange(m_actions, {});
        lock.unlock();
        VTRLog::logDetails(VTRLogTier::Notice, "Replaying events tracked before the services were ready",
                           [&] { return QString::number(batch.size()); });
        for (Action& action : batch) {
            action();
            // Each action's captures are released as soon as it has run.
            action = nullptr;
        }
        batch.clear();
        lock.lock();
    }
    // Set under the same lock that saw the list empty, so no submission can slip in between and
    // stay behind.
    m_state = State::ready;
    m_dropped = false;
}

PendingEventQueue::State PendingEventQueue::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

qsizetype PendingEventQueue::heldCount() const
{
    std::lock_guard lock(m_mutex);
    return qsizetype(m_actions.size());
}
