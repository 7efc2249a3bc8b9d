// A test program whose every wait fails, the way a mistake in a shared helper makes them all fail: tst_wait_ceiling
// runs it under a short limit and checks that each wait still reported.
#include "WaitCeiling.h"

#include <QObject>
#include <QSignalSpy>
#include <QTest>

class WaitCeilingChild : public QObject
{
    Q_OBJECT

    Q_SIGNAL void woken();

    bool m_woken = false;

private Q_SLOTS:
    void cleanup()
    {
        // A cleanup that waits again for what never came.
        [[maybe_unused]] const bool settled = QTest::qWaitFor([this] { return m_woken; }, WaitCeiling::kMs);
    }

    void tryVerify() { QTRY_VERIFY_WITH_TIMEOUT(m_woken, WaitCeiling::kMs); }

    void tryCompare() { QTRY_COMPARE_WITH_TIMEOUT(m_woken, true, WaitCeiling::kMs); }

    void tryVerifyByDefault() { QTRY_VERIFY2(m_woken, "the default timeout"); }

    void signalSpy_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 1;
        QTest::newRow("second") << 2;
    }

    void signalSpy()
    {
        QSignalSpy spy(this, &WaitCeilingChild::woken);
        QVERIFY2(spy.wait(WaitCeiling::kMs), "no signal");
    }

    void waitFor()
    {
        QVERIFY2(QTest::qWaitFor([this] { return m_woken; }, WaitCeiling::kMs), "not woken");
    }
};

QTEST_GUILESS_MAIN(WaitCeilingChild)
#include "wait_ceiling_child.moc"
