// The Firebase Analytics collection gate: arming from the Info.plist and the persisted flag, holding at most 500
// sends, releasing once with a reason, replaying in order, and the one-shot timeout on the injected clock.

#include "VTRCollectionGate.h"
#include "VTRLog.h"
#include "VantorTestRig.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <thread>

using namespace std::chrono_literals;

// Drives the gate with the rig's bundle, defaults and clock, so launches, stored flags and hours
// of waiting are simulated without real delays. Tests that need a closed gate start from
// holdingGate().
class TestCollectionGate : public QObject
{
    Q_OBJECT

private:
    std::optional<VantorTestRig> m_rig;

    const QString releasedKey = QString::fromLatin1(VTRCollectionGate::releasedKey);

    // Has to run before the gate is armed, since arming is what reads this value.
    void deferCollection()
    {
        m_rig->bundle.set(QString::fromLatin1(VTRCollectionGate::collectionEnabledInfoKey), false);
    }

    // Returns an armed gate with an emptied log, so a test counts only what is written after
    // arming. The gate is built on the rig's objects and is gone before cleanup() resets the rig,
    // as each test owns it in a local variable.
    std::unique_ptr<VTRCollectionGate> holdingGate()
    {
        deferCollection();
        auto gate = std::make_unique<VTRCollectionGate>(m_rig->bundle, m_rig->defaults, m_rig->clock);
        gate->armIfConfigured();
        // QCOMPARE contains a plain return, which would not compile in a function returning a
        // pointer. The lambda, called on the spot, gives it a void function to leave; after a
        // failure the gate is still returned.
        [&] { QCOMPARE(gate->state(), VTRCollectionGate::State::Holding); }();
        m_rig->log->clear();
        return gate;
    }

    // Collects the reasons of all release lines in log order, so the length of the list is the
    // number of releases. A line without a detail still counts, as an empty string.
    QStringList releases() const
    {
        QStringList result;
        for (const VTRLogLine& line : m_rig->log->lines()) {
            if (line.message == QStringLiteral("Firebase Analytics collection released")) {
                result.append(line.detail.value_or(QString()));
            }
        }
        return result;
    }

private Q_SLOTS:
    void init()
    {
        m_rig.emplace();
        // The recording adapter lets the tests see whether and how often collection was switched
        // on.
        m_rig->installAnalytics();
    }

    void cleanup() { m_rig.reset(); }

    // Anything but a Boolean false in the Info.plist leaves the gate open: sends run at once, release and timeout
    // do nothing.
    void staysOpenUnlessCollectionIsDeferred_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("expectedLines");
        // An invalid QVariant stands for an absent key: the test then leaves the bundle untouched.
        QTest::newRow("key absent") << QVariant() << QStringList{};
        QTest::newRow("true") << QVariant(true) << QStringList{};
        QTest::newRow("text \"false\"")
            << QVariant(QStringLiteral("false"))
            << QStringList{QStringLiteral(
                   "FIREBASE_ANALYTICS_COLLECTION_ENABLED is not a Boolean, Firebase collection gate not armed")};
        QTest::newRow("number 0")
            << QVariant(qint64(0))
            << QStringList{QStringLiteral(
                   "FIREBASE_ANALYTICS_COLLECTION_ENABLED is not a Boolean, Firebase collection gate not armed")};
    }

    void staysOpenUnlessCollectionIsDeferred()
    {
        QFETCH(QVariant, value);
        QFETCH(QStringList, expectedLines);
        if (value.isValid()) {
            m_rig->bundle.set(QString::fromLatin1(VTRCollectionGate::collectionEnabledInfoKey), value);
        }
        VTRCollectionGate gate(m_rig->bundle, m_rig->defaults, m_rig->clock);
        gate.armIfConfigured();
        QCOMPARE(m_rig->lines(), expectedLines);

        int ran = 0;
        gate.submit(QStringLiteral("login"), [&] { ++ran; });
        QCOMPARE(ran, 1);
        // The clock moves 10 s, past these 8 s, so a timer started on an open gate would have
        // fired by the checks below.
        gate.scheduleTimeout(8);
        gate.release(QStringLiteral("att_answered"));
        m_rig->clock.advance(10s);
        QCOMPARE(gate.state(), VTRCollectionGate::State::Open);
        QVERIFY(!gate.hasTimeout());
        QCOMPARE(m_rig->lines(), expectedLines);
        QVERIFY(m_rig->analytics->calls().isEmpty());
        // The flag must not be written by a gate that never held anything, since a later launch
        // that does defer collection would find it and not arm.
        QVERIFY(!m_rig->defaults.contains(releasedKey));
    }

    void holdsUntilReleasedThenReplaysInOrderAndRemembers()
    {
        {
            // The inner scope ends this gate before the next one is made, while the rig and its
            // stored defaults live on, as between two launches.
            auto gate = holdingGate();
            QStringList ran;
            for (const char* name : {"a", "b", "c"}) {
                const QString label = QString::fromLatin1(name);
                // The label is captured by value because it goes out of scope long before the
                // replay runs the lambda.
                gate->submit(label, [&ran, label] { ran.append(label); });
            }
            QVERIFY(ran.isEmpty());
            QCOMPARE(gate->heldCount(), 3);

            gate->release(QStringLiteral("att_answered"));
            // The clock has not moved, so the replay is complete by the time release() returns.
            QCOMPARE(ran, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
            QCOMPARE(m_rig->lines(),
                     (QStringList{QStringLiteral("Firebase Analytics collection released: att_answered"),
                                  QStringLiteral("Replaying Firebase sends held for the collection gate: 3")}));
            QCOMPARE(m_rig->analytics->calls().size(), 1);
            QCOMPARE(m_rig->analytics->calls().constFirst().operation, QStringLiteral("setCollectionEnabled"));
            QCOMPARE(m_rig->analytics->calls().constFirst().arguments, QVariantList{true});
            QCOMPARE(m_rig->defaults.value(releasedKey), QVariant(true));
            QCOMPARE(gate->state(), VTRCollectionGate::State::Open);

            gate->release(QStringLiteral("timeout after 8.0s")); // a second release does nothing
            QCOMPARE(releases(), QStringList{QStringLiteral("att_answered")});
        }
        // The next launch finds the flag and never arms.
        m_rig->log->clear();
        VTRCollectionGate next(m_rig->bundle, m_rig->defaults, m_rig->clock);
        next.armIfConfigured();
        QCOMPARE(next.state(), VTRCollectionGate::State::Open);
        QVERIFY(m_rig->log->lines().isEmpty());
    }

    // Of 503 sends, 1 to 500 are kept and 501 to 503 dropped. Only the first drop is logged, and
    // what is lost are the newest sends, not the oldest.
    void keepsAtMost500AndWarnsOnceWithTheFirstDroppedLabel()
    {
        auto gate = holdingGate();
        QList<int> ran;
        for (int i = 1; i <= 503; ++i) {
            gate->submit(QStringLiteral("event_%1").arg(i), [&ran, i] { ran.append(i); });
        }
        QCOMPARE(gate->heldCount(), VTRCollectionGate::capacity);
        QCOMPARE(m_rig->log->lines().size(), 1);
        QCOMPARE(m_rig->log->lines().constFirst().tier, VTRLogTier::Error);
        QCOMPARE(m_rig->lines(),
                 QStringList{QStringLiteral("Firebase collection gate full, dropping sends: event_501")});

        gate->release(QStringLiteral("att_answered"));
        QCOMPARE(ran.size(), 500);
        QCOMPARE(ran.constFirst(), 1);
        QCOMPARE(ran.constLast(), 500);
    }

    // A send made by a replayed send is held behind the batch and replayed by the next pass, still in order.
    void sendsSubmittedDuringReplayRunLast()
    {
        auto gate = holdingGate();
        QStringList ran;
        gate->submit(QStringLiteral("first"), [&] {
            ran.append(QStringLiteral("first"));
            gate->submit(QStringLiteral("nested"), [&] { ran.append(QStringLiteral("nested")); });
        });
        gate->submit(QStringLiteral("second"), [&] { ran.append(QStringLiteral("second")); });
        // The first pass takes a batch of two, first and second. Running first submits nested
        // while the gate is still replaying, so it waits for a second pass of one, which explains
        // the two "Replaying" lines.
        gate->release(QStringLiteral("att_answered"));
        QCOMPARE(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("nested")}));
        QCOMPARE(m_rig->lines().filter(QStringLiteral("Replaying")),
                 (QStringList{QStringLiteral("Replaying Firebase sends held for the collection gate: 2"),
                              QStringLiteral("Replaying Firebase sends held for the collection gate: 1")}));
        QCOMPARE(gate->state(), VTRCollectionGate::State::Open);
    }

    void timeoutReleasesOnceUnlessAnsweredFirst_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("answerAfterMs"); // -1: never answered
        QTest::addColumn<int>("notBeforeMs");
        QTest::addColumn<QStringList>("expectedReleases");
        // notBeforeMs is a moment at which the gate must still hold: 7999 ms is one short of the 8
        // s timeout, and in the next row 1999 ms is one short of the answer.
        QTest::newRow("8 s, no answer") << 8.0 << -1 << 7999 << QStringList{QStringLiteral("timeout after 8.0s")};
        QTest::newRow("8 s, answered after 2 s") << 8.0 << 2000 << 1999 << QStringList{QStringLiteral("att_answered")};
        QTest::newRow("fraction") << 0.25 << -1 << 249 << QStringList{QStringLiteral("timeout after 0.25s")};
        // With notBeforeMs at 0 the check for Holding is skipped, since this timeout may fire at
        // once. The reason keeps the negative number as given.
        QTest::newRow("negative: at once") << -3.0 << -1 << 0 << QStringList{QStringLiteral("timeout after -3.0s")};
    }

    void timeoutReleasesOnceUnlessAnsweredFirst()
    {
        QFETCH(double, seconds);
        QFETCH(int, answerAfterMs);
        QFETCH(int, notBeforeMs);
        QFETCH(QStringList, expectedReleases);

        auto gate = holdingGate();
        gate->scheduleTimeout(seconds);
        gate->scheduleTimeout(seconds); // a second call adds nothing
        QCOMPARE(m_rig->clock.pendingCount(), 1);
        QVERIFY(gate->hasTimeout());

        if (notBeforeMs > 0) {
            m_rig->clock.advance(std::chrono::milliseconds(notBeforeMs));
            QCOMPARE(gate->state(), VTRCollectionGate::State::Holding);
        }
        if (answerAfterMs >= 0) {
            // The clock already stands at notBeforeMs, so only the rest is added: 2000 - 1999 = 1
            // ms.
            m_rig->clock.advance(std::chrono::milliseconds(answerAfterMs - notBeforeMs));
            gate->release(QStringLiteral("att_answered"));
            QCOMPARE(m_rig->clock.pendingCount(), 0); // the timeout was cancelled
        }
        // Goes well past the longest timeout in the table, so a cancelled or doubled timer that
        // still fired would show up as an extra release.
        m_rig->clock.advance(60s);
        QCOMPARE(releases(), expectedReleases);
        QCOMPARE(gate->state(), VTRCollectionGate::State::Open);
        QVERIFY(!gate->hasTimeout());
    }

    // Timeouts no timer can count neither crash nor release: the gate waits for the answer.
    void uncountableTimeoutsNeverFire_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("1e300") << 1e300;
        // 30 days are 2,592,000,000 ms, more than the 2,147,483,647 that a signed 32-bit
        // millisecond count can hold.
        QTest::newRow("30 days") << 30.0 * 24 * 3600;
    }

    void uncountableTimeoutsNeverFire()
    {
        QFETCH(double, seconds);
        auto gate = holdingGate();
        gate->scheduleTimeout(seconds);
        // This timeout would be countable, so it proves that the first call used up the one-shot
        // even though its timer can never fire.
        gate->scheduleTimeout(8); // already armed: ignored
        // 40 days, so that the 30-day row is also past its nominal end.
        m_rig->clock.advance(std::chrono::hours(24 * 40));
        QCOMPARE(gate->state(), VTRCollectionGate::State::Holding);
        gate->release(QStringLiteral("att_answered"));
        QCOMPARE(releases(), QStringList{QStringLiteral("att_answered")});
    }

    // Sends from several threads while the main thread releases: each runs exactly once, in each thread's order.
    void concurrentSendsAndReleaseLoseNothing()
    {
        auto gate = holdingGate();
        constexpr int threads = 4;
        constexpr int perThread = 100; // 400 in all: under the cap even if none has run before the release
        // Sends can run on the main thread during the replay and on the workers once the gate is
        // open, so the shared lists need a lock.
        std::mutex mutex;
        // One list per thread, created before any worker starts, so the workers never change the
        // outer list's size.
        QList<QList<int>> ran(threads);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // t is captured by value because the loop moves on while the worker runs; the rest is
            // by reference and stays valid until the join.
            workers.emplace_back([&, t] {
                for (int i = 0; i < perThread; ++i) {
                    gate->submit(QStringLiteral("send"), [&, t, i] {
                        std::lock_guard lock(mutex);
                        ran[t].append(i);
                    });
                }
            });
        }
        // Called while the workers may still be submitting, so some sends can be held and replayed
        // here and others run directly on their own thread.
        gate->release(QStringLiteral("att_answered"));
        for (auto& worker : workers) {
            // Joining comes before the checks: afterwards no thread can submit or append, and the
            // lists are read without the lock.
            worker.join();
        }
        QCOMPARE(gate->state(), VTRCollectionGate::State::Open);
        for (int t = 0; t < threads; ++t) {
            QCOMPARE(ran[t].size(), perThread);
            for (int i = 0; i < perThread; ++i) {
                // With the size already checked, value i at position i rules out a lost, repeated
                // or swapped send within a thread. No order between threads is expected.
                QCOMPARE(ran[t][i], i);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCollectionGate)
#include "tst_vtr_collection_gate.moc"
