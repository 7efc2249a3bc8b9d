#include "FakeClock.h"
#include "MemoryKeyValueStore.h"
#include "PlanCalculatingModel.h"
#include "PlanReadyModel.h"
#include "RecordingHaptics.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// QtTest keeps column values by meta-type, so the record type must be known to that system before
// goalBlock_data() can use it as a column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(UserOnboarding)

namespace {

const QDateTime kNow(QDate(2024, 6, 1), QTime(9, 0));

UserOnboarding goalRecord(std::optional<QString> goal, const QString& unit, std::optional<double> changed,
                          std::optional<qint64> weeks, std::optional<qint64> weight = std::nullopt)
{
    UserOnboarding record;
    record.goal = std::move(goal);
    record.unit = unit;
    record.weight = weight;
    // Plan is filled by position, with fat (50) before carbohydrates (263).
    // cardsShowThePlanOrZero() expects 263g for carbs and 50g for fats, so it fails if the two are
    // swapped.
    record.plan = Plan{2224, 180, 50, 263, changed, weeks};
    return record;
}

} // namespace

// The state behind the calculating-plan page, the plan-ready page and the call-to-action button.
class PlanPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calculatingTimeline_data()
    {
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("checks");
        QTest::addColumn<int>("percent");
        QTest::newRow("start") << 0 << 0 << 0 << 0;
        QTest::newRow("tick 1 still reads 0%") << 1 << 0 << 0 << 0;
        QTest::newRow("25: before stage 1") << 25 << 0 << 0 << 17;
        QTest::newRow("26: stage 1") << 26 << 1 << 0 << 18;
        // The percentage is cut, not rounded: 28 of 143 ticks is about 19.6% and reads 19.
        QTest::newRow("28: no check yet") << 28 << 1 << 0 << 19;
        QTest::newRow("29: Calories") << 29 << 1 << 1 << 20;
        QTest::newRow("60: before 0.42") << 60 << 1 << 1 << 41;
        // Stages and checks have thresholds of their own; this is the one tick in the table where
        // both move together.
        QTest::newRow("61: stage 2 and Carbohydrates") << 61 << 2 << 2 << 42;
        QTest::newRow("89: Protein") << 89 << 2 << 3 << 62;
        QTest::newRow("98: stage 3") << 98 << 3 << 3 << 68;
        QTest::newRow("112: Fats") << 112 << 3 << 4 << 78;
        QTest::newRow("123: stage 4") << 123 << 4 << 4 << 86;
        QTest::newRow("132: Health Score") << 132 << 4 << 5 << 92;
        QTest::newRow("142 reads 99%") << 142 << 4 << 5 << 99;
        QTest::newRow("143 reads 100%") << 143 << 4 << 5 << 100;
        QTest::newRow("and stays") << 400 << 4 << 5 << 100;
    }

    void calculatingTimeline()
    {
        QFETCH(int, tick);
        QFETCH(int, stage);
        QFETCH(int, checks);
        QFETCH(int, percent);
        FakeClock clock;
        RecordingHaptics haptics;
        PlanCalculatingModel model(clock, haptics);
        model.start();
        clock.advance(std::chrono::milliseconds(tick * PlanCalculatingModel::kTickMs));
        QCOMPARE(model.stepIndex(), stage);
        QCOMPARE(model.checkedCount(), checks);
        QCOMPARE(model.percent(), percent);
        // One light impact belongs to each check, so a missing, doubled or different haptic fails
        // the row.
        QCOMPARE(haptics.calls(), QStringList(checks, u"impact:Light"_s));
    }

    void calculatingSequenceEnds()
    {
        FakeClock clock;
        RecordingHaptics haptics;
        PlanCalculatingModel model(clock, haptics);
        QCOMPARE(PlanCalculatingModel::tickCount(), 143);
        QSignalSpy progress(&model, &PlanCalculatingModel::progressChanged);
        model.start();
        clock.advance(11440ms);
        QCOMPARE(model.progress(), 1.0);
        // The single advance covers 143 ticks of 80 ms, and every tick must still report its own
        // change instead of being merged into one.
        QCOMPARE(progress.size(), 143);
        QCOMPARE(clock.pendingCount(), 0);
        QCOMPARE(model.stageMessage(), u"Finalizing results..."_s);

        // A new appearance starts again from nothing, without a haptic for the reset.
        model.start();
        QCOMPARE(model.percent(), 0);
        QCOMPARE(model.checkedCount(), 0);
        QCOMPARE(model.stageMessage(), u"Analyzing your information..."_s);
        QCOMPARE(haptics.calls().size(), 5);
        model.stop();
        // Without the stop, 20 s would be enough for the restarted run to reach 100% again.
        clock.advance(20s);
        QCOMPARE(model.percent(), 0);
    }

    void goalBlock_data()
    {
        QTest::addColumn<UserOnboarding>("record");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("value");

        // The date is kNow plus whole weeks: 12 weeks are 84 days, and June 1 plus 84 days is
        // August 24.
        QTest::newRow("lose 12 lbs in 12 weeks") << goalRecord(u"Lose"_s, u"imperial"_s, 12.0, 12)
                                                 << u"You should Lose:"_s << u"lose"_s << u"12 lbs by August 24"_s;
        QTest::newRow("7.5 rounds to 8") << goalRecord(u"Gain"_s, u"metric"_s, 7.5, 5) << u"You should Gain:"_s
                                         << u"gain"_s << u"8 kgs by July 6"_s;
        // The 7.5 above gives 8 even when halves go to the nearest even number. 6.5 would then
        // give 6, so this row is the one that demands rounding halves up.
        QTest::newRow("6.5 rounds to 7") << goalRecord(u"Lose"_s, u"other"_s, 6.5, 0) << u"You should Lose:"_s
                                         << u"lose"_s << u"7 kgs by June 1"_s;
        QTest::newRow("maintain") << goalRecord(u"Maintain"_s, u"imperial"_s, std::nullopt, std::nullopt, 150)
                                  << u"You should Maintain:"_s << u"maintain"_s << u"150 lbs"_s;
        QTest::newRow("absent goal") << goalRecord(std::nullopt, u"imperial"_s, std::nullopt, std::nullopt)
                                     << u"You should Maintain:"_s << u"maintain"_s << u"0 lbs"_s;
        // The goal is matched with its case, so "lose" falls to the maintain branch, which shows
        // the weight of 70 and no date instead of the change of 5.
        QTest::newRow("lower-case lose") << goalRecord(u"lose"_s, u"metric"_s, 5.0, 5, 70) << u"You should Maintain:"_s
                                         << u"maintain"_s << u"70 kgs"_s;
        UserOnboarding noPlan;
        noPlan.goal = u"Lose"_s;
        // With no plan the change reads 0, and the date still lies 12 weeks ahead.
        QTest::newRow("no plan") << noPlan << u"You should Lose:"_s << u"lose"_s << u"0 lbs by August 24"_s;
    }

    void goalBlock()
    {
        QFETCH(UserOnboarding, record);
        QFETCH(QString, heading);
        QFETCH(QString, icon);
        QFETCH(QString, value);
        MemoryKeyValueStore store;
        RecordingHaptics haptics;
        const PlanReadyModel model(record, kNow, {store, haptics}, {});
        QCOMPARE(model.goalHeading(), heading);
        QCOMPARE(model.goalIcon(), icon);
        QCOMPARE(model.goalValue(), value);
    }

    void cardsShowThePlanOrZero()
    {
        MemoryKeyValueStore store;
        RecordingHaptics haptics;
        const PlanReadyModel planned(goalRecord(u"Lose"_s, u"imperial"_s, 12.0, 12), kNow, {store, haptics}, {});
        QCOMPARE((QStringList{planned.calories(), planned.protein(), planned.carbs(), planned.fats()}),
                 (QStringList{u"2224"_s, u"180g"_s, u"263g"_s, u"50g"_s}));
        const PlanReadyModel empty(UserOnboarding{}, kNow, {store, haptics}, {});
        QCOMPARE((QStringList{empty.calories(), empty.protein(), empty.carbs(), empty.fats()}),
                 (QStringList{u"0"_s, u"0g"_s, u"0g"_s, u"0g"_s}));
    }

    void startActsOnlyWhileCurrent()
    {
        MemoryKeyValueStore store;
        RecordingHaptics haptics;
        bool current = false;
        // The lambda captures the flag by reference, so flipping it below reaches the model that
        // is already built.
        PlanReadyModel model(UserOnboarding{}, kNow, {store, haptics}, [&] { return current; });
        QSignalSpy events(&model, &PlanReadyModel::analyticsEvent);
        model.start();
        // A refused start must leave neither the stored flag nor an event behind, and must not
        // block the later start that is allowed.
        QVERIFY(!store.contains(u"isOnboardingCompleted"_s));
        QVERIFY(events.isEmpty());
        current = true;
        model.start();
        QCOMPARE(store.value(u"isOnboardingCompleted"_s), QVariant(true));
        QCOMPARE(events.size(), 1);
        QVERIFY(model.started());
    }
};

QTEST_GUILESS_MAIN(PlanPagesTest)
#include "tst_plan_pages.moc"
