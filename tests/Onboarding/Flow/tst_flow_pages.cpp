// The onboarding's information and set-up pages read back from the window: for a given state of the answers and
// a person's steps, the texts and numbers each page shows, when its button is enabled, and what it shows when the
// person comes back to it. One table per page.

#include "PageFacts.h"
#include "WaitCeiling.h"

#include "PlatewiseQmlPlugins.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

using PageFacts::kNoAnswers;

// The record as JSON with imperial units and the given goal: withGoal("Gain") yields
// {"unit":"imperial","goal":"Gain"}.
QString withGoal(const char* goal)
{
    // The goal goes in as written, with its case kept and nothing escaped. A quote or backslash in
    // it would break the JSON that PageFacts::answers decodes.
    return u"{\"unit\":\"imperial\",\"goal\":\"%1\"}"_s.arg(QLatin1String(goal));
}

} // namespace

// A table slot ending in _data fills rows, and Qt Test then calls the slot of the same name once
// per row. PageFacts::check opens a new Screen for that row, so no window or answers carry over
// from one row to the next. The two tests at the end have no table and drive their own Screen.
class FlowPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other slots. The expected texts are American English, so
    // the default locale is fixed here rather than taken from the machine. QLocale objects made
    // before this call would keep the old default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The intro's demonstration on the clock: scanning first, the three food labels from 6.3 s.
    void introPage_data()
    {
        // The columns must exist before the first newRow. Values are then streamed in column
        // order: answers, steps, shows, hides, facts. A value left out or swapped shifts the ones
        // after it into the wrong column.
        PageFacts::addColumns();
        // Texts are matched whole, so the space that ends the "Simplify" title is part of what is
        // expected; without it the title would not be found.
        QTest::newRow("scanning") << kNoAnswers << QStringList{}
                                  << QStringList{u"Scanning..."_s, u"Simplify Your Calorie Tracking. "_s,
                                                 u"Just take a photo of your meal and we will do the rest."_s,
                                                 u"Get Started"_s}
                                  << QStringList{u"Quinoa"_s, u"Tomatoes"_s, u"Kale"_s}
                                  << QVariantMap{{u"getStartedButton.isDisabled"_s, false},
                                                 {u"scanTick.visible"_s, false}};
        // 6300 ms is the 6.3 s at which the labels are due. The three labels are polled for, but
        // "Scanning..." is looked up just once after they are found, so it must be gone by then.
        QTest::newRow("scanned, labels shown")
            << kNoAnswers << QStringList{u"wait 6300"_s, u"await kaleLabel"_s}
            << QStringList{u"Quinoa"_s, u"Tomatoes"_s, u"Kale"_s, u"Get Started"_s} << QStringList{u"Scanning..."_s}
            << QVariantMap{{u"scanTick.visible"_s, true}};
    }
    // The index is the one link between the table and its page: Screen::open gets it as it stands.
    // If the page's place in the flow moves, this number has to move too, or the rows are read
    // against another page.
    void introPage() { PageFacts::check(0); }

    void crushGoalPage_data()
    {
        PageFacts::addColumns();
        // The rows show one of the two sentences and hide the other, which catches a page that
        // picks the wrong one or shows both. The apostrophe is the curly U+2019; a straight one
        // would not match.
        const QString loss = u"Based on Platewise\u2019s data, weight loss is usually delayed initially, but after 7 "
                             u"days, it can accelerate rapidly."_s;
        const QString gain = u"Based on Platewise\u2019s data, muscle gain is usually delayed initially, but after 7 "
                             u"days, it can increase rapidly."_s;
        const QStringList days{u"Day 5"_s, u"Day 10"_s, u"Day 15"_s, u"Day 20"_s};
        // The + binds tighter than <<, so the day labels join the list of shown texts instead of
        // being streamed as a further column. The progress is compared as text, here "0.2".
        QTest::newRow("gain") << withGoal("Gain") << QStringList{}
                              << QStringList{u"You Have a Great Potential to Crush Your Goal"_s, gain, u"Next"_s} + days
                              << QStringList{loss}
                              << QVariantMap{{u"progressLine.progress"_s, 0.2}, {u"nextButton.isDisabled"_s, true}};
        QTest::newRow("lose") << withGoal("Lose") << QStringList{} << QStringList{loss} << QStringList{gain}
                              << QVariantMap{};
        // The record has no goal key at all here, and the page falls back to the weight loss
        // sentence.
        QTest::newRow("no goal") << kNoAnswers << QStringList{} << QStringList{loss} << QStringList{gain}
                                 << QVariantMap{};
        // The goal is matched with its case on this page: "gain" is not "Gain" and gets the weight
        // loss sentence.
        QTest::newRow("gain in lower case")
            << withGoal("gain") << QStringList{} << QStringList{loss} << QStringList{gain} << QVariantMap{};
    }
    void crushGoalPage() { PageFacts::check(4); }

    void resultsPage_data()
    {
        PageFacts::addColumns();
        // These differ in the first word alone, so a row has to name the one it shows and the one
        // it hides.
        const QString lose = u"Lose twice as much weight with Platewise"_s;
        const QString gain = u"Gain twice as much weight with Platewise"_s;
        // The bars and their labels grow in as the page is shown.
        QTest::newRow("gain") << withGoal("Gain") << QStringList{u"wait 0"_s}
                              << QStringList{gain,
                                             u"20%"_s,
                                             u"2X"_s,
                                             u"Without"_s,
                                             u"With"_s,
                                             u"Platewise"_s,
                                             u"Platewise makes it easy and holds you accountable."_s,
                                             u"Next"_s}
                              << QStringList{lose}
                              << QVariantMap{{u"progressLine.progress"_s, 0.55}, {u"nextButton.isDisabled"_s, true}};
        QTest::newRow("lose") << withGoal("Lose") << QStringList{} << QStringList{lose} << QStringList{gain}
                              << QVariantMap{};
        // Anything but "Gain" gets the "Lose" headline, and that includes a person who wants to
        // keep their weight.
        QTest::newRow("maintain") << withGoal("Maintain") << QStringList{} << QStringList{lose} << QStringList{gain}
                                  << QVariantMap{};
        QTest::newRow("gain in lower case")
            << withGoal("gain") << QStringList{} << QStringList{lose} << QStringList{gain} << QVariantMap{};
        // With no texts to look for, this row rests on the bar heights, which are polled until
        // they are reached. The expected whole numbers and the items' real heights are both turned
        // into text first, so 115 and 115.0 compare equal.
        QTest::newRow("bars grown") << kNoAnswers << QStringList{u"wait 0"_s} << QStringList{} << QStringList{}
                                    << QVariantMap{{u"WithoutBar.height"_s, 115}, {u"WithBar.height"_s, 216}};
    }
    void resultsPage() { PageFacts::check(11); }

    void longTermResultsPage_data()
    {
        PageFacts::addColumns();
        const QString loss = u"80% of Platewise users maintain their weight loss even 6 months later."_s;
        // Differs from the sentence above in "gain" against "loss" alone, so the matching card is
        // checked by its visible property as well.
        const QString gain = u"80% of Platewise users maintain their weight gain even 6 months later."_s;
        // The curves and their labels are drawn in as the page is shown.
        QTest::newRow("lose") << withGoal("Lose") << QStringList{u"wait 0"_s}
                              << QStringList{u"Platewise Creates Long-Term Results"_s,
                                             loss,
                                             u"Your Weight"_s,
                                             u"Traditional Diet"_s,
                                             u"Platewise"_s,
                                             u"Month 1"_s,
                                             u"Month 6"_s,
                                             u"Next"_s}
                              << QStringList{gain}
                              << QVariantMap{{u"progressLine.progress"_s, 0.65},
                                             {u"loseCard.visible"_s, true},
                                             {u"nextButton.isDisabled"_s, true}};
        // "Your Weight" is a label of the lose card. Finding it here would mean that the wrong
        // card is on screen, or both of them.
        QTest::newRow("gain") << withGoal("Gain") << QStringList{u"wait 0"_s}
                              << QStringList{gain, u"Platewise"_s, u"Traditional Diet"_s, u"Month 1"_s, u"Month 6"_s}
                              << QStringList{loss, u"Your Weight"_s} << QVariantMap{{u"gainCard.visible"_s, true}};
        // Unlike on the two pages tested above, where "gain" counts as no gain at all, "GAIN"
        // picks the gain card here. Sharing one comparison between the pages would change one side
        // or the other.
        QTest::newRow("gain in capitals") << withGoal("GAIN") << QStringList{} << QStringList{gain} << QStringList{loss}
                                          << QVariantMap{{u"gainCard.visible"_s, true}};
        // The lose card is the fallback, for "Maintain" here and for a missing goal in the next
        // row.
        QTest::newRow("maintain") << withGoal("Maintain") << QStringList{} << QStringList{loss} << QStringList{gain}
                                  << QVariantMap{{u"loseCard.visible"_s, true}};
        QTest::newRow("no goal") << kNoAnswers << QStringList{} << QStringList{loss} << QStringList{gain}
                                 << QVariantMap{{u"loseCard.visible"_s, true}};
    }
    void longTermResultsPage() { PageFacts::check(13); }

    void notificationsPage_data()
    {
        PageFacts::addColumns();
        QTest::newRow("shown") << kNoAnswers << QStringList{}
                               << QStringList{u"Get Notified!"_s, u"Turn Off Notifications Anytime In Settings"_s,
                                              u"Next"_s}
                               << QStringList{}
                               << QVariantMap{{u"progressLine.progress"_s, 0.85}, {u"nextButton.isDisabled"_s, true}};
        // Back on this page passes through the redirect before it and shows the page again, grey again.
        QTest::newRow("its own back arrow")
            << kNoAnswers << QStringList{u"wait 2000"_s, u"back"_s} << QStringList{u"Get Notified!"_s} << QStringList{}
            << QVariantMap{{u"nextButton.isDisabled"_s, true}};
    }
    // The row that goes back must end on this same page, since check reads whatever is on screen
    // once the steps are done.
    void notificationsPage() { PageFacts::check(17); }

    void referralCodePage_data()
    {
        PageFacts::addColumns();
        // The question is drawn as two texts, "Do You Have A Referral" and "Code?", and has to be
        // listed that way: the joined sentence would match neither.
        QTest::newRow("empty") << kNoAnswers << QStringList{}
                               << QStringList{u"Do You Have A Referral"_s, u"Code?"_s,
                                              u"Enter your referral code here"_s, u"Skip"_s, u"Next"_s}
                               << QStringList{}
                               << QVariantMap{{u"progressLine.progress"_s, 0.875},
                                              {u"nextButton.isDisabled"_s, true},
                                              {u"referralField.text"_s, u""_s}};
        // The tap comes first so that the field has the focus when the typing starts. The code is
        // then checked twice, as text in the window and as the field's own property, and the hint
        // must have made way for it.
        QTest::newRow("a code typed") << kNoAnswers << QStringList{u"tap referralField"_s, u"type AB 12"_s}
                                      << QStringList{u"AB 12"_s} << QStringList{u"Enter your referral code here"_s}
                                      << QVariantMap{{u"referralField.text"_s, u"AB 12"_s}};
        // The page opens with its button disabled, so the wait has to come before the tap. Leaving
        // by "Next" and coming back must drop the typed code and bring the hint back.
        QTest::newRow("coming back: an empty field")
            << kNoAnswers
            << QStringList{u"tap referralField"_s, u"type AB 12"_s, u"wait 2000"_s, u"tap nextButton"_s, u"back"_s}
            << QStringList{u"Enter your referral code here"_s} << QStringList{u"AB 12"_s}
            << QVariantMap{{u"referralField.text"_s, u""_s}};
    }
    void referralCodePage() { PageFacts::check(19); }

    void healthAccessPage_data()
    {
        PageFacts::addColumns();
        // The button here is enabled from the start, whereas the notification, referral and
        // thank-you pages open with theirs disabled.
        QTest::newRow("shown") << kNoAnswers << QStringList{}
                               << QStringList{u"Connect to Apple Health"_s,
                                              u"You can change that anytime in the settings"_s,
                                              u"Platewise tracks your steps and adjust your goals accordingly"_s,
                                              u"Continue"_s}
                               << QStringList{}
                               << QVariantMap{{u"progressLine.progress"_s, 0.89}, {u"nextButton.isDisabled"_s, false}};
    }
    void healthAccessPage() { PageFacts::check(20); }

    void thankYouPage_data()
    {
        PageFacts::addColumns();
        // The two pieces of the promise have no comma between them, so they form one string. A
        // comma would turn them into two texts, and neither would match the single text on the
        // page.
        QTest::newRow("shown") << kNoAnswers << QStringList{}
                               << QStringList{u"Thank you for trusting us"_s,
                                              u"We promise to always keep your personal information private and "
                                              u"secure."_s,
                                              u"Next"_s}
                               << QStringList{}
                               << QVariantMap{{u"progressLine.progress"_s, 0.95}, {u"nextButton.isDisabled"_s, true}};
    }
    void thankYouPage() { PageFacts::check(21); }

    // The calculating page's counter, status line and checklist at the ticks where they change.
    void calculatingPage_data()
    {
        PageFacts::addColumns();
        // Gives the facts for a checklist with its first `count` rows ticked. checked(2) expects
        // true for checkRow0 and checkRow1 and false for checkRow2 to checkRow4, so a row ticked
        // too early fails as surely as one ticked too late.
        const auto checked = [](int count) {
            QVariantMap facts;
            for (int row = 0; row < 5; ++row) {
                facts.insert(u"checkRow%1.checked"_s.arg(row), row < count);
            }
            return facts;
        };
        // The line breaks in the title are part of its text and must match. The middle dot and the
        // space before each list entry belong to the entry too.
        QTest::newRow("0 s") << kNoAnswers << QStringList{}
                             << QStringList{u"0%"_s,
                                            u"We're setting\neverything up\nfor you"_s,
                                            u"Analyzing your information..."_s,
                                            u"Daily Recommendation"_s,
                                            u"\u00B7 Calories"_s,
                                            u"\u00B7 Carbohydrates"_s,
                                            u"\u00B7 Protein"_s,
                                            u"\u00B7 Fats"_s,
                                            u"\u00B7 Health Score"_s,
                                            u"Calculated with the Mifflin-St Jeor equation. Sources and the medical "
                                            u"disclaimer are on the next screen."_s}
                             << QStringList{} << checked(0);
        // The waits are whole ticks of 80 ms: 80 is tick 1, and 2080 is tick 26. The percentages
        // expected in this table fit 0.7 per tick with the fraction cut off, so tick 1 gives 0.7
        // and still reads "0%".
        QTest::newRow("tick 1") << kNoAnswers << QStringList{u"wait 80"_s} << QStringList{u"0%"_s} << QStringList{}
                                << checked(0);
        // 26 x 0.7 = 18.2, shown as 18%. The status line has already moved on, while no row is
        // ticked yet.
        QTest::newRow("tick 26") << kNoAnswers << QStringList{u"wait 2080"_s}
                                 << QStringList{u"18%"_s, u"Calculating your BMR..."_s} << QStringList{} << checked(0);
        // 29 x 0.7 = 20.3, shown as 20%, and the first row is ticked.
        QTest::newRow("tick 29") << kNoAnswers << QStringList{u"wait 2320"_s} << QStringList{u"20%"_s} << QStringList{}
                                 << checked(1);
        // 4880 / 80 = 61 ticks, and 61 x 0.7 = 42.7. The page shows 42%, not 43%, so the number is
        // cut and not rounded.
        QTest::newRow("tick 61") << kNoAnswers << QStringList{u"wait 4880"_s}
                                 << QStringList{u"42%"_s, u"Applying the BMR formula..."_s} << QStringList{}
                                 << checked(2);
        // 142 x 0.7 = 99.4. The fifth row is already ticked at 99%, one tick before the counter is
        // full.
        QTest::newRow("tick 142") << kNoAnswers << QStringList{u"wait 11360"_s}
                                  << QStringList{u"99%"_s, u"Finalizing results..."_s} << QStringList{} << checked(5);
        // 143 x 0.7 = 100.1, which must read "100%".
        QTest::newRow("tick 143") << kNoAnswers << QStringList{u"wait 11440"_s} << QStringList{u"100%"_s}
                                  << QStringList{} << checked(5);
    }
    void calculatingPage() { PageFacts::check(22); }

    // The plan-ready page over the answers and the plan the calculating page stored; today is June 1, 2024.
    void planReadyPage_data()
    {
        PageFacts::addColumns();
        // A piece of the record, to be put inside its outer braces. The %1 before the closing
        // brace takes the optional weight change and weeks; they bring their own leading comma. It
        // must be filled or emptied with arg() before use, or the marker stays in the JSON.
        const QString plan =
            u"\"plan\":{\"calorieGoal\":2000,\"proteinGoal\":150,\"fatsGoal\":60,\"carbsGoal\":200%1}"_s;
        // 12 weeks are 84 days, and June 1 plus 84 days is August 24. The change of 12.0 is shown
        // without its decimals.
        QTest::newRow("lose, in pounds") << u"{\"unit\":\"imperial\",\"goal\":\"Lose\",\"weight\":180,%1}"_s.arg(
                                                plan.arg(u",\"weightGoalChanged\":12.0,\"weeksToAchieveGoal\":12"_s))
                                         << QStringList{}
                                         << QStringList{u"Congratulations Your Custom Plan Is Ready!"_s,
                                                        u"You should Lose:"_s,
                                                        u"12 lbs by August 24"_s,
                                                        u"Daily recommendation"_s,
                                                        u"2000"_s,
                                                        u"Calories"_s,
                                                        u"150g"_s,
                                                        u"Protein"_s,
                                                        u"200g"_s,
                                                        u"Carbs"_s,
                                                        u"60g"_s,
                                                        u"Fats"_s,
                                                        u"Data Sources & Medical Disclaimer"_s,
                                                        u"Next"_s}
                                         << QStringList{} << QVariantMap{{u"planReadyButton.isDisabled"_s, false}};
        // 7.5 is rounded up to 8, and 4 weeks from June 1 is June 29. The metric unit turns the
        // label into "kgs".
        QTest::newRow("gain, in kilograms, rounded")
            << u"{\"unit\":\"metric\",\"goal\":\"Gain\",\"weight\":60,%1}"_s.arg(
                   plan.arg(u",\"weightGoalChanged\":7.5,\"weeksToAchieveGoal\":4"_s))
            << QStringList{} << QStringList{u"You should Gain:"_s, u"8 kgs by June 29"_s} << QStringList{}
            << QVariantMap{};
        // The empty argument removes the marker, so the plan ends after carbsGoal. With nothing to
        // gain or lose, the page shows the present weight, 70, and no date.
        QTest::newRow("maintain") << u"{\"unit\":\"metric\",\"goal\":\"Maintain\",\"weight\":70,%1}"_s.arg(
                                         plan.arg(QString()))
                                  << QStringList{} << QStringList{u"You should Maintain:"_s, u"70 kgs"_s}
                                  << QStringList{} << QVariantMap{};
        // The goal is matched with its case here, so "lose" is treated as "Maintain": the headline
        // changes, and the line below shows the present weight of 150 in place of an amount and a
        // date.
        QTest::newRow("lose in lower case") << u"{\"unit\":\"imperial\",\"goal\":\"lose\",\"weight\":150}"_s
                                            << QStringList{} << QStringList{u"You should Maintain:"_s, u"150 lbs"_s}
                                            << QStringList{u"You should Lose:"_s} << QVariantMap{};
        // Without a stored plan the amounts read as zero, but a date is still given: August 24,
        // the same as for a plan of 12 weeks.
        QTest::newRow("no plan") << withGoal("Lose") << QStringList{}
                                 << QStringList{u"You should Lose:"_s, u"0 lbs by August 24"_s, u"0"_s, u"0g"_s}
                                 << QStringList{} << QVariantMap{};
    }
    void planReadyPage() { PageFacts::check(24); }

    void tapAndHoldPage_data()
    {
        PageFacts::addColumns();
        // With no steps played, nothing presses the circle, so this is its width before a hold.
        QTest::newRow("at rest") << kNoAnswers << QStringList{} << QStringList{u"Tap & Hold to commit"_s}
                                 << QStringList{} << QVariantMap{{u"growingCircle.width"_s, 75}};
    }
    void tapAndHoldPage() { PageFacts::check(25); }

    // The video introduction over the app's own clips: each page's caption as its video plays (black over the
    // video, white over the last page's gradient), "Continue" enabled on every page, and the last one leading to
    // the gender question.
    void carouselPages()
    {
        // Set before the Screen is made, so that paths asked of QStandardPaths from then on lead
        // to Qt's test folders and not to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        Screen screen(&BundledMedia::locate);
        // The clicks below go to the real window, so it has to be exposed before anything is
        // looked for or pressed.
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        screen.router->setCurrentScreen(1);
        QVERIFY(screen.settleOn(OnboardingPages::Page::Carousel));
        const QStringList captions{u"AI Photo-Based Calorie Counter"_s, u"Personalized Nutrition for Your Goals"_s,
                                   u"Full Progress Tracking"_s};
        // The pages are walked in order: the click that ends one round brings in the page the next
        // round waits for.
        for (int index = 0; index < captions.size(); ++index) {
            QQuickItem* page = screen.find(u"carouselPage"_s + QString::number(index));
            QVERIFY(page);
            // The page has slid in.
            QTRY_COMPARE_WITH_TIMEOUT(page->mapToScene(QPointF(0, 0)).x(), 0.0, WaitCeiling::kMs);
            // Looked up below its own page, because the pages use the same item names; a search of
            // the whole window could return another page's caption.
            QQuickItem* caption = Screen::findAny(page, u"caption"_s);
            QTRY_VERIFY_WITH_TIMEOUT(caption->isVisible(), WaitCeiling::kMs);
            QCOMPARE(caption->property("text").toString(), captions[index]);
            const bool lastPage = index == captions.size() - 1;
            // The last page's caption is white over the gradient. The colour below is read once
            // without waiting, so the gradient has to be up first.
            if (lastPage) {
                QTRY_VERIFY_WITH_TIMEOUT(Screen::findAny(page, u"captionGradient"_s)->isVisible(), WaitCeiling::kMs);
            }
            QCOMPARE(caption->property("color").value<QColor>(), lastPage ? QColor(Qt::white) : QColor(Qt::black));
            QVERIFY2(screen.cutTexts().isEmpty(), qPrintable(screen.cutTexts().join(u'|')));
            QQuickItem* next = Screen::findAny(page, u"continueButton"_s);
            QVERIFY(!next->property("isDisabled").toBool());
            // The button's centre is turned into window coordinates, which is right only once the
            // page has stopped sliding; hence the wait for x = 0 at the top of the loop.
            QTest::mouseClick(&screen.view, Qt::LeftButton, {},
                              next->mapToScene(next->boundingRect().center()).toPoint());
        }
        // The click on the third page leaves the carousel, so this also shows that its button
        // worked.
        QVERIFY(screen.settleOn(OnboardingPages::Page::Gender));
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }

    // Back from the gender question shows the intro from its start, and its "Get Started" leads straight back to
    // the gender question.
    void comingBackToTheIntro()
    {
        Screen screen;
        QVERIFY(QTest::qWaitForWindowExposed(&screen.view));
        // Lets the scan finish first. If the intro were left while still scanning, finding
        // "Scanning..." on the way back would not prove that it had started over.
        QVERIFY(screen.act(u"wait 6300"_s));
        QVERIFY(screen.act(u"tap getStartedButton"_s));
        // Ends the carousel through the router, so no clips have to play. The visit is read after
        // the tap, which makes it the one now under way.
        QVERIFY(screen.router->finishCarousel(screen.router->visit()));
        QVERIFY(screen.settleOn(OnboardingPages::Page::Gender));
        QVERIFY(screen.act(u"back"_s));
        QCOMPARE(screen.router->page(), OnboardingPages::Page::Intro);
        // Both texts are read once, without waiting: the intro must be back at its start as soon
        // as the step back returns.
        QVERIFY(screen.shownTexts().contains(u"Scanning..."_s));
        QVERIFY(!screen.shownTexts().contains(u"Quinoa"_s));
        // No finishCarousel this time. The second "Get Started" must land on the gender question
        // by itself, with the carousel skipped.
        QVERIFY(screen.act(u"tap getStartedButton"_s));
        QCOMPARE(screen.router->page(), OnboardingPages::Page::Gender);
        QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
    }
};

// Builds main() around the test class. As the class is declared in this source file, its moc
// output has to be included after it, or the slots would have no meta-object to run from.
QTEST_MAIN(FlowPagesTest)
#include "tst_flow_pages.moc"
