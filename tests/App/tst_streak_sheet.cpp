// The streak half-sheet's model: where a streak lands in the week, the ring's fraction and the message.

#include "StreakHalfSheetModel.h"

#include <QSignalSpy>
#include <QTest>

class TestStreakSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void weekPosition_data();
    void weekPosition();
    void totalBelowOneCountsAsOne();
    void signalsOnlyForRealChanges();
    void dragDown_data();
    void dragDown();
};

void TestStreakSheet::weekPosition_data()
{
    QTest::addColumn<qint64>("current");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("filled");
    QTest::addColumn<double>("arc");
    QTest::addColumn<bool>("congratulated");

    QTest::newRow("none") << qint64(0) << qint64(7) << 0 << 0.0 << false;
    QTest::newRow("negative") << qint64(-3) << qint64(7) << 0 << 0.0 << false;
    QTest::newRow("three") << qint64(3) << qint64(7) << 3 << 3.0 / 7.0 << false;
    QTest::newRow("full week") << qint64(7) << qint64(7) << 7 << 1.0 << true;
    QTest::newRow("day one of week two") << qint64(8) << qint64(7) << 1 << 1.0 << false;
    QTest::newRow("two full weeks") << qint64(14) << qint64(7) << 7 << 1.0 << true;
    QTest::newRow("fifteen") << qint64(15) << qint64(7) << 1 << 1.0 << false;
    // The congratulation is for seven filled days, not for a full week of another length.
    QTest::newRow("five-day week full") << qint64(5) << qint64(5) << 5 << 1.0 << false;
    QTest::newRow("ten-day week, seven") << qint64(7) << qint64(10) << 7 << 0.7 << true;
}

void TestStreakSheet::weekPosition()
{
    QFETCH(qint64, current);
    QFETCH(qint64, total);
    QFETCH(int, filled);
    QFETCH(double, arc);
    QFETCH(bool, congratulated);

    StreakHalfSheetModel model;
    model.setTotal(total);
    model.setCurrent(current);

    QCOMPARE(model.filledDays(), filled);
    QCOMPARE(model.arcFraction(), arc);
    const QList<bool> days = model.dayFilled();
    QCOMPARE(days.size(), qsizetype(total));
    for (int day = 1; day <= total; ++day) {
        QCOMPARE(days.at(day - 1), day <= filled);
    }
    QCOMPARE(model.message(), congratulated ? QStringLiteral("Congrats! You hit a weekly streak")
                                            : QStringLiteral("Well done! You are close to hitting a weekly streak"));
}

void TestStreakSheet::totalBelowOneCountsAsOne()
{
    StreakHalfSheetModel model;
    model.setTotal(0);
    model.setCurrent(3);
    QCOMPARE(model.total(), qint64(1));
    QCOMPARE(model.filledDays(), 1);
    QCOMPARE(model.arcFraction(), 1.0);
    QCOMPARE(StreakHalfSheetModel::filledDaysFor(5, -2), 1);
}

void TestStreakSheet::signalsOnlyForRealChanges()
{
    StreakHalfSheetModel model;
    model.setCurrent(3);
    QSignalSpy current(&model, &StreakHalfSheetModel::currentChanged);
    QSignalSpy days(&model, &StreakHalfSheetModel::daysChanged);
    QSignalSpy arc(&model, &StreakHalfSheetModel::arcFractionChanged);

    model.setCurrent(3);
    QCOMPARE(current.count(), 0);

    // 7 -> 14: the same filled week and a full ring; only the streak itself changed.
    model.setCurrent(7);
    model.setCurrent(14);
    QCOMPARE(current.count(), 2);
    QCOMPARE(days.count(), 1);
    QCOMPARE(arc.count(), 1);
}

void TestStreakSheet::dragDown_data()
{
    QTest::addColumn<double>("translation");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("dismisses");

    // A sheet 422 points high: a quarter is 105.5.
    QTest::newRow("short slow drag springs back") << 60.0 << 100.0 << 60.0 << false;
    QTest::newRow("exactly a quarter springs back") << 105.5 << 0.0 << 105.5 << false;
    QTest::newRow("past a quarter closes") << 106.0 << 0.0 << 106.0 << true;
    QTest::newRow("short fast flick down closes") << 30.0 << 900.0 << 30.0 << true;
    QTest::newRow("flick at the limit speed springs back") << 30.0 << 800.0 << 30.0 << false;
    QTest::newRow("upward drag stays put") << -80.0 << -1500.0 << 0.0 << false;
    QTest::newRow("dragged down then flung back up past the start") << -5.0 << 2000.0 << 0.0 << false;
    QTest::newRow("long drag released drifting up still closes") << 200.0 << -300.0 << 200.0 << true;
    QTest::newRow("long drag flicked back up springs back") << 200.0 << -1200.0 << 200.0 << false;
}

void TestStreakSheet::dragDown()
{
    QFETCH(double, translation);
    QFETCH(double, velocity);
    QFETCH(double, offset);
    QFETCH(bool, dismisses);
    QCOMPARE(StreakHalfSheetModel::dragOffset(translation), offset);
    QCOMPARE(StreakHalfSheetModel::dragDismisses(translation, velocity, 422.0), dismisses);
}

QTEST_GUILESS_MAIN(TestStreakSheet)
#include "tst_streak_sheet.moc"
