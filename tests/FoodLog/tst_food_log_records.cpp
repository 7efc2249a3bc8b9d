// The meal records: strict decoding (one field wrong at a time), 64-bit ids, equality, and the meal totals rule.

#include "FoodLogRecords.h"

#include <QTest>

#include <cmath>
#include <limits>

using nlohmann::json;

namespace {

// The smallest food the rows use: an id and a name are enough to decode. Each other food field is
// added by the row that tests it, so a failure can be traced to that field.
json food()
{
    return {{"id", 7}, {"food_name", "Apple"}};
}

// The array is spelled out because a bare braced list can turn into an object or an array
// depending on its contents. totalCarbs is a whole number on purpose: decodedValues() expects it
// back as 25.0, which shows that a fractional field takes an integer.
json meal(const json& foods = json::array({food()}))
{
    return {{"logDate", "2025-03-14T18:30:00"},
            {"totalCalories", 95},
            {"totalProtein", 0.5},
            {"totalCarbs", 25},
            {"totalFats", 0.3},
            {"food", foods}};
}

// Differs from meal() in that the list sits under "foods", not "food", and group_id and name
// belong to the record itself. One of the rows swaps the two list keys to check that they are not
// interchangeable.
json savedMeal()
{
    return {{"group_id", "g1"},   {"totalCalories", 95}, {"totalProtein", 0.5},
            {"totalCarbs", 25.1}, {"totalFats", 0.3},    {"foods", json::array({food()})},
            {"name", "Lunch"}};
}

// Decodes with the record the row names; the error key when it fails, "" when it decodes.
std::optional<QString> decodeError(const QString& record, const json& document)
{
    // Generic because each fromJson returns a Decoded of its own type. Success is nullopt, while a
    // failure may carry an empty key when the document itself has the wrong shape. Callers
    // therefore have to test has_value() and not whether the text is empty.
    auto errorOf = [](const auto& decoded) -> std::optional<QString> {
        if (decoded) {
            return std::nullopt;
        }
        return decoded.error().key;
    };
    if (record == u"FoodLog") {
        return errorOf(FoodLog::fromJson(document));
    }
    if (record == u"Meal") {
        return errorOf(Meal::fromJson(document));
    }
    if (record == u"SavedMeal") {
        return errorOf(SavedMeal::fromJson(document));
    }
    if (record == u"FoodLogResponse") {
        return errorOf(FoodLogResponse::fromJson(document));
    }
    if (record == u"SavedMealsResponse") {
        return errorOf(SavedMealsResponse::fromJson(document));
    }
    // Any name not matched above is decoded as a MessageChunk, so a new record type needs its own
    // branch before this line or its rows would run against the wrong decoder.
    return errorOf(MessageChunk::fromJson(document));
}

// The document is taken by value, so the caller's fixture stays as it was. An existing key is
// overwritten and a missing one is added, which lets the same helper break a required field or add
// an optional one.
json with(json document, const std::string& key, const json& value)
{
    document[key] = value;
    return document;
}

// Erasing a key that is not there does nothing, so a misspelt key leaves the document whole and
// shows up as a row that decodes when it should fail.
json without(json document, const std::string& key)
{
    document.erase(key);
    return document;
}

} // namespace

// Runs the record decoders on documents that differ from a good one in a single respect, then
// checks the decoded values, equality and recomputeTotals(). The table tests carry JSON as text
// and parse it again in the test body, so the decoders see what a parser yields and not the
// literals built here. Nothing is shared between the tests except the fixture functions above, and
// those return a fresh document on every call.
class FoodLogRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decoding_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("errorKey");

        // The document travels as its dumped text. The dump keeps the difference between 12 and
        // 120.5, on which the integer rows depend. errorKey may be left out for rows that decode,
        // since decoding() compares it only after a failure; for a failing row the default means
        // that an empty key is expected.
        auto row = [](const char* name, const char* record, const json& document, bool decodes,
                      const char* errorKey = "") {
            const std::string text = document.dump();
            QTest::newRow(name) << QString::fromLatin1(record) << QByteArray(text.data(), qsizetype(text.size()))
                                << decodes << QString::fromLatin1(errorKey);
        };

        row("food with only id and name", "FoodLog", food(), true);
        // Calories must be an integer: 120.5 is refused, not rounded or cut. Protein is a
        // fractional field, and the row with 12 shows that it accepts an integer as well.
        row("food calories 120.5", "FoodLog", with(food(), "calories", 120.5), false, "calories");
        row("food calories as text", "FoodLog", with(food(), "calories", "120"), false, "calories");
        row("food protein as integer", "FoodLog", with(food(), "protein", 12), true);
        row("food id with a fraction", "FoodLog", with(food(), "id", 7.5), false, "id");
        row("food without name", "FoodLog", without(food(), "food_name"), false, "food_name");
        row("food name null", "FoodLog", with(food(), "food_name", nullptr), false, "food_name");
        // Null counts as absent for an optional field such as servings, but fails for a required
        // one such as food_name in the row above.
        row("food servings null", "FoodLog", with(food(), "servings", nullptr), true);
        row("food group id as number", "FoodLog", with(food(), "group_id", 3), false, "group_id");
        row("food unknown key ignored", "FoodLog", with(food(), "barcode", "123"), true);

        row("meal without loading and photos", "Meal", meal(), true);
        row("meal logDate null", "Meal", with(meal(), "logDate", nullptr), false, "logDate");
        row("meal totalCalories 450.5", "Meal", with(meal(), "totalCalories", 450.5), false, "totalCalories");
        row("meal loading as text", "Meal", with(meal(), "loading", "true"), false, "loading");
        // A bad list element is reported with its zero-based index, so the 1 after "a" gives
        // imageUrls[1]. A value that is no list at all gives the bare key.
        row("meal photo list with a number", "Meal", with(meal(), "imageUrls", json::array({"a", 1})), false,
            "imageUrls[1]");
        row("meal photo list not a list", "Meal", with(meal(), "imageUrls", "a"), false, "imageUrls");
        // The key is a path from the record being decoded: the second food is at index 1, hence
        // food[1].calories. One bad food fails the whole meal instead of being dropped from it.
        row("meal with a bad food", "Meal", meal(json::array({food(), with(food(), "calories", 120.5)})), false,
            "food[1].calories");

        row("saved meal", "SavedMeal", savedMeal(), true);
        // Works from the inside out: "food" is added first, then "foods" is removed, leaving a
        // list under the wrong key only.
        row("saved meal with food instead of foods", "SavedMeal",
            without(with(savedMeal(), "food", json::array({food()})), "foods"), false, "foods");
        row("saved meal without name", "SavedMeal", without(savedMeal(), "name"), false, "name");

        row("day reply", "FoodLogResponse", {{"responseMessage", "ok"}, {"meals", json::array({meal()})}}, true);
        row("day reply without responseMessage", "FoodLogResponse", {{"meals", json::array()}}, false,
            "responseMessage");
        // The path grows at each level: the second meal and its only food give
        // meals[1].food[0].calories. The good first meal does not save the reply.
        row("day reply with one bad food", "FoodLogResponse",
            {{"responseMessage", "ok"},
             {"meals", json::array({meal(), meal(json::array({with(food(), "calories", "120")}))})}},
            false, "meals[1].food[0].calories");
        row("saved meals reply", "SavedMealsResponse", {{"saved_meals", json::array({savedMeal()})}}, true);

        row("error line with reason", "MessageChunk", {{"message", "error"}, {"reason", "No food found"}}, true);
        row("status line", "MessageChunk", {{"message", "Analysing"}}, true);
        row("line without message", "MessageChunk", {{"meal", meal()}}, false, "message");
        row("line with a bad meal", "MessageChunk", {{"message", "done"}, {"meal", without(meal(), "food")}}, false,
            "meal.food");
        row("line with streak 3.5", "MessageChunk", {{"message", "done"}, {"streak", 3.5}}, false, "streak");
        // The root is not an object, so there is no field to name and the expected error key is
        // the empty default.
        row("line that is an array", "MessageChunk", json::array({1}), false);
        // The foods of a progress line are counted, never read: their contents cannot fail the line.
        row("progress line with odd foods", "MessageChunk",
            {{"message", "Analysing"}, {"food", json::array({with(food(), "calories", "120"), 3})}}, true);
        // The contents of the list are not read here, but it still has to be a list.
        row("progress line with foods as text", "MessageChunk", {{"message", "Analysing"}, {"food", "apple"}}, false,
            "food");
    }

    void decoding()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, document);
        QFETCH(bool, decodes);
        QFETCH(QString, errorKey);

        const std::optional<QString> error = decodeError(record, json::parse(document.toStdString()));
        // Success is compared first, so a row that fails when it should decode stops here, before
        // its key is looked at.
        QCOMPARE(!error.has_value(), decodes);
        if (error) {
            QCOMPARE(*error, errorKey);
        }
    }

    void decodedValues()
    {
        const Decoded<Meal> plain = Meal::fromJson(meal());
        QVERIFY(plain);
        // Absent optional fields must stay unset and not become false or an empty list, because
        // equality() relies on telling these apart.
        QVERIFY(!plain.value().loading);
        QVERIFY(!plain.value().imageUrls);
        QCOMPARE(plain.value().totalCarbs, 25.0);
        const FoodLog& only = plain.value().food.first();
        QVERIFY(!only.calories && !only.servings && !only.group_id && !only.image_url && !only.log_date);

        const Decoded<MessageChunk> error = MessageChunk::parse(R"({"message":"error","reason":"No food found"})");
        QVERIFY(error);
        QVERIFY(error.value().isError());
        QVERIFY(!error.value().meal);
        QCOMPARE(error.value().reason, QStringLiteral("No food found"));
        // Text that is no JSON has to come back as a failed result. An exception leaving parse()
        // would fail this test.
        QVERIFY(!MessageChunk::parse("not json"));
    }

    // A double holds consecutive integers only up to 2^53 = 9007199254740992. Passing through one
    // would turn 9007199254740993 into 9007199254740992, so these ids reveal such a detour at any
    // step. The text and the number are written separately so that neither is derived from the
    // other.
    void idsBeyondTwoToThe53Survive_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("id");
        QTest::newRow("2^53 + 1") << QByteArray("9007199254740993") << qint64(9007199254740993);
        QTest::newRow("largest") << QByteArray("9223372036854775807") << std::numeric_limits<qint64>::max();
        QTest::newRow("negative") << QByteArray("-9007199254740995") << qint64(-9007199254740995);
    }

    void idsBeyondTwoToThe53Survive()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, id);
        // The digits are pasted into the body as text, so no number conversion can happen before
        // the decoder under test.
        const Decoded<FoodLog> decoded =
            StrictJson::decodeBody<FoodLog>(QByteArray(R"({"food_name":"Egg","id":)") + text + '}');
        QVERIFY(decoded);
        QCOMPARE(decoded.value().id, id);
        // QML gets the id as text: a JavaScript number would round it.
        QCOMPARE(decoded.value().toVariantMap().value(QStringLiteral("id")).toString(), QString::fromLatin1(text));
    }

    void idBeyondSigned64BitsFails()
    {
        // The id is 2^63, one more than the largest qint64. It still fits an unsigned 64-bit
        // integer, so an unchecked cast could make it negative; the decode has to fail instead.
        QVERIFY(!StrictJson::decodeBody<FoodLog>(R"({"food_name":"Egg","id":9223372036854775808})"));
    }

    void equality()
    {
        FoodLog a = FoodLog::fromJson(food()).value();
        FoodLog b = a;
        b.image_url = QStringLiteral("https://img/1.jpg");
        QVERIFY(a != b);

        // Absent and null photos both decode to an unset list and compare equal, while an empty
        // list is a value of its own and differs from them.
        Meal absentPhotos = Meal::fromJson(meal()).value();
        Meal emptyPhotos = Meal::fromJson(with(meal(), "imageUrls", json::array())).value();
        Meal nullPhotos = Meal::fromJson(with(meal(), "imageUrls", nullptr)).value();
        QVERIFY(absentPhotos == nullPhotos);
        QVERIFY(absentPhotos != emptyPhotos);

        // A loading flag that was sent as false is not the same as one that was never sent.
        Meal notLoading = Meal::fromJson(with(meal(), "loading", false)).value();
        QVERIFY(absentPhotos != notLoading);

        // The local log token is not part of the record.
        Meal marked = absentPhotos;
        marked.logToken = 42;
        QVERIFY(marked == absentPhotos);
        // Because the two compare equal, == cannot tell which log a placeholder belongs to; code
        // that needs to know must look at the token.
        QVERIFY(Meal::loadingPlaceholder(1) == Meal::loadingPlaceholder(2));
    }

    void placeholder()
    {
        const Meal placeholder = Meal::loadingPlaceholder(5);
        QCOMPARE(placeholder.logDate, QString());
        QCOMPARE(placeholder.totalCalories, 0);
        QVERIFY(placeholder.food.isEmpty());
        QCOMPARE(placeholder.loading, std::optional<bool>(true));
        // The placeholder has an empty photo list, not an unset one, so it differs here from a
        // decoded meal without photos.
        QCOMPARE(placeholder.imageUrls, std::optional<QStringList>(QStringList()));
        // groupId() must cope with a meal that has no foods and give empty text.
        QCOMPARE(placeholder.groupId(), QString());
    }

    void totals_data()
    {
        QTest::addColumn<QList<double>>("proteins"); // NaN stands for a food without a value
        QTest::addColumn<QList<qint64>>("calories"); // -1 stands for a food without a value
        QTest::addColumn<double>("totalProtein");
        QTest::addColumn<qint64>("totalCalories");

        // NaN can stand for "no value" because it is no usable amount, and -1 because the table
        // has no negative calories.
        const double none = std::nan("");
        // The sum is rounded, not its parts: 10.04 + 0.03 = 10.07 becomes 10.1, while rounding
        // each food first would give 10.0 + 0.0 = 10.0. The food without values adds nothing to
        // either total.
        QTest::newRow("10.04 + 0.03 + nothing")
            << QList<double>{10.04, 0.03, none} << QList<qint64>{100, 50, -1} << 10.1 << qint64(150);
        // 0.25 is exact in binary, so this is a true tie at one decimal. Rounding half to even
        // would give 0.2 here.
        QTest::newRow("0.25 rounds up") << QList<double>{0.25} << QList<qint64>{10} << 0.3 << qint64(10);
        QTest::newRow("0.24 rounds down") << QList<double>{0.24} << QList<qint64>{10} << 0.2 << qint64(10);
        // Adding a half and rounding down would give -0.2; the rule rounds ties by magnitude, the
        // same way on both sides of zero.
        QTest::newRow("-0.25 away from zero") << QList<double>{-0.25} << QList<qint64>{0} << -0.3 << qint64(0);
        QTest::newRow("no values") << QList<double>{none, none} << QList<qint64>{-1, -1} << 0.0 << qint64(0);
        const qint64 most = std::numeric_limits<qint64>::max();
        // The second food already passes the limit and the third must not move the total again.
        // Signed overflow is undefined in C++, so the limit has to be applied before an addition
        // overflows.
        QTest::newRow("calories past the 64-bit range stop at its end")
            << QList<double>{1.0, 1.0, 1.0} << QList<qint64>{most, most, 5} << 3.0 << most;
    }

    void totals()
    {
        QFETCH(QList<double>, proteins);
        QFETCH(QList<qint64>, calories);
        QFETCH(double, totalProtein);
        QFETCH(qint64, totalCalories);

        Meal meal;
        // Both lists are read with the same index, so a row needs as many calories as proteins.
        for (qsizetype i = 0; i < proteins.size(); ++i) {
            FoodLog food;
            food.id = i;
            if (!std::isnan(proteins[i])) {
                // One amount goes into all three fractional fields, so a single expected column
                // checks three totals by the same rule.
                food.protein = proteins[i];
                food.fats = proteins[i];
                food.carbohydrates = proteins[i];
            }
            if (calories[i] >= 0) {
                food.calories = calories[i];
            }
            meal.food.append(food);
        }
        meal.recomputeTotals();
        // QCOMPARE on doubles allows a tiny relative difference, so 10.1 need not match to the
        // last bit. That tolerance shrinks to nothing at zero, so the row without values needs an
        // exact 0.
        QCOMPARE(meal.totalProtein, totalProtein);
        QCOMPARE(meal.totalFats, totalProtein);
        QCOMPARE(meal.totalCarbs, totalProtein);
        QCOMPARE(meal.totalCalories, totalCalories);
    }
};

QTEST_GUILESS_MAIN(FoodLogRecordsTest)
#include "tst_food_log_records.moc"
