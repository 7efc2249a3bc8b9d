#pragma once

#include "Clock.h"

#include <vector>

// A Clock that stands still until a test moves it. advance() fires the calls that fall due within the span in
// due-time order (calls due at the same moment in the order they were scheduled), including calls scheduled by
// those calls, and now() reads the due time of each call while it runs.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 1, 1), QTime(12, 0)));

    QDateTime now() const override { return m_now; }
    // The time advanced since construction; setNow() leaves it alone.
    std::chrono::milliseconds steadyTime() const override { return std::chrono::milliseconds(m_elapsed); }
    ScheduledCall schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) override;

    // Moves time forward by span (a negative span counts as zero), firing the calls due on the way.
    void advance(std::chrono::milliseconds span);
    // Sets the wall-clock time only: scheduled calls keep their remaining delays and nothing fires.
    void setNow(const QDateTime& now) { m_now = now; }
    // Calls still waiting to fire (not run, cancelled or orphaned by their context).
    int pendingCount() const;

private:
    struct Entry
    {
        qint64 due; // on the clock's own timeline, in ms since construction
        quint64 sequence;
        std::shared_ptr<ScheduledCall::State> state;
        std::function<void()> fn;
    };

    void moveTo(qint64 elapsed);

    QDateTime m_now;
    qint64 m_elapsed = 0;
    quint64 m_nextSequence = 0;
    std::vector<Entry> m_entries;
};
