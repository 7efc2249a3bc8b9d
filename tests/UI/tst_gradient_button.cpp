// The call-to-action button's state: a grey button never acts, it follows the page's flag and it can enable
// itself a number of seconds after coming on screen.

#include "FakeClock.h"
#include "GradientButtonState.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class GradientButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonEnablesItself_data()
    {
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<int>("enableAfter");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<bool>("before"); // isDisabled just before waitMs
        QTest::addColumn<bool>("after");  // isDisabled at waitMs
        QTest::newRow("grey for 2 s") << true << 2 << 2000 << true << false;
        QTest::newRow("enabled page, delay changes nothing") << false << 1 << 1000 << false << false;
        QTest::newRow("no delay stays grey") << true << -1 << 60000 << true << true;
        QTest::newRow("0 s enables on the next turn") << true << 0 << 0 << true << false;
    }

    void buttonEnablesItself()
    {
        QFETCH(bool, disabled);
        QFETCH(int, enableAfter);
        QFETCH(int, waitMs);
        QFETCH(bool, before);
        QFETCH(bool, after);
        FakeClock clock;
        GradientButtonState button;
        button.setClock(&clock);
        button.setDisabled(disabled);
        button.setEnableAfterSeconds(enableAfter);
        QCOMPARE(button.isDisabled(), disabled);
        button.appeared();
        QCOMPARE(button.isDisabled(), before);
        QSignalSpy activated(&button, &GradientButtonState::activated);
        QCOMPARE(button.tap(), !before);
        QCOMPARE(activated.size(), before ? 0 : 1);
        clock.advance(std::chrono::milliseconds(std::max(waitMs - 1, 0)));
        if (waitMs > 0) {
            QCOMPARE(button.isDisabled(), before);
        }
        clock.advance(1ms);
        QCOMPARE(button.isDisabled(), after);
        activated.clear();
        QCOMPARE(button.tap(), !after);
        QCOMPARE(activated.size(), after ? 0 : 1);
    }

    void buttonFollowsThePage()
    {
        FakeClock clock;
        GradientButtonState button;
        button.setClock(&clock);
        button.setDisabled(true);
        button.setEnableAfterSeconds(1);
        button.appeared();
        clock.advance(1s);
        QVERIFY(!button.isDisabled());
        button.setDisabled(false);
        button.setDisabled(true);
        QVERIFY(button.isDisabled());
        clock.advance(10s); // the timer fired once and does not again
        QVERIFY(button.isDisabled());
        button.setDisabled(false);
        QVERIFY(!button.isDisabled());
    }

    void greyButtonNeverActs()
    {
        FakeClock clock;
        GradientButtonState button;
        button.setClock(&clock);
        QSignalSpy activated(&button, &GradientButtonState::activated);
        button.setDisabled(true);
        button.appeared();
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!button.tap());
        }
        clock.advance(1h);
        QVERIFY(!button.tap());
        QVERIFY(activated.isEmpty());
        button.setDisabled(false);
        QVERIFY(button.tap());
        QVERIFY(button.tap());
        QCOMPARE(activated.size(), 2);
    }
};

QTEST_GUILESS_MAIN(GradientButtonTest)
#include "tst_gradient_button.moc"
