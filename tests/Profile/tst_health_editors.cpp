// The health-profile menu and its four editors: where each opens for a profile, what it shows, what "Update" sends
// to the fake backend and what the refetched profile holds afterwards, the haptics, and a failed update.

#include "ChangeHeightModel.h"
#include "ChangeWeightHowFastModel.h"
#include "EditorRig.h"
#include "ScriptedReplies.h"
#include "UpdateActivityLevelModel.h"
#include "UpdateGoalWeightModel.h"
#include "WaitCeiling.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace EditorTest;
using nlohmann::json;
using namespace Qt::StringLiterals;

namespace {

// Runs the health-profile menu and its editor models against a signed-in rig with a fake backend.
// A test publishes a profile, builds a model with editorOver(), moves it as a person would and
// checks what it shows; after save() the tests wait for the refetch and compare the PUT body, the
// haptics or the refetched profile. publish() clears the request and haptic logs, so counts cover
// what follows it. Profiles travel through the row tables as JSON text, written by fields() and
// read back by parsed(). Each row gets a new rig.
QByteArray fields(const json& value)
{
    return QByteArray::fromStdString(value.dump());
}

// JSON compared as its text (keys in order), which a failure message can show.
QString dumped(const json& value)
{
    return QString::fromStdString(value.dump());
}

// Throws on text that is not JSON, the empty one included, so tests whose rows may lack a profile
// check hasProfile before they call it.
json parsed(const QByteArray& text)
{
    return json::parse(text.toStdString());
}

// An editor model over the rig's view model and services, its start values taken.
template <typename Model> std::unique_ptr<Model> editorOver(EditorRig& rig)
{
    // The model is given pointers into the rig, so it has to go before the rig does; the tests
    // keep it as a local, and cleanup() drops the rig afterwards.
    auto model = std::make_unique<Model>();
    model->setServices(&rig.profileServices);
    model->setUserInfo(&rig.userInfo);
    return model;
}

// The JSON library writes a number that is not finite as null, so these two go straight to
// rulerPosition() and not through a published profile.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

class HealthEditorsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<EditorRig> m_rig;

private Q_SLOTS:
    void init() { m_rig = std::make_unique<EditorRig>(); }

    void cleanup()
    {
        // An entry here fails the test even when its own checks passed, and the rig has to be
        // asked before it is dropped.
        QVERIFY2(m_rig->unexpected().isEmpty(), qPrintable(m_rig->unexpected()));
        m_rig.reset();
    }

    // ---- The menu ----

    void paceRowFollowsTheGoal_data()
    {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<bool>("shown");

        QTest::newRow("no profile yet") << false << QByteArray() << true;
        // fields({}) becomes the text null and adds nothing: there is a profile, but it names no
        // goal.
        QTest::newRow("no goal") << true << fields({}) << true;
        QTest::newRow("Maintain weight") << true << fields({{"goal", "Maintain weight"}}) << false;
        QTest::newRow("maintain weight") << true << fields({{"goal", "maintain weight"}}) << false;
        QTest::newRow("MAINTAIN") << true << fields({{"goal", "MAINTAIN"}}) << false;
        QTest::newRow("lose weight") << true << fields({{"goal", "lose weight"}}) << true;
        QTest::newRow("Gain") << true << fields({{"goal", "Gain"}}) << true;
        // With an underscore the text is not taken as maintaining, so the row stays.
        QTest::newRow("maintain_weight") << true << fields({{"goal", "maintain_weight"}}) << true;
    }

    void paceRowFollowsTheGoal()
    {
        QFETCH(bool, hasProfile);
        QFETCH(QByteArray, profile);
        QFETCH(bool, shown);
        if (hasProfile) {
            QVERIFY(m_rig->publish(aliceProfile(parsed(profile))));
        }
        const auto menu = editorOver<HealthProfileMenuModel>(*m_rig);
        QCOMPARE(menu->showsPaceRow(), shown);
    }

    // A goal changed elsewhere shows or hides the row the next time the profile is published.
    void paceRowFollowsAPublishedChange()
    {
        QVERIFY(m_rig->publish(aliceProfile({{"goal", "lose weight"}})));
        const auto menu = editorOver<HealthProfileMenuModel>(*m_rig);
        // The spy has to be in place before the second publish, whose signal it catches. The check
        // asks for at least one signal, not for an exact number.
        QSignalSpy changed(menu.get(), &HealthEditorModel::profileChanged);
        QVERIFY(m_rig->publish(aliceProfile({{"goal", "Maintain weight"}})));
        QVERIFY(!changed.isEmpty());
        QVERIFY(!menu->showsPaceRow());
    }

    // ---- Activity level ----

    void activityCardSendsItsLevel_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("storedAfterwards");

        // Cards count from 0 and the levels sent from 1. The last column is the text the profile
        // holds for that level once it has been refetched.
        QTest::newRow("Minimal") << 0 << 1 << u"0-2"_s;
        QTest::newRow("Moderate") << 1 << 2 << u"3-5"_s;
        QTest::newRow("Very Active") << 2 << 3 << u"6+"_s;
    }

    void activityCardSendsItsLevel()
    {
        QFETCH(int, card);
        QFETCH(int, level);
        QFETCH(QString, storedAfterwards);
        QVERIFY(m_rig->publish(aliceProfile({{"fitness_level", "6+"}})));
        const auto editor = editorOver<UpdateActivityLevelModel>(*m_rig);
        // Whatever the profile holds, nothing is chosen and "Update" is off.
        QCOMPARE(editor->selectedCard(), -1);
        QVERIFY(!editor->canUpdate());

        // Starts with a different card, so that the row's own card is a real change: card 2 begins
        // with (2 + 1) % 3 = 0.
        editor->selectCard((card + 1) % 3);
        editor->selectCard(card);
        editor->selectCard(card); // again: stays chosen, taps again
        editor->selectCard(3);    // no such card
        QCOMPARE(editor->selectedCard(), card);
        QVERIFY(editor->canUpdate());

        QSignalSpy closed(editor.get(), &HealthEditorModel::closeRequested);
        editor->save();
        // No event loop has run since save(), so the editor asks to close at once and not when the
        // backend answers.
        QCOMPARE(closed.size(), 1);
        // Three valid choices and the save make four taps; card 3 is ignored without one.
        QCOMPARE(m_rig->haptics.calls(), QStringList(4, u"impact:Light"_s));
        // In the Very Active row the profile holds 6+ before and after, so the value alone could
        // not show that the refetch has been made; the request count does.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("GET", "/user_info/v2").size(), std::size_t(1), WaitCeiling::kMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->userInfo.userInfo()->fitness_level, std::optional<QString>(storedAfterwards),
                                  WaitCeiling::kMs);
        QCOMPARE(dumped(m_rig->sentProfileFields()),
                 dumped(json{{"user_uuid", kAlice.uuid}, {"activity_level", level}}));
    }

    // ---- Goal weight ----

    void goalWeightRulerPosition_data()
    {
        // present tells an absent weight from a stored one, because a plain double has no value
        // for absent; the 0.0 in the first row is not used.
        QTest::addColumn<double>("weight");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("position");

        QTest::newRow("absent") << 0.0 << false << 150;
        // What is not a finite number falls back to 150, even an infinite weight, while a finite
        // weight beyond an end of the ruler stops at that end.
        QTest::newRow("not a number") << kNaN << true << 150;
        QTest::newRow("infinite") << kInfinity << true << 150;
        QTest::newRow("minus infinite") << -kInfinity << true << 150;
        QTest::newRow("cut, not rounded") << 180.9 << true << 180;
        QTest::newRow("negative") << -5.0 << true << 0;
        QTest::newRow("above the ruler") << 750.0 << true << 699;
        // Rounding would give 700, one past the last mark.
        QTest::newRow("just under the end") << 699.99 << true << 699;
        // Converting a double this large to int is undefined in C++, so the limits have to be
        // applied before the conversion.
        QTest::newRow("beyond any integer") << 1e300 << true << 699;
        QTest::newRow("below any integer") << -1e300 << true << 0;
    }

    void goalWeightRulerPosition()
    {
        QFETCH(double, weight);
        QFETCH(bool, present);
        QFETCH(int, position);
        QCOMPARE(UpdateGoalWeightModel::rulerPosition(present ? std::optional(weight) : std::nullopt), position);
    }

    void goalWeightOpening_data()
    {
        // start is where the current weight stands and opening is where the goal stands. Each
        // falls back to 150 by itself, so a stored weight of 82 can go with a missing goal at 150.
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("opening");
        QTest::addColumn<QString>("unit");

        QTest::newRow("neither weight") << fields({}) << 150 << 150 << u"lb"_s;
        QTest::newRow("imperial, cut toward zero")
            << fields({{"unit", "imperial"}, {"weight", 180.9}, {"goal_weight", 170.6}}) << 180 << 170 << u"lb"_s;
        QTest::newRow("metric") << fields({{"unit", "metric"}, {"weight", 82.4}, {"goal_weight", 75.0}}) << 82 << 75
                                << u"kg"_s;
        QTest::newRow("Metric counts as metric")
            << fields({{"unit", "Metric"}, {"weight", 82.0}}) << 82 << 150 << u"kg"_s;
        QTest::newRow("IMPERIAL") << fields({{"unit", "IMPERIAL"}}) << 150 << 150 << u"lb"_s;
        // A unit other than metric, whatever its case, means pounds, and so does a missing unit.
        QTest::newRow("other unit") << fields({{"unit", "stone"}}) << 150 << 150 << u"lb"_s;
        QTest::newRow("goal above the ruler")
            << fields({{"weight", 200.0}, {"goal_weight", 750.0}}) << 200 << 699 << u"lb"_s;
        QTest::newRow("weight below zero") << fields({{"weight", -5.0}, {"goal_weight", 10.0}}) << 0 << 10 << u"lb"_s;
    }

    void goalWeightOpening()
    {
        QFETCH(QByteArray, profile);
        QFETCH(int, start);
        QFETCH(int, opening);
        QFETCH(QString, unit);
        QVERIFY(m_rig->publish(aliceProfile(parsed(profile))));
        const auto editor = editorOver<UpdateGoalWeightModel>(*m_rig);
        QCOMPARE(editor->startingPosition(), start);
        // initialOffset() is the way from the weight to the goal: with 180 and 170 it is -10.
        QCOMPARE(editor->startingPosition() + editor->initialOffset(), opening);
        // The model still stands at the current weight; the ruler's opening move to the goal is a
        // separate setCurrentPosition() call, as goalWeightSendsTheValueShown() makes it.
        QCOMPARE(editor->currentPosition(), start);
        QCOMPARE(editor->unitLabel(), unit);
    }

    void goalWeightSentence_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("amount");

        const QByteArray pounds = fields({{"unit", "imperial"}, {"weight", 180.0}});
        const QByteArray kilograms = fields({{"unit", "metric"}, {"weight", 80.0}});
        // At the current weight there is no amount, and a single space stands in its place, not an
        // empty text.
        QTest::newRow("same as now") << pounds << 180 << u"You will maintain"_s << u" "_s;
        QTest::newRow("more, pounds") << pounds << 192 << u"You will gain"_s << u"12lb"_s;
        QTest::newRow("less, pounds") << pounds << 170 << u"You will lose"_s << u"10lb"_s;
        QTest::newRow("less, kilograms") << kilograms << 0 << u"You will lose"_s << u"80kg"_s;
        QTest::newRow("more, kilograms") << kilograms << 81 << u"You will gain"_s << u"1kg"_s;
    }

    void goalWeightSentence()
    {
        QFETCH(QByteArray, profile);
        QFETCH(int, position);
        QFETCH(QString, verb);
        QFETCH(QString, amount);
        QVERIFY(m_rig->publish(aliceProfile(parsed(profile))));
        const auto editor = editorOver<UpdateGoalWeightModel>(*m_rig);
        // Steps aside first where the ruler already stands at the wanted position: for 180 it goes
        // to 181 and back, so that the sentence is read after a real change. The other rows set
        // the same position twice, and the second call changes nothing.
        editor->setCurrentPosition(position == editor->startingPosition() ? position + 1 : position);
        editor->setCurrentPosition(position);
        QCOMPARE(editor->changeVerb(), verb);
        QCOMPARE(editor->changeAmount(), amount);
    }

    // The ruler opens at the stored goal; "Update" untouched sends that (cut to a whole number) and the refetched
    // profile holds it. Every change of the value is one light tap, and the save one more.
    void goalWeightSendsTheValueShown()
    {
        // The weight is cut to 180 and the goal to 170, so the opening move is 180 - 10 = 170 and
        // counts as the one tap.
        QVERIFY(m_rig->publish(aliceProfile({{"unit", "imperial"}, {"weight", 180.9}, {"goal_weight", 170.6}})));
        const auto editor = editorOver<UpdateGoalWeightModel>(*m_rig);
        editor->setCurrentPosition(editor->startingPosition() + editor->initialOffset()); // the ruler's opening move
        editor->setCurrentPosition(170);                                                  // no change, no tap
        QCOMPARE(m_rig->haptics.calls(), QStringList{u"impact:Light"_s});

        QSignalSpy closed(editor.get(), &HealthEditorModel::closeRequested);
        editor->save();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(m_rig->haptics.calls(), QStringList(2, u"impact:Light"_s));
        // The profile held 170.6 before the update, so this wait cannot end on the old value.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->userInfo.userInfo()->goal_weight, std::optional(170.0), WaitCeiling::kMs);
        const json sent = m_rig->sentProfileFields();
        QCOMPARE(dumped(sent), dumped(json{{"user_uuid", kAlice.uuid}, {"goal_weight", 170}}));
        QVERIFY(sent["goal_weight"].is_number_integer());
    }

    // ---- Weekly pace ----

    void paceOpening_data()
    {
        // offset is the knob's distance from the middle of a 300-point track: -150 is the slowest
        // pace, 150 the fastest, and the way between is linear. For kilograms the track runs from
        // 0.1 to 1.5, with 0.8 in the middle.
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<double>("pace");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("verdict");

        QTest::newRow("kg, none stored") << fields({{"unit", "metric"}}) << true << 0.8 << 0.0 << u"Recommended"_s;
        QTest::newRow("lb, none stored") << fields({{"unit", "imperial"}}) << false << 1.6 << 0.0 << u"Recommended"_s;
        QTest::newRow("no unit is pounds") << fields({}) << false << 1.6 << 0.0 << u"Recommended"_s;
        QTest::newRow("Metric counts as kg") << fields({{"unit", "Metric"}}) << true << 0.8 << 0.0 << u"Recommended"_s;
        QTest::newRow("kg, below the range")
            << fields({{"unit", "metric"}, {"weight_change_per_week", 0.05}}) << true << 0.1 << -150.0 << u"Slow"_s;
        // A stored pace outside the range is moved to the nearest end, and knob and verdict follow
        // the limited value.
        QTest::newRow("kg, above the range")
            << fields({{"unit", "metric"}, {"weight_change_per_week", 2.0}}) << true << 1.5 << 150.0 << u"Fast"_s;
        QTest::newRow("lb, above the range")
            << fields({{"unit", "imperial"}, {"weight_change_per_week", 5.0}}) << false << 3.0 << 150.0 << u"Fast"_s;
        // Zero and negative paces do not count as slow but as missing, so the default in the
        // middle applies.
        QTest::newRow("zero is none") << fields({{"unit", "metric"}, {"weight_change_per_week", 0.0}}) << true << 0.8
                                      << 0.0 << u"Recommended"_s;
        QTest::newRow("negative is none") << fields({{"unit", "imperial"}, {"weight_change_per_week", -1.0}}) << false
                                          << 1.6 << 0.0 << u"Recommended"_s;
        // 0.75 lies 0.65 above 0.1 on a range of 1.4, so the offset is 0.65 / 1.4 * 300 - 150,
        // about -10.7. The pace is not rounded to a tenth when it is taken from the profile.
        QTest::newRow("kg, between steps") << fields({{"unit", "metric"}, {"weight_change_per_week", 0.75}}) << true
                                           << 0.75 << (0.65 / 1.4 * 300 - 150) << u"Recommended"_s;
    }

    void paceOpening()
    {
        QFETCH(QByteArray, profile);
        QFETCH(bool, metric);
        QFETCH(double, pace);
        QFETCH(double, offset);
        QFETCH(QString, verdict);
        QVERIFY(m_rig->publish(aliceProfile(parsed(profile))));
        const auto editor = editorOver<ChangeWeightHowFastModel>(*m_rig);
        // Appearing gives one medium tap of its own, which tests that count the light taps have to
        // clear or expect.
        editor->appeared();
        QCOMPARE(m_rig->haptics.calls(), QStringList{u"impact:Medium"_s});
        QCOMPARE(editor->isMetric(), metric);
        QCOMPARE(editor->pace(), pace);
        // QCOMPARE allows doubles a small relative error, which against 0.0 is none at all, so the
        // centred rows need an offset of exactly zero.
        QCOMPARE(editor->yOffset(), offset);
        QCOMPARE(editor->verdict(), verdict);
        QCOMPARE(editor->unitText(), metric ? u"kgs"_s : u"lbs"_s);
    }

    void paceVerdict_data()
    {
        QTest::addColumn<double>("pace");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("verdict");

        // The rows stand on both sides of each border. In tenths, Recommended runs from 0.5 to 0.9
        // kg and from 0.9 to 2.0 lb, so the unit has to be known before a pace can be judged.
        QTest::newRow("0.4 kg") << 0.4 << true << u"Slow"_s;
        QTest::newRow("0.5 kg") << 0.5 << true << u"Recommended"_s;
        QTest::newRow("0.9 kg") << 0.9 << true << u"Recommended"_s;
        QTest::newRow("1.0 kg") << 1.0 << true << u"Fast"_s;
        QTest::newRow("0.8 lb") << 0.8 << false << u"Slow"_s;
        QTest::newRow("0.9 lb") << 0.9 << false << u"Recommended"_s;
        QTest::newRow("2.0 lb") << 2.0 << false << u"Recommended"_s;
        QTest::newRow("2.1 lb") << 2.1 << false << u"Fast"_s;
    }

    void paceVerdict()
    {
        QFETCH(double, pace);
        QFETCH(bool, metric);
        QFETCH(QString, verdict);
        QCOMPARE(ChangeWeightHowFastModel::verdictFor(pace, metric), verdict);
    }

    // Each entry of `drags` is one whole drag: its start, then its translation. Each drag moves the knob on from
    // where the one before left it.
    void paceDrags_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QList<double>>("drags");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("pace");

        QTest::newRow("400 down stops at the bottom") << true << QList<double>{400} << 150.0 << 1.5;
        QTest::newRow("400 up stops at the top") << true << QList<double>{-400} << -150.0 << 0.1;
        QTest::newRow("a new drag stays at the bottom") << true << QList<double>{400, 10} << 150.0 << 1.5;
        // The overshoot is not remembered: the second drag starts from 150, not from 400, and ends
        // at 140. There the pace is 0.1 + 290 / 300 * 1.4 = 1.453, shown as 1.5.
        QTest::newRow("a new drag goes on from the bottom") << true << QList<double>{400, -10} << 140.0 << 1.5;
        QTest::newRow("two drags add up, kg") << true << QList<double>{60, 30} << 90.0 << 1.2;
        // 150 points are 1.4 lb, so 120 upwards take 1.12 from the middle's 1.6; the 0.48 left is
        // rounded to 0.5.
        QTest::newRow("two drags add up, lb") << false << QList<double>{-100, -20} << -120.0 << 0.5;
        QTest::newRow("back to the centre") << false << QList<double>{75, -75} << 0.0 << 1.6;
    }

    void paceDrags()
    {
        QFETCH(bool, metric);
        QFETCH(QList<double>, drags);
        QFETCH(double, offset);
        QFETCH(double, pace);
        // With no stored pace the knob starts in the middle, at offset 0, so the expected offsets
        // are sums of the drags with the limits applied.
        QVERIFY(m_rig->publish(aliceProfile({{"unit", metric ? "metric" : "imperial"}})));
        const auto editor = editorOver<ChangeWeightHowFastModel>(*m_rig);
        editor->appeared();
        for (const double translation : drags) {
            // Fixes the point the translations count from. They are totals since this call, not
            // steps: half and then the whole of 60 ends at 60, not at 90.
            editor->beginDrag();
            // The drag passes through its way there.
            editor->drag(translation / 2);
            editor->drag(translation);
        }
        QCOMPARE(editor->yOffset(), offset);
        QCOMPARE(editor->pace(), pace);
    }

    // A light tap each time the pace crosses into another step, none within a step.
    void paceDragTapsPerStep()
    {
        QVERIFY(m_rig->publish(aliceProfile({{"unit", "metric"}})));
        const auto editor = editorOver<ChangeWeightHowFastModel>(*m_rig);
        editor->appeared();
        // Drops the medium tap of appeared(), so the lists below hold the drag's taps alone.
        m_rig->haptics.clear();
        editor->beginDrag();
        editor->drag(5); // 0.823: still 0.8
        QCOMPARE(m_rig->haptics.calls(), QStringList());
        editor->drag(12); // 0.856: 0.9
        editor->drag(15);
        QCOMPARE(editor->pace(), 0.9);
        QCOMPARE(m_rig->haptics.calls(), QStringList{u"impact:Light"_s});
        // Counted from beginDrag() like the others, not from 15: the knob goes to -30.
        editor->drag(-30); // 0.66: 0.7, two steps at once are one tap
        QCOMPARE(editor->pace(), 0.7);
        QCOMPARE(m_rig->haptics.calls(), QStringList(2, u"impact:Light"_s));
    }

    void paceTextsFollowTheGoal_data()
    {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("caption");

        const QString lose = u"How much weight would you like to lose each week?"_s;
        const QString gain = u"How much weight would you like to gain each week?"_s;
        const QString lost = u"Weight Lost Per Week"_s;
        const QString gained = u"Weight Gained Per Week"_s;
        QTest::newRow("lose weight") << true << fields({{"goal", "lose weight"}}) << lose << lost;
        QTest::newRow("Lose Weight") << true << fields({{"goal", "Lose Weight"}}) << lose << lost;
        QTest::newRow("Lose") << true << fields({{"goal", "Lose"}}) << lose << lost;
        QTest::newRow("gain weight") << true << fields({{"goal", "gain weight"}}) << gain << gained;
        QTest::newRow("GAIN") << true << fields({{"goal", "GAIN"}}) << gain << gained;
        QTest::newRow("maintain") << true << fields({{"goal", "maintain"}}) << gain << lost;
        QTest::newRow("no goal") << true << fields({}) << gain << lost;
        QTest::newRow("no profile") << false << QByteArray() << gain << lost;
    }

    void paceTextsFollowTheGoal()
    {
        QFETCH(bool, hasProfile);
        QFETCH(QByteArray, profile);
        QFETCH(QString, question);
        QFETCH(QString, caption);
        if (hasProfile) {
            QVERIFY(m_rig->publish(aliceProfile(parsed(profile))));
        }
        const auto editor = editorOver<ChangeWeightHowFastModel>(*m_rig);
        editor->appeared();
        QCOMPARE(editor->question(), question);
        QCOMPARE(editor->caption(), caption);
    }

    // Untouched, "Update" sends the stored pace as it is (not rounded to a step); the refetch publishes it.
    void paceSendsTheHeldPace()
    {
        QVERIFY(m_rig->publish(aliceProfile({{"unit", "metric"}, {"weight_change_per_week", 0.75}})));
        const auto editor = editorOver<ChangeWeightHowFastModel>(*m_rig);
        editor->appeared();
        QSignalSpy closed(editor.get(), &HealthEditorModel::closeRequested);
        editor->save();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(m_rig->haptics.calls(), (QStringList{u"impact:Medium"_s, u"impact:Light"_s}));
        // The pace is 0.75 before and after, so waiting for the value would end at once; the GET
        // marks the refetch.
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->requests("GET", "/user_info/v2").size() == 1 && m_rig->userInfo.userInfo(),
                                 WaitCeiling::kMs);
        QCOMPARE(dumped(m_rig->sentProfileFields()),
                 dumped(json{{"user_uuid", kAlice.uuid}, {"weight_change_per_week", 0.75}}));
        QCOMPARE(m_rig->userInfo.userInfo()->weight_change_per_week, std::optional(0.75));

        // A dragged pace goes as the dial shows it.
        m_rig->backend.peer().clearRequests();
        editor->appeared();
        editor->beginDrag();
        // From the held 0.75 the knob starts at about -10.7, so 150 points more bring it to about
        // 139.3. That is 1.45 kg, which the dial shows, and save() sends, as 1.5.
        editor->drag(150);
        editor->save();
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->userInfo.userInfo()->weight_change_per_week, std::optional(1.5),
                                  WaitCeiling::kMs);
    }

    // ---- Height ----

    void heightOpening_data()
    {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("readout");

        QTest::newRow("metric, 182 cm") << true << fields({{"unit", "metric"}, {"height_centimeters", 182}}) << true
                                        << 182 << u"182"_s;
        QTest::newRow("Metric counts") << true << fields({{"unit", "Metric"}, {"height_centimeters", 160}}) << true
                                       << 160 << u"160"_s;
        // The fallback depends on the unit: 170 cm or 66 inches.
        QTest::newRow("metric, no centimetres") << true << fields({{"unit", "metric"}}) << true << 170 << u"170"_s;
        QTest::newRow("no profile") << false << QByteArray() << false << 66 << u"5' 6\""_s;
        QTest::newRow("no unit, no height") << true << fields({}) << false << 66 << u"5' 6\""_s;
        QTest::newRow("5 ft 11 in") << true << fields({{"unit", "imperial"}, {"height_feet", 5}, {"height_inches", 11}})
                                    << false << 71 << u"5' 11\""_s;
        // Feet and inches are read separately, and a missing one counts as 0: here 6 * 12 + 0 =
        // 72, and in the next row 70 inches alone.
        QTest::newRow("6 ft, inches absent")
            << true << fields({{"unit", "imperial"}, {"height_feet", 6}}) << false << 72 << u"6' 0\""_s;
        QTest::newRow("inches only") << true << fields({{"unit", "imperial"}, {"height_inches", 70}}) << false << 70
                                     << u"5' 10\""_s;
        // Twelve times this many feet does not fit in 64 bits, so the limit has to hold without
        // that product overflowing. The last mark is 299 = 24 * 12 + 11.
        QTest::newRow("feet beyond the ruler")
            << true << fields({{"unit", "imperial"}, {"height_feet", std::numeric_limits<std::int64_t>::max()}})
            << false << 299 << u"24' 11\""_s;
        QTest::newRow("negative centimetres")
            << true << fields({{"unit", "metric"}, {"height_centimeters", -4}}) << true << 0 << u"0"_s;
    }

    void heightOpening()
    {
        QFETCH(bool, hasProfile);
        QFETCH(QByteArray, profile);
        QFETCH(bool, metric);
        QFETCH(int, position);
        QFETCH(QString, readout);
        if (hasProfile) {
            QVERIFY(m_rig->publish(aliceProfile(parsed(profile))));
        }
        const auto editor = editorOver<ChangeHeightModel>(*m_rig);
        QCOMPARE(editor->isMetric(), metric);
        QCOMPARE(editor->startPosition(), position);
        QCOMPARE(editor->currentPosition(), position);
        QCOMPARE(editor->readout(), readout);
        QCOMPARE(editor->readoutUnit(), metric ? u"cm"_s : QString());
    }

    void heightSent_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<int>("feet");
        QTest::addColumn<int>("inches");
        QTest::addColumn<int>("centimeters");

        // 182 / 2.54 = 71.65 is rounded to 72 inches before the split into feet. Splitting first
        // would leave 5 ft and 11.65 in, and rounding that would give 12 inches.
        QTest::newRow("182 cm: 71.65 in rounds up") << 182 << true << 6 << 0 << 182;
        QTest::newRow("170 cm: 66.93 in") << 170 << true << 5 << 7 << 170;
        QTest::newRow("165 cm: 64.96 in") << 165 << true << 5 << 5 << 165;
        QTest::newRow("0 cm") << 0 << true << 0 << 0 << 0;
        // From inches the other way round: 71 * 2.54 = 180.34 goes down to 180, and the next row's
        // 167.64 goes up to 168.
        QTest::newRow("5 ft 11 in: 180.34 cm") << 71 << false << 5 << 11 << 180;
        QTest::newRow("5 ft 6 in: 167.64 cm") << 66 << false << 5 << 6 << 168;
        QTest::newRow("2 ft 1 in: 63.5 cm, half up") << 25 << false << 2 << 1 << 64;
        // Rounding halves to the even number would give 190 here, a difference the 63.5 row cannot
        // show because 64 is even.
        QTest::newRow("6 ft 3 in: 190.5 cm, half up") << 75 << false << 6 << 3 << 191;
        QTest::newRow("0 in") << 0 << false << 0 << 0 << 0;
    }

    void heightSent()
    {
        QFETCH(int, position);
        QFETCH(bool, metric);
        QFETCH(int, feet);
        QFETCH(int, inches);
        QFETCH(int, centimeters);
        QCOMPARE(ChangeHeightModel::heightAt(position, metric), (UnitConversion::Height{feet, inches, centimeters}));
    }

    // Moving the ruler taps softly at each value; "Update" sends the height in both systems and the refetched
    // profile holds it.
    void heightUpdateReachesTheProfile()
    {
        QVERIFY(m_rig->publish(aliceProfile({{"unit", "imperial"}, {"height_feet", 5}, {"height_inches", 6}})));
        const auto editor = editorOver<ChangeHeightModel>(*m_rig);
        // The editor opens at 5 * 12 + 6 = 66, so 67 to 71 are five changes and five taps; the
        // repeated 71 adds none.
        for (int position = 67; position <= 71; ++position) {
            editor->setCurrentPosition(position);
        }
        editor->setCurrentPosition(71);
        QCOMPARE(m_rig->haptics.calls(), QStringList(5, u"impact:Soft"_s));
        QCOMPARE(editor->readout(), u"5' 11\""_s);

        QSignalSpy closed(editor.get(), &HealthEditorModel::closeRequested);
        editor->save();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(m_rig->haptics.calls().last(), u"impact:Light"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->userInfo.userInfo()->height_centimeters, std::optional<qint64>(180),
                                  WaitCeiling::kMs);
        // The update uses the keys feet, inches and centimeters; the refetched profile carries the
        // same values in fields with a height_ prefix.
        QCOMPARE(dumped(m_rig->sentProfileFields()),
                 dumped(json{{"user_uuid", kAlice.uuid}, {"feet", 5}, {"inches", 11}, {"centimeters", 180}}));
        QCOMPARE(m_rig->userInfo.userInfo()->height_feet, std::optional<qint64>(5));
        QCOMPARE(m_rig->userInfo.userInfo()->height_inches, std::optional<qint64>(11));
    }

    // ---- A failed update ----

    void failedUpdateIsReported_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("consoleLine");

        QTest::newRow("refused with 500") << u"status"_s << u"Failed to update fitness level, status code: 500"_s;
        // The row gives just the start of the line; the filter below matches parts of lines, so
        // the rest is not compared.
        QTest::newRow("no HTTP reply") << u"closed"_s << u"Error making request: "_s;
        QTest::newRow("no backend address") << u"unset"_s << u"API_URL is not set"_s;
    }

    void failedUpdateIsReported()
    {
        QFETCH(QString, failure);
        QFETCH(QString, consoleLine);
        QVERIFY(m_rig->publish(aliceProfile({{"unit", "imperial"}, {"goal_weight", 150.0}})));
        if (failure == u"status") {
            m_rig->backend.addRoute("PUT", "/user/fitness_profile",
                                    scripted({PeerReply::json(500, {{"detail", "down"}})}));
        } else if (failure == u"closed") {
            m_rig->bundle.set(u"API_URL"_s, closedBaseUrl());
        } else {
            m_rig->bundle.remove(u"API_URL"_s);
        }
        QSignalSpy reported(&m_rig->userInfo, &UserInfoViewModel::failureReported);
        const auto editor = editorOver<UpdateGoalWeightModel>(*m_rig);
        // Differs from the stored 150, so that a goal taken over despite the failure would be seen
        // in the last check.
        editor->setCurrentPosition(140);
        editor->save();
        QTRY_COMPARE_WITH_TIMEOUT(reported.size(), 1, WaitCeiling::kMs);
        QCOMPARE(reported[0][0].toString(), UserInfoViewModel::profileUpdateFailedText());
        QVERIFY(!m_rig->console.lines().filter(consoleLine).isEmpty());
        // No refetch: the profile keeps its goal.
        QCOMPARE(m_rig->requests("GET", "/user_info/v2").size(), std::size_t(0));
        QCOMPARE(m_rig->userInfo.userInfo()->goal_weight, std::optional(150.0));
    }

    // A success reports nothing.
    void successReportsNothing()
    {
        QVERIFY(m_rig->publish(aliceProfile({{"unit", "metric"}})));
        QSignalSpy reported(&m_rig->userInfo, &UserInfoViewModel::failureReported);
        const auto editor = editorOver<UpdateActivityLevelModel>(*m_rig);
        editor->selectCard(1);
        editor->save();
        // Waits for the whole round trip first, because a count of zero right after save() would
        // prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("GET", "/user_info/v2").size(), std::size_t(1), WaitCeiling::kMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->userInfo.userInfo()->fitness_level, std::optional<QString>(u"3-5"_s),
                                  WaitCeiling::kMs);
        QCOMPARE(reported.size(), 0);
    }
};

QTEST_GUILESS_MAIN(HealthEditorsTest)
#include "tst_health_editors.moc"
