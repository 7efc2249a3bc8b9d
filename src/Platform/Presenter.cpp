/*
 * Keeps alerts in a queue with the shown one at the front; an answer removes it and then runs its
 * callback.
 */
#include "Presenter.h"

void QueuedPresenter::showAlert(const Alert& alert, std::function<void(int button)> closed)
{
    if (alert.buttons.isEmpty()) {
        closed(-1);
        return;
    }
    m_queue.push_back({alert, std::move(closed)});
    if (m_queue.size() == 1)
        Q_EMIT alertChanged();
}

void QueuedPresenter::respond(int button)
{
    if (m_queue.empty() || button < 0 || button >= m_queue.front().alert.buttons.size())
        return;
    // The entry leaves the queue before its callback runs, so a callback that shows another alert
    // finds the queue already advanced.
    Entry entry = std::move(m_queue.front());
    m_queue.pop_front();
    Q_EMIT alertChanged();
    entry.closed(button);
}
