// The numbers the weight charts are drawn from: weight range and step, time window, dot rule, nearest entry, the
// recent chart's entries and dates, the unit and goal, and the positions WeightChartModel makes of them.

#include "WeightChart.h"
#include "WeightChartModel.h"
#include "WeightText.h"

#include <QTest>

using namespace WeightChart;

namespace {

// Mid-afternoon on purpose for the checks: an edge taken from now keeps 15:30, while one taken
// from an entry or a day falls on midnight, so the two cannot be confused.
const QDateTime kNow(QDate(2025, 3, 20), QTime(15, 30));

// Entries are stamped with local midnight of their day, which is why expected window edges below
// are written with startOfDay().
WeightHistoricalData entry(const QDate& day, double weight)
{
    WeightHistoricalData data;
    data.date_recorded = day.startOfDay();
    data.recorded_weight = weight;
    return data;
}

// Puts the values on consecutive days from 1 March 2025, so the list is already in date order; the
// third value falls on 3 March.
QList<WeightHistoricalData> weights(const QList<double>& values)
{
    QList<WeightHistoricalData> list;
    for (qsizetype i = 0; i < values.size(); ++i) {
        list.append(entry(QDate(2025, 3, 1).addDays(i), values[i]));
    }
    return list;
}

UserInfo profile(std::optional<QString> unit, std::optional<double> goal)
{
    UserInfo info;
    info.unit = unit;
    info.goal_weight = goal;
    return info;
}

} // namespace

// Qt Test runs each private slot and feeds it the rows of the slot with the same name plus _data.
// Several slots share their name with the WeightChart function they check, so inside the class
// those functions need the WeightChart:: prefix; without it the name would mean the slot.
class WeightChartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both ends of each expected range are multiples of its step, and the bottom does not go below
    // 0. A single 72.0 has no spread, yet gets 66 to 78, three steps of 2 either way; 3.0 is cut
    // off at 0 and gets 0 to 8.
    void weightRange_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("top");
        QTest::newRow("no entries") << QList<double>{} << 2 << 0 << 6;
        QTest::newRow("one entry") << QList<double>{72.0} << 2 << 66 << 78;
        QTest::newRow("equal weights") << QList<double>{80.0, 80.0, 80.0} << 2 << 74 << 86;
        QTest::newRow("180.4 and 170.2") << QList<double>{180.4, 170.2} << 5 << 165 << 185;
        QTest::newRow("100 and 99.9") << QList<double>{100, 99.9} << 2 << 94 << 106;
        QTest::newRow("200 and 150") << QList<double>{200, 150} << 10 << 130 << 220;
        QTest::newRow("250 and 100") << QList<double>{250, 100} << 50 << 50 << 300;
        QTest::newRow("below 5 stays at 0") << QList<double>{3.0} << 2 << 0 << 8;
        QTest::newRow("many entries, order free")
            << QList<double>{71.2, 69.8, 73.4, 70.0, 72.9, 68.5, 70.7, 69.1} << 2 << 62 << 78;
    }

    void weightRange()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, step);
        QFETCH(int, bottom);
        QFETCH(int, top);
        const auto list = weights(values);
        QCOMPARE(yAxisStep(list), step);
        const WeightRange range = yDomain(list);
        QCOMPARE(range.lower, bottom);
        QCOMPARE(range.upper, top);
        const QList<int> marks = yAxisMarks(list);
        QCOMPARE(marks.first(), bottom);
        QCOMPARE(marks.last(), top);
        // Counts both ends: 165 to 185 by 5 gives 20 / 5 + 1 = 5 marks.
        QCOMPARE(marks.size(), (top - bottom) / step + 1);
    }

    // A weight no body has, as a backend might send it: the range stays a whole-number range of bounded size.
    void absurdWeightsStayBounded()
    {
        // Turning 1e300 into an int is undefined in C++, so a range of whole numbers can only come
        // out right if the value is limited before it is converted.
        const auto list = weights({1e300, 70.0});
        QCOMPARE(yAxisStep(list), 50);
        const WeightRange range = yDomain(list);
        QVERIFY(range.lower >= 0 && range.lower <= range.upper);
        // At a step of 50, 2001 marks span 100000, so this also limits how wide the range may get.
        QVERIFY(yAxisMarks(list).size() <= 2001);
    }

    // Each limit belongs to the larger step: a spread of 9.9 gives 2, but exactly 10 gives 5. The
    // same holds at 25, 60 and 120.
    void stepBoundaries_data()
    {
        QTest::addColumn<double>("spread");
        QTest::addColumn<int>("step");
        QTest::newRow("9.9") << 9.9 << 2;
        QTest::newRow("10") << 10.0 << 5;
        QTest::newRow("24.9") << 24.9 << 5;
        QTest::newRow("25") << 25.0 << 10;
        QTest::newRow("59.9") << 59.9 << 10;
        QTest::newRow("60") << 60.0 << 20;
        QTest::newRow("119.9") << 119.9 << 20;
        QTest::newRow("120") << 120.0 << 50;
    }

    void stepBoundaries()
    {
        QFETCH(double, spread);
        QFETCH(int, step);
        // With a base of 100 the sums 110, 125, 160 and 220 are exact in a double, so the limits
        // are hit precisely and not missed by a rounding error.
        QCOMPARE(yAxisStep(weights({100.0, 100.0 + spread})), step);
    }

    void timeWindow_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QList<int>>("daysAgo"); // of each entry, from today
        QTest::addColumn<QDateTime>("lower");
        QTest::addColumn<QDateTime>("upper");
        const QDate today = kNow.date();
        // Without entries a period reaches back its full length from now, keeping the time of day:
        // 13 March 15:30 to 20 March 15:30.
        QTest::newRow("week, no entries") << int(WeightPeriod::OneWeek) << QList<int>{} << kNow.addDays(-7) << kNow;
        QTest::newRow("all time, no entries: the instant now")
            << int(WeightPeriod::AllTime) << QList<int>{} << kNow << kNow;
        // The earliest entry is on 17 March, so the window starts a day before it, on 16 March at
        // midnight, because that is later than a month ago. In the next row the entry 90 days back
        // is older than the period, and the month sets the start.
        QTest::newRow("month, entries of the last three days")
            << int(WeightPeriod::OneMonth) << QList<int>{3, 2, 0} << today.addDays(-4).startOfDay() << kNow;
        QTest::newRow("month, old entries: a month ago")
            << int(WeightPeriod::OneMonth) << QList<int>{90, 10} << kNow.addMonths(-1) << kNow;
        QTest::newRow("six months") << int(WeightPeriod::SixMonths) << QList<int>{400} << kNow.addMonths(-6) << kNow;
        QTest::newRow("one year") << int(WeightPeriod::OneYear) << QList<int>{400} << kNow.addYears(-1) << kNow;
        // All time starts on the earliest entry's own midnight, without the extra day that the
        // week and month rows have. The entries are listed out of order, so the earliest is not
        // simply the first.
        QTest::newRow("all time starts at the earliest entry")
            << int(WeightPeriod::AllTime) << QList<int>{10, 400, 3} << today.addDays(-400).startOfDay() << kNow;
        QTest::newRow("one entry, week") << int(WeightPeriod::OneWeek) << QList<int>{2}
                                         << today.addDays(-3).startOfDay() << kNow;
        // A stored day later than today: the window still runs forwards and holds the entry.
        QTest::newRow("all time, entry after now")
            << int(WeightPeriod::AllTime) << QList<int>{-2} << kNow << today.addDays(2).startOfDay();
        QTest::newRow("week, entry two days ahead")
            << int(WeightPeriod::OneWeek) << QList<int>{-2} << kNow << today.addDays(1).startOfDay();
    }

    void timeWindow()
    {
        QFETCH(int, period);
        QFETCH(QList<int>, daysAgo);
        QFETCH(QDateTime, lower);
        QFETCH(QDateTime, upper);
        QList<WeightHistoricalData> list;
        for (int ago : daysAgo) {
            // Negative values give days ahead: -2 becomes 22 March.
            list.append(entry(kNow.date().addDays(-ago), 70));
        }
        // The rows list their days in any order, so the entries are sorted before the window is
        // taken from them. The period travels through the table as an int and is cast back here.
        const DateWindow window = WeightChart::timeWindow(WeightPeriod::Period(period), sortedEntries(list), kNow);
        QCOMPARE(window.lower, lower);
        QCOMPARE(window.upper, upper);
        QVERIFY(window.lower <= window.upper);
    }

    // Only the longer periods depend on the span between first and last entry. 7'776'000 seconds
    // are 90 days of 86400 and still show points; one second more does not. Week and month show
    // them even over a whole year.
    void dailyPoints_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<qint64>("spanSeconds");
        QTest::addColumn<bool>("points");
        QTest::newRow("six months, 90 days") << int(WeightPeriod::SixMonths) << qint64(7'776'000) << true;
        QTest::newRow("six months, a second more") << int(WeightPeriod::SixMonths) << qint64(7'776'001) << false;
        QTest::newRow("all time, a year") << int(WeightPeriod::AllTime) << qint64(365 * 86400) << false;
        QTest::newRow("week, a year") << int(WeightPeriod::OneWeek) << qint64(365 * 86400) << true;
        QTest::newRow("month, a year") << int(WeightPeriod::OneMonth) << qint64(365 * 86400) << true;
    }

    void dailyPoints()
    {
        QFETCH(int, period);
        QFETCH(qint64, spanSeconds);
        QFETCH(bool, points);
        WeightHistoricalData first = entry(QDate(2024, 1, 1), 70);
        WeightHistoricalData last = first;
        // addSecs() adds exact seconds, so a clock change between the two dates cannot move the
        // span off the 90-day limit.
        last.date_recorded = first.date_recorded.addSecs(spanSeconds);
        QCOMPARE(showsDailyPoints(WeightPeriod::Period(period), {first, last}), points);
        // With no entries there is no span to measure, and the answer is true for each period in
        // the table.
        QVERIFY(showsDailyPoints(WeightPeriod::Period(period), {}));
    }

    // Needs a stable sort: a and c share 5 March and must keep their order, while b, on 2 March,
    // moves to the front. The weights 1, 2 and 3 tell the entries apart. A missing list counts as
    // an empty one.
    void sortingKeepsEqualDatesInOrder()
    {
        const auto a = entry(QDate(2025, 3, 5), 1);
        const auto b = entry(QDate(2025, 3, 2), 2);
        const auto c = entry(QDate(2025, 3, 5), 3);
        QCOMPARE(sortedEntries(QList<WeightHistoricalData>{a, b, c}), (QList<WeightHistoricalData>{b, a, c}));
        QVERIFY(sortedEntries(std::nullopt).isEmpty());
    }

    // The entries are on 1, 3 and 4 March, so 2 March at midnight is 86400 seconds from each of
    // the first two and the tie goes to the earlier. One second later the distances are 86401 and
    // 86399, and the second wins.
    void nearestEntry_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<int>("index");
        const QDateTime first = QDate(2025, 3, 1).startOfDay();
        QTest::newRow("on the first") << first << 0;
        QTest::newRow("halfway: the earlier") << first.addSecs(86400) << 0;
        QTest::newRow("just past halfway") << first.addSecs(86401) << 1;
        QTest::newRow("far after") << first.addDays(30) << 2;
    }

    void nearestEntry()
    {
        QFETCH(QDateTime, at);
        QFETCH(int, index);
        const QList<WeightHistoricalData> list{entry(QDate(2025, 3, 1), 70), entry(QDate(2025, 3, 3), 71),
                                               entry(QDate(2025, 3, 4), 72)};
        QCOMPARE(WeightChart::nearestEntry(list, at), std::optional<qsizetype>(index));
        // An empty list has no index to give, so callers must check the optional before using it.
        QCOMPARE(WeightChart::nearestEntry({}, at), std::nullopt);
    }

    void xAxisMarks()
    {
        QCOMPARE(xAxisMarkCount(0), 0);
        QCOMPARE(xAxisMarkCount(2), 2);
        // The count follows the number of entries up to a cap of 7.
        QCOMPARE(xAxisMarkCount(12), 7);
        const DateWindow month{kNow.addMonths(-1), kNow};
        const QList<QDateTime> marks = WeightChart::xAxisMarks(month, 7);
        // The exact number is left open between 5 and 7. The month starts on 20 February at 15:30,
        // so that day's midnight lies outside and cannot be a mark.
        QVERIFY(marks.size() <= 7 && marks.size() >= 5);
        for (const QDateTime& mark : marks) {
            QVERIFY(mark >= month.lower && mark <= month.upper);
            QCOMPARE(mark.time(), QTime(0, 0));
        }
        // A window of no length, as all time without entries gives, must yield no marks even
        // though three are asked for.
        QVERIFY(WeightChart::xAxisMarks({kNow, kNow}, 3).isEmpty());
    }

    void recentEntries()
    {
        QList<WeightHistoricalData> list;
        for (int i = 0; i < 10; ++i) {
            list.append(entry(QDate(2025, 3, 10).addDays(-i), 70 + i)); // newest first
        }
        // The input runs from 10 March back to 1 March; the seven newest must come out oldest
        // first, 4 to 10 March. The window then adds one day on each side, 3 to 11 March.
        const auto seven = lastSevenEntries(list);
        QCOMPARE(seven.size(), 7);
        QCOMPARE(seven.first().date_recorded.date(), QDate(2025, 3, 4));
        QCOMPARE(seven.last().date_recorded.date(), QDate(2025, 3, 10));
        const DateWindow window = recentTimeWindow(seven, kNow);
        QCOMPARE(window.lower, QDate(2025, 3, 3).startOfDay());
        QCOMPARE(window.upper, QDate(2025, 3, 11).startOfDay());

        // One entry: two days centred on it, marks 16 hours apart.
        const DateWindow single = recentTimeWindow({entry(QDate(2025, 3, 10), 70)}, kNow);
        const QList<QDateTime> dates = recentAxisDates(single);
        // Four marks leave three gaps, and 48 hours / 3 = 16: 9 March 00:00 and 16:00, 10 March
        // 08:00, 11 March 00:00.
        QCOMPARE(dates.size(), 4);
        QCOMPARE(dates[0], QDate(2025, 3, 9).startOfDay());
        QCOMPARE(dates[1], dates[0].addSecs(16 * 3600));
        QCOMPARE(dates[2], dates[0].addSecs(32 * 3600));
        QCOMPARE(dates[3], QDate(2025, 3, 11).startOfDay());

        const DateWindow empty = recentTimeWindow({}, kNow);
        QCOMPARE(empty.lower, kNow.addDays(-7));
        QCOMPARE(empty.upper, kNow);
    }

    void recentRangeFollowsTheSevenShown()
    {
        // The whole history spans 130, its seven newest entries 30: marks every 10.
        QList<WeightHistoricalData> list{entry(QDate(2025, 1, 1), 230)};
        // Weights 100, 105 and so on to 130; with seven of these, the January entry of 230 is the
        // eighth newest and drops out.
        for (int i = 0; i < 7; ++i) {
            list.append(entry(QDate(2025, 3, 1).addDays(i), 100 + 5 * i));
        }
        QCOMPARE(yAxisStep(list), 50);
        QCOMPARE(yAxisStep(lastSevenEntries(list)), 10);
    }

    // Only the exact, lower-case "imperial" gives lbs; any other unit, or none, falls back to kgs.
    // The goal is passed on as stored, without conversion, so 150.0 stays 150.0, and a missing
    // goal or profile gives 0.0.
    void unitAndGoal_data()
    {
        QTest::addColumn<std::optional<UserInfo>>("info");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("goal");
        QTest::newRow("no profile") << std::optional<UserInfo>() << QStringLiteral("kgs") << 0.0;
        QTest::newRow("metric") << std::optional(profile(QStringLiteral("metric"), 65.0)) << QStringLiteral("kgs")
                                << 65.0;
        QTest::newRow("imperial") << std::optional(profile(QStringLiteral("imperial"), 150.0)) << QStringLiteral("lbs")
                                  << 150.0;
        QTest::newRow("Imperial is not imperial")
            << std::optional(profile(QStringLiteral("Imperial"), std::nullopt)) << QStringLiteral("kgs") << 0.0;
        QTest::newRow("no unit") << std::optional(profile(std::nullopt, 70.0)) << QStringLiteral("kgs") << 70.0;
    }

    void unitAndGoal()
    {
        QFETCH(std::optional<UserInfo>, info);
        QFETCH(QString, unit);
        QFETCH(double, goal);
        QCOMPARE(WeightText::unitLabel(info), unit);
        QCOMPARE(goalWeight(info), goal);
    }

    void texts()
    {
        QCOMPARE(WeightText::weight(72), QStringLiteral("72.0"));
        // Rounded to one decimal, not cut off, which would give 72.4.
        QCOMPARE(WeightText::weight(72.46), QStringLiteral("72.5"));
        // The locales are passed in, so the expected texts do not depend on the settings of the
        // machine running the test.
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(WeightText::longDate(QDate(2025, 3, 5), us), QStringLiteral("March 5, 2025"));
        QCOMPARE(WeightText::monthTitle(QDate(2025, 3, 5), us), QStringLiteral("March 2025"));
        const QLocale german(QLocale::German, QLocale::Germany);
        QCOMPARE(WeightText::longDate(QDate(2025, 3, 5), german), QStringLiteral("5. März 2025"));
    }

    // The raw values 0 and 4 are the two ends of the valid range; the numbers just outside, -1 and
    // 5, give no period instead of being moved to the nearest one.
    void periodFromRaw()
    {
        QCOMPARE(WeightPeriod::fromRaw(0), std::optional(WeightPeriod::OneWeek));
        QCOMPARE(WeightPeriod::fromRaw(4), std::optional(WeightPeriod::AllTime));
        QCOMPARE(WeightPeriod::fromRaw(5), std::nullopt);
        QCOMPARE(WeightPeriod::fromRaw(-1), std::nullopt);
    }
};

// Starts a QCoreApplication without any GUI, so a test that needs a window or fonts cannot be
// added to this program as it stands.
QTEST_GUILESS_MAIN(WeightChartTest)
#include "tst_weight_chart.moc"
