// KeychainWorker: keychain calls run on its own thread, one at a time in order, and answer on the caller's thread.

#include "KeychainWorker.h"
#include "MemorySecureStore.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

// Each test declares its store before the worker, so the worker is destroyed first and no job can
// reach a store that is already gone.
class KeychainWorkerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsOffTheCallingThreadAndAnswersOnIt()
    {
        MemorySecureStore store;
        store.set(QStringLiteral("k"), QStringLiteral("v"));
        KeychainWorker worker(store);
        QThread* const caller = QThread::currentThread();
        QThread* jobThread = nullptr;
        QThread* answerThread = nullptr;
        std::optional<QString> value;
        // A lambda coroutine reads its captures from the closure object, not from its own frame.
        // The closure is therefore a named local, and waitFor() runs the coroutine to its end
        // before that local dies.
        auto task = [&]() -> QCoro::Task<> {
            const auto job = [&](SecureStore& s) {
                jobThread = QThread::currentThread();
                return s.get(QStringLiteral("k"));
            };
            value = co_await worker.run(job);
            // Read after the co_await, so it records the thread on which the coroutine was
            // resumed, not the one on which it started.
            answerThread = QThread::currentThread();
        };
        QCoro::waitFor(task());
        QCOMPARE(value, std::optional<QString>(QStringLiteral("v")));
        // A job that did not run would leave jobThread null, which also differs from caller, so
        // null is ruled out first.
        QVERIFY(jobThread && jobThread != caller);
        QCOMPARE(answerThread, caller);
    }

    // A result of several parts (as a whole stored session is) arrives intact inside another coroutine.
    void carriesACompoundResultBack()
    {
        struct Entries
        {
            std::optional<QString> present;
            std::optional<QString> absent;
            bool flag = false;
        };
        MemorySecureStore store;
        store.set(QStringLiteral("k"), QStringLiteral("v"));
        KeychainWorker worker(store);
        const bool flag = true;
        auto read = [&worker, flag]() -> QCoro::Task<Entries> {
            const auto job = [flag](SecureStore& s) {
                // One job makes both reads, and the missing key has to come back as an empty
                // optional beside the present one.
                return Entries{s.get(QStringLiteral("k")), s.get(QStringLiteral("missing")), flag};
            };
            const Entries entries = co_await worker.run(job);
            co_return entries;
        };
        const Entries entries = QCoro::waitFor(read());
        QCOMPARE(entries.present, std::optional<QString>(QStringLiteral("v")));
        QCOMPARE(entries.absent, std::nullopt);
        QVERIFY(entries.flag);
    }

    void runsVoidCalls()
    {
        MemorySecureStore store;
        KeychainWorker worker(store);
        QCoro::waitFor(worker.run([](SecureStore& s) { s.set(QStringLiteral("k"), QStringLiteral("v")); }));
        // Reading the store directly from the test's thread is fine here, because waitFor() has
        // returned and no other job is queued.
        QCOMPARE(store.get(QStringLiteral("k")), std::optional<QString>(QStringLiteral("v")));
    }

    void runsCallsOneAtATimeInOrder()
    {
        MemorySecureStore store;
        KeychainWorker worker(store);
        QStringList order;
        // Counts the jobs that are inside their body at this moment. It is atomic, as jobs run off
        // the test's thread, while order and answered are touched only by the answers, which run
        // on it.
        std::atomic<int> running{0};
        std::atomic<bool> overlapped{false};
        int answered = 0;
        for (int i = 0; i < 20; ++i) {
            worker.post(
                this,
                [&, i](SecureStore& s) {
                    // fetch_add returns the value before the addition, so anything but 0 means
                    // another job had entered and not yet left.
                    if (running.fetch_add(1) != 0) {
                        overlapped = true;
                    }
                    s.set(QStringLiteral("last"), QString::number(i));
                    // Holds the job open for 200 microseconds, which gives a second job time to
                    // enter if calls could overlap.
                    QThread::usleep(200);
                    running.fetch_sub(1);
                    return i;
                },
                [&](int i) {
                    order << QString::number(i);
                    ++answered;
                });
        }
        // The answers need this thread's event loop, which the macro keeps turning while it waits.
        QTRY_COMPARE_WITH_TIMEOUT(answered, 20, WaitCeiling::kMs);
        QVERIFY(!overlapped);
        QStringList expected;
        for (int i = 0; i < 20; ++i) {
            expected << QString::number(i);
        }
        QCOMPARE(order, expected);
        QCOMPARE(store.get(QStringLiteral("last")), std::optional<QString>(QStringLiteral("19")));
    }

    void answerIsDroppedWhenItsContextIsGone()
    {
        MemorySecureStore store;
        KeychainWorker worker(store);
        auto context = std::make_unique<QObject>();
        bool answered = false;
        worker.post(
            context.get(), [](SecureStore& s) { return s.set(QStringLiteral("k"), QStringLiteral("v")); },
            [&](bool) { answered = true; });
        // No event loop has run since post(), so even if the job has finished by now, its answer
        // has not been delivered yet.
        context.reset();
        // A later call's answer arrives after the first one's would have.
        QCoro::waitFor(worker.run([](SecureStore&) { return 0; }));
        QVERIFY(!answered);
        // The call itself still ran.
        QCOMPARE(store.get(QStringLiteral("k")), std::optional<QString>(QStringLiteral("v")));
    }

    void destructionFinishesTheQueuedCalls()
    {
        MemorySecureStore store;
        {
            KeychainWorker worker(store);
            for (int i = 0; i < 5; ++i) {
                worker.post(
                    this, [i](SecureStore& s) { return s.set(QString::number(i), QStringLiteral("x")); }, [](bool) {});
            }
        }
        // The inner scope has destroyed the worker by now. The keys "0" to "4" differ, so five
        // items mean that all five calls ran.
        QCOMPARE(store.items().size(), 5);
    }

    // A coroutine still awaiting a call when the worker goes resumes with the call's answer instead of staying
    // suspended (and its frame allocated) for good.
    void destructionResumesTheAwaitingCoroutines()
    {
        MemorySecureStore store;
        std::optional<int> answer;
        {
            KeychainWorker worker(store);
            const auto job = [](SecureStore&) { return 7; };
            const auto keep = [&answer](int value) { answer = value; };
            // Locals are destroyed in reverse order, so this handle goes before the worker. The
            // coroutine has to outlive its handle for the 7 to reach answer, which is declared
            // outside the scope for that reason.
            QCoro::Task<> awaiting = worker.run(job).then(keep);
            Q_UNUSED(awaiting)
        }
        QCOMPARE(answer, std::optional<int>(7));
    }
};

QTEST_GUILESS_MAIN(KeychainWorkerTest)
#include "tst_keychain_worker.moc"
