// When each onboarding page's call-to-action button lets the person go on, tried on the real pages with a finger
// on the fake clock: grey and inert until its page's rule lets go (a choice made, or its seconds on screen
// passed), then drawn enabled, and one tap moves on.

#include "OnboardingScreen.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

UserOnboarding answers(const char* json)
{
    return UserOnboarding::decode(QByteArray(json)).value();
}

constexpr auto kLosing = R"({"unit":"imperial","height":{"feet":5,"inches":10},"weight":180,"goal":"Lose",
                             "goalWeight":165,"weightChangePerWeek":1.0})";

// The screen the button ends the onboarding on instead of moving.
constexpr int kEndsOnboarding = -1;

} // namespace

class NextGateTest : public QObject
{
    Q_OBJECT

    // The button as drawn: its label is grey while it is disabled, white while enabled.
    static bool drawnGrey(QQuickItem* button)
    {
        QQuickItem* label = Screen::findText(button, button->property("title").toString());
        return label && label->property("color").value<QColor>() == QColor(u"#C1C1C1"_s);
    }

    // Whether the button is on screen, whole, where a person can tap it.
    static bool onScreen(Screen& screen, QQuickItem* button)
    {
        const QRectF area = button->mapRectToScene(button->boundingRect());
        return Screen::seen(button) && QRectF(0, 0, screen.view.width(), screen.view.height()).contains(area);
    }

    // A tap that the button must ignore: nothing moves and no answer changes.
    static bool ignored(Screen& screen, const QString& name)
    {
        const int before = screen.router->currentScreen();
        const UserOnboarding answers = screen.router->record();
        return screen.tap(name) && screen.router->currentScreen() == before && screen.router->record() == answers &&
               !screen.store.contains(u"isOnboardingCompleted"_s);
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void buttonLetsThePersonOn_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("button");
        // The card whose choice enables the button; none for the timed and the always enabled buttons.
        QTest::addColumn<QString>("card");
        // The seconds after which the button enables itself; -1 for a button enabled from the start or by a
        // choice.
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("to");

        QTest::newRow("intro: at once") << 0 << u"getStartedButton"_s << QString() << -1 << 1;
        QTest::newRow("gender: a card") << 1 << u"nextButton"_s << u"card1"_s << -1 << 2;
        QTest::newRow("activity level: a card") << 2 << u"nextButton"_s << u"card0"_s << -1 << 3;
        QTest::newRow("trackers tried: a card") << 3 << u"nextButton"_s << u"card1"_s << -1 << 4;
        QTest::newRow("crush goal: 2 s") << 4 << u"nextButton"_s << QString() << 2 << 5;
        QTest::newRow("age: 1 s") << 5 << u"nextButton"_s << QString() << 1 << 6;
        QTest::newRow("height and weight: at once") << 6 << u"nextButton"_s << QString() << -1 << 8;
        QTest::newRow("weight goal: a card") << 8 << u"nextButton"_s << u"card0"_s << -1 << 9;
        QTest::newRow("desired weight: 2 s") << 9 << u"nextButton"_s << QString() << 2 << 10;
        QTest::newRow("weekly pace: 1 s") << 10 << u"nextButton"_s << QString() << 1 << 11;
        QTest::newRow("results: 2 s") << 11 << u"nextButton"_s << QString() << 2 << 12;
        QTest::newRow("realistic goal: 1 s") << 12 << u"nextButton"_s << QString() << 1 << 13;
        QTest::newRow("long-term results: 1 s") << 13 << u"nextButton"_s << QString() << 1 << 14;
        QTest::newRow("accomplish: a card") << 14 << u"nextButton"_s << u"card2"_s << -1 << 15;
        QTest::newRow("diet: a card") << 15 << u"nextButton"_s << u"card3"_s << -1 << 17;
        QTest::newRow("notifications: 2 s") << 17 << u"nextButton"_s << QString() << 2 << 18;
        QTest::newRow("reminder times: 2 s") << 18 << u"nextButton"_s << QString() << 2 << 19;
        QTest::newRow("referral code: 2 s") << 19 << u"nextButton"_s << QString() << 2 << 20;
        QTest::newRow("referral code skip: at once") << 19 << u"skipButton"_s << QString() << -1 << 20;
        QTest::newRow("health access: at once") << 20 << u"nextButton"_s << QString() << -1 << 21;
        QTest::newRow("thank you: 1 s") << 21 << u"nextButton"_s << QString() << 1 << 22;
        QTest::newRow("plan ready: at once") << 24 << u"planReadyButton"_s << QString() << -1 << kEndsOnboarding;
    }

    void buttonLetsThePersonOn()
    {
        QFETCH(int, index);
        QFETCH(QString, button);
        QFETCH(QString, card);
        QFETCH(int, seconds);
        QFETCH(int, to);
        Screen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        QVERIFY(screen.show(index, answers(kLosing)));
        QQuickItem* item = screen.find(button);
        QVERIFY(item);
        // The page may still be sliding or fading in.
        QTRY_VERIFY_WITH_TIMEOUT(onScreen(screen, item), WaitCeiling::kMs);
        const bool gated = !card.isEmpty() || seconds >= 0;
        // Grey from the moment it shows, or enabled from the start; the skip is a plain pill that is never grey.
        if (item->property("isDisabled").isValid()) {
            QCOMPARE(item->property("isDisabled").toBool(), gated);
            QCOMPARE(drawnGrey(item), gated);
        }

        if (!card.isEmpty()) {
            // No time opens it; a choice does, at once.
            QVERIFY(screen.act(u"wait 60000"_s));
            QVERIFY(ignored(screen, button));
            QVERIFY(item->property("isDisabled").toBool());
            QVERIFY(screen.act(u"tap "_s + card));
        } else if (seconds >= 0) {
            // Half a second before its time it is still grey and a tap does nothing; at its time it enables.
            screen.clock.advance(std::chrono::milliseconds(seconds * 1000 - 500));
            QVERIFY(ignored(screen, button));
            QVERIFY(item->property("isDisabled").toBool());
            QVERIFY(drawnGrey(item));
            screen.clock.advance(500ms);
        }
        if (item->property("isDisabled").isValid()) {
            QVERIFY(!item->property("isDisabled").toBool());
            QVERIFY(!drawnGrey(item));
        }

        QVERIFY(screen.tap(button));
        if (to == kEndsOnboarding) {
            QCOMPARE(screen.store.value(u"isOnboardingCompleted"_s), QVariant(true));
            QCOMPARE(screen.router->currentScreen(), index);
        } else {
            QCOMPARE(screen.router->currentScreen(), to);
        }
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }

    // The desired weight: a weight below 1 cannot be saved, so "Next" stays grey while the ruler shows one, even
    // after its two seconds, and turns grey again when the ruler comes back to 0.
    void desiredWeightBelowOneKeepsNextGrey()
    {
        Screen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        // A current weight of 3 with a goal to lose opens the ruler at 0.
        QVERIFY(screen.show(9, answers(R"({"unit":"metric","weight":3,"goal":"Lose"})")));
        QTRY_COMPARE_WITH_TIMEOUT(screen.probe(u"chosenWeight"_s, u"text"_s).toString(), u"0"_s, WaitCeiling::kMs);
        QQuickItem* next = screen.find(u"nextButton"_s);
        QVERIFY(screen.act(u"wait 2000"_s));
        QVERIFY(next->property("isDisabled").toBool());
        QVERIFY(drawnGrey(next));
        QVERIFY(ignored(screen, u"nextButton"_s));

        QVERIFY(screen.act(u"ruler weightRuler 1"_s));
        QCOMPARE(screen.probe(u"chosenWeight"_s, u"text"_s).toString(), u"1"_s);
        QVERIFY(!next->property("isDisabled").toBool());
        QVERIFY(!drawnGrey(next));
        QVERIFY(screen.act(u"ruler weightRuler -1"_s));
        QCOMPARE(screen.probe(u"chosenWeight"_s, u"text"_s).toString(), u"0"_s);
        QVERIFY(next->property("isDisabled").toBool());
        QVERIFY(ignored(screen, u"nextButton"_s));

        QVERIFY(screen.act(u"ruler weightRuler 2"_s));
        QCOMPARE(screen.probe(u"chosenWeight"_s, u"text"_s).toString(), u"2"_s);
        QVERIFY(screen.tap(u"nextButton"_s));
        QCOMPARE(screen.router->currentScreen(), 10);
        QCOMPARE(screen.router->record().goalWeight, 2);
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }
};

QTEST_MAIN(NextGateTest)
#include "tst_next_gate.moc"
