// The Plan tab's cards from the published profile: the health profile rows in metric, imperial and sparse
// profiles, the macro tiles, and the models that follow the view model (rows, the health card's presence, the
// editor a tile opens).

#include "MacroGoalEditorModel.h"
#include "MacroGoalsModel.h"
#include "PlanTabModel.h"
#include "ProfileRows.h"
#include "ProfileRowsModel.h"
#include "ProfileServices.h"
#include "RecordingHaptics.h"
#include "SessionFakes.h"
#include "WaitCeiling.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::json;
using namespace Qt::StringLiterals;

namespace {

// Turns JSON fixtures into profiles and checks what the cards make of them, first through the pure
// row builders and then through the models that listen to a view model. The table tests compare
// whole lists, so the order of rows counts as much as their texts. The model tests publish by
// setting the profile on the view model, then read rows, signals or the opened editor. Here an
// empty fixture means no profile, while one that doesn't decode gives the same result but leaves a
// warning in the log.
std::optional<UserInfo> profileFrom(const QByteArray& text)
{
    // Must come before the parse, because json::parse throws on empty input.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    auto decoded = UserInfo::fromJson(json::parse(text.toStdString()));
    if (!decoded) {
        qWarning("fixture profile does not decode");
        return std::nullopt;
    }
    return decoded.value();
}

// Keeps the order of the rows, so one list comparison checks both the texts and their positions.
QStringList values(const QList<ProfileRow>& rows)
{
    QStringList list;
    for (const ProfileRow& row : rows) {
        list << row.value;
    }
    return list;
}

} // namespace

class ProfileRowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected texts run in card order: weight, activity, goal, goal weight, weekly change,
    // height, gender. Each row lists all seven, even when the fixture has few fields.
    void healthProfileRows_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QStringList>("expected");

        // Weights are shown to one decimal, so 180.26 reads 180.3. The height comes from feet and
        // inches although 178 centimetres is also given, and "lose weight" only gains its capital.
        QTest::newRow("imperial")
            << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true,"unit":"imperial","weight":180.26,
                             "goal_weight":170.0,"weight_change_per_week":1.0,"fitness_level":"3-5",
                             "goal":"lose weight","height_feet":5,"height_inches":10,"height_centimeters":178,
                             "sex":"female"})")
            << QStringList{u"180.3 lbs"_s, u"3-5 Days a Week"_s, u"Lose weight"_s, u"170.0 lbs"_s,
                           u"1.0 lbs"_s,   u"5' 10\""_s,         u"Female"_s};
        // Here 178 cm wins over 5 feet 10. The short goal "Gain" is completed to "Gain weight",
        // and "MALE" becomes "Male", so goal and sex are matched without regard to case.
        QTest::newRow("metric: centimetres, whatever feet and inches say")
            << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true,"unit":"metric","weight":81.65,
                             "goal_weight":75.0,"weight_change_per_week":0.5,"fitness_level":"6+","goal":"Gain",
                             "height_feet":5,"height_inches":10,"height_centimeters":178,"sex":"MALE"})")
            << QStringList{u"81.7 kgs"_s, u"6+ Days a Week"_s, u"Gain weight"_s, u"75.0 kgs"_s,
                           u"0.5 kgs"_s,  u"178 cm"_s,         u"Male"_s};
        // One unit rule for every screen: "Metric" is metric, as the unit switch reads it.
        QTest::newRow("Metric in capitals is metric")
            << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true,"unit":"Metric","weight":70.0,
                             "height_centimeters":170})")
            << QStringList{u"70.0 kgs"_s, u" Days a Week"_s, QString(), u"0.0 kgs"_s,
                           u"0.0 kgs"_s,  u"170 cm"_s,       QString()};
        // Only feet are given; the absent inches count as 0, which makes the height 6' 0".
        QTest::newRow("Imperial in capitals is imperial")
            << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true,"unit":"Imperial","weight":150.0,
                             "height_feet":6})")
            << QStringList{u"150.0 lbs"_s, u" Days a Week"_s, QString(), u"0.0 lbs"_s,
                           u"0.0 lbs"_s,   u"6' 0\""_s,       QString()};
        // The activity text keeps its suffix when the level is absent, hence the leading space in
        // " Days a Week".
        QTest::newRow("absent fields: zeros, empty texts, imperial")
            << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true})")
            << QStringList{u"0.0 lbs"_s, u" Days a Week"_s, QString(), u"0.0 lbs"_s,
                           u"0.0 lbs"_s, u"0' 0\""_s,       QString()};
        // An unrecognised unit is treated as imperial, so "stone" still gives lbs and feet.
        // Unrecognised goal and sex texts pass through without a change of case.
        QTest::newRow("unknown unit, goal and sex shown as they are")
            << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true,"unit":"stone","goal":"bulk_up",
                             "sex":"prefer not to say","fitness_level":"sometimes"})")
            << QStringList{u"0.0 lbs"_s, u"sometimes Days a Week"_s, u"bulk_up"_s, u"0.0 lbs"_s, u"0.0 lbs"_s,
                           u"0' 0\""_s,  u"prefer not to say"_s};
        // Gives the same seven texts as a profile whose optional fields are all absent, so the
        // card has no separate empty form.
        QTest::newRow("no profile") << QByteArray()
                                    << QStringList{u"0.0 lbs"_s, u" Days a Week"_s, QString(), u"0.0 lbs"_s,
                                                   u"0.0 lbs"_s, u"0' 0\""_s,       QString()};
    }

    void healthProfileRows()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QStringList, expected);
        const QList<ProfileRow> rows = ProfileRows::healthProfile(profileFrom(profile));
        QCOMPARE(values(rows), expected);

        // Labels and icons are checked against one fixed list for every fixture, since the profile
        // may change only the values.
        QStringList labels;
        QList<Icons::Shape> icons;
        for (const ProfileRow& row : rows) {
            labels << row.label;
            icons << row.icon;
        }
        // The extra parentheses keep the commas of the braced list from being read as further
        // macro arguments.
        QCOMPARE(labels, (QStringList{u"Weight"_s, u"Activity"_s, u"Goal"_s, u"Goal Weight"_s,
                                      u"Weight Change Per Week"_s, u"Height"_s, u"Gender"_s}));
        QCOMPARE(icons, (QList<Icons::Shape>{Icons::Shape::WeightProfileIcon, Icons::Shape::ActivityProfileIcon,
                                             Icons::Shape::GoalProfileIcon, Icons::Shape::GoalWeightProfileIcon,
                                             Icons::Shape::WeightChangePerWeekIcon, Icons::Shape::HeightProfileIcon,
                                             Icons::Shape::GenderIcon}));
    }

    // Each tile carries its goal twice, as the text shown and as the integer kept beside it; the
    // two columns check them separately.
    void macroTiles_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("goals");

        QTest::newRow("all four") << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true,"calorie_goal":2150,
                                                    "protein_goal":150,"carbs_goal":220,"fats_goal":70})")
                                  << QStringList{u"2150"_s, u"150"_s, u"220"_s, u"70"_s}
                                  << QList<int>{2150, 150, 220, 70};
        // Carbs and fats are absent too, and each missing goal becomes 0. The false setup flag
        // doesn't hide the calorie goal: the tiles ignore it.
        QTest::newRow("protein absent") << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":false,
                                                          "calorie_goal":2150})")
                                        << QStringList{u"2150"_s, u"0"_s, u"0"_s, u"0"_s} << QList<int>{2150, 0, 0, 0};
        // The integer stays 12000 as well, so the tile doesn't limit the goal to the 9999 at which
        // the editor's wheel ends.
        QTest::newRow("no grouping in large goals")
            << QByteArray(R"({"user_uuid":"u","fitness_profile_setup":true,"calorie_goal":12000})")
            << QStringList{u"12000"_s, u"0"_s, u"0"_s, u"0"_s} << QList<int>{12000, 0, 0, 0};
        QTest::newRow("no profile") << QByteArray() << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s}
                                    << QList<int>{0, 0, 0, 0};
    }

    void macroTiles()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, goals);
        // German grouping would turn 12000 into "12.000". The default locale is global to the
        // process, so it is put back before the first comparison, which would return early on
        // failure and leave German set for later tests.
        QLocale::setDefault(QLocale(QLocale::German)); // a grouping locale must not change the digits
        const QList<ProfileRow> tiles = ProfileRows::macroGoals(profileFrom(profile));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(values(tiles), texts);
        QStringList keys;
        QStringList labels;
        QList<int> handed;
        for (const ProfileRow& tile : tiles) {
            keys << tile.key;
            labels << tile.label;
            handed << tile.goal;
        }
        QCOMPARE(keys, (QStringList{u"calorie"_s, u"protein"_s, u"carbs"_s, u"fats"_s}));
        QCOMPARE(labels, (QStringList{u"Calories"_s, u"Protein"_s, u"Carbs"_s, u"Fats"_s}));
        QCOMPARE(handed, goals);
    }

    // The card follows each published profile in place, and the health card shows only for a set-up profile.
    void modelsFollowThePublishedProfile()
    {
        // Declared first so that it is destroyed last, after the view model and services built
        // from its members.
        SessionFakes fakes;
        UserInfoViewModel userInfo(fakes.userInfoServices(nullptr));
        RecordingHaptics haptics;
        ProfileServices services({haptics, fakes.clock, fakes.console, nullptr, &fakes.api});

        HealthProfileRowsModel rows;
        // Checks the model's signals and indexes throughout the test and reports a breach as a
        // test failure.
        QAbstractItemModelTester rowsTester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setUserInfo(&userInfo);
        PlanTabModel plan;
        plan.setUserInfo(&userInfo);
        plan.setServices(&services);
        // All seven rows exist before anything is published, so later profiles only change data
        // and never insert or remove rows.
        QCOMPARE(rows.rowCount(), 7);
        QVERIFY(!plan.showsHealthProfile());

        // The spies start after the wiring, so the counts below cover only the profiles published
        // from here on.
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy shows(&plan, &PlanTabModel::showsHealthProfileChanged);
        userInfo.setUserInfo(profileFrom(R"({"user_uuid":"u","fitness_profile_setup":false,"unit":"metric",
                                             "weight":72.5})"));
        QVERIFY(!plan.showsHealthProfile());
        // The answer was already false with no profile and stays false for one not set up, so no
        // change is signalled.
        QCOMPARE(shows.count(), 0);
        // One published profile gives one dataChanged for the card, not one for each row.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rows.data(rows.index(0), ProfileRowsModel::ValueRole).toString(), u"72.5 kgs"_s);

        userInfo.setUserInfo(profileFrom(R"({"user_uuid":"u","fitness_profile_setup":true,"unit":"metric",
                                             "weight":71.0})"));
        QVERIFY(plan.showsHealthProfile());
        // The step from false to true is the first real change, which brings the count to 1.
        QCOMPARE(shows.count(), 1);
        QCOMPARE(rows.data(rows.index(0), ProfileRowsModel::ValueRole).toString(), u"71.0 kgs"_s);
        QCOMPARE(rows.data(rows.index(0), ProfileRowsModel::IconRole).toInt(), int(Icons::Shape::WeightProfileIcon));

        // Taking the profile away resets the unit along with the weight: the first row goes from
        // 71.0 kgs to 0.0 lbs.
        userInfo.setUserInfo(std::nullopt);
        QVERIFY(!plan.showsHealthProfile());
        QCOMPARE(rows.data(rows.index(0), ProfileRowsModel::ValueRole).toString(), u"0.0 lbs"_s);
    }

    void sourcesAndPushedScreensPlayTheirHaptics()
    {
        SessionFakes fakes;
        RecordingHaptics haptics;
        ProfileServices services({haptics, fakes.clock, fakes.console, nullptr, &fakes.api});
        PlanTabModel plan;
        plan.setServices(&services);

        plan.openSources();
        QVERIFY(plan.showSourcesSheet());
        // Clears the flag so that the next openSources has to raise it again; otherwise the second
        // check would pass without it.
        plan.setShowSourcesSheet(false); // the sheet closed
        plan.openSources();
        QVERIFY(plan.showSourcesSheet());
        plan.pushedScreenAppeared();
        // Two openings give two light impacts and the pushed screen a medium one. Closing the
        // sheet adds nothing, which the exact list proves.
        QCOMPARE(haptics.calls(), (QStringList{u"impact:Light"_s, u"impact:Light"_s, u"impact:Medium"_s}));
    }

    // Each tap opens a new editor for the tapped tile's key and goal, whatever the earlier tap opened.
    void tilesOpenTheirOwnEditor()
    {
        SessionFakes fakes;
        UserInfoViewModel userInfo(fakes.userInfoServices(nullptr));
        RecordingHaptics haptics;
        ProfileServices services({haptics, fakes.clock, fakes.console, nullptr, &fakes.api});
        // Protein is left out on purpose: the last part of the test opens its tile to see how an
        // absent goal is handled.
        userInfo.setUserInfo(profileFrom(R"({"user_uuid":"u","fitness_profile_setup":true,"calorie_goal":2150,
                                             "carbs_goal":240,"fats_goal":65})"));

        MacroGoalsModel goals;
        QAbstractItemModelTester tester(&goals, QAbstractItemModelTester::FailureReportingMode::QtTest);
        goals.setUserInfo(&userInfo);
        goals.setServices(&services);
        QCOMPARE(goals.rowCount(), 4);

        // The argument is a tile's row in the order calorie, protein, carbs, fats, so 3 is fats
        // and its goal 65.
        goals.openPicker(3); // fats
        QVERIFY(goals.isPickerPresented());
        // A QPointer becomes null when its object is deleted, which lets the test see later that
        // this editor has gone.
        QPointer<MacroGoalEditorModel> fats = goals.editor();
        QVERIFY(fats);
        QCOMPARE(fats->macroKey(), u"fats"_s);
        QCOMPARE(fats->value(), 65);
        QCOMPARE(fats->heading(), u"Update Fats"_s);

        goals.setPickerPresented(false); // dragged away
        goals.openPicker(2);             // carbs
        QVERIFY(goals.isPickerPresented());
        QCOMPARE(goals.selectedMacro(), u"carbs"_s);
        QCOMPARE(goals.selectedValue(), 240);
        QCOMPARE(goals.editor()->macroKey(), u"carbs"_s);
        QCOMPARE(goals.editor()->value(), 240);
        QCOMPARE(goals.editor()->heading(), u"Update Carbs"_s);
        QVERIFY(goals.editor() != fats);
        // Polls while running the event loop, because the deletion need not have happened by the
        // time openPicker returns. No save was started on this editor, so nothing keeps it alive.
        QTRY_VERIFY_WITH_TIMEOUT(!fats, WaitCeiling::kMs); // the idle editor of the earlier tap goes

        goals.openPicker(1); // protein, absent: opens at 0
        QCOMPARE(goals.selectedValue(), 0);
        // The value is still the raw 0 because wheelShown has not been called; the selected row is
        // already limited to the wheel's first.
        QCOMPARE(goals.editor()->value(), 0);
        QCOMPARE(goals.editor()->selectedRow(), 0); // shown as 1

        // The heading uses the tile's label, "Calories", where the key is the singular "calorie".
        goals.openPicker(0);
        QCOMPARE(goals.editor()->heading(), u"Update Calories"_s);
    }
};

// Runs on a core application without a GUI, which still supplies the event loop that the polling
// above needs.
QTEST_GUILESS_MAIN(ProfileRowsTest)
#include "tst_profile_rows.moc"
