/*
 * Checks how a parsed nlohmann document becomes a VTRJSONValue and what can be read back from it.
 * Decoding picks a kind for each value, or fails as a whole and reports the path of the bad part.
 * The typed queries, equality and the conversion to QVariant are then tested on values made by the
 * factory functions or by decoding short JSON texts. Much of the table data sits at the edges: the
 * limits of qint64, NaN, nesting depth and Unicode text with two spellings.
 */
#include "VTRJSONValue.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// Lets the type travel through QVariant, which QFETCH and the table columns rely on. It has to
// stand at global scope and ahead of those uses.
Q_DECLARE_METATYPE(VTRJSONValue)
Q_DECLARE_METATYPE(VTRJSONValue::Kind)

namespace {

// One more than the largest qint64. It is a power of two, so a double holds it exactly, which is
// not true of 2^63-1.
constexpr double twoToThe63 = 9223372036854775808.0;

// For texts a test takes for granted. A value that does not decode ends the run with its text in
// the message, instead of reading an empty optional.
VTRJSONValue parsed(const char* text)
{
    const std::optional<VTRJSONValue> value = VTRJSONValue::decode(nlohmann::json::parse(text));
    if (!value) {
        qFatal("could not decode %s", text);
    }
    return *value;
}

// Takes UTF-16 so that a test can spell out exact code units, such as a letter followed by a
// combining mark. The text is read up to its terminating zero.
VTRJSONValue str(const char16_t* text)
{
    return VTRJSONValue::fromString(QString::fromUtf16(text));
}

} // namespace

// The _data slots supply rows to the slots they are named after; the others are single tests that
// run once.
class TestVTRJSONValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesInStrictOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<VTRJSONValue>("expected");
        QTest::addColumn<VTRJSONValue::Kind>("kind");

        using K = VTRJSONValue::Kind;
        QTest::newRow("null") << QByteArray("null") << VTRJSONValue::null() << K::Null;
        QTest::newRow("true is a bool, not 1") << QByteArray("true") << VTRJSONValue::fromBool(true) << K::Bool;
        QTest::newRow("false") << QByteArray("false") << VTRJSONValue::fromBool(false) << K::Bool;
        QTest::newRow("0 is an int") << QByteArray("0") << VTRJSONValue::fromInt(0) << K::Int;
        QTest::newRow("negative int") << QByteArray("-42") << VTRJSONValue::fromInt(-42) << K::Int;
        QTest::newRow("2^63-1 is an int")
            << QByteArray("9223372036854775807") << VTRJSONValue::fromInt(std::numeric_limits<qint64>::max()) << K::Int;
        QTest::newRow("-2^63 is an int") << QByteArray("-9223372036854775808")
                                         << VTRJSONValue::fromInt(std::numeric_limits<qint64>::min()) << K::Int;
        // The parser can hold this number as an unsigned 64-bit integer, but it is one past the
        // qint64 maximum. Casting it to qint64 would turn it negative, so it has to become a
        // double.
        QTest::newRow("2^63 is a double")
            << QByteArray("9223372036854775808") << VTRJSONValue::fromDouble(twoToThe63) << K::Double;
        // Too large even for an unsigned 64-bit integer, so the parser itself already delivers a
        // floating-point number.
        QTest::newRow("2^64 is a double")
            << QByteArray("18446744073709551616") << VTRJSONValue::fromDouble(18446744073709551616.0) << K::Double;
        // Doubles just below -2^63 are 2048 apart, so this rounds to -2^63. The number then equals
        // the qint64 minimum, but the kind stays Double, unlike in the row for -2^63.
        QTest::newRow("-2^63-1 is a double")
            << QByteArray("-9223372036854775809") << VTRJSONValue::fromDouble(-twoToThe63) << K::Double;
        QTest::newRow("3.5 is a double") << QByteArray("3.5") << VTRJSONValue::fromDouble(3.5) << K::Double;
        // The spelling decides: an exponent makes the parser produce a floating-point number, and
        // a whole value such as 100 is not turned back into an int.
        QTest::newRow("exponent is a double") << QByteArray("1e2") << VTRJSONValue::fromDouble(100.0) << K::Double;
        QTest::newRow("digit text stays text") << QByteArray("\"3\"") << str(u"3") << K::String;
        // The doubled backslash leaves the escape in the JSON text, so the parser has to resolve
        // it before the string is decoded.
        QTest::newRow("unicode text") << QByteArray("\"caf\\u00e9\"") << str(u"café") << K::String;
        QTest::newRow("empty object") << QByteArray("{}") << VTRJSONValue::fromObject({}) << K::Object;
        QTest::newRow("empty array") << QByteArray("[]") << VTRJSONValue::fromArray({}) << K::Array;
        QTest::newRow("nested")
            << QByteArray(R"({"a":[1,null,{"b":2.5}],"c":"x"})")
            << VTRJSONValue::fromObject(
                   {{QStringLiteral("a"),
                     VTRJSONValue::fromArray(
                         {VTRJSONValue::fromInt(1), VTRJSONValue::null(),
                          VTRJSONValue::fromObject({{QStringLiteral("b"), VTRJSONValue::fromDouble(2.5)}})})},
                    {QStringLiteral("c"), str(u"x")}})
            << K::Object;
    }

    void decodesInStrictOrder()
    {
        QFETCH(QByteArray, json);
        QFETCH(VTRJSONValue, expected);
        QFETCH(VTRJSONValue::Kind, kind);

        VTRJSONDecodeError error;
        const std::optional<VTRJSONValue> value =
            VTRJSONValue::decode(nlohmann::json::parse(json.toStdString()), &error);
        QVERIFY(value.has_value());
        // Pins the kind directly, so the test does not lean on operator== alone to tell an int
        // from a double.
        QCOMPARE(value->kind(), kind);
        QVERIFY(*value == expected);
        // A successful decode leaves the error as it was created, with nothing filled in.
        QCOMPARE(error, VTRJSONDecodeError{});
    }

    // One bad leaf makes the whole decode fail, with no partial value handed back.
    void unsupportedValueFailsTheWholeValueAtItsPath()
    {
        nlohmann::json document = nlohmann::json::parse(R"({"a":{"b":[1,2]},"c":true})");
        // JSON text has no binary type, so the value is planted in the tree after parsing.
        document["a"]["b"][1] = nlohmann::json::binary({0x01, 0x02});

        VTRJSONDecodeError error;
        QVERIFY(!VTRJSONValue::decode(document, &error, QStringLiteral("ag_config")).has_value());
        // The path starts with the name passed in, then adds ".key" for each object step and
        // "[index]" for each array step.
        QCOMPARE(error.path, QStringLiteral("ag_config.a.b[1]"));
        QCOMPARE(error.description, QStringLiteral("Value is not a supported JSON type"));

        VTRJSONDecodeError topLevel;
        // Without a name and without any step the path stays empty.
        QVERIFY(!VTRJSONValue::decode(nlohmann::json::binary({1}), &topLevel).has_value());
        QCOMPARE(topLevel.path, QString());
        // The error argument may be left out; the failure then shows only in the empty result.
        QVERIFY(!VTRJSONValue::decode(nlohmann::json(nlohmann::json::value_t::discarded)).has_value());
    }

    void nestingIsCapped_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("object");
        QTest::addColumn<bool>("ok");
        QTest::newRow("256 arrays") << 256 << false << true;
        QTest::newRow("256 objects") << 256 << true << true;
        QTest::newRow("257 arrays") << 257 << false << false;
        QTest::newRow("257 objects") << 257 << true << false;
        // Far past the cap, this must fail at the same place as 257 levels do, not after walking
        // all the way down.
        QTest::newRow("20000 arrays") << 20000 << false << false;
    }

    // Built by hand: a parsed document is capped before it gets here, a value built in code is not.
    void nestingIsCapped()
    {
        QFETCH(int, depth);
        QFETCH(bool, object);
        QFETCH(bool, ok);
        // The empty container made here is level 1, so the loop adds depth - 1 wrappers: 256 of
        // them for a depth of 257.
        nlohmann::json value = nlohmann::json::array();
        if (object) {
            value = nlohmann::json::object();
        }
        for (int level = 1; level < depth; ++level) {
            nlohmann::json outer = object ? nlohmann::json::object() : nlohmann::json::array();
            if (object) {
                // Moving hands the inner tree over as it is. A copy would duplicate the tree built
                // so far at every level, which adds up quickly for 20000 of them.
                outer["a"] = std::move(value);
            } else {
                outer.push_back(std::move(value));
            }
            value = std::move(outer);
        }

        VTRJSONDecodeError error;
        QCOMPARE(VTRJSONValue::decode(value, &error, u"ag_config"_s).has_value(), ok);
        if (!ok) {
            const QString step = object ? u".a"_s : u"[0]"_s;
            // The outermost container has no step in its path, so level 257 lies 256 steps down.
            // The error names this first level past the cap however deep the value goes on, for
            // 20000 arrays as well.
            QCOMPARE(error.path, u"ag_config"_s + step.repeated(256));
            QCOMPARE(error.description, u"Value is not a supported JSON type"_s);
        }
    }

    // A double counts as an int when it is whole and lies from -2^63 up to, but not including,
    // 2^63. The expected number in rows that are not present is just a filler.
    void intValue_data()
    {
        QTest::addColumn<VTRJSONValue>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("expected");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("int") << VTRJSONValue::fromInt(-7) << true << qint64(-7);
        QTest::newRow("double 2.0") << VTRJSONValue::fromDouble(2.0) << true << qint64(2);
        QTest::newRow("double -0.0") << VTRJSONValue::fromDouble(-0.0) << true << qint64(0);
        QTest::newRow("double 2.5") << VTRJSONValue::fromDouble(2.5) << false << qint64(0);
        // The lower limit is itself a power of two and fits qint64, so it is accepted.
        QTest::newRow("double -2^63") << VTRJSONValue::fromDouble(-twoToThe63) << true
                                      << std::numeric_limits<qint64>::min();
        // Doubles just below 2^63 are 1024 apart, so this is 2^63 - 1024 = 9223372036854774784,
        // the largest one that still fits.
        QTest::newRow("largest double below 2^63")
            << VTRJSONValue::fromDouble(std::nextafter(twoToThe63, 0.0)) << true << qint64(9223372036854774784);
        // The qint64 maximum turned into a double rounds up to this very number, so a check of
        // "not above the maximum" would let it in. Casting it to qint64 is undefined behaviour.
        QTest::newRow("double 2^63") << VTRJSONValue::fromDouble(twoToThe63) << false << qint64(0);
        // The next double down is -2^63 - 2048, already out of range.
        QTest::newRow("double below -2^63")
            << VTRJSONValue::fromDouble(std::nextafter(-twoToThe63, -inf)) << false << qint64(0);
        QTest::newRow("double 1e300") << VTRJSONValue::fromDouble(1e300) << false << qint64(0);
        // NaN fails every ordered comparison, so a range check written as "reject if below or
        // above" would not stop it.
        QTest::newRow("nan") << VTRJSONValue::fromDouble(nan) << false << qint64(0);
        QTest::newRow("inf") << VTRJSONValue::fromDouble(inf) << false << qint64(0);
        QTest::newRow("-inf") << VTRJSONValue::fromDouble(-inf) << false << qint64(0);
        QTest::newRow("bool") << VTRJSONValue::fromBool(true) << false << qint64(0);
        QTest::newRow("digit text") << str(u"3") << false << qint64(0);
        QTest::newRow("null") << VTRJSONValue::null() << false << qint64(0);
    }

    void intValue()
    {
        QFETCH(VTRJSONValue, value);
        QFETCH(bool, present);
        QFETCH(qint64, expected);

        const std::optional<qint64> result = value.intValue();
        QCOMPARE(result.has_value(), present);
        if (present) {
            QCOMPARE(*result, expected);
        }
    }

    // A query answers for its own kind and gives nullopt for others. The exception tested here is
    // an int read as a double.
    void otherQueriesNeverConvert()
    {
        QCOMPARE(VTRJSONValue::fromInt(3).doubleValue(), std::optional<double>(3.0));
        // This widening can lose precision: 2^63-1 has no exact double and comes back as 2^63.
        QCOMPARE(VTRJSONValue::fromInt(std::numeric_limits<qint64>::max()).doubleValue(),
                 std::optional<double>(twoToThe63));
        QCOMPARE(VTRJSONValue::fromDouble(0.25).doubleValue(), std::optional<double>(0.25));
        QCOMPARE(str(u"3").doubleValue(), std::nullopt);
        QCOMPARE(VTRJSONValue::fromBool(true).doubleValue(), std::nullopt);

        QCOMPARE(VTRJSONValue::fromInt(1).boolValue(), std::nullopt);
        QCOMPARE(str(u"true").boolValue(), std::nullopt);
        QCOMPARE(VTRJSONValue::fromBool(false).boolValue(), std::optional<bool>(false));

        QCOMPARE(VTRJSONValue::fromInt(3).stringValue(), std::nullopt);
        QCOMPARE(VTRJSONValue::null().stringValue(), std::nullopt);
        QCOMPARE(str(u"").stringValue(), std::optional<QString>(QString()));

        QVERIFY(VTRJSONValue::null().isNull());
        QVERIFY(!VTRJSONValue::fromInt(0).isNull());
        QVERIFY(!str(u"").isNull());

        const VTRJSONValue object = parsed(R"({"k":[1]})");
        QVERIFY(object.objectValue().has_value());
        QVERIFY(!object.arrayValue().has_value());
        // The list inside the object comes back as a full value, equal to the same list decoded on
        // its own.
        QVERIFY(object.objectValue()->value(QStringLiteral("k")) == parsed("[1]"));
        QVERIFY(parsed("[1]").arrayValue().has_value());
        QVERIFY(!parsed("[1]").objectValue().has_value());
    }

    // Values of different kinds are unequal even when their numbers match, so int 1 differs from
    // both double 1.0 and true.
    void equality_data()
    {
        QTest::addColumn<VTRJSONValue>("lhs");
        QTest::addColumn<VTRJSONValue>("rhs");
        QTest::addColumn<bool>("equal");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("int 1 vs double 1.0") << VTRJSONValue::fromInt(1) << VTRJSONValue::fromDouble(1.0) << false;
        QTest::newRow("int 1 vs bool true") << VTRJSONValue::fromInt(1) << VTRJSONValue::fromBool(true) << false;
        QTest::newRow("int vs int") << VTRJSONValue::fromInt(5) << VTRJSONValue::fromInt(5) << true;
        QTest::newRow("0.0 vs -0.0") << VTRJSONValue::fromDouble(0.0) << VTRJSONValue::fromDouble(-0.0) << true;
        QTest::newRow("nan vs nan") << VTRJSONValue::fromDouble(nan) << VTRJSONValue::fromDouble(nan) << false;
        // The inequality of NaN carries up: a container holding one is unequal to another built
        // the same way.
        QTest::newRow("nan in arrays") << VTRJSONValue::fromArray({VTRJSONValue::fromDouble(nan)})
                                       << VTRJSONValue::fromArray({VTRJSONValue::fromDouble(nan)}) << false;
        QTest::newRow("text 3 vs int 3") << str(u"3") << VTRJSONValue::fromInt(3) << false;
        // U+00E9 and the letter e followed by U+0301 are the same character in two spellings.
        // Comparing code units, as QString's own == does, would call them different.
        QTest::newRow("precomposed vs combining mark") << str(u"caf\u00e9") << str(u"cafe\u0301") << true;
        QTest::newRow("different letters") << str(u"cafe") << str(u"caf\u00e9") << false;
        QTest::newRow("case matters") << str(u"A") << str(u"a") << false;
        QTest::newRow("null vs null") << VTRJSONValue::null() << VTRJSONValue::null() << true;
        QTest::newRow("null vs empty text") << VTRJSONValue::null() << str(u"") << false;
        QTest::newRow("object with int array vs same")
            << parsed(R"({"a":[1,null]})") << parsed(R"({"a":[1,null]})") << true;
        QTest::newRow("object with int array vs double array")
            << parsed(R"({"a":[1,null]})") << parsed(R"({"a":[1.0,null]})") << false;
        QTest::newRow("object key order does not matter")
            << parsed(R"({"a":1,"b":2})") << parsed(R"({"b":2,"a":1})") << true;
        // A key set to null is not the same as a missing key.
        QTest::newRow("extra key") << parsed(R"({"a":1})") << parsed(R"({"a":1,"b":null})") << false;
        QTest::newRow("other key") << parsed(R"({"a":1})") << parsed(R"({"b":1})") << false;
        // Looking up one object's key in the other by its exact code units would miss here, so
        // keys need the same canonical comparison as text values.
        QTest::newRow("keys compared canonically")
            << VTRJSONValue::fromObject({{QString::fromUtf16(u"caf\u00e9"), VTRJSONValue::fromInt(1)}})
            << VTRJSONValue::fromObject({{QString::fromUtf16(u"cafe\u0301"), VTRJSONValue::fromInt(1)}}) << true;
        QTest::newRow("array order matters") << parsed("[1,2]") << parsed("[2,1]") << false;
        QTest::newRow("array length") << parsed("[1]") << parsed("[1,1]") << false;
        QTest::newRow("empty object vs empty array") << parsed("{}") << parsed("[]") << false;
    }

    void equality()
    {
        QFETCH(VTRJSONValue, lhs);
        QFETCH(VTRJSONValue, rhs);
        QFETCH(bool, equal);

        QCOMPARE(lhs == rhs, equal);
        // Both directions are needed. For {"a":1} against {"a":1,"b":null}, a comparison that
        // walked just the keys of the left side would find nothing wrong one way round.
        QCOMPARE(rhs == lhs, equal);
        // Holds for NaN too, where == is false and != must therefore be true.
        QCOMPARE(lhs != rhs, !equal);
    }

    // The same object stands on both sides, so a shortcut that calls a value equal because its
    // address matches would break this, for the bare number and for an object holding it.
    void nanIsNotEqualToItself()
    {
        const VTRJSONValue nan = VTRJSONValue::fromDouble(std::numeric_limits<double>::quiet_NaN());
        QVERIFY(!(nan == nan));
        const VTRJSONValue copy = VTRJSONValue::fromObject({{QStringLiteral("x"), nan}});
        QVERIFY(!(copy == copy));
    }

    void anyValue()
    {
        const QVariant null = VTRJSONValue::null().anyValue();
        // JSON null becomes a valid variant holding nullptr, which keeps it apart from the invalid
        // variant that a map returns for an absent key.
        QVERIFY(null.isValid());
        QCOMPARE(null.metaType(), QMetaType::fromType<std::nullptr_t>());

        // Covers every kind in one object, with a list nested in a list, so the conversion has to
        // work at each level and not just at the top.
        const QVariant converted =
            parsed(R"({"s":"x","i":7,"d":8.0,"b":false,"n":null,"a":[1,[true]],"o":{}})").anyValue();
        QCOMPARE(converted.metaType(), QMetaType::fromType<QVariantMap>());
        const QVariantMap map = converted.toMap();
        QCOMPARE(map.size(), 7);
        QCOMPARE(map.value(QStringLiteral("s")), QVariant(QStringLiteral("x")));
        // The metatypes are compared because QVariant converts freely: toLongLong() would also
        // give 7 for a double or for text.
        QCOMPARE(map.value(QStringLiteral("i")).metaType(), QMetaType::fromType<qint64>());
        QCOMPARE(map.value(QStringLiteral("i")).toLongLong(), 7);
        // 8.0 is whole but was decoded as a double, and it must not turn into an integer on the
        // way out.
        QCOMPARE(map.value(QStringLiteral("d")).metaType(), QMetaType::fromType<double>());
        QCOMPARE(map.value(QStringLiteral("b")).metaType(), QMetaType::fromType<bool>());
        QVERIFY(map.contains(QStringLiteral("n")));
        QCOMPARE(map.value(QStringLiteral("n")).metaType(), QMetaType::fromType<std::nullptr_t>());
        const QVariantList array = map.value(QStringLiteral("a")).toList();
        QCOMPARE(array.size(), 2);
        QCOMPARE(array.at(0).metaType(), QMetaType::fromType<qint64>());
        // The inner list holds a real bool, not the number 1.
        QCOMPARE(array.at(1).toList(), QVariantList{QVariant(true)});
        QCOMPARE(map.value(QStringLiteral("o")).metaType(), QMetaType::fromType<QVariantMap>());
        QVERIFY(map.value(QStringLiteral("o")).toMap().isEmpty());
    }
};

// Supplies a main with a QCoreApplication and no GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestVTRJSONValue)
#include "tst_vtr_json_value.moc"
