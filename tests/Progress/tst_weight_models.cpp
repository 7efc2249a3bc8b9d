// The screen models over a profile view model: the history list by month, the chart's positions and selection,
// and the weight card's header and button. Runs in Europe/Berlin, whose months start an hour before UTC's.

#include "WeightCardModel.h"
#include "WeightChartModel.h"
#include "WeightHistoryListModel.h"
#include "WeightRig.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Sets profiles and histories directly on a view model and reads what the history list, the chart
// and the weight card make of them. The models are connected once and follow later changes, so a
// test sets new data and checks the result straight away, with no backend fetch in between. Each
// test gets a new rig whose clock stands at 20 March 2025, 15:30; that moment ends the chart's
// full window and makes the 20th "today" for the card. Expected pixel positions are worked out
// from the plot size and the chart's own window and weight range.
WeightHistoricalData entry(const QDateTime& date, double weight)
{
    WeightHistoricalData data;
    data.date_recorded = date;
    data.recorded_weight = weight;
    return data;
}

// Uses the first valid moment of the local day, so a day whose clock change skips midnight still
// gets a valid time.
WeightHistoricalData onDay(int year, int month, int day, double weight)
{
    return entry(QDate(year, month, day).startOfDay(), weight);
}

} // namespace

class WeightModelsTest : public QObject
{
    Q_OBJECT

private:
    // Owns the view model and services that the two raw pointers refer to. Models are locals of
    // the tests, so they are gone before cleanup() destroys the rig.
    std::unique_ptr<WeightRig> m_rig;
    UserInfoViewModel* m_userInfo = nullptr;
    WeightServices* m_services = nullptr;

    // Turns the list into one string per row: a month title as it stands, an entry as "72.5
    // 03-20". One comparison then covers order, grouping and rounding. The year is missing from
    // entry rows because the title above them gives it.
    QStringList rows(const WeightHistoryListModel& list) const
    {
        QStringList out;
        for (int row = 0; row < list.rowCount(); ++row) {
            const QModelIndex index = list.index(row);
            out << (index.data(WeightHistoryListModel::IsTitleRole).toBool()
                        ? index.data(WeightHistoryListModel::TitleRole).toString()
                        : index.data(WeightHistoryListModel::WeightTextRole).toString() + QLatin1Char(' ') +
                              index.data(WeightHistoryListModel::DateRole).toDateTime().toString(u"MM-dd"));
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_rig = std::make_unique<WeightRig>(QDateTime(QDate(2025, 3, 20), QTime(15, 30)));
        m_userInfo = &m_rig->userInfo;
        m_services = &m_rig->services;
    }

    void cleanup() { m_rig.reset(); }

    void historyByMonth()
    {
        WeightHistoryListModel list;
        // Attached while the list is still empty, so it checks the model's signals through each
        // later change and reports a breach as a test failure.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.setUserInfo(m_userInfo);
        QCOMPARE(list.rowCount(), 0); // no history yet

        const auto sameDayFirst = onDay(2025, 3, 2, 70.0);
        const auto sameDaySecond = onDay(2025, 3, 2, 71.0);
        // Given out of order on purpose. The list must put the newest day first and keep the given
        // order for the two entries of 2 March, 70.0 before 71.0.
        m_userInfo->setUserWeight(QList<WeightHistoricalData>{
            onDay(2024, 3, 10, 80.0), sameDayFirst, onDay(2025, 3, 20, 72.46), sameDaySecond,
            // Midnight of the 1st belongs to that month, not the one before.
            entry(QDateTime(QDate(2025, 2, 1), QTime(0, 0)), 75.0)});
        // March 2025 and March 2024 get separate titles, so grouping goes by year and month
        // together. 72.46 is shown rounded as 72.5.
        QCOMPARE(rows(list), (QStringList{QStringLiteral("March 2025"), QStringLiteral("72.5 03-20"),
                                          QStringLiteral("70.0 03-02"), QStringLiteral("71.0 03-02"),
                                          QStringLiteral("February 2025"), QStringLiteral("75.0 02-01"),
                                          QStringLiteral("March 2024"), QStringLiteral("80.0 03-10")}));
        // Row 0 is the title and row 1 the 20th, so row 2 is the first of the two same-day
        // entries; the id tells them apart where the date cannot.
        QCOMPARE(list.index(2).data(WeightHistoryListModel::EntryIdRole).toString(),
                 sameDayFirst.id.toString(QUuid::WithoutBraces));

        // An empty history must take the month titles away along with the entries.
        m_userInfo->setUserWeight(QList<WeightHistoricalData>{});
        QCOMPARE(list.rowCount(), 0);
    }

    void chartPositions()
    {
        WeightChartModel chart;
        chart.setServices(m_services);
        chart.setUserInfo(m_userInfo);
        chart.setPlotWidth(300);
        chart.setPlotHeight(120);
        QVERIFY(!chart.hasEntries());
        QCOMPARE(chart.yMarks().size(), 4); // 0, 2, 4, 6

        UserInfo info;
        // The goal widens the weight range: the entries alone start at 170.2, but the lower end
        // must come down to 165.
        info.goal_weight = 165;
        m_userInfo->setUserInfo(info);
        m_userInfo->setUserWeight(QList<WeightHistoricalData>{onDay(2025, 3, 19, 170.2), onDay(2025, 3, 10, 180.4)});
        QCOMPARE(chart.weightRange().lower, 165);
        QCOMPARE(chart.weightRange().upper, 185);
        QCOMPARE(chart.points().size(), 2);
        // Oldest first; the window starts the day before it and ends now.
        QCOMPARE(chart.points()[0].x(), 300.0 * 86400 / chart.window().lower.secsTo(chart.window().upper));
        // The range of 20 over 120 pixels gives 6 pixels per unit, and y grows downwards: 180.4
        // lies 4.6 below the top, so y is 27.6. In the same way 170.2 comes to 88.8.
        QCOMPARE(chart.points()[0].y(), 120.0 * (185 - 180.4) / 20);
        QCOMPARE(chart.points()[1].y(), 120.0 * (185 - 170.2) / 20);
        QCOMPARE(chart.goalY(), 120.0); // the goal lies on the bottom of the range
        QVERIFY(chart.drawsLine());
        QVERIFY(chart.dotDiameter() > chart.centreDiameter() && chart.centreDiameter() > 0);

        // The week hides nothing of the y range; changing the period keeps it. The entries move from where they
        // were in the month's window to their places in the week's as the transition runs.
        const QPointF inMonth = chart.points()[1];
        chart.setPeriod(WeightPeriod::OneWeek);
        QCOMPARE(chart.weightRange().upper, 185);
        // Read before a transition value is set, so these are the final places; value 1 must lead
        // back to them further down.
        const QPointF inWeek = chart.points()[1];
        QVERIFY(inWeek.x() != inMonth.x());
        // At 0 the entry stands where the month's window had it, at 0.5 strictly between the two
        // places, and at 1 in the week's place.
        chart.setTransition(0);
        QCOMPARE(chart.points()[1], inMonth);
        chart.setTransition(0.5);
        QVERIFY(chart.points()[1].x() > std::min(inMonth.x(), inWeek.x()));
        QVERIFY(chart.points()[1].x() < std::max(inMonth.x(), inWeek.x()));
        chart.setTransition(1);
        QCOMPARE(chart.points()[1], inWeek);
        QVERIFY(chart.xMarks().at(0).toMap().value(QStringLiteral("label")).toString().size() == 3); // "Mon"

        // A lone entry is a plain black dot.
        m_userInfo->setUserWeight(QList<WeightHistoricalData>{onDay(2025, 3, 19, 70)});
        QVERIFY(!chart.drawsLine());
        QCOMPARE(chart.centreDiameter(), 0.0);
        QVERIFY(chart.dotDiameter() > 6);
    }

    void selection()
    {
        WeightChartModel chart;
        chart.setServices(m_services);
        chart.setUserInfo(m_userInfo);
        chart.setPeriod(WeightPeriod::AllTime);
        chart.setPlotWidth(200);
        chart.setPlotHeight(100);
        QSignalSpy changed(&chart, &WeightChartModel::selectionChanged);

        // Done before there is a history, to show that a touch on an empty chart is harmless to
        // the selection state.
        chart.selectAt(50, 40); // no entries: no label
        QVERIFY(!chart.selectionVisible());

        UserInfo info;
        info.unit = QStringLiteral("imperial");
        m_userInfo->setUserInfo(info);
        // All time from the 10th to now (the 20th at 15:30).
        m_userInfo->setUserWeight(QList<WeightHistoricalData>{onDay(2025, 3, 10, 172.44), onDay(2025, 3, 12, 170)});
        // The window starts at the first entry, so the 10th lies at x 0 and the 12th at two day
        // widths. With 255.5 hours over 200 pixels, one day is about 18.8 pixels.
        const qreal dayWidth = 200.0 * 86400 / chart.window().lower.secsTo(chart.window().upper);
        chart.selectAt(dayWidth, 60); // halfway: the earlier entry
        QVERIFY(chart.selectionVisible());
        QCOMPARE(chart.selectionWeight(), QStringLiteral("172.4 lbs"));
        QCOMPARE(chart.selectionDate(), QStringLiteral("10 March 2025"));
        // The point is the place touched, not the place of the chosen entry, which lies at x 0.
        QCOMPARE(chart.selectionPoint(), QPointF(dayWidth, 60));
        // Far to the right of both entries, so the later one is the nearest.
        chart.selectAt(190, 60);
        QCOMPARE(chart.selectionWeight(), QStringLiteral("170.0 lbs"));
        chart.clearSelection();
        QVERIFY(!chart.selectionVisible());
    }

    void recentChart()
    {
        WeightChartModel chart;
        chart.setRecent(true);
        chart.setServices(m_services);
        chart.setUserInfo(m_userInfo);
        chart.setPlotWidth(300);
        chart.setPlotHeight(120);
        // The recent chart has its four date marks even before there is a history.
        QCOMPARE(chart.xMarks().size(), 4);
        QVERIFY(!chart.hasEntries());

        m_userInfo->setUserWeight(QList<WeightHistoricalData>{onDay(2025, 3, 19, 70)});
        // One entry: in the middle of its two-day window, a dot with a white centre.
        QCOMPARE(chart.points()[0].x(), 150.0);
        // Unlike the full chart, where a lone entry loses its centre, the recent chart keeps it.
        QVERIFY(chart.centreDiameter() > 0);
        QCOMPARE(chart.xMarks().at(0).toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Mar 18"));
    }

    void card()
    {
        WeightCardModel card;
        card.setUserInfo(m_userInfo);
        // Without a profile there is no weight to show, but the update button is already there.
        QCOMPARE(card.headerText(), QStringLiteral("Loading Weight"));
        QVERIFY(card.showsUpdateButton());

        UserInfo info;
        // The header takes its number from the profile, not from the history, which is still unset
        // here. One decimal is kept even for a whole number, as in "165.0 lbs" below.
        info.weight = 72.46;
        info.unit = QStringLiteral("metric");
        m_userInfo->setUserInfo(info);
        QCOMPARE(card.headerText(), QStringLiteral("72.5 kgs"));
        info.weight = 165;
        info.unit = QStringLiteral("imperial");
        m_userInfo->setUserInfo(info);
        QCOMPARE(card.headerText(), QStringLiteral("165.0 lbs"));

        // Created only now, so it counts just the two changes that follow: hidden by an entry for
        // today, shown again once that entry is gone.
        QSignalSpy button(&card, &WeightCardModel::showsUpdateButtonChanged);
        const auto today = onDay(2025, 3, 20, 70);
        m_userInfo->setUserWeight(QList<WeightHistoricalData>{onDay(2025, 3, 19, 71), today});
        QVERIFY(!card.showsUpdateButton());
        m_userInfo->setUserWeight(QList<WeightHistoricalData>{onDay(2025, 3, 19, 71)});
        QVERIFY(card.showsUpdateButton());
        QCOMPARE(button.count(), 2);
    }

    void historyShownTapsOnce()
    {
        m_services->historyShown();
        // Comparing the whole list also rules out a second tap or a different one.
        QCOMPARE(m_rig->haptics.calls(), QStringList{QStringLiteral("impact:Medium")});
    }
};

QTEST_GUILESS_MAIN(WeightModelsTest)
#include "tst_weight_models.moc"
