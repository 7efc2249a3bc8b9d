// The call-to-action button's state: a grey button never acts, it follows the page's flag, it can enable itself a
// number of seconds after coming on screen, and a page's lock holds it grey whatever the flag and the timer say.

#include "FakeClock.h"
#include "GradientButtonState.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Every test puts its button on a FakeClock and moves the time by hand, so a delay of seconds or a
// wait of an hour passes at once and the moment of a change can be pinned to the millisecond.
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
        // The clock goes to 1999 ms, where the button must still be grey, and then 1 ms further,
        // where it must be enabled.
        QTest::newRow("grey for 2 s") << true << 2 << 2000 << true << false;
        QTest::newRow("enabled page, delay changes nothing") << false << 1 << 1000 << false << false;
        QTest::newRow("no delay stays grey") << true << -1 << 60000 << true << true;
        // With a delay of 0 the button is still grey straight after appeared(); it changes only
        // once the clock is advanced.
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
        // Setting a delay changes nothing by itself: until appeared() is called the button shows
        // the page's flag.
        QCOMPARE(button.isDisabled(), disabled);
        button.appeared();
        QCOMPARE(button.isDisabled(), before);
        QSignalSpy activated(&button, &GradientButtonState::activated);
        QCOMPARE(button.tap(), !before);
        QCOMPARE(activated.size(), before ? 0 : 1);
        // Stops 1 ms short of the delay; the max keeps a wait of 0 from becoming a step of -1 ms.
        clock.advance(std::chrono::milliseconds(std::max(waitMs - 1, 0)));
        if (waitMs > 0) {
            QCOMPARE(button.isDisabled(), before);
        }
        clock.advance(1ms);
        QCOMPARE(button.isDisabled(), after);
        // Emptied so that the count below covers the second tap alone.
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
        // The page's flag is still true here although the timer has enabled the button, so passing
        // through false makes the next true a change and not a repeat.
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
        // No delay was set, so even an hour on screen leaves the button grey.
        clock.advance(1h);
        QVERIFY(!button.tap());
        QVERIFY(activated.isEmpty());
        button.setDisabled(false);
        QVERIFY(button.tap());
        QVERIFY(button.tap());
        QCOMPARE(activated.size(), 2);
    }

    // The state second by second after the button came on screen (at 0 s), with the page's lock held from
    // `lockFrom` until `lockUntil` (seconds; -1 never): "G" grey, "E" enabled, sampled after that second's events.
    void lockHoldsTheButtonGrey_data()
    {
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<int>("enableAfter");
        QTest::addColumn<int>("lockFrom");
        QTest::addColumn<int>("lockUntil");
        QTest::addColumn<QString>("states");
        QTest::newRow("locked through the timer") << true << 2 << 0 << 3 << u"GGGE"_s;
        // The timer enables at 1 s, the lock greys at 2 s, and letting go at 3 s brings the
        // enabled state back, so what the timer did must survive the lock.
        QTest::newRow("locked after the timer enabled it") << true << 1 << 2 << 3 << u"GEGE"_s;
        QTest::newRow("lock let go before the timer") << true << 3 << 0 << 1 << u"GGGE"_s;
        QTest::newRow("enabled page locked for a while") << false << -1 << 1 << 2 << u"EGEE"_s;
        QTest::newRow("grey page, lock let go") << true << -1 << 0 << 1 << u"GGGG"_s;
    }

    void lockHoldsTheButtonGrey()
    {
        QFETCH(bool, disabled);
        QFETCH(int, enableAfter);
        QFETCH(int, lockFrom);
        QFETCH(int, lockUntil);
        QFETCH(QString, states);
        FakeClock clock;
        GradientButtonState button;
        button.setClock(&clock);
        button.setDisabled(disabled);
        button.setEnableAfterSeconds(enableAfter);
        // The spies are attached after the flag and delay are set, so the first setDisabled() is
        // not counted as a change.
        QSignalSpy changes(&button, &GradientButtonState::isDisabledChanged);
        QSignalSpy activated(&button, &GradientButtonState::activated);
        int expectedChanges = 0;
        QChar last = disabled ? u'G' : u'E';
        for (int second = 0; second < states.size(); ++second) {
            if (second > 0) {
                clock.advance(1s);
            } else {
                button.appeared();
            }
            // The lock moves after the clock, so in a second that has both, the timer fires first.
            if (second == lockFrom) {
                button.setLocked(true);
            }
            if (second == lockUntil) {
                button.setLocked(false);
            }
            const bool grey = states[second] == u'G';
            QCOMPARE(button.isDisabled(), grey);
            activated.clear();
            QCOMPARE(button.tap(), !grey);
            QCOMPARE(activated.size(), grey ? 0 : 1);
            // Adds 1 whenever the letter differs from the one before. "GGGE" expects a single
            // signal although the timer ran out under the lock at 2 s; "GEGE" expects three.
            expectedChanges += states[second] != last;
            last = states[second];
        }
        QCOMPARE(changes.size(), expectedChanges);
    }
};

QTEST_GUILESS_MAIN(GradientButtonTest)
#include "tst_gradient_button.moc"
