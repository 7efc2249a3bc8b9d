#include "TimeZoneScope.h"
#include "UserRecords.h"

#include <QTest>

using namespace Qt::StringLiterals;

char* toString(const DecodeError& error)
{
    return QTest::toString(error.key + u" | "_s + error.message);
}

namespace {

const QString kBadDate = u"Date string does not match format expected by formatter."_s;

QString errorKeyOf(const DecodeError& error)
{
    return error.key.isEmpty() ? u"<document>"_s : error.key;
}

QList<WeightHistoricalData> entriesFor(const QStringList& dates)
{
    QList<WeightHistoricalData> entries;
    for (const QString& date : dates) {
        const Decoded<WeightHistoricalData> entry =
            WeightHistoricalData::fromJson({{"date_recorded", date.toStdString()}, {"recorded_weight", 70}});
        if (!entry) {
            qFatal("bad fixture date");
        }
        entries.append(entry.value());
    }
    return entries;
}

} // namespace

class TestWeightRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void weightDate_data();
    void weightDate();
    void weightEntryFields_data();
    void weightEntryFields();
    void weightEntryIdentity();
    void weightResponse_data();
    void weightResponse();
    void historyDaysMatchLocalTime_data();
    void historyDaysMatchLocalTime();
    void weightLoggedToday_data();
    void weightLoggedToday();
    void weightLoggedTodayFollowsLocalAdditions();
};

void TestWeightRecords::weightDate_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectedUtc"); // empty: the date is rejected

    QTest::newRow("UTC") << QByteArray("UTC") << u"2024-05-10"_s << u"2024-05-10T00:00:00Z"_s;
    QTest::newRow("leap day") << QByteArray("UTC") << u"2024-02-29"_s << u"2024-02-29T00:00:00Z"_s;
    QTest::newRow("Berlin summer") << QByteArray("Europe/Berlin") << u"2024-05-10"_s << u"2024-05-09T22:00:00Z"_s;
    QTest::newRow("Berlin winter") << QByteArray("Europe/Berlin") << u"2024-01-10"_s << u"2024-01-09T23:00:00Z"_s;
    QTest::newRow("Berlin change day") << QByteArray("Europe/Berlin") << u"2024-03-31"_s << u"2024-03-30T23:00:00Z"_s;
    QTest::newRow("Kolkata half hour") << QByteArray("Asia/Kolkata") << u"2024-05-10"_s << u"2024-05-09T18:30:00Z"_s;
    QTest::newRow("Sao Paulo day before")
        << QByteArray("America/Sao_Paulo") << u"2018-11-03"_s << u"2018-11-03T03:00:00Z"_s;
    // Midnight did not exist that day: the day began at 01:00 (UTC-2).
    QTest::newRow("Sao Paulo midnight skipped")
        << QByteArray("America/Sao_Paulo") << u"2018-11-04"_s << u"2018-11-04T03:00:00Z"_s;
    // The whole day was skipped when Samoa crossed the date line: the next instant that exists is used.
    QTest::newRow("Apia skipped day") << QByteArray("Pacific/Apia") << u"2011-12-30"_s << u"2011-12-30T10:00:00Z"_s;

    const QString rejected;
    QTest::newRow("time suffix") << QByteArray("UTC") << u"2024-05-10T08:00:00"_s << rejected;
    QTest::newRow("time after blank") << QByteArray("UTC") << u"2024-05-10 08:00"_s << rejected;
    QTest::newRow("trailing blank") << QByteArray("UTC") << u"2024-05-10 "_s << rejected;
    QTest::newRow("leading blank") << QByteArray("UTC") << u" 2024-05-10"_s << rejected;
    QTest::newRow("single-digit month") << QByteArray("UTC") << u"2024-5-10"_s << rejected;
    QTest::newRow("two-digit year") << QByteArray("UTC") << u"24-05-10"_s << rejected;
    QTest::newRow("slashes") << QByteArray("UTC") << u"2024/05/10"_s << rejected;
    QTest::newRow("day first") << QByteArray("UTC") << u"10-05-2024"_s << rejected;
    QTest::newRow("30 February") << QByteArray("UTC") << u"2024-02-30"_s << rejected;
    QTest::newRow("29 February, no leap year") << QByteArray("UTC") << u"2023-02-29"_s << rejected;
    QTest::newRow("month 13") << QByteArray("UTC") << u"2024-13-01"_s << rejected;
    QTest::newRow("month 0") << QByteArray("UTC") << u"2024-00-10"_s << rejected;
    QTest::newRow("full-width digits") << QByteArray("UTC") << u"２０２４-05-10"_s << rejected;
    QTest::newRow("empty") << QByteArray("UTC") << QString() << rejected;
}

void TestWeightRecords::weightDate()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    QFETCH(QString, expectedUtc);

    const TimeZoneScope scope(zone);
    const nlohmann::json entry{{"recorded_weight", 70.5}, {"date_recorded", text.toStdString()}};
    const Decoded<WeightHistoricalData> decoded = WeightHistoricalData::fromJson(entry);
    // A whole history looks the zone up once for all its entries; each must come out the same.
    const Decoded<UserWeightResponse> history =
        UserWeightResponse::fromJson({{"user_info_weight", {entry}}, {"has_user_logged_weight_today", false}});
    if (expectedUtc.isEmpty()) {
        QVERIFY(!decoded.ok());
        QCOMPARE(decoded.error(), (DecodeError{u"date_recorded"_s, kBadDate}));
        QVERIFY(!history.ok());
        QCOMPARE(history.error(), (DecodeError{u"user_info_weight[0].date_recorded"_s, kBadDate}));
        return;
    }
    QVERIFY(decoded.ok());
    const QDateTime date = decoded.value().date_recorded;
    QCOMPARE(date.offsetFromUtc(), date.toLocalTime().offsetFromUtc()); // shown in the local zone
    QCOMPARE(date.toUTC().toString(Qt::ISODate), expectedUtc);
    QCOMPARE(decoded.value().recorded_weight, 70.5);
    QVERIFY(history.ok());
    QCOMPARE(history.value().user_info_weight.at(0).date_recorded.toUTC().toString(Qt::ISODate), expectedUtc);
}

void TestWeightRecords::weightEntryFields_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("errorKey"); // empty: decodes

    QTest::newRow("integer weight") << QByteArray(R"({"date_recorded": "2024-05-10", "recorded_weight": 70})")
                                    << QString();
    QTest::newRow("both wrong, weight reported first")
        << QByteArray(R"({"date_recorded": "10.05.2024", "recorded_weight": "70"})") << u"recorded_weight"_s;
    QTest::newRow("weight missing") << QByteArray(R"({"date_recorded": "2024-05-10"})") << u"recorded_weight"_s;
    QTest::newRow("weight null") << QByteArray(R"({"date_recorded": "2024-05-10", "recorded_weight": null})")
                                 << u"recorded_weight"_s;
    QTest::newRow("date missing") << QByteArray(R"({"recorded_weight": 70})") << u"date_recorded"_s;
    QTest::newRow("date as number") << QByteArray(R"({"date_recorded": 20240510, "recorded_weight": 70})")
                                    << u"date_recorded"_s;
    QTest::newRow("entry not an object") << QByteArray(R"([70])") << u"<document>"_s;
}

void TestWeightRecords::weightEntryFields()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, errorKey);
    const Decoded<WeightHistoricalData> decoded =
        WeightHistoricalData::fromJson(nlohmann::json::parse(body.constData()));
    if (errorKey.isEmpty()) {
        QVERIFY(decoded.ok());
        QCOMPARE(decoded.value().recorded_weight, 70.0);
        return;
    }
    QVERIFY(!decoded.ok());
    QCOMPARE(errorKeyOf(decoded.error()), errorKey);
    QVERIFY(decoded.error().message != kBadDate); // type errors are not reported as a bad date
}

void TestWeightRecords::weightEntryIdentity()
{
    const QByteArray body = R"({"user_info_weight": [{"date_recorded": "2024-05-10", "recorded_weight": 70.5}],)"
                            R"( "has_user_logged_weight_today": true})";
    const Decoded<UserWeightResponse> first = UserWeightResponse::parse(body);
    const Decoded<UserWeightResponse> second = UserWeightResponse::parse(body);
    QVERIFY(first.ok());
    QVERIFY(second.ok());
    const WeightHistoricalData& a = first.value().user_info_weight.at(0);
    const WeightHistoricalData& b = second.value().user_info_weight.at(0);
    QVERIFY(!a.id.isNull());
    QVERIFY(a.id != b.id);
    QCOMPARE(a.date_recorded, b.date_recorded);
    QCOMPARE(a.recorded_weight, b.recorded_weight);
    QVERIFY(!(a == b)); // new ids on every decoding

    WeightHistoricalData copy = a;
    QVERIFY(copy == a); // a copy is the same entry
    copy.recorded_weight = 71.0;
    QVERIFY(!(copy == a));
    copy = a;
    copy.date_recorded = copy.date_recorded.addDays(1);
    QVERIFY(!(copy == a));

    const WeightHistoricalData created;
    const WeightHistoricalData createdToo;
    QVERIFY(!created.id.isNull());
    QVERIFY(created.id != createdToo.id);
}

void TestWeightRecords::historyDaysMatchLocalTime_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<bool>("newestFirst");

    QTest::newRow("UTC") << QByteArray("UTC") << QDate(2023, 12, 1) << false;
    QTest::newRow("Berlin, both changes") << QByteArray("Europe/Berlin") << QDate(2024, 1, 1) << false;
    QTest::newRow("Berlin, newest first") << QByteArray("Europe/Berlin") << QDate(2024, 1, 1) << true;
    QTest::newRow("Sao Paulo, midnight changes") << QByteArray("America/Sao_Paulo") << QDate(2018, 1, 1) << false;
    QTest::newRow("Sao Paulo, newest first") << QByteArray("America/Sao_Paulo") << QDate(2018, 1, 1) << true;
    QTest::newRow("Apia, skipped day") << QByteArray("Pacific/Apia") << QDate(2011, 6, 1) << false;
    QTest::newRow("Lord Howe, half-hour change") << QByteArray("Australia/Lord_Howe") << QDate(2024, 1, 1) << true;
}

// A whole history reuses the offset of one day for the next: every day of a year must still start where the C
// library's local time says, across every change of the zone, whichever way the history runs.
void TestWeightRecords::historyDaysMatchLocalTime()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, first);
    QFETCH(bool, newestFirst);

    const TimeZoneScope scope(zone);
    nlohmann::json entries = nlohmann::json::array();
    QList<QDate> days;
    for (int i = 0; i < 400; ++i) {
        const QDate day = newestFirst ? first.addDays(399 - i) : first.addDays(i);
        days.append(day);
        entries.push_back({{"date_recorded", day.toString(Qt::ISODate).toStdString()}, {"recorded_weight", 70}});
    }
    const Decoded<UserWeightResponse> history =
        UserWeightResponse::fromJson({{"user_info_weight", entries}, {"has_user_logged_weight_today", false}});
    QVERIFY(history.ok());
    for (qsizetype i = 0; i < days.size(); ++i) {
        QDateTime expected = days[i].startOfDay();
        if (!expected.isValid()) {
            expected = days[i].addDays(1).startOfDay();
        }
        const QDateTime decoded = history.value().user_info_weight.at(i).date_recorded;
        QVERIFY2(decoded.toMSecsSinceEpoch() == expected.toMSecsSinceEpoch(),
                 qPrintable(days[i].toString(Qt::ISODate) + u": "_s + decoded.toString(Qt::ISODateWithMs) +
                            u" instead of "_s + expected.toString(Qt::ISODateWithMs)));
        QCOMPARE(decoded.offsetFromUtc(), expected.offsetFromUtc());
    }
}

void TestWeightRecords::weightResponse_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("errorKey"); // empty: decodes
    QTest::addColumn<QStringList>("dates");

    QTest::newRow("empty history") << QByteArray(R"({"user_info_weight": [], "has_user_logged_weight_today": false})")
                                   << QString() << QStringList();
    QTest::newRow("order kept")
        << QByteArray(R"({"user_info_weight": [{"date_recorded": "2024-05-10", "recorded_weight": 70},)"
                      R"( {"date_recorded": "2024-04-01", "recorded_weight": 71.5}],)"
                      R"( "has_user_logged_weight_today": true, "extra": "ignored"})")
        << QString() << QStringList{u"2024-05-10"_s, u"2024-04-01"_s};
    QTest::newRow("flag missing") << QByteArray(R"({"user_info_weight": []})") << u"has_user_logged_weight_today"_s
                                  << QStringList();
    QTest::newRow("flag as text") << QByteArray(R"({"user_info_weight": [], "has_user_logged_weight_today": "true"})")
                                  << u"has_user_logged_weight_today"_s << QStringList();
    QTest::newRow("history missing") << QByteArray(R"({"has_user_logged_weight_today": false})")
                                     << u"user_info_weight"_s << QStringList();
    QTest::newRow("history null") << QByteArray(R"({"user_info_weight": null, "has_user_logged_weight_today": false})")
                                  << u"user_info_weight"_s << QStringList();
    QTest::newRow("one bad date fails all")
        << QByteArray(R"({"user_info_weight": [{"date_recorded": "2024-05-10", "recorded_weight": 70},)"
                      R"( {"date_recorded": "2024-05-11T07:00:00", "recorded_weight": 70}],)"
                      R"( "has_user_logged_weight_today": true})")
        << u"user_info_weight[1].date_recorded"_s << QStringList();
    QTest::newRow("entry not an object")
        << QByteArray(R"({"user_info_weight": ["2024-05-10"], "has_user_logged_weight_today": true})")
        << u"user_info_weight[0]"_s << QStringList();
    QTest::newRow("not JSON") << QByteArray("<html>") << u"<document>"_s << QStringList();
}

void TestWeightRecords::weightResponse()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, errorKey);
    QFETCH(QStringList, dates);

    const Decoded<UserWeightResponse> decoded = UserWeightResponse::parse(body);
    if (!errorKey.isEmpty()) {
        QVERIFY(!decoded.ok());
        QCOMPARE(errorKeyOf(decoded.error()), errorKey);
        return;
    }
    QVERIFY(decoded.ok());
    QStringList actual;
    for (const WeightHistoricalData& entry : decoded.value().user_info_weight) {
        actual.append(entry.date_recorded.date().toString(Qt::ISODate));
    }
    QCOMPARE(actual, dates);
}

void TestWeightRecords::weightLoggedToday_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<bool>("expected");

    // "Now" is 2024-05-10 23:30 UTC, which is already 11 May in Berlin.
    QTest::newRow("no history") << false << QStringList() << false;
    QTest::newRow("empty history") << true << QStringList() << false;
    QTest::newRow("yesterday only") << true << QStringList{u"2024-05-10"_s} << false;
    QTest::newRow("today") << true << QStringList{u"2024-05-11"_s} << true;
    QTest::newRow("today among others") << true << QStringList{u"2024-05-01"_s, u"2024-05-11"_s, u"2024-05-09"_s}
                                        << true;
    QTest::newRow("tomorrow only") << true << QStringList{u"2024-05-12"_s} << false;
    QTest::newRow("same day a year ago") << true << QStringList{u"2023-05-11"_s} << false;
}

void TestWeightRecords::weightLoggedToday()
{
    QFETCH(bool, present);
    QFETCH(QStringList, dates);
    QFETCH(bool, expected);

    const TimeZoneScope scope("Europe/Berlin");
    const QDateTime now = QDateTime::fromString(u"2024-05-10T23:30:00Z"_s, Qt::ISODate);
    QVERIFY(now.isValid());
    const std::optional<QList<WeightHistoricalData>> entries =
        present ? std::optional(entriesFor(dates)) : std::nullopt;
    QCOMPARE(isWeightLoggedToday(entries, now), expected);
}

void TestWeightRecords::weightLoggedTodayFollowsLocalAdditions()
{
    const TimeZoneScope scope("America/Sao_Paulo");
    const QDateTime now = QDate(2018, 11, 4).startOfDay().addSecs(60); // 01:01 on a day without midnight
    std::optional<QList<WeightHistoricalData>> entries = entriesFor({u"2018-11-03"_s});
    QVERIFY(!isWeightLoggedToday(entries, now));

    WeightHistoricalData added; // as the weight entry screen creates it
    added.date_recorded = QDate(2018, 11, 4).startOfDay();
    added.recorded_weight = 70.0;
    entries->append(added);
    QVERIFY(isWeightLoggedToday(entries, now));
}

QTEST_GUILESS_MAIN(TestWeightRecords)
#include "tst_weight_records.moc"
