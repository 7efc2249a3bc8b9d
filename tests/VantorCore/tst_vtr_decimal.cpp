/*
 * Pins down the decimal type that holds revenue: which text it reads, how it writes it back, how
 * it adds, and how it converts to and from numbers and QVariant. Most checks go from text to a
 * value and back to text, so they compare exact digits and not rounded doubles. Input that cannot
 * be represented yields an empty optional, and the tests expect that result instead of an
 * exception or a zero. The table-driven tests take their rows from the matching _data functions.
 */
#include "VTRDecimal.h"

#include <QTest>
#include <QVariant>

#include <limits>

using namespace Qt::StringLiterals;

class TestVTRDecimal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAndWritesText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalised");

        QTest::newRow("whole") << u"42"_s << u"42"_s;
        QTest::newRow("fraction") << u"0.1"_s << u"0.1"_s;
        QTest::newRow("trailing fraction zeros") << u"1.500"_s << u"1.5"_s;
        QTest::newRow("only fraction zeros") << u"3.000"_s << u"3"_s;
        QTest::newRow("leading zeros") << u"007.25"_s << u"7.25"_s;
        QTest::newRow("no integer digits") << u".5"_s << u"0.5"_s;
        QTest::newRow("no fraction digits") << u"5."_s << u"5"_s;
        QTest::newRow("negative") << u"-0.75"_s << u"-0.75"_s;
        QTest::newRow("plus sign") << u"+2"_s << u"2"_s;
        // Zero has no sign, so the minus is dropped along with the fraction.
        QTest::newRow("negative zero") << u"-0.00"_s << u"0"_s;
        // 38 significant digits must come back unchanged, where a double keeps about 17.
        QTest::newRow("beyond a double's digits")
            << u"12345678901234567890.123456789012345678"_s << u"12345678901234567890.123456789012345678"_s;
    }

    void readsAndWritesText()
    {
        QFETCH(QString, text);
        QFETCH(QString, normalised);

        const std::optional<VTRDecimal> value = VTRDecimal::fromString(text);
        QVERIFY(value);
        QCOMPARE(value->toString(), normalised);
        // Equality goes by value, not spelling: 1.500 and 1.5 give equal decimals.
        QCOMPARE(VTRDecimal::fromString(normalised), value);
    }

    void rejectsOtherText_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("empty") << QString();
        QTest::newRow("sign only") << u"-"_s;
        QTest::newRow("point only") << u"."_s;
        QTest::newRow("comma as decimal point") << u"0,5"_s;
        QTest::newRow("two points") << u"1.2.3"_s;
        QTest::newRow("exponent") << u"1e5"_s;
        // Spaces around the number are not trimmed away.
        QTest::newRow("spaces") << u" 1"_s;
        QTest::newRow("grouping") << u"1,000"_s;
        QTest::newRow("letters") << u"abc"_s;
        QTest::newRow("nan") << u"nan"_s;
        // QChar::isDigit() accepts this character, so the row catches a reader that relies on it
        // instead of on '0' to '9'.
        QTest::newRow("arabic-indic digit") << QString(QChar(0x0661));
    }

    void rejectsOtherText()
    {
        QFETCH(QString, text);
        QCOMPARE(VTRDecimal::fromString(text), std::nullopt);
    }

    void addsExactly_data()
    {
        QTest::addColumn<QString>("lhs");
        QTest::addColumn<QString>("rhs");
        QTest::addColumn<QString>("sum");

        QTest::newRow("0.1 + 0.2") << u"0.1"_s << u"0.2"_s << u"0.3"_s;
        // 0.99 + 0.01 carries into the integer part, and the resulting 1.00 is written as 1.
        QTest::newRow("carry through the point") << u"0.99"_s << u"0.01"_s << u"1"_s;
        // The operands are aligned first: 1.500 + 0.005 = 1.505.
        QTest::newRow("different scales") << u"1.5"_s << u"0.005"_s << u"1.505"_s;
        QTest::newRow("zero plus a small fraction") << u"0"_s << u"0.005"_s << u"0.005"_s;
        QTest::newRow("zero minus a small fraction") << u"0"_s << u"-0.005"_s << u"-0.005"_s;
        QTest::newRow("negative and larger positive") << u"-0.25"_s << u"1"_s << u"0.75"_s;
        // With mixed signs the result takes the sign of the larger magnitude: 1 - 0.25 = 0.75,
        // written with a minus.
        QTest::newRow("positive and larger negative") << u"0.25"_s << u"-1"_s << u"-0.75"_s;
        QTest::newRow("cancelling") << u"2.5"_s << u"-2.5"_s << u"0"_s;
        // 1000.000 - 0.001 has to borrow through six zeros.
        QTest::newRow("borrow across digits") << u"1000"_s << u"-0.001"_s << u"999.999"_s;
        QTest::newRow("two negatives") << u"-1.1"_s << u"-2.2"_s << u"-3.3"_s;
    }

    void addsExactly()
    {
        QFETCH(QString, lhs);
        QFETCH(QString, rhs);
        QFETCH(QString, sum);

        // Both texts are dereferenced unchecked, so rows must hold readable numbers. Subtraction
        // is covered by adding a negative.
        VTRDecimal total = *VTRDecimal::fromString(lhs);
        total += *VTRDecimal::fromString(rhs);
        QCOMPARE(total.toString(), sum);
    }

    void convertsToNumbers()
    {
        QCOMPARE(VTRDecimal::fromString(u"0.3")->toDouble(), 0.3);
        QCOMPARE(VTRDecimal::fromString(u"-12")->toInt64(), std::optional<qint64>(-12));
        // A value with a fraction is refused, not rounded.
        QCOMPARE(VTRDecimal::fromString(u"1.5")->toInt64(), std::nullopt);
        // The smallest qint64 has no positive counterpart of the same type, so code that negates
        // it while converting would overflow.
        QCOMPARE(VTRDecimal::fromInt(std::numeric_limits<qint64>::min()).toInt64(),
                 std::optional<qint64>(std::numeric_limits<qint64>::min()));
        // One past the largest qint64 is whole but out of range.
        QCOMPARE(VTRDecimal::fromString(u"9223372036854775808")->toInt64(), std::nullopt);
    }

    // The double 0.1 is really slightly above 0.1. Using the shortest text that reads back as the
    // same double avoids carrying those extra digits into sums.
    void readsDoublesByTheirShortestText()
    {
        QCOMPARE(VTRDecimal::fromDouble(0.1)->toString(), u"0.1"_s);
        // Small values come out in plain digits, with no exponent, which fromString would reject.
        QCOMPARE(VTRDecimal::fromDouble(1e-7)->toString(), u"0.0000001"_s);
        QCOMPARE(VTRDecimal::fromDouble(-0.0)->toString(), u"0"_s);
        QCOMPARE(VTRDecimal::fromDouble(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
        QCOMPARE(VTRDecimal::fromDouble(std::numeric_limits<double>::infinity()), std::nullopt);
    }

    void convertsInsideAVariant()
    {
        // Adapters that send properties on read a decimal as a number or as its text.
        const QVariant value = QVariant::fromValue(*VTRDecimal::fromString(u"0.3"));
        // QVariant can convert a custom type only through converters registered for it; without
        // them these calls would give 0 and an empty string.
        QCOMPARE(value.toDouble(), 0.3);
        QCOMPARE(value.toString(), u"0.3"_s);
        // 0.3 and 0.30 must stay equal inside a variant too, so the comparison has to use the
        // decimal's own equality.
        QVERIFY(value == QVariant::fromValue(*VTRDecimal::fromString(u"0.30")));
        QVERIFY(value != QVariant::fromValue(*VTRDecimal::fromString(u"0.31")));
    }
};

QTEST_GUILESS_MAIN(TestVTRDecimal)
#include "tst_vtr_decimal.moc"
