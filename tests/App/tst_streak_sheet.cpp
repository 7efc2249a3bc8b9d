// The streak half-sheet's model: where a streak lands in the week, the ring's fraction and the message.

#include "StreakHalfSheetModel.h"

#include <QSignalSpy>
#include <QTest>

// Checks how StreakHalfSheetModel turns a streak and a week length into filled days, a ring
// fraction, a message and change signals. The table rows go through the setters and compare every
// derived value, while the other tests cover a week length below one and which signals a change
// sends. Filled days wrap at the end of each week, but the ring stays full once the first week is
// complete.
class TestStreakSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void weekPosition_data();
    void weekPosition();
    void totalBelowOneCountsAsOne();
    void signalsOnlyForRealChanges();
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
    // Filled days are ((8 - 1) mod 7) + 1 = 1, while the ring is 8 / 7 capped at 1.0. A plain 14
    // mod 7 would give 0 where the next row needs 7.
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
    // Checked before the loop, since at() must not be called past the end of the list.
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
    // With the week raised to one day, a streak of 3 gives ((3 - 1) mod 1) + 1 = 1.
    QCOMPARE(model.filledDays(), 1);
    QCOMPARE(model.arcFraction(), 1.0);
    QCOMPARE(StreakHalfSheetModel::filledDaysFor(5, -2), 1);
}

void TestStreakSheet::signalsOnlyForRealChanges()
{
    StreakHalfSheetModel model;
    model.setCurrent(3);
    // The spies start after the first setCurrent(3), so that change is not counted.
    QSignalSpy current(&model, &StreakHalfSheetModel::currentChanged);
    QSignalSpy days(&model, &StreakHalfSheetModel::daysChanged);
    QSignalSpy arc(&model, &StreakHalfSheetModel::arcFractionChanged);

    model.setCurrent(3);
    QCOMPARE(current.count(), 0);

    // 7 -> 14: the same filled week and a full ring; only the streak itself changed.
    model.setCurrent(7);
    model.setCurrent(14);
    QCOMPARE(current.count(), 2);
    // The one change is 3 to 7, which fills more days and moves the ring from 3/7 to 1.0.
    QCOMPARE(days.count(), 1);
    QCOMPARE(arc.count(), 1);
}

QTEST_GUILESS_MAIN(TestStreakSheet)
#include "tst_streak_sheet.moc"
