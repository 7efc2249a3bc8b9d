// The onboarding's question pages read back from the window: for a given state of the answers and a person's
// steps, the texts and numbers each page shows (in both units where it has units), when "Next" is enabled, the
// first and last row of each wheel, and what the page shows when the person comes back to it. One table per page.
// Where a row checks what a wheel wrote back, the wheel is turned with a finger ("drag").

#include "PageFacts.h"

#include "PlatewiseQmlPlugins.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

using PageFacts::kNoAnswers;
// Stands under the heading on the gender, activity, age and weight-goal pages, so a change of
// wording has to be made on all four.
const QString kSubtitle = u"We will use this information to create your custom plan."_s;
// On the gender, other-trackers and weight-goal pages, black marks the label of a chosen card and
// grey the rest. The diet page keeps its labels black in both states, so the colour says nothing
// about the choice there.
const QColor kBlack(u"#000000"_s);
const QColor kGrey(u"#C1C1C1"_s);

} // namespace

// QtTest pairs each page function with the "_data" function of the same name and runs it once per
// row. The data functions hold the expectations, and the page functions hand over to
// PageFacts::check(), which plays the row's steps and compares the result. The two picture tests
// at the end have no table and drive a Screen themselves, because they measure the layout and look
// for cut texts.
class QuestionPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tables. Without it the machine's own locale would decide how times and
    // other localised texts read, and the expected English strings could fail elsewhere. The
    // reminder page changes this default for each row and has to put it back.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void genderPage_data()
    {
        // Sets up the columns that every row fills in the same order: the answers as JSON, the
        // steps to play, the texts that must show, the texts that must not show, and a map of
        // facts. A fact's key is an item and a property, with a slash for an item inside another,
        // as in "card0/checkBadge.visible". Keys that start with "record" read the stored answers,
        // where "absent" stands for a missing one. QtTest checks value types against the columns,
        // so a new row must keep this order.
        PageFacts::addColumns();
        QTest::newRow("nothing chosen") << kNoAnswers << QStringList{} << QStringList{u"What\u2019s Your Gender?"_s,
                                                                                      kSubtitle,
                                                                                      u"Male"_s,
                                                                                      u"Female"_s,
                                                                                      u"Other"_s,
                                                                                      u"?"_s,
                                                                                      u"Next"_s}
                                        << QStringList{}
                                        << QVariantMap{{u"progressLine.progress"_s, 0.05},
                                                       {u"nextButton.isDisabled"_s, true},
                                                       {u"card0.height"_s, 150},
                                                       {u"card1.height"_s, 150},
                                                       {u"card0/checkBadge.visible"_s, false},
                                                       {u"card1/checkBadge.visible"_s, false},
                                                       {u"card2/checkBadge.visible"_s, false},
                                                       {u"card0/label.color"_s, kGrey},
                                                       {u"card2/label.color"_s, kGrey},
                                                       {u"record.gender"_s, u"absent"_s}};
        // The two text lists are empty because they name what the row is about, not all that the
        // page shows. The gender is in the record right after the tap, before "Next" is used; the
        // activity page below stores its answer later.
        QTest::newRow("female chosen") << kNoAnswers << QStringList{u"tap card1"_s} << QStringList{} << QStringList{}
                                       << QVariantMap{{u"nextButton.isDisabled"_s, false},
                                                      {u"card1/checkBadge.visible"_s, true},
                                                      {u"card0/checkBadge.visible"_s, false},
                                                      {u"card1/label.color"_s, kBlack},
                                                      {u"card0/label.color"_s, kGrey},
                                                      {u"record.gender"_s, u"female"_s}};
        // The stored answer and the visible choice are separate. On return the record still says
        // "other", yet no card is marked and "Next" is disabled, so the person has to choose again
        // to go on.
        QTest::newRow("coming back: nothing chosen, the answer kept")
            << kNoAnswers << QStringList{u"tap card2"_s, u"tap nextButton"_s, u"back"_s} << QStringList{}
            << QStringList{}
            << QVariantMap{{u"nextButton.isDisabled"_s, true},
                           {u"card2/checkBadge.visible"_s, false},
                           {u"record.gender"_s, u"other"_s}};
    }
    // The number selects the page to open. For the pages up to 15 tested here it also gives the
    // progress in steps of 0.05: page 1 shows 0.05 and page 15 shows 0.75. A failed check inside a
    // helper returns from the helper alone, so the call stands last, where nothing after it could
    // run on a failed page.
    void genderPage() { PageFacts::check(1); }

    void activityLevelPage_data()
    {
        PageFacts::addColumns();
        QTest::newRow("nothing chosen")
            << kNoAnswers << QStringList{}
            << QStringList{u"Select Activity Level"_s,
                           kSubtitle,
                           u"Minimal"_s,
                           u"Perfect for those with a predominantly stationary lifestyle."_s,
                           u"Moderately"_s,
                           u"Designed for those who engage in regular exercise."_s,
                           u"Very Active"_s,
                           u"Tailored for athletes, fitness enthusiasts, or individuals with very active routines."_s,
                           u"Next"_s}
            << QStringList{}
            << QVariantMap{{u"progressLine.progress"_s, 0.1},
                           {u"nextButton.isDisabled"_s, true},
                           {u"card0.height"_s, 111},
                           {u"card0/checkmark.visible"_s, false},
                           {u"card1/checkmark.visible"_s, false}};
        // Choosing a card enables "Next" but writes nothing yet, so the record still has no
        // activity level at this point.
        QTest::newRow("moderately chosen")
            << kNoAnswers << QStringList{u"tap card1"_s} << QStringList{} << QStringList{}
            << QVariantMap{{u"nextButton.isDisabled"_s, false},
                           {u"card1/checkmark.visible"_s, true},
                           {u"card0/checkmark.visible"_s, false},
                           {u"record.activityLevel"_s, u"absent"_s}};
        // Here "Next" has been tapped, and the record holds the code "3-5" rather than the card's
        // title "Moderately". Code that reads the answer has to compare with the code, not with
        // the text on the card.
        QTest::newRow("coming back: nothing chosen, the answer kept")
            << kNoAnswers << QStringList{u"tap card1"_s, u"tap nextButton"_s, u"back"_s} << QStringList{}
            << QStringList{}
            << QVariantMap{{u"nextButton.isDisabled"_s, true},
                           {u"card1/checkmark.visible"_s, false},
                           {u"record.activityLevel"_s, u"3-5"_s}};
    }
    void activityLevelPage() { PageFacts::check(2); }

    void otherTrackersPage_data()
    {
        PageFacts::addColumns();
        QTest::newRow("nothing chosen") << kNoAnswers << QStringList{}
                                        << QStringList{u"Have You Tried Other Calorie Tracking Apps?"_s, u"Yes"_s,
                                                       u"No"_s, u"Next"_s}
                                        << QStringList{}
                                        << QVariantMap{{u"progressLine.progress"_s, 0.15},
                                                       {u"nextButton.isDisabled"_s, true},
                                                       {u"card0.height"_s, 150},
                                                       {u"card0/label.color"_s, kGrey},
                                                       {u"card1/label.color"_s, kGrey}};
        // The second card is tapped, so the row also shows that "No" counts as an answer and
        // enables "Next" just as a choice of "Yes" would have to.
        QTest::newRow("no chosen") << kNoAnswers << QStringList{u"tap card1"_s} << QStringList{} << QStringList{}
                                   << QVariantMap{{u"nextButton.isDisabled"_s, false},
                                                  {u"card1/label.color"_s, kBlack},
                                                  {u"card0/label.color"_s, kGrey}};
        // After the return both the button and the label colour are back to the unchosen state.
        // Checking the two together catches a page that clears one and forgets the other.
        QTest::newRow("coming back: nothing chosen")
            << kNoAnswers << QStringList{u"tap card1"_s, u"tap nextButton"_s, u"back"_s} << QStringList{}
            << QStringList{} << QVariantMap{{u"nextButton.isDisabled"_s, true}, {u"card1/label.color"_s, kGrey}};
    }
    void otherTrackersPage() { PageFacts::check(3); }

    // Today is June 1, 2024 on the test's clock.
    void agePage_data()
    {
        PageFacts::addColumns();
        // The wheels already show a full date, but "Next" is disabled, so the starting date does
        // not count as an answer by itself. The year wheel ends at 2024, the year of the test's
        // clock.
        QTest::newRow("January 1, 2005 at first")
            << kNoAnswers << QStringList{} << QStringList{u"How Old Are You?"_s, kSubtitle, u"Next"_s} << QStringList{}
            << QVariantMap{{u"progressLine.progress"_s, 0.25},    {u"monthWheel.first"_s, u"January"_s},
                           {u"monthWheel.last"_s, u"December"_s}, {u"monthWheel.current"_s, u"January"_s},
                           {u"dayWheel.first"_s, u"1"_s},         {u"dayWheel.last"_s, u"31"_s},
                           {u"dayWheel.current"_s, u"1"_s},       {u"yearWheel.first"_s, u"1900"_s},
                           {u"yearWheel.last"_s, u"2024"_s},      {u"yearWheel.current"_s, u"2005"_s},
                           {u"nextButton.isDisabled"_s, true}};
        // Five rows back from 2005 is 2000, which is a leap year although it ends a century,
        // because it divides by 400. One month on from January is February, so the day wheel must
        // end at 29. The month wheel still reaches December because 2000 is a past year.
        QTest::newRow("February of a leap year")
            << kNoAnswers << QStringList{u"drag yearWheel -5"_s, u"drag monthWheel 1"_s} << QStringList{}
            << QStringList{} << QVariantMap{{u"dayWheel.last"_s, u"29"_s}, {u"monthWheel.last"_s, u"December"_s}};
        // The year stays at 2005, so moving from January to February shortens the day wheel from
        // 31 rows to 28. The wheel must be rebuilt when the month changes, not just when the year
        // does.
        QTest::newRow("February of a common year") << kNoAnswers << QStringList{u"drag monthWheel 1"_s} << QStringList{}
                                                   << QStringList{} << QVariantMap{{u"dayWheel.last"_s, u"28"_s}};
        // 19 rows on from 2005 is 2024 and five months on from January is June, which is the
        // current month. The month wheel then stops at June and the day wheel at 1, so a birth
        // date in the future cannot be picked.
        QTest::newRow("this year ends today")
            << kNoAnswers << QStringList{u"drag yearWheel 19"_s, u"drag monthWheel 5"_s} << QStringList{}
            << QStringList{} << QVariantMap{{u"monthWheel.last"_s, u"June"_s}, {u"dayWheel.last"_s, u"1"_s}};
        // The drags lead from January 1, 2005 to March 14, 1990: 15 years back, two months on and
        // 13 days on. "Next" is disabled when the page opens, so the steps wait before tapping it.
        // The record keeps the date while the wheels go back to their starting rows.
        QTest::newRow("coming back: January 1, 2005 again, the answer kept")
            << kNoAnswers << QStringList{u"drag yearWheel -15"_s, u"drag monthWheel 2"_s, u"drag dayWheel 13"_s,
                                         u"wait 1000"_s,          u"tap nextButton"_s,    u"back"_s}
            << QStringList{} << QStringList{}
            << QVariantMap{{u"monthWheel.current"_s, u"January"_s},
                           {u"dayWheel.current"_s, u"1"_s},
                           {u"yearWheel.current"_s, u"2005"_s},
                           {u"nextButton.isDisabled"_s, true},
                           {u"record.bornDate"_s, u"March 14, 1990"_s}};
    }
    void agePage() { PageFacts::check(5); }

    void heightWeightPage_data()
    {
        PageFacts::addColumns();
        // This page greys its unit label with a slightly different colour from the cards' kGrey,
        // so the two constants cannot be exchanged.
        const QColor unchosen(u"#C7C7CC"_s);
        // Unlike the age page, the starting values count as an answer here and "Next" is enabled
        // at once. The metric wheels exist but are hidden, which is why their visibility can be
        // checked at all.
        QTest::newRow("imperial")
            << kNoAnswers << QStringList{}
            << QStringList{u"Height & weight"_s, u"This will be used to calibrate your custom plan."_s,
                           u"Imperial"_s,        u"Metric"_s,
                           u"Height"_s,          u"Weight"_s,
                           u"Continue"_s}
            << QStringList{}
            << QVariantMap{{u"progressLine.progress"_s, 0.3},       {u"unitSwitch.checked"_s, false},
                           {u"imperialLabel.color"_s, kBlack},      {u"metricLabel.color"_s, unchosen},
                           {u"feetWheel.first"_s, u"1 ft"_s},       {u"feetWheel.last"_s, u"8 ft"_s},
                           {u"feetWheel.current"_s, u"5 ft"_s},     {u"inchesWheel.first"_s, u"0 in"_s},
                           {u"inchesWheel.last"_s, u"11 in"_s},     {u"inchesWheel.current"_s, u"6 in"_s},
                           {u"poundsWheel.first"_s, u"50 lb"_s},    {u"poundsWheel.last"_s, u"999 lb"_s},
                           {u"poundsWheel.current"_s, u"150 lb"_s}, {u"centimetersWheel.visible"_s, false},
                           {u"kilogramsWheel.visible"_s, false},    {u"nextButton.isDisabled"_s, false}};
        // The stored answers hold just the unit, so the wheels fall back to the metric starting
        // values. These are set on their own and not converted from the imperial ones: 5 ft 6 in
        // would be about 168 cm, not 170.
        QTest::newRow("metric answers")
            << u"{\"unit\":\"metric\"}"_s << QStringList{} << QStringList{} << QStringList{}
            << QVariantMap{{u"unitSwitch.checked"_s, true},           {u"imperialLabel.color"_s, unchosen},
                           {u"metricLabel.color"_s, kBlack},          {u"centimetersWheel.first"_s, u"20 cm"_s},
                           {u"centimetersWheel.last"_s, u"199 cm"_s}, {u"centimetersWheel.current"_s, u"170 cm"_s},
                           {u"kilogramsWheel.first"_s, u"20 kg"_s},   {u"kilogramsWheel.last"_s, u"349 kg"_s},
                           {u"kilogramsWheel.current"_s, u"68 kg"_s}, {u"feetWheel.visible"_s, false},
                           {u"poundsWheel.visible"_s, false}};
        // The switch writes the unit to the record at once, without "Next". The other units'
        // wheels appear already standing at their own starting rows.
        QTest::newRow("switched to metric")
            << kNoAnswers << QStringList{u"tap unitSwitch"_s} << QStringList{} << QStringList{}
            << QVariantMap{{u"centimetersWheel.visible"_s, true},
                           {u"centimetersWheel.current"_s, u"170 cm"_s},
                           {u"metricLabel.color"_s, kBlack},
                           {u"record.unit"_s, u"metric"_s}};
        // The pounds go from 150 to 155 and the kilograms from 68 to 72. 155 lb is about 70 kg, so
        // a 72 that survives the switch back shows that neither wheel is recomputed from the
        // other. The kilogram wheel is hidden by then, but its row can still be read.
        QTest::newRow("each system keeps its own selection")
            << kNoAnswers
            << QStringList{u"drag poundsWheel 5"_s, u"tap unitSwitch"_s, u"drag kilogramsWheel 4"_s,
                           u"tap unitSwitch"_s}
            << QStringList{} << QStringList{}
            << QVariantMap{{u"poundsWheel.current"_s, u"155 lb"_s},
                           {u"kilogramsWheel.current"_s, u"72 kg"_s},
                           {u"record.unit"_s, u"imperial"_s}};
        // The unit is taken from the record on return, but the weight is not: 72 stays stored
        // while the wheel stands at 68 again. Going on from here without a turn starts from 68,
        // not from the earlier answer.
        QTest::newRow("coming back: the starting values in the stored unit")
            << kNoAnswers
            << QStringList{u"tap unitSwitch"_s, u"drag kilogramsWheel 4"_s, u"tap nextButton"_s, u"back"_s}
            << QStringList{} << QStringList{}
            << QVariantMap{{u"unitSwitch.checked"_s, true},
                           {u"kilogramsWheel.current"_s, u"68 kg"_s},
                           {u"record.weight"_s, u"72"_s},
                           {u"record.unit"_s, u"metric"_s}};
    }
    void heightWeightPage() { PageFacts::check(6); }

    void weightGoalPage_data()
    {
        PageFacts::addColumns();
        // The cards carry the same height and grey labels as on the gender page, and "Next" waits
        // for a choice in the same way.
        QTest::newRow("nothing chosen") << kNoAnswers << QStringList{}
                                        << QStringList{u"What\u2019s Your Weight Goal?"_s,
                                                       kSubtitle,
                                                       u"Lose"_s,
                                                       u"Maintain"_s,
                                                       u"Gain"_s,
                                                       u"Next"_s}
                                        << QStringList{}
                                        << QVariantMap{{u"progressLine.progress"_s, 0.4},
                                                       {u"nextButton.isDisabled"_s, true},
                                                       {u"card0.height"_s, 150},
                                                       {u"card0/label.color"_s, kGrey},
                                                       {u"card0/checkBadge.visible"_s, false}};
        QTest::newRow("maintain chosen") << kNoAnswers << QStringList{u"tap card1"_s} << QStringList{} << QStringList{}
                                         << QVariantMap{{u"nextButton.isDisabled"_s, false},
                                                        {u"card1/checkBadge.visible"_s, true},
                                                        {u"card1/label.color"_s, kBlack},
                                                        {u"card0/label.color"_s, kGrey}};
        // The goal is stored as the card's own title, capital letter included. The later pages are
        // given it in that form, as in the "Lose" and "Gain" of the answers below.
        QTest::newRow("coming back: nothing chosen, the answer kept")
            << kNoAnswers << QStringList{u"tap card2"_s, u"tap nextButton"_s, u"back"_s} << QStringList{}
            << QStringList{}
            << QVariantMap{{u"nextButton.isDisabled"_s, true},
                           {u"card2/checkBadge.visible"_s, false},
                           {u"record.goal"_s, u"Gain"_s}};
    }
    void weightGoalPage() { PageFacts::check(8); }

    // 5 ft 10 in has a healthy range of 128 to 173 lb; 170 cm one of 53 to 71 kg.
    void desiredWeightPage_data()
    {
        PageFacts::addColumns();
        // Shared by three rows. The height fixes the healthy range and the weight fixes where the
        // ruler starts, so changing either number here shifts the expected texts of all three.
        const QString losing =
            u"{\"unit\":\"imperial\",\"height\":{\"feet\":5,\"inches\":10},\"weight\":180,\"goal\":\"Lose\"}"_s;
        // The page proposes a weight 7 units from the current one in the direction of the goal:
        // 180 - 7 = 173. That is exactly the top of the healthy range and still reads "Healthy
        // goal", so the upper limit is included. Listing "kg" among the texts that must not show
        // guards against a mixed unit.
        QTest::newRow("losing, in pounds") << losing << QStringList{} << QStringList{u"What Is Your Desired Weight?"_s,
                                                                                     u"173"_s,
                                                                                     u"lb"_s,
                                                                                     u"You will lose"_s,
                                                                                     u"7 lb"_s,
                                                                                     u"Healthy goal"_s,
                                                                                     u"Next"_s}
                                           << QStringList{u"kg"_s}
                                           << QVariantMap{{u"progressLine.progress"_s, 0.45},
                                                          {u"healthBadge.visible"_s, true},
                                                          {u"nextButton.isDisabled"_s, true}};
        // The offset is 7 in kilograms too and is not converted from pounds: 70 + 7 = 77. That
        // lies above 71, so the badge changes its title and names the limit that was passed.
        QTest::newRow("gaining, in kilograms")
            << u"{\"unit\":\"metric\",\"height\":{\"centimeters\":170},\"weight\":70,\"goal\":\"Gain\"}"_s
            << QStringList{}
            << QStringList{u"77"_s,
                           u"kg"_s,
                           u"You will gain"_s,
                           u"7 kg"_s,
                           u"Above healthy weight"_s,
                           u"For your height, a safe maximum is 71 kg."_s}
            << QStringList{u"lb"_s} << QVariantMap{{u"healthBadge.visible"_s, true}};
        // 130 - 7 = 123 falls under the minimum of 128, so the advice names the lower limit in
        // place of the upper one. The empty map leaves this row to check the texts alone.
        QTest::newRow("below the healthy range")
            << u"{\"unit\":\"imperial\",\"height\":{\"feet\":5,\"inches\":10},\"weight\":130,\"goal\":\"Lose\"}"_s
            << QStringList{}
            << QStringList{u"123"_s, u"You will lose"_s, u"7 lb"_s, u"Slightly below healthy range"_s,
                           u"For your height, a safe minimum is 128 lb."_s}
            << QStringList{} << QVariantMap{};
        // Moving the ruler 7 up from 173 lands on the current weight of 180. A difference of zero
        // has its own wording and hides the health badge, even though the stored goal is still
        // "Lose".
        QTest::newRow("keeping the weight")
            << losing << QStringList{u"ruler weightRuler 7"_s} << QStringList{u"180"_s, u"You will maintain"_s}
            << QStringList{u"Healthy goal"_s, u"You will lose"_s} << QVariantMap{{u"healthBadge.visible"_s, false}};
        // 3 - 7 would be negative, so the proposed weight stops at 0. The amount to lose is worked
        // out from that limited value, which gives 3 kg and not 7.
        QTest::newRow("at 0") << u"{\"unit\":\"metric\",\"weight\":3,\"goal\":\"Lose\"}"_s << QStringList{}
                              << QStringList{u"0"_s, u"You will lose"_s, u"3 kg"_s} << QStringList{}
                              << QVariantMap{{u"healthBadge.visible"_s, false}};
        // Two down from 173 stores 171. On return the ruler is placed from the current weight
        // again, 180 - 7 = 173, and not from the stored goal weight, which stays in the record
        // untouched.
        QTest::newRow("coming back: beside the current weight again")
            << losing << QStringList{u"ruler weightRuler -2"_s, u"wait 2000"_s, u"tap nextButton"_s, u"back"_s}
            << QStringList{u"173"_s} << QStringList{}
            << QVariantMap{{u"record.goalWeight"_s, u"171"_s},
                           {u"record.goal"_s, u"Lose"_s},
                           {u"nextButton.isDisabled"_s, true}};
    }
    void desiredWeightPage() { PageFacts::check(9); }

    void weeklyPacePage_data()
    {
        PageFacts::addColumns();
        // The answers hold no weight, so the pace and its limits on this page do not depend on
        // one.
        const QString losing = u"{\"unit\":\"imperial\",\"goal\":\"Lose\"}"_s;
        // The starting pace is 1.5 between the limits 0.2 and 3.0. The texts that must not show
        // include the names of the other paces and the metric lower limit, so a page that showed
        // all names at once, or the wrong scale, would fail.
        QTest::newRow("losing, in pounds")
            << losing << QStringList{}
            << QStringList{u"How much weight would you like to lose each week?"_s,
                           u"1.5"_s,
                           u"lbs"_s,
                           u"Weight Lost Per"_s,
                           u"Week"_s,
                           u"Recommended"_s,
                           u"Imperial"_s,
                           u"Metric"_s,
                           u"0.2"_s,
                           u"3.0"_s,
                           u"Data Sources & Medical Disclaimer"_s,
                           u"Next"_s}
            << QStringList{u"kgs"_s, u"Slow"_s, u"Fast"_s, u"0.1"_s}
            << QVariantMap{{u"progressLine.progress"_s, 0.5}, {u"nextButton.isDisabled"_s, true}};
        // A pace in kilograms is named by its weight in pounds: 0.75 kg is 1.65 lb.
        QTest::newRow("metric answers") << u"{\"unit\":\"metric\",\"goal\":\"Lose\"}"_s << QStringList{}
                                        << QStringList{u"0.8"_s, u"kgs"_s, u"Recommended"_s, u"0.1"_s, u"1.5"_s}
                                        << QStringList{u"lbs"_s, u"3.0"_s, u"Slow"_s} << QVariantMap{};
        // The goal changes both the question and the caption beside the number, so the row checks
        // the two together.
        QTest::newRow("gaining") << u"{\"unit\":\"imperial\",\"goal\":\"Gain\"}"_s << QStringList{}
                                 << QStringList{u"How much weight would you like to gain each week?"_s,
                                                u"Weight Gained Per"_s}
                                 << QStringList{u"Weight Lost Per"_s} << QVariantMap{};
        QTest::newRow("no goal") << kNoAnswers << QStringList{}
                                 << QStringList{u"How much weight would you like to gain each week?"_s,
                                                u"Weight Lost Per"_s}
                                 << QStringList{} << QVariantMap{};
        // The number is halved and not converted: 1.5 becomes 0.75, which shows as 0.8. An exact
        // conversion of 1.5 lb would be about 0.68 kg and show as 0.7. This agrees with the pace
        // that a record with the metric unit starts from.
        QTest::newRow("switched to kilograms")
            << losing << QStringList{u"tap unitToggle"_s} << QStringList{u"0.8"_s, u"kgs"_s, u"Recommended"_s}
            << QStringList{u"lbs"_s} << QVariantMap{};
        // The two numbers are the sideways and the downward movement of the knob. Moving down
        // raises the pace, here from 1.5 to 1.9, which still has the same name as the starting
        // pace.
        QTest::newRow("dragged 30 points down")
            << losing << QStringList{u"slide dialKnob 0 30"_s} << QStringList{u"1.9"_s, u"lbs"_s, u"Recommended"_s}
            << QStringList{} << QVariantMap{};
        // 30 points gave 0.4 more, so 160 points would go well past the limit at that rate, and
        // the pace stops at 3.0. That value is stored, but the page opens at 1.5 again, with the
        // name that belongs to 1.5.
        QTest::newRow("coming back: the starting pace")
            << losing << QStringList{u"slide dialKnob 0 160"_s, u"wait 1000"_s, u"tap nextButton"_s, u"back"_s}
            << QStringList{u"1.5"_s, u"Recommended"_s} << QStringList{u"Fast"_s}
            << QVariantMap{{u"record.weightChangePerWeek"_s, u"3.0"_s}};
    }
    void weeklyPacePage() { PageFacts::check(10); }

    void realisticGoalPage_data()
    {
        PageFacts::addColumns();
        // Losing subtracts the goal weight from the weight: 180 - 160 = 20. The page asks nothing,
        // yet "Next" is still disabled at the moment it opens.
        QTest::newRow("losing 20 lbs")
            << u"{\"unit\":\"imperial\",\"goal\":\"Lose\",\"weight\":180,\"goalWeight\":160}"_s << QStringList{}
            << QStringList{u"Losing"_s,
                           u"20"_s,
                           u"lbs"_s,
                           u"Is a realistic target. It's not hard at all!"_s,
                           u"90% of users report noticeable results after using Platewise, with sustained progress "
                           u"that's hard to reverse."_s,
                           u"Next"_s}
            << QStringList{u"Gaining"_s, u"kgs"_s}
            << QVariantMap{{u"progressLine.progress"_s, 0.6}, {u"nextButton.isDisabled"_s, true}};
        // Gaining subtracts the other way round, 68 - 60 = 8, so that a normal gain also reads as
        // a positive number.
        QTest::newRow("gaining 8 kgs") << u"{\"unit\":\"metric\",\"goal\":\"Gain\",\"weight\":60,\"goalWeight\":68}"_s
                                       << QStringList{} << QStringList{u"Gaining"_s, u"8"_s, u"kgs"_s}
                                       << QStringList{u"Losing"_s, u"lbs"_s} << QVariantMap{};
        QTest::newRow("maintaining")
            << u"{\"unit\":\"imperial\",\"goal\":\"Maintain\",\"weight\":70,\"goalWeight\":70}"_s << QStringList{}
            << QStringList{u"Gaining"_s, u"0"_s} << QStringList{} << QVariantMap{};
        // A missing goal weight counts as 0, so the whole weight of 180 appears as the amount to
        // lose.
        QTest::newRow("no goal weight") << u"{\"unit\":\"imperial\",\"goal\":\"Lose\",\"weight\":180}"_s
                                        << QStringList{} << QStringList{u"Losing"_s, u"180"_s} << QStringList{}
                                        << QVariantMap{};
        // The difference keeps its sign: 170 - 180 is shown as -10. It is neither raised to 0 nor
        // turned positive, and the heading follows the goal and not the sign.
        QTest::newRow("a gain goal below the weight")
            << u"{\"unit\":\"\",\"goal\":\"Gain\",\"weight\":180,\"goalWeight\":170}"_s << QStringList{}
            << QStringList{u"Gaining"_s, u"-10"_s, u"kgs"_s} << QStringList{} << QVariantMap{};
    }
    void realisticGoalPage() { PageFacts::check(12); }

    void accomplishPage_data()
    {
        PageFacts::addColumns();
        QTest::newRow("nothing chosen") << kNoAnswers << QStringList{}
                                        << QStringList{u"What Would You Like To Accomplish?"_s,
                                                       u"Eat and live healthier"_s,
                                                       u"Boost my energy and mood"_s,
                                                       u"Stay motivated and consistent"_s,
                                                       u"Feel better about my body"_s,
                                                       u"Next"_s}
                                        << QStringList{}
                                        << QVariantMap{{u"progressLine.progress"_s, 0.7},
                                                       {u"nextButton.isDisabled"_s, true},
                                                       {u"card0.height"_s, 84},
                                                       {u"card2.selected"_s, false}};
        // Several answers can stand together here. The second tap must not clear the first, and
        // the card between the two has to stay unselected.
        QTest::newRow("two chosen") << kNoAnswers << QStringList{u"tap card0"_s, u"tap card2"_s} << QStringList{}
                                    << QStringList{}
                                    << QVariantMap{{u"nextButton.isDisabled"_s, false},
                                                   {u"card0.selected"_s, true},
                                                   {u"card1.selected"_s, false},
                                                   {u"card2.selected"_s, true}};
        // A second tap on a selected card clears it again. "Next" depends on whether anything is
        // selected now, not on whether a card was ever tapped, so it must go back to disabled.
        QTest::newRow("the last one taken back")
            << kNoAnswers << QStringList{u"tap card2"_s, u"tap card2"_s} << QStringList{} << QStringList{}
            << QVariantMap{{u"nextButton.isDisabled"_s, true}, {u"card2.selected"_s, false}};
        // The selection is dropped on return even though "Next" was tapped with a card chosen, so
        // the page again needs at least one tap to go on.
        QTest::newRow("coming back: nothing chosen")
            << kNoAnswers << QStringList{u"tap card1"_s, u"tap nextButton"_s, u"back"_s} << QStringList{}
            << QStringList{} << QVariantMap{{u"nextButton.isDisabled"_s, true}, {u"card1.selected"_s, false}};
    }
    void accomplishPage() { PageFacts::check(14); }

    void dietPage_data()
    {
        PageFacts::addColumns();
        // The first card has an icon and the last, "Other", has none, so a card must also lay out
        // properly without one.
        QTest::newRow("nothing chosen") << kNoAnswers << QStringList{}
                                        << QStringList{u"Do You Follow A Specific Diet?"_s,
                                                       u"Classic"_s,
                                                       u"Pescatarian"_s,
                                                       u"Vegetarian"_s,
                                                       u"Vegan"_s,
                                                       u"Other"_s,
                                                       u"Next"_s}
                                        << QStringList{}
                                        << QVariantMap{{u"progressLine.progress"_s, 0.75},
                                                       {u"nextButton.isDisabled"_s, true},
                                                       {u"card0.height"_s, 75},
                                                       {u"card0/icon.visible"_s, true},
                                                       {u"card4/icon.visible"_s, false}};
        // The label colours are the same for a chosen and an unchosen card, which leaves the
        // card's selected property as the fact that tells them apart.
        QTest::newRow("vegan chosen") << kNoAnswers << QStringList{u"tap card3"_s} << QStringList{} << QStringList{}
                                      << QVariantMap{{u"nextButton.isDisabled"_s, false},
                                                     {u"card3.selected"_s, true},
                                                     {u"card3/label.color"_s, kBlack},
                                                     {u"card0/label.color"_s, kBlack}};
    }
    void dietPage() { PageFacts::check(15); }

    void reminderTimesPage_data()
    {
        PageFacts::addColumns();
        // Added after the shared columns, so every row of this table has to end with a locale
        // name. The page function reads it itself before it calls PageFacts::check().
        QTest::addColumn<QString>("locale");
        const QString opensLunch = u"tap time1"_s;
        // This step and the next wait for the sheet's save button to appear and to go. They
        // separate the taps that open or close the sheet from what follows, so that a drag does
        // not begin before the wheels are there and texts are not read while the sheet still
        // covers the page.
        const QString open = u"await saveTime"_s;
        const QString saved = u"gone saveTime"_s;
        QTest::newRow("the defaults, in the United States")
            << kNoAnswers << QStringList{}
            << QStringList{u"What Time Works For You?"_s,
                           u"Morning"_s,
                           u"Set up your breakfast time"_s,
                           u"8:00 AM"_s,
                           u"Lunch"_s,
                           u"Set up your lunch time"_s,
                           u"1:00 PM"_s,
                           u"Dinner"_s,
                           u"Set up your dinner time"_s,
                           u"8:00 PM"_s,
                           u"Next"_s}
            << QStringList{} << QVariantMap{{u"progressLine.progress"_s, 0.85}, {u"nextButton.isDisabled"_s, true}}
            << u"en_US"_s;
        // The same three defaults in a 24-hour locale. The morning time in its American form must
        // be gone, so the page has to format times by the locale and not from fixed strings.
        QTest::newRow("the defaults, in Germany")
            << kNoAnswers << QStringList{} << QStringList{u"08:00"_s, u"13:00"_s, u"20:00"_s}
            << QStringList{u"8:00 AM"_s} << QVariantMap{} << u"de_DE"_s;
        // This locale checks that a time is cut to hours and minutes: "08:00" has to show and
        // "08:00:00" must not.
        QTest::newRow("the defaults, in the C locale")
            << kNoAnswers << QStringList{} << QStringList{u"08:00"_s, u"13:00"_s, u"20:00"_s}
            << QStringList{u"08:00:00"_s} << QVariantMap{} << u"C"_s;
        // The sheet splits 1:00 PM into its three wheels. Hours run from 1 to 12, so noon and
        // midnight are both written as 12 and the period tells them apart. Saving is possible at
        // once, without turning a wheel.
        QTest::newRow("the lunch sheet")
            << kNoAnswers << QStringList{opensLunch, open}
            << QStringList{u"Lunch"_s, u"Hour"_s, u"Minute"_s, u"Period"_s, u"Save"_s} << QStringList{}
            << QVariantMap{{u"hourWheel.first"_s, u"1"_s},      {u"hourWheel.last"_s, u"12"_s},
                           {u"hourWheel.current"_s, u"1"_s},    {u"minuteWheel.first"_s, u"00"_s},
                           {u"minuteWheel.last"_s, u"45"_s},    {u"minuteWheel.current"_s, u"00"_s},
                           {u"periodWheel.first"_s, u"AM"_s},   {u"periodWheel.last"_s, u"PM"_s},
                           {u"periodWheel.current"_s, u"PM"_s}, {u"saveTime.isDisabled"_s, false}}
            << u"en_US"_s;
        // Eleven rows on from 1 is 12, and two rows on from 00 is 30, since the minutes go in
        // quarters up to 45. With the period left at PM this gives 12:30 PM. Saving the sheet
        // changes the page but not the record, which still has no reminder times.
        QTest::newRow("lunch saved at 12:30 PM")
            << kNoAnswers
            << QStringList{opensLunch, open, u"drag hourWheel 11"_s, u"drag minuteWheel 2"_s, u"tap saveTime"_s, saved}
            << QStringList{u"12:30 PM"_s} << QStringList{u"1:00 PM"_s}
            << QVariantMap{{u"record.notifications"_s, u"absent"_s}} << u"en_US"_s;
        // Four rows on from 8 is 12 with the period still AM, which means midnight and not noon.
        // This is the case where adding or leaving out twelve hours by the number alone goes
        // wrong.
        QTest::newRow("breakfast at midnight")
            << kNoAnswers << QStringList{u"tap time0"_s, open, u"drag hourWheel 4"_s, u"tap saveTime"_s, saved}
            << QStringList{u"12:00 AM"_s} << QStringList{u"8:00 AM"_s} << QVariantMap{} << u"en_US"_s;
        // Three rows on from 8 would be 11 PM, but the sheet is closed without saving. The second
        // opening must read the time from the page again, so the wheels stand at 8 PM and not
        // where they were left. The wait for the sheet to go serves here too, although nothing is
        // saved.
        QTest::newRow("a sheet closed unsaved opens afresh")
            << kNoAnswers << QStringList{u"tap time2"_s, open, u"drag hourWheel 3"_s, u"tap closeSheet"_s, saved,
                                         u"tap time2"_s, open}
            << QStringList{u"Dinner"_s, u"8:00 PM"_s} << QStringList{}
            << QVariantMap{{u"hourWheel.current"_s, u"8"_s}, {u"periodWheel.current"_s, u"PM"_s}} << u"en_US"_s;
        // "Next" is what writes the times. All three are stored, the two unchanged defaults
        // included, as 24-hour texts with seconds whatever the locale shows: 12:30 PM becomes
        // "12:30:00". On return the page shows 1:00 PM for lunch again while the record keeps the
        // saved time.
        QTest::newRow("coming back: the defaults, the times kept")
            << kNoAnswers << QStringList{opensLunch,        open,  u"drag hourWheel 11"_s, u"drag minuteWheel 2"_s,
                                         u"tap saveTime"_s, saved, u"wait 2000"_s,         u"tap nextButton"_s,
                                         u"back"_s}
            << QStringList{u"1:00 PM"_s} << QStringList{u"12:30 PM"_s}
            << QVariantMap{{u"record.notifications"_s,
                            uR"({"breakfast_time":"08:00:00","lunch_time":"12:30:00","dinner_time":"20:00:00"})"_s}}
            << u"en_US"_s;
    }
    void reminderTimesPage()
    {
        QFETCH(QString, locale);
        // A default-constructed QLocale copies the current default, so this has to come before the
        // next line replaces it.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        // Puts the old locale back however the function is left. Without it the last row's locale
        // would stay the default for the tests that run afterwards, since it is shared by the
        // whole process.
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        // The guard is still alive during this call, so the page is built and read under the row's
        // locale. The progress does not follow the page number here: page 18 shows 0.85, where
        // 0.05 for each page would give 0.90.
        PageFacts::check(18);
    }

    // The accomplish page's cards, every text whole.
    void accomplishPicture()
    {
        Screen screen;
        // Every step is verified because the next one depends on it: a picture or a text check
        // means nothing if the page did not open or the tap found no card.
        QVERIFY(screen.open(14));
        QVERIFY(screen.act(u"tap card2"_s));
        QVERIFY(screen.shoot(u"accomplish"_s));
        // The texts that were cut are joined into the failure message, so a failed run names them
        // instead of just reporting that the list was not empty.
        QVERIFY2(screen.cutTexts().isEmpty(), qPrintable(screen.cutTexts().join(u'|')));
    }

    // The weight-goal page with "Gain" chosen: the title on one row, the three cards one under the other below the
    // heading, the last clear of "Next" by at least the cards' own spacing, and every text whole.
    void weightGoalPicture()
    {
        Screen screen;
        QVERIFY(screen.open(8));
        // The choice is made before anything is measured, so the positions below are those of the
        // page with a selected card.
        QVERIFY(screen.act(u"tap card2"_s));
        QVERIFY(screen.shoot(u"weight-goal"_s));
        QQuickItem* title = screen.find(u"stepTitle"_s);
        QQuickItem* next = screen.find(u"nextButton"_s);
        // The lookups can come back null. Stopping here keeps the measurements below from using a
        // null item.
        QVERIFY(title && next);
        // Maps an item's rectangle to scene coordinates. The title, the cards and the button may
        // have different parents, so their own positions could not be compared directly.
        const auto rect = [](const QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
        // Holds the bottom edge of the item last passed, starting with the title. The names in the
        // loop must therefore stay in order from top to bottom.
        qreal above = rect(title).bottom();
        for (const QString& name : {u"card0"_s, u"card1"_s, u"card2"_s}) {
            QQuickItem* card = screen.find(name);
            QVERIFY(card);
            QCOMPARE(rect(card).height(), 150);
            // Each card must begin at least 20 points below the item above it. If the title ended
            // at 100, the cards could begin no higher than 120, 290 and 460, as each is 150 high.
            // The card's name is the message, so a failure tells which gap is too small.
            QVERIFY2(rect(card).top() >= above + 20, qPrintable(name));
            above = rect(card).bottom();
        }
        // After the loop the variable holds the bottom of the last card, so this is the gap to the
        // button. In the example above, with the last card ending at 610, "Next" could begin no
        // higher than 630.
        QVERIFY2(rect(next).top() - above >= 20,
                 qPrintable(u"\"Gain\" ends %1 points above \"Next\""_s.arg(rect(next).top() - above)));
        // A title that wraps would still pass the gap checks, because they start from its bottom
        // edge, so the single row is checked on its own.
        QCOMPARE(title->property("lineCount").toInt(), 1);
        QVERIFY2(screen.cutTexts().isEmpty(), qPrintable(screen.cutTexts().join(u'|')));
    }
};

// The pages are drawn and touched in a window, so this test needs a GUI application and not just a
// core one.
QTEST_MAIN(QuestionPagesTest)
#include "tst_question_pages.moc"
