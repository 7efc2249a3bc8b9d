/*
 * Checks two clocks behind one interface: a fake whose steady time moves when a test advances it,
 * and the system clock, which runs calls from the event loop. The fake's tests schedule calls,
 * advance by exact spans and compare what ran, and at what time. The system clock's tests wait on
 * real time, so they check lower bounds on delays or use a later marker call to show that nothing
 * more ran. Two small coroutines carry the checks over to sleep().
 */
#include "Clock.h"
#include "FakeClock.h"
#include "WaitCeiling.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The coroutine holds the clock and the flag by reference across the suspension, so both must
// outlive the sleep.
QCoro::Task<> sleepThenMark(Clock& clock, std::chrono::milliseconds delay, bool& done)
{
    co_await clock.sleep(delay);
    done = true;
}

QCoro::Task<> sleepTwice(Clock& clock, QStringList& log, const Clock* timeSource)
{
    co_await clock.sleep(2s);
    log.append(u"first at "_s + timeSource->now().toString(u"HH:mm:ss"_s));
    // Starts only once the first sleep has ended, so the delays add up: 2 s + 3 s puts the second
    // entry at 5 s.
    co_await clock.sleep(3s);
    log.append(u"second at "_s + timeSource->now().toString(u"HH:mm:ss"_s));
}

} // namespace

class TestClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fake's ordering rules, which the tests of every timed sequence rely on.
    void fakeFiresInDueOrderWithTiesInSchedulingOrder()
    {
        FakeClock clock(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
        QObject context;
        QStringList log;
        auto record = [&](const QString& name) {
            // The name is copied into the callback because the temporary it refers to is gone by
            // the time the clock runs it; log and clock stay references.
            return [&, name] { log.append(name + u'@' + clock.now().toString(u"HH:mm:ss.zzz"_s)); };
        };
        // Scheduled out of due order, so the log can match only if the clock sorts by due time; b1
        // and b2 tie at 2 s and must keep this order.
        clock.schedule(3s, &context, record(u"c"_s));
        clock.schedule(1s, &context, record(u"a"_s));
        clock.schedule(2s, &context, record(u"b1"_s));
        clock.schedule(2s, &context, record(u"b2"_s));
        clock.schedule(5s, &context, record(u"late"_s));

        clock.advance(999ms);
        QVERIFY(log.isEmpty());
        clock.advance(2001ms); // now exactly 3 s in: a call due at the end of the span fires
        QCOMPARE(log,
                 (QStringList{u"a@12:00:01.000"_s, u"b1@12:00:02.000"_s, u"b2@12:00:02.000"_s, u"c@12:00:03.000"_s}));
        QCOMPARE(clock.now(), QDateTime(QDate(2024, 1, 1), QTime(12, 0, 3)));
        QCOMPARE(clock.pendingCount(), 1);
    }

    void fakeFiresCallsScheduledByFiredCallsWithinTheSpan()
    {
        FakeClock clock;
        QObject context;
        QStringList log;
        const QDateTime start = clock.now();
        auto stamp = [&](const QString& name) {
            log.append(name + u'+' + QString::number(start.msecsTo(clock.now())));
        };
        clock.schedule(1s, &context, [&] {
            stamp(u"outer"_s);
            // Due at the very time of the call that schedules it, so it must run within the same
            // advance, still stamped 1000 ms.
            clock.schedule(0ms, &context, [&] { stamp(u"immediate"_s); });
            clock.schedule(2s, &context, [&] { stamp(u"inner"_s); });
            // Due at 1 s + 10 s = 11 s: past the first advance, which ends at 4 s, and reached
            // exactly by the next one, 4 s + 7 s.
            clock.schedule(10s, &context, [&] { stamp(u"beyond"_s); });
        });
        clock.schedule(2500ms, &context, [&] { stamp(u"sibling"_s); });

        clock.advance(4s);
        QCOMPARE(log, (QStringList{u"outer+1000"_s, u"immediate+1000"_s, u"sibling+2500"_s, u"inner+3000"_s}));
        QCOMPARE(start.msecsTo(clock.now()), 4000);
        clock.advance(7s);
        QCOMPARE(log.last(), u"beyond+11000"_s);
    }

    void fakeDropsCancelledAndOrphanedCalls()
    {
        FakeClock clock;
        // Each call adds its own power of ten, so the sum names the calls that ran: 1100 is the
        // kept one and the one without a context.
        int fired = 0;
        auto context = std::make_unique<QObject>();
        QObject survivor;
        ScheduledCall cancelled = clock.schedule(1s, &survivor, [&] { fired += 1; });
        ScheduledCall orphaned = clock.schedule(1s, context.get(), [&] { fired += 10; });
        ScheduledCall kept = clock.schedule(1s, &survivor, [&] { fired += 100; });
        ScheduledCall unguarded = clock.schedule(1s, nullptr, [&] { fired += 1000; });
        QVERIFY(cancelled.isPending() && orphaned.isPending());

        cancelled.cancel();
        context.reset();
        QVERIFY(!cancelled.isPending());
        QVERIFY(!orphaned.isPending());
        QCOMPARE(clock.pendingCount(), 2);

        clock.advance(1s);
        QCOMPARE(fired, 1100);
        QVERIFY(!kept.isPending());
        kept.cancel(); // after it ran: nothing happens
        QCOMPARE(clock.pendingCount(), 0);
    }

    void fakeSetNowMovesWallTimeOnly()
    {
        FakeClock clock(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
        QObject context;
        bool fired = false;
        clock.schedule(10s, &context, [&] { fired = true; });
        // Moving the wall time five months on must not make the 10 s call due, since delays count
        // on steady time.
        clock.setNow(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
        QVERIFY(!fired);
        QCOMPARE(clock.steadyTime(), 0ms);
        clock.advance(10s);
        QVERIFY(fired);
        QCOMPARE(clock.now(), QDateTime(QDate(2024, 6, 1), QTime(8, 0, 10)));
        QCOMPARE(clock.steadyTime(), 10s);
    }

    void sleepCompletesOnlyWhenTheFakeReachesIt()
    {
        FakeClock clock;
        bool done = false;
        // A QCoro task runs at once up to its first suspension, so the 12 s count from here, and
        // 11999 ms leaves it 1 ms short.
        auto task = sleepThenMark(clock, 12s, done);
        clock.advance(11999ms);
        QVERIFY(!done);
        QVERIFY(!task.isReady());
        clock.advance(1ms);
        QVERIFY(done);
        QVERIFY(task.isReady());
    }

    void sleepsInSequenceReadTheFakeTime()
    {
        FakeClock clock(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
        QStringList log;
        auto task = sleepTwice(clock, log, &clock);
        clock.advance(10s);
        QCOMPARE(log, (QStringList{u"first at 12:00:02"_s, u"second at 12:00:05"_s}));
    }

    void systemClockRunsTheCallAfterTheDelay()
    {
        SystemClock clock;
        QObject context;
        QElapsedTimer elapsed;
        elapsed.start();
        qint64 firedAfter = -1;
        const std::chrono::milliseconds scheduledAt = clock.steadyTime();
        std::chrono::milliseconds firedAt{};
        int calls = 0;
        ScheduledCall call = clock.schedule(50ms, &context, [&] {
            ++calls;
            firedAfter = elapsed.elapsed();
            firedAt = clock.steadyTime();
        });
        QVERIFY(call.isPending());
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, WaitCeiling::kMs);
        QVERIFY2(firedAfter >= 50, qPrintable(QString::number(firedAfter)));
        QVERIFY2(firedAt - scheduledAt >= 50ms, qPrintable(QString::number((firedAt - scheduledAt).count())));
        QVERIFY(!call.isPending());
        // Timers fire in due order: once a call due a whole delay later has run, a repeat would have come.
        bool markerRan = false;
        clock.schedule(100ms, &context, [&markerRan] { markerRan = true; });
        QTRY_VERIFY_WITH_TIMEOUT(markerRan, WaitCeiling::kMs);
        QCOMPARE(calls, 1);
    }

    void systemClockDropsCancelledAndOrphanedCalls()
    {
        SystemClock clock;
        int fired = 0;
        auto context = std::make_unique<QObject>();
        QObject survivor;
        ScheduledCall cancelled = clock.schedule(20ms, &survivor, [&] { fired += 1; });
        clock.schedule(20ms, context.get(), [&] { fired += 10; });
        // Due 20 ms after the other two: had either of them run, the sum would pass 100 and the
        // wait would fail. The returned handle is dropped here, which must not cancel the call.
        clock.schedule(40ms, &survivor, [&] { fired += 100; });
        cancelled.cancel();
        context.reset();
        QTRY_COMPARE_WITH_TIMEOUT(fired, 100, WaitCeiling::kMs);
        bool markerRan = false;
        clock.schedule(50ms, &survivor, [&markerRan] { markerRan = true; });
        QTRY_VERIFY_WITH_TIMEOUT(markerRan, WaitCeiling::kMs);
        QCOMPARE(fired, 100);
    }

    void systemClockCallMayDestroyItsContext()
    {
        SystemClock clock;
        auto* context = new QObject;
        QSignalSpy destroyed(context, &QObject::destroyed);
        // The context is deleted from inside its own call, so the clock has to cope with it
        // vanishing while the callback still runs.
        clock.schedule(0ms, context, [context] { delete context; });
        QTRY_COMPARE_WITH_TIMEOUT(destroyed.count(), 1, WaitCeiling::kMs);
    }

    void systemClockSleep()
    {
        SystemClock clock;
        bool done = false;
        QElapsedTimer elapsed;
        elapsed.start();
        auto task = sleepThenMark(clock, 30ms, done);
        QVERIFY(!done);
        QTRY_VERIFY_WITH_TIMEOUT(done, WaitCeiling::kMs);
        QVERIFY(elapsed.elapsed() >= 30);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
