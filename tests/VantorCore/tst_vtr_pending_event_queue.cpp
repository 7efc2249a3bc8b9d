/*
 * Checks a queue that either runs submitted actions at once or holds them until it is flushed. The
 * tests move it through its three states: ready at first, pending after markPending(), and
 * replaying while flush() runs the held actions, after which it is ready again. Actions record
 * their effects in local counters or lists, which shows how often and in what order they ran. A
 * capturing log sink, installed anew for each test, shows what the queue reported about drops and
 * replays.
 */
#include "VTRLog.h"
#include "VTRPendingEventQueue.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// linesWith() compares whole messages, so these two texts must match the queue's log messages
// exactly. A changed message would show up as zero lines found.
const QString kFull = u"Pre-init event queue full, dropping events"_s;
const QString kReplaying = u"Replaying events tracked before the services were ready"_s;

} // namespace

class TestPendingEventQueue : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<VTRCapturingLogSink> m_sink;
    std::optional<VTRScopedLogSink> m_scope;

    QList<VTRLogLine> linesWith(const QString& message) const
    {
        QList<VTRLogLine> found;
        for (const VTRLogLine& line : m_sink->lines()) {
            if (line.message == message) {
                found.append(line);
            }
        }
        return found;
    }

private Q_SLOTS:
    void init()
    {
        m_sink = std::make_shared<VTRCapturingLogSink>();
        m_scope.emplace(m_sink);
    }

    // Only the scope is ended here. The sink object stays until init() replaces it before the next
    // test.
    void cleanup() { m_scope.reset(); }

    void aReadyQueueRunsActionsAtOnceOnTheCallingThread()
    {
        PendingEventQueue queue;
        std::thread::id ranOn;
        std::thread caller([&] { queue.submit(u"e"_s, [&] { ranOn = std::this_thread::get_id(); }); });
        // The id must be read before join(), because a joined std::thread no longer has one and
        // would return the default id.
        const std::thread::id callerId = caller.get_id();
        caller.join();
        QCOMPARE(ranOn, callerId);
        QCOMPARE(queue.heldCount(), 0);
        QVERIFY(m_sink->lines().isEmpty());
    }

    // The capacity is 500, so the two submissions after the loop find the queue full. Held actions
    // keep their places and the new ones are dropped, with a log line for the first drop only.
    void holdsUpToCapacityAndLogsTheFirstDropOnce()
    {
        PendingEventQueue queue;
        queue.markPending();
        int ran = 0;
        for (int i = 0; i < PendingEventQueue::capacity; ++i) {
            queue.submit(u"kept"_s, [&] { ++ran; });
        }
        QCOMPARE(queue.heldCount(), 500);
        QVERIFY(linesWith(kFull).isEmpty());

        // Dropped actions would add 1000 instead of 1. If even one of them ran, the final count
        // would be at least 1500 and not the expected 500.
        queue.submit(u"first_dropped"_s, [&] { ran += 1000; });
        queue.submit(u"second_dropped"_s, [&] { ran += 1000; });
        QCOMPARE(queue.heldCount(), 500);

        const QList<VTRLogLine> full = linesWith(kFull);
        QCOMPARE(full.size(), 1);
        QCOMPARE(full[0].tier, VTRLogTier::Error);
        QCOMPARE(full[0].detail, std::optional(u"capacity: 500, first dropped: first_dropped"_s));
        // The event key is a private detail: standard error never shows it.
        QVERIFY(!VTRStandardErrorLogSink::text(full[0]).contains(u"first_dropped"_s));

        queue.flush();
        QCOMPARE(ran, 500);
    }

    // The replay goes in batches. The first takes a, b and c; d is submitted while b runs, so it
    // waits for a second batch of its own and does not run inside b or before c.
    void flushReplaysInOrderIncludingEventsSubmittedMeanwhile()
    {
        PendingEventQueue queue;
        queue.markPending();
        QStringList order;
        queue.submit(u"a"_s, [&] { order << u"a"_s; });
        queue.submit(u"b"_s, [&] {
            order << u"b"_s;
            // Submitted while replaying: held, and run after everything submitted before it.
            queue.submit(u"d"_s, [&] { order << u"d"_s; });
            QCOMPARE(queue.state(), PendingEventQueue::State::replaying);
        });
        queue.submit(u"c"_s, [&] { order << u"c"_s; });

        queue.flush();

        QCOMPARE(order, (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
        QCOMPARE(queue.state(), PendingEventQueue::State::ready);
        const QList<VTRLogLine> replays = linesWith(kReplaying);
        // One log line per batch, with the number of actions as its detail: 3 for a, b and c, then
        // 1 for d.
        QCOMPARE(replays.size(), 2);
        QCOMPARE(replays[0].tier, VTRLogTier::Notice);
        QCOMPARE(replays[0].detail, std::optional(u"3"_s));
        QCOMPARE(replays[1].detail, std::optional(u"1"_s));

        // Ready again: the next action runs at once.
        queue.submit(u"e"_s, [&] { order << u"e"_s; });
        QCOMPARE(order.last(), u"e"_s);
    }

    // A flush outside the pending state does nothing, and one with nothing held moves the queue to
    // ready without a replay line. The capturing sink must therefore be empty at the end.
    void flushOnlyActsOnAPendingQueue()
    {
        PendingEventQueue queue;
        queue.flush();
        QCOMPARE(queue.state(), PendingEventQueue::State::ready);

        queue.markPending();
        queue.markPending(); // already pending: unchanged
        QCOMPARE(queue.state(), PendingEventQueue::State::pending);
        queue.flush(); // nothing held: ready, without a log line
        QCOMPARE(queue.state(), PendingEventQueue::State::ready);
        queue.flush();
        QVERIFY(m_sink->lines().isEmpty());
    }

    // A replay cannot be turned back into a holding period from inside an action. If it could,
    // flush() might end with the queue still pending.
    void markPendingDuringReplayChangesNothing()
    {
        PendingEventQueue queue;
        queue.markPending();
        queue.submit(u"a"_s, [&] {
            queue.markPending();
            QCOMPARE(queue.state(), PendingEventQueue::State::replaying);
        });
        queue.flush();
        QCOMPARE(queue.state(), PendingEventQueue::State::ready);
    }

    void eachHoldingPeriodLogsItsFirstDrop()
    {
        PendingEventQueue queue;
        for (int period = 0; period < 2; ++period) {
            queue.markPending();
            // The loop runs to capacity inclusive, which makes 501 submissions and exactly one
            // drop per period. The key carries the period number, so the second report must name
            // e1, showing that flush() and markPending() begin a new count.
            for (int i = 0; i <= PendingEventQueue::capacity; ++i) {
                queue.submit(u"e%1"_s.arg(period), [] {});
            }
            queue.flush();
        }
        const QList<VTRLogLine> full = linesWith(kFull);
        QCOMPARE(full.size(), 2);
        QCOMPARE(full[1].detail, std::optional(u"capacity: 500, first dropped: e1"_s));
    }

    void concurrentSubmissionsAreEachRunOnceOrDropped()
    {
        PendingEventQueue queue;
        queue.markPending();
        // The counter is atomic because actions may run on the flushing thread or, once the queue
        // is ready, on the submitting threads.
        std::atomic<int> ran = 0;
        // Four threads with 100 submissions make 400, which stays below the capacity of 500.
        // Nothing can be dropped, so the count at the end is exact however the threads interleave.
        constexpr int threads = 4;
        constexpr int perThread = 100;
        std::vector<std::thread> submitters;
        for (int t = 0; t < threads; ++t) {
            submitters.emplace_back([&] {
                for (int i = 0; i < perThread; ++i) {
                    queue.submit(u"e"_s, [&] { ++ran; });
                }
            });
        }
        // Replay while the threads still submit: everything ends up run exactly once.
        queue.flush();
        for (std::thread& submitter : submitters) {
            submitter.join();
        }
        // Both checks come after the joins, when no submission can still be on its way.
        QCOMPARE(ran.load(), threads * perThread);
        QCOMPARE(queue.heldCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPendingEventQueue)
#include "tst_vtr_pending_event_queue.moc"
