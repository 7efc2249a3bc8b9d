// The product-database reply parser and the lookup address.

#include "BarcodeProduct.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Feeds fixed replies to parseBarcodeProduct and base addresses to barcodeProductUrl and compares
// what comes back, so nothing here touches a network. Each _data slot fills the table that Qt Test
// runs the slot of the same name over, one run per row. Most rows hold only the JSON fragment
// under test, and the test slot wraps it into a full reply before parsing. The slots share no
// state, so their order does not matter.
class TestBarcodeProduct : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unknownProducts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << "<html>Service unavailable</html>"_ba;
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("array") << R"([{"status":1}])"_ba;
        QTest::newRow("status 0 with a product") << R"({"status":0,"product":{"product_name":"Oat Drink"}})"_ba;
        QTest::newRow("status 2") << R"({"status":2,"product":{"product_name":"Oat Drink"}})"_ba;
        QTest::newRow("status as text") << R"({"status":"1","product":{"product_name":"Oat Drink"}})"_ba;
        // 1.0 equals 1 as a number, yet the reply must be refused: a parser that only compares
        // numeric values fails this row.
        QTest::newRow("status as fraction") << R"({"status":1.0,"product":{"product_name":"Oat Drink"}})"_ba;
        QTest::newRow("status missing") << R"({"product":{"product_name":"Oat Drink"}})"_ba;
        QTest::newRow("product missing") << R"({"status":1})"_ba;
        QTest::newRow("product not an object") << R"({"status":1,"product":"Oat Drink"})"_ba;
        // A product needs a usable name; other fields do not make up for a missing one.
        QTest::newRow("no name at all") << R"({"status":1,"product":{"serving_size":"250 ml"}})"_ba;
        QTest::newRow("both names empty") << R"({"status":1,"product":{"product_name_en":"","product_name":""}})"_ba;
        QTest::newRow("name not a string") << R"({"status":1,"product":{"product_name":42}})"_ba;
        // The brackets balance, 300 opening and 300 closing, so it is not a truncated reply that
        // is refused here.
        QTest::newRow("nested too deep") << QByteArray(300, '[') + QByteArray(300, ']');
    }

    void unknownProducts()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!parseBarcodeProduct(body, u"123"_s));
    }

    void names_data()
    {
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<QString>("name");
        QTest::newRow("English name first")
            << R"({"product_name_en":"Oat Drink","product_name":"Haferdrink"})"_ba << u"Oat Drink"_s;
        // An English name that is empty, or not text as in the next row, must not hide a usable
        // product_name.
        QTest::newRow("empty English name")
            << R"({"product_name_en":"","product_name":"Oat Drink"})"_ba << u"Oat Drink"_s;
        QTest::newRow("English name not text")
            << R"({"product_name_en":7,"product_name":"Oat Drink"})"_ba << u"Oat Drink"_s;
        QTest::newRow("only the English name") << R"({"product_name_en":"Oat Drink"})"_ba << u"Oat Drink"_s;
        QTest::newRow("kept as given") << R"({"product_name":"  Crème brûlée  "})"_ba << u"  Crème brûlée  "_s;
    }

    void names()
    {
        QFETCH(QByteArray, product);
        QFETCH(QString, name);
        // The row supplies the whole product object with its braces, so only the outer object is
        // closed here.
        const auto info = parseBarcodeProduct(R"({"status":1,"product":)"_ba + product + "}", u"4006381333931"_s);
        // QVERIFY leaves the slot on failure, so the lines below never dereference an empty
        // result.
        QVERIFY(info);
        QCOMPARE(info->name, name);
        QCOMPARE(info->barcode, u"4006381333931"_s);
        QVERIFY(!info->id.isEmpty());
    }

    // Rows hold members of the product object rather than the object itself.
    void nutrients_data()
    {
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<QList<qint64>>("values"); // calories, protein, carbs, fat
        // Fractions are cut, not rounded: 95.7 gives 95 and 0.99 gives 0. The 38 per 100 g is
        // ignored because a serving value exists.
        QTest::newRow("per serving wins, truncated")
            << R"("nutriments":{"energy-kcal_serving":95.7,"energy-kcal_100g":38,"proteins_serving":2.9,
                  "carbohydrates_serving":16,"fat_serving":0.99})"_ba
            << QList<qint64>{95, 2, 16, 0};
        QTest::newRow("per 100 g when no serving value")
            << R"("nutriments":{"energy-kcal_100g":38,"proteins_100g":1.5,"carbohydrates_100g":6.7,"fat_100g":3.2})"_ba
            << QList<qint64>{38, 1, 6, 3};
        // Numbers written as text are skipped. Fat falls back from "12.5" to 3.2 and gives 3,
        // while calories have no per 100 g value to fall back to and give 0.
        QTest::newRow("text values fall through")
            << R"("nutriments":{"fat_serving":"12.5","fat_100g":3.2,"energy-kcal_serving":"95"})"_ba
            << QList<qint64>{0, 0, 0, 3};
        // The fallback is decided for each nutrient separately, and null counts as no serving
        // value: carbs take the 9 per 100 g while calories keep their 120 per serving.
        QTest::newRow("mixed per serving and per 100 g")
            << R"("nutriments":{"energy-kcal_serving":120,"proteins_100g":8,"carbohydrates_serving":null,"carbohydrates_100g":9})"_ba
            << QList<qint64>{120, 8, 9, 0};
        // Rounding down would give -4 here.
        QTest::newRow("negative truncates toward zero")
            << R"("nutriments":{"energy-kcal_serving":-3.9})"_ba << QList<qint64>{-3, 0, 0, 0};
        // Neither 1e300 nor 18446744073709551615 fits a qint64. Calories fall back to 12; fat has
        // no other value and becomes 0.
        QTest::newRow("too large counts as absent")
            << R"("nutriments":{"energy-kcal_serving":1e300,"energy-kcal_100g":12,"fat_serving":18446744073709551615})"_ba
            << QList<qint64>{12, 0, 0, 0};
        QTest::newRow("booleans are not numbers")
            << R"("nutriments":{"proteins_serving":true,"proteins_100g":4})"_ba << QList<qint64>{0, 4, 0, 0};
        QTest::newRow("no nutriments") << R"("brands":"x")"_ba << QList<qint64>{0, 0, 0, 0};
        QTest::newRow("nutriments not an object") << R"("nutriments":[1,2])"_ba << QList<qint64>{0, 0, 0, 0};
    }

    void nutrients()
    {
        QFETCH(QByteArray, product);
        QFETCH(QList<qint64>, values);
        // The comma after the name is already written, so a row must supply at least one member or
        // the JSON is invalid; that is why the row without nutriments carries a brand.
        const auto info =
            parseBarcodeProduct(R"({"status":1,"product":{"product_name":"Oat Drink",)"_ba + product + "}}", u"1"_s);
        QVERIFY(info);
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into separate macro arguments.
        QCOMPARE((QList<qint64>{info->calories, info->protein, info->carbs, info->fat}), values);
    }

    // Each field brings its own leading comma, which lets the missing row add nothing and still
    // leave valid JSON.
    void servingSizes_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("servingSize");
        QTest::newRow("given") << R"(,"serving_size":"250 ml")"_ba << u"250 ml"_s;
        QTest::newRow("missing") << QByteArray() << u"100g"_s;
        QTest::newRow("empty text kept") << R"(,"serving_size":"")"_ba << QString(u""_s);
        QTest::newRow("not text") << R"(,"serving_size":250)"_ba << u"100g"_s;
        QTest::newRow("null") << R"(,"serving_size":null)"_ba << u"100g"_s;
    }

    void servingSizes()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, servingSize);
        const auto info =
            parseBarcodeProduct(R"({"status":1,"product":{"product_name":"Oat Drink")"_ba + field + "}}", u"1"_s);
        QVERIFY(info);
        QCOMPARE(info->servingSize, servingSize);
    }

    void eachLookupGetsItsOwnId()
    {
        const QByteArray body = R"({"status":1,"product":{"product_name":"Oat Drink"}})"_ba;
        // Body and barcode are identical, so an id derived from either of them would fail.
        QVERIFY(parseBarcodeProduct(body, u"1"_s)->id != parseBarcodeProduct(body, u"1"_s)->id);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("url"); // empty: no address
        QTest::newRow("public service") << u"https://world.example.org"_s << u"4006381333931"_s
                                        << u"https://world.example.org/api/v0/product/4006381333931.json"_s;
        // The slash that ends the base must not be doubled before the api path.
        QTest::newRow("trailing slash") << u"https://world.example.org/"_s << u"96385074"_s
                                        << u"https://world.example.org/api/v0/product/96385074.json"_s;
        // Plain http is accepted for this loopback address, but refused for the other host further
        // down.
        QTest::newRow("loopback http") << u"http://127.0.0.1:8080"_s << u"1"_s
                                       << u"http://127.0.0.1:8080/api/v0/product/1.json"_s;
        // The slash, space, question mark and hash become %2F, %20, %3F and %23, so the code
        // cannot add path segments, a query or a fragment.
        QTest::newRow("one segment") << u"https://db.example"_s << u"12/../34 ?x#y"_s
                                     << u"https://db.example/api/v0/product/12%2F..%2F34%20%3Fx%23y.json"_s;
        QTest::newRow("plain http elsewhere") << u"http://db.example"_s << u"1"_s << QString();
        QTest::newRow("no base") << QString() << u"1"_s << QString();
        QTest::newRow("not a URL") << u"db example"_s << u"1"_s << QString();
        QTest::newRow("other scheme") << u"file:///etc"_s << u"1"_s << QString();
    }

    void addresses()
    {
        QFETCH(QString, base);
        QFETCH(QString, code);
        QFETCH(QString, url);
        const std::optional<QUrl> built = barcodeProductUrl(base, code);
        if (url.isEmpty()) {
            QVERIFY(!built);
            return;
        }
        QVERIFY(built);
        // The encoded form is compared because QUrl's default text form may decode escapes such as
        // %20, which would hide a missing one.
        QCOMPARE(QString::fromLatin1(built->toEncoded()), url);
    }
};

QTEST_GUILESS_MAIN(TestBarcodeProduct)
#include "tst_barcode_product.moc"
