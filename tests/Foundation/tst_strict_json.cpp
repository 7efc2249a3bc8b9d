/*
 * Checks strict JSON decoding from raw bytes to finished records. Text goes through
 * StrictJson::parse, a StrictReader then copies fields out of the parsed object, and finish yields
 * either the filled value or a DecodeError with a key path and a message. The scalar tests flatten
 * each outcome to one string, so that values, absence and errors share a table column. The later
 * tests build records and lists on the same reader and look at the path an error carries, and the
 * parse tests stay with the bytes, including a cap on nesting.
 */
#include "StrictJson.h"

#include <QTest>

using namespace Qt::StringLiterals;
using StrictJson::StrictReader;

// QCOMPARE finds this overload through the argument's type and uses it to print both sides of a
// failed comparison. The returned buffer is allocated by QTest::toString and freed by the test
// framework, so it must not point into a local string.
char* toString(const DecodeError& error)
{
    return QTest::toString(error.key + u" | "_s + error.message);
}

namespace {

// A small nested record to exercise record and list fields.
struct Item
{
    qint64 count = 0;
    // Stays empty both when the key is missing and when it is null.
    std::optional<QString> label;

    // Neither read is checked on its own: a failure stays in the reader, and finish then returns
    // it in place of the half-filled item.
    static Decoded<Item> fromJson(const nlohmann::json& json)
    {
        StrictReader reader(json);
        Item item;
        reader.required("count", item.count);
        reader.optional("label", item.label);
        return reader.finish(item);
    }
};

// Parses a fixture that has to be valid. Text that is meant to be malformed goes to
// StrictJson::parse directly, since a failure here ends the whole test program.
nlohmann::json parsed(const char* text)
{
    const Decoded<nlohmann::json> document = StrictJson::parse(QByteArray(text));
    if (!document) {
        // qFatal rather than QVERIFY, because QVERIFY leaves the function with a bare return,
        // which one that returns a value cannot do.
        qFatal("test fixture is not valid JSON: %s", text);
    }
    return document.value();
}

// Turns the outcome of one read into text for the table. The failure is looked at first, since the
// value then says nothing about the input; the message is left out and compared in errorMessages.
template <typename T> QString describe(const StrictReader& reader, const T& value)
{
    if (reader.failed()) {
        return u"error at "_s + reader.error()->key;
    }
    if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, qint64>) {
        return QString::number(value);
    } else if constexpr (std::is_same_v<T, double>) {
        // 17 significant digits tell any two doubles apart, and the 'g' format drops trailing
        // zeros: 170.0 gives "170" and 70.25 gives "70.25".
        return QString::number(value, 'g', 17);
    } else {
        // Meant for bool, but reached by whatever type the branches above do not name, so a new
        // field type needs its own branch.
        return value ? u"true"_s : u"false"_s;
    }
}

// Reads the key "v" through a fresh reader, so that no earlier failure can carry over. T cannot be
// deduced from the arguments and has to be named by the caller.
template <typename T> QString readField(const nlohmann::json& object, bool required)
{
    StrictReader reader(object);
    if (required) {
        // The braces zero a number or bool, so the variable has a definite value even when the
        // read fails.
        T value{};
        reader.required("v", value);
        return describe(reader, value);
    }
    std::optional<T> value;
    reader.optional("v", value);
    // An empty optional counts as absent only if the reader has not failed; without that check a
    // wrong type could pass for a missing field.
    if (!reader.failed() && !value) {
        return u"absent"_s;
    }
    // The fallback T{} matters only after a failure, where describe reports the error and ignores
    // it.
    return describe(reader, value.value_or(T{}));
}

} // namespace

class TestStrictJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the slot with the _data suffix to fill the table, then runs the slot of the
    // same name once per row, so the two names must stay in step.
    void scalarFields_data();
    void scalarFields();
    void errorMessages();
    void nestedRecordsReportTheirPath();
    void listsFailOnOneBadElement();
    void firstFailureWins();
    void parse_data();
    void parse();
    void deeplyNestedDocumentDoesNotCrash();
};

void TestStrictJson::scalarFields_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QString>("expected");

    // Shared by all failing rows, because readField always reads the key "v".
    const QString error = u"error at v"_s;
    // The conversions give each cell the exact type its column was declared with, which the << of
    // a test row requires.
    auto row = [](const char* name, const char* type, bool required, const char* object, const QString& expected) {
        QTest::newRow(name) << QString::fromLatin1(type) << required << QByteArray(object) << expected;
    };

    row("integer", "integer", true, R"({"v": 5})", u"5"_s);
    row("integer negative", "integer", true, R"({"v": -5})", u"-5"_s);
    row("integer max", "integer", true, R"({"v": 9223372036854775807})", u"9223372036854775807"_s);
    row("integer min", "integer", true, R"({"v": -9223372036854775808})", u"-9223372036854775808"_s);
    // 2^63, one past the largest qint64. The parser holds it as an unsigned number, and a plain
    // cast to signed would wrap it to a negative one.
    row("integer past max (unsigned)", "integer", true, R"({"v": 9223372036854775808})", error);
    row("integer past uint64 (parsed as float)", "integer", true, R"({"v": 18446744073709551616})", error);
    // A number written as a float is accepted when it is whole and in range: 170.0 reads as 170,
    // 1e2 as 100 and -0.0 as 0.
    row("integer written as 170.0", "integer", true, R"({"v": 170.0})", u"170"_s);
    row("integer written as 1e2", "integer", true, R"({"v": 1e2})", u"100"_s);
    row("integer -0.0", "integer", true, R"({"v": -0.0})", u"0"_s);
    row("integer fractional", "integer", true, R"({"v": 170.5})", error);
    // This literal rounds to exactly 2^63. The largest qint64 also becomes 2^63 when converted to
    // double, so a range check written as "not greater than the maximum" would let this value
    // through.
    row("integer float 2^63", "integer", true, R"({"v": 9.2233720368547758e18})", error);
    row("integer float huge", "integer", true, R"({"v": 1e300})", error);
    row("integer as string", "integer", true, R"({"v": "5"})", error);
    row("integer as bool", "integer", true, R"({"v": true})", error);
    row("integer null required", "integer", true, R"({"v": null})", error);
    row("integer missing required", "integer", true, R"({"w": 1})", error);
    row("integer null optional", "integer", false, R"({"v": null})", u"absent"_s);
    row("integer missing optional", "integer", false, R"({})", u"absent"_s);
    // Optional excuses a missing or null field and nothing else: a value of the wrong kind still
    // fails.
    row("integer fractional optional", "integer", false, R"({"v": 0.5})", error);
    row("integer string optional", "integer", false, R"({"v": "5"})", error);

    row("number from integer", "number", true, R"({"v": 170})", u"170"_s);
    row("number fractional", "number", true, R"({"v": 70.25})", u"70.25"_s);
    // The largest 64-bit unsigned number has no exact double and rounds to 2^64, hence the
    // expected digits.
    row("number large unsigned", "number", true, R"({"v": 18446744073709551615})", u"1.8446744073709552e+19"_s);
    row("number as string", "number", true, R"({"v": "170"})", error);
    row("number as bool", "number", true, R"({"v": false})", error);
    row("number as array", "number", false, R"({"v": [1]})", error);
    row("number null optional", "number", false, R"({"v": null})", u"absent"_s);

    row("boolean true", "boolean", true, R"({"v": true})", u"true"_s);
    row("boolean false", "boolean", true, R"({"v": false})", u"false"_s);
    row("boolean as 1", "boolean", true, R"({"v": 1})", error);
    row("boolean as string", "boolean", true, R"({"v": "true"})", error);
    row("boolean null required", "boolean", true, R"({"v": null})", error);
    row("boolean as 0 optional", "boolean", false, R"({"v": 0})", error);

    row("string", "string", true, R"({"v": "abc"})", u"abc"_s);
    // QString compares a null and an empty string as equal, so this row does not tell the two
    // apart.
    row("string empty", "string", true, R"({"v": ""})", QString());
    row("string escapes and UTF-8", "string", true, R"({"v": "\u00e9é\n"})", u"éé\n"_s);
    row("string as number", "string", true, R"({"v": 5})", error);
    row("string as object", "string", false, R"({"v": {}})", error);
    row("string null optional", "string", false, R"({"v": null})", u"absent"_s);
}

void TestStrictJson::scalarFields()
{
    QFETCH(QString, type);
    QFETCH(bool, required);
    QFETCH(QByteArray, object);
    QFETCH(QString, expected);

    const nlohmann::json json = parsed(object.constData());
    QString actual;
    if (type == u"integer") {
        actual = readField<qint64>(json, required);
    } else if (type == u"number") {
        actual = readField<double>(json, required);
    } else if (type == u"boolean") {
        actual = readField<bool>(json, required);
    } else {
        // Any type name not matched above lands here, so a misspelt one in the table would be read
        // as a string.
        actual = readField<QString>(json, required);
    }
    QCOMPARE(actual, expected);
}

void TestStrictJson::errorMessages()
{
    const nlohmann::json json = parsed(R"({"a": null, "b": "x", "c": 1.5})");
    // Each read gets its own reader, because a reader keeps its first failure. If the read
    // succeeds, the empty DecodeError makes the comparison fail instead of dereferencing an empty
    // optional.
    auto errorOf = [&json](auto read) {
        StrictReader reader(json);
        read(reader);
        return reader.error().value_or(DecodeError{});
    };

    // The expected DecodeError stands in parentheses because the preprocessor would otherwise
    // split the macro's arguments at the comma inside the braces.
    QCOMPARE(errorOf([](StrictReader& r) {
                 QString s;
                 r.required("missing", s);
             }),
             (DecodeError{u"missing"_s, u"No value associated with key \"missing\"."_s}));
    QCOMPARE(errorOf([](StrictReader& r) {
                 bool b = false;
                 r.required("a", b);
             }),
             (DecodeError{u"a"_s, u"Expected boolean value but found null instead."_s}));
    QCOMPARE(errorOf([](StrictReader& r) {
                 std::optional<double> d;
                 r.optional("b", d);
             }),
             (DecodeError{u"b"_s, u"Expected number value but found string instead."_s}));
    QCOMPARE(errorOf([](StrictReader& r) {
                 qint64 i = 0;
                 // 1.5 is a JSON number, so the message speaks of the value not fitting rather
                 // than of a wrong type.
                 r.required("c", i);
             }),
             (DecodeError{u"c"_s, u"Parsed JSON number <1.5> does not fit in a 64-bit integer."_s}));

    StrictReader notAnObject(parsed("[1, 2]"));
    // A root that is not an object fails before any field is read. The error concerns the whole
    // value, so its key is empty.
    QVERIFY(notAnObject.failed());
    QCOMPARE(*notAnObject.error(), (DecodeError{QString(), u"Expected object value but found array instead."_s}));
}

void TestStrictJson::nestedRecordsReportTheirPath()
{
    struct Outer
    {
        Item item;
        std::optional<Item> extra;
        static Decoded<Outer> fromJson(const nlohmann::json& json)
        {
            StrictReader reader(json);
            Outer outer;
            reader.required("item", outer.item);
            reader.optional("extra", outer.extra);
            return reader.finish(outer);
        }
    };

    const Decoded<Outer> good = Outer::fromJson(parsed(R"({"item": {"count": 3, "label": "x"}, "extra": null})"));
    QVERIFY(good.ok());
    QCOMPARE(good.value().item.count, qint64(3));
    QCOMPARE(good.value().item.label.value_or(QString()), u"x"_s);
    QVERIFY(!good.value().extra.has_value());

    // A present optional record has to decode in full: the string "3" in its count is an error,
    // not an absent extra. The path joins the outer and inner keys with a dot.
    const Decoded<Outer> badInner = Outer::fromJson(parsed(R"({"item": {"count": 3}, "extra": {"count": "3"}})"));
    QVERIFY(!badInner.ok());
    QCOMPARE(badInner.error().key, u"extra.count"_s);

    // The array fails as a whole, with no inner key to add, so the path is plain "item" without a
    // trailing dot.
    const Decoded<Outer> notObject = Outer::fromJson(parsed(R"({"item": [1]})"));
    QVERIFY(!notObject.ok());
    QCOMPARE(notObject.error(), (DecodeError{u"item"_s, u"Expected object value but found array instead."_s}));

    const Decoded<Outer> missing = Outer::fromJson(parsed(R"({"item": null})"));
    QVERIFY(!missing.ok());
    QCOMPARE(missing.error().key, u"item"_s);
}

void TestStrictJson::listsFailOnOneBadElement()
{
    struct Holder
    {
        QList<Item> items;
        std::optional<QList<Item>> more;
        static Decoded<Holder> fromJson(const nlohmann::json& json)
        {
            StrictReader reader(json);
            Holder holder;
            reader.required("items", holder.items);
            reader.optional("more", holder.more);
            return reader.finish(holder);
        }
    };

    // An empty array yields a list that is present and empty, whereas the null in the next fixture
    // yields no list at all.
    const Decoded<Holder> good = Holder::fromJson(parsed(R"({"items": [{"count": 1}, {"count": 2}], "more": []})"));
    QVERIFY(good.ok());
    QCOMPARE(good.value().items.size(), 2);
    QCOMPARE(good.value().items[1].count, qint64(2));
    QVERIFY(good.value().more.has_value());
    QVERIFY(good.value().more->isEmpty());

    const Decoded<Holder> absentMore = Holder::fromJson(parsed(R"({"items": [], "more": null})"));
    QVERIFY(absentMore.ok());
    QVERIFY(!absentMore.value().more.has_value());

    // One bad element fails the whole list. The index counts from zero, so 2.5 in the second
    // element is reported at items[1].count.
    const Decoded<Holder> badField = Holder::fromJson(parsed(R"({"items": [{"count": 1}, {"count": 2.5}]})"));
    QVERIFY(!badField.ok());
    QCOMPARE(badField.error().key, u"items[1].count"_s);

    // The 7 is itself the wrong kind of value, so the path ends at the index.
    const Decoded<Holder> badElement = Holder::fromJson(parsed(R"({"items": [{"count": 1}, 7]})"));
    QVERIFY(!badElement.ok());
    QCOMPARE(badElement.error().key, u"items[1]"_s);

    // A single object is not taken as a list of one.
    const Decoded<Holder> notArray = Holder::fromJson(parsed(R"({"items": {"count": 1}})"));
    QVERIFY(!notArray.ok());
    QCOMPARE(notArray.error().key, u"items"_s);

    const Decoded<Holder> badOptional = Holder::fromJson(parsed(R"({"items": [], "more": "none"})"));
    QVERIFY(!badOptional.ok());
    QCOMPARE(badOptional.error().key, u"more"_s);
}

void TestStrictJson::firstFailureWins()
{
    const nlohmann::json json = parsed(R"({"a": "x", "b": 2, "c": "y"})");
    StrictReader reader(json);
    // No value in the fixture is -1, so a variable still holding it was not written.
    qint64 a = -1;
    qint64 b = -1;
    qint64 c = -1;
    reader.required("a", a);
    reader.required("b", b); // valid, but decoding already ended
    reader.required("c", c);
    // A failure raised by the caller does not replace the earlier one either.
    reader.fail("d", u"custom"_s);
    QCOMPARE(reader.error()->key, u"a"_s);
    QCOMPARE(b, qint64(-1));
    // The value handed to finish is dropped once the reader has failed.
    QVERIFY(!reader.finish(0).ok());
}

void TestStrictJson::parse_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");

    QTest::newRow("object") << QByteArray(R"({"a": 1})") << true;
    QTest::newRow("array") << QByteArray("[1, 2]") << true;
    QTest::newRow("leading and trailing blanks") << QByteArray(" \n{}\n ") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("truncated") << QByteArray(R"({"a": )") << false;
    QTest::newRow("trailing garbage") << QByteArray("{} x") << false;
    QTest::newRow("two documents") << QByteArray("{}{}") << false;
    QTest::newRow("comment") << QByteArray("{} // note") << false;
    // The byte 0xff cannot occur in UTF-8. An ordinary literal is used because a raw one would not
    // turn \xff into that byte.
    QTest::newRow("invalid UTF-8") << QByteArray("{\"a\": \"\xff\"}") << false;
    QTest::newRow("NaN literal") << QByteArray(R"({"a": NaN})") << false;

    // Nesting is capped at 256 arrays or objects; brackets inside strings do not count.
    const auto arrays = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    // The innermost {} counts as one level, so depth - 1 wrappers go around it: depth 2 gives
    // {"a":{}}. The depth must be at least 1.
    const auto objects = [](int depth) {
        return QByteArray(R"({"a":)").repeated(depth - 1) + "{}" + QByteArray(depth - 1, '}');
    };
    QTest::newRow("256 nested arrays") << arrays(256) << true;
    QTest::newRow("256 nested objects") << objects(256) << true;
    QTest::newRow("257 nested arrays") << arrays(257) << false;
    QTest::newRow("257 nested objects") << objects(257) << false;
    QTest::newRow("20000 nested arrays") << arrays(20000) << false;
    QTest::newRow("brackets in a string") << "[\"" + QByteArray(300, '[') + "\"]" << true;
    // The body starts with ["\" and then 300 braces. The escaped quote does not close the string,
    // so the braces are text and the real depth is 1.
    QTest::newRow("brackets after an escaped quote") << "[\"\\\"" + QByteArray(300, '{') + "\"]" << true;
    // Here the escaped backslash is complete and the next quote does close the string. The 256
    // arrays inside the outer one make 257 levels, which is over the cap; taking that quote as
    // escaped would hide them.
    QTest::newRow("brackets after an escaped backslash") << "[\"\\\\\"," + arrays(256) + "]" << false;
    // The string holds an escaped backslash, an escaped quote, a bracket that is text, and another
    // escaped backslash before the closing quote. Again 1 + 256 levels follow from reading it
    // correctly.
    QTest::newRow("several escapes in one string") << "[\"a\\\\b\\\"[c\\\\\"," + arrays(256) + "]" << false;
}

void TestStrictJson::parse()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    const Decoded<nlohmann::json> document = StrictJson::parse(body);
    QCOMPARE(document.ok(), ok);
    if (!ok) {
        // Bad syntax, bad UTF-8 and too much nesting all give this same error, with an empty key
        // because no field is involved.
        QCOMPARE(document.error(), (DecodeError{QString(), u"The given data was not valid JSON."_s}));
    }
}

// A stack overflow would end the test program, so merely getting through these calls is part of
// the check.
void TestStrictJson::deeplyNestedDocumentDoesNotCrash()
{
    // A hostile reply must not exhaust the stack while being parsed, decoded or destroyed.
    const int depth = 200000;
    const QByteArray body = QByteArray(depth, '[') + QByteArray(depth, ']');
    QCOMPARE(StrictJson::parse(body).error(), (DecodeError{QString(), u"The given data was not valid JSON."_s}));
    QVERIFY(!StrictJson::decodeBody<Item>(body).ok());
    // The same depth with no closing brackets, so the input stops at its deepest point.
    QVERIFY(!StrictJson::decodeBody<Item>(QByteArray(depth, '[')).ok());
}

// Runs without a GUI application, so no display is needed. The .moc include below supplies the
// meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStrictJson)
#include "tst_strict_json.moc"
